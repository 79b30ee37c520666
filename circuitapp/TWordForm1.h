#pragma once
// Lumarest's document window: a one-page report put together from the
// program's copied plots and results. It holds one document object at a time
// (platform/qt/DocumentHost.h), made from the class "Word.Document"; the
// object brings its own tool bar (Paste, Print), which Show/Hide shows and
// hides. Save suggests a name after the data, the circuit and the plot shown
// and writes the document as RTF. Created hidden at start and only hidden by
// Finish or the close box, so the document survives between showings.
#include <QWidget>
#include <memory>
#include <string>

#include "platform/Dialogs.h"

class QFrame;
class QPushButton;
class QShowEvent;

namespace pellucor::platform::qt {
class DocumentHost;
}

namespace pellucor::circuitapp {

class TWordForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TWordForm1(QWidget* owner = nullptr);
    ~TWordForm1() override;

    QFrame* OleContainer1 = nullptr;
    QPushButton* WordBitBtn = nullptr;  // "New"
    QPushButton* SaveBitBtn = nullptr;
    QPushButton* ShowBitBtn = nullptr;  // "Show/Hide"
    QPushButton* FinishBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;
    platform::FileDialogRequest SaveDialog1;

    // The object held now; null while the container is empty.
    platform::qt::DocumentHost* Object() const { return object_.get(); }

    void WordBitBtnClick();
    void ShowBitBtnClick();
    void HelpBitBtnClick();
    void SaveBitBtnClick();
    void FinishBtnClick();
    // Prints the document through the installed printer and its dialog.
    void PrintDocument();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Refused();  // an operation on an empty container
    bool CreateObject();
    bool SaveTo(const std::string& path);

    std::unique_ptr<platform::qt::DocumentHost> object_;
    bool toldRtf_ = false;
    bool placed_ = false;  // beside the main window at the first showing
};

}  // namespace pellucor::circuitapp
