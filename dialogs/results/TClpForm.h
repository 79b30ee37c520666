#pragma once
// The results viewer ("View, print and copy results"): the parameter file of
// the current fit (Memo1) and its history file (Memo2), other result files,
// the covariance file, Save As, printing of either box, copying of the
// parameter text, and the doors to the iteration-history graphs and the
// confidence regions.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace pellucor::results {

class TClpForm : public QDialog {
    Q_OBJECT
public:
    explicit TClpForm(QWidget* owner = nullptr);

    void FormActivate();
    void display_current();
    void display_recent();
    void append_history_to_pars(const std::string& parFile);

    void CurrentButton1Click();
    void CrtPlusBitBtnClick();
    void OthersButton1Click();
    void CovarianceClick();
    void CovarBitBtnClick();
    void SaveBitBtnClick();
    void PrintButton1Click();
    void ToClipButton2Click();
    void RecentBitBtnClick();
    void AncientBitBtnClick();
    void Print2BitBtnClick();
    void EvalBitBtnClick();
    void HelpBitBtnClick();

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* CurrentButton1 = nullptr;
    QPushButton* CrtPlusBitBtn = nullptr;
    QPushButton* OthersButton1 = nullptr;
    QPushButton* Covariance = nullptr;
    QPushButton* CovarBitBtn = nullptr;
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* PrintButton1 = nullptr;
    QPushButton* ToClipButton2 = nullptr;
    QPushButton* RecentBitBtn = nullptr;
    QPushButton* AncientBitBtn = nullptr;
    QPushButton* Print2BitBtn = nullptr;
    QPushButton* EvalBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;    // Cancel
    QPushButton* OKBitBtn1 = nullptr;  // OK

    // The history (.hst) and covariance (.var) files of a parameter file.
    static std::string HistoryFileOf(const std::string& parFile);
    static std::string CovarianceFileOf(const std::string& parFile);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenFitWindow(const char* name);
    // Prints the memo's lines under `title` (the print dialog first).
    void print_single_page(const QPlainTextEdit& memo, const std::string& title);
};

}  // namespace pellucor::results
