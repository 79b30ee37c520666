#pragma once
// The extrapolation dialog of Lumarest ("Extrapolate using Kramers-Kronig
// relations"): the frequency limit of the low-frequency extrapolation, the
// polynomial degree (five buttons labelled from the last order scan, best
// first, or the default list, and an edit box) and the next request (Find,
// View, Evaluate). Values go into the shared state at OK; the Extrapolate
// commands of the main window run the request. The last summary file is
// shown, printed and copied from here.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pellucor::kkwin {

class TPolyForm : public QDialog {
    Q_OBJECT
public:
    explicit TPolyForm(QWidget* owner = nullptr);

    // ---- handlers ----
    void FormActivate();
    void OkBitBtn1Click();
    void RadioButton4Click();  // wmin/10
    void RadioButton5Click();  // wmin/100
    void RadioButton6Click();  // wmin/1000
    void HelpBtnClick();
    void PrintPlusBtnClick();
    void CopyBtnClick();

    // ---- operations ----
    // Order button k (1..5) chosen: yellow and checked, the others plain; its
    // caption's first digit becomes the degree.
    void SelectOrderButton(int k);
    void LoadSummary();
    bool ReadSummaryLabels();

    // Prints the page of results with the plot and the summary file's text;
    // set by the main window (unset: the dialog says it cannot print yet).
    std::function<void(const std::string& summaryFile)> PrintResultPage;

    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox *FrequencyLimitBox = nullptr, *OrderBox = nullptr, *RequestBox = nullptr;
    QRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    std::array<QRadioButton*, 5> OrderButtons{};  // RadioButton8 .. RadioButton12
    QRadioButton *FindButton = nullptr, *ViewButton = nullptr, *EvaluateButton = nullptr;
    QLabel* Label1 = nullptr;  // "Poly. order "
    QSpinBox* Edit1 = nullptr;
    QPushButton *OkBitBtn1 = nullptr, *CancelBitBtn2 = nullptr, *HelpBtn = nullptr, *PrintPlusBtn = nullptr,
                *CopyBtn = nullptr;

    bool SummaryLoaded = false;
    bool PreviousSearch = false;
    int PreviousOrder = 0, PreviousRequest = 0, PreviousCriterion = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetOrderCaptions(const char* suffix);
    void SetOrderButtonColour(int k, bool chosen);
    int CheckedDivisor() const;
};

}  // namespace pellucor::kkwin
