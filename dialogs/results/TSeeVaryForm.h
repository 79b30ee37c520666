#pragma once
// The values viewer ("Examine the change of parameters and chi-squared"):
// the text of the start-point (.ma2) or minima (.mat) matrix file, with copy
// and print. Made anew for each showing.
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pellucor::results {

class TSeeVaryForm : public QDialog {
    Q_OBJECT
public:
    explicit TSeeVaryForm(QWidget* owner = nullptr);

    void FormActivate();
    void RadioButton1Click();
    void RadioButton2Click();
    void ShowHistoryFile();
    void CopyBitBtnClick();
    void PrintBitBtnClick();

    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // Start
    QRadioButton* RadioButton2 = nullptr;  // Minimum
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* PrintBitBtn = nullptr;
    QPushButton* OkBitBtn = nullptr;

    std::string HistoryFileName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string MatrixFile(const char* extension) const;
};

}  // namespace pellucor::results
