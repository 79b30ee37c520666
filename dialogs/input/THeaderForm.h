#pragma once
// "Append header lines to data and save": header lines typed into one memo,
// a data file (or any text file) loaded into a second, inserted into the
// first at its caret, and the whole saved as a new file. Nothing is written
// except through "Save As".
//
// Both memos are emptied when the dialog opens, not whenever it gets the
// focus back (coming back from its help window keeps what was typed). The
// file loaded with "View" is the dialog's own: it does not become the
// program's results file.
#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pellucor::dialogs {

class THeaderForm : public QDialog {
    Q_OBJECT
public:
    explicit THeaderForm(QWidget* owner = nullptr);
    void FormActivate();
    void ViewBtnClick();
    void AppendBtnClick();
    void SaveBtnClick();
    void ClearClick();
    void HelpBitBtnClick();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label9 = nullptr, *Label10 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QPushButton *HelpBitBtn = nullptr, *Clear = nullptr, *AppendBtn = nullptr, *SaveBtn = nullptr,
                *ViewBtn = nullptr, *OkBitBtn = nullptr, *CancelBitBtn = nullptr;
    // The file last loaded with "View" (empty before).
    std::string ViewedFileName;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace pellucor::dialogs
