/*
 * Runs the document window's buttons on one held object, object_, which may be null. The
 * constructor tries to make it and New replaces it. The show, help, save and print commands pass
 * through Refused first, so the code after that test may use object_ freely. Saving goes through
 * SaveTo, while printing can also be started by the object itself through its PrintRequested
 * callback. The folder of the last save picked in the dialog is kept in the program state, not
 * just in this window.
 */
#include "circuitapp/TWordForm1.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "circuitapp/DocumentName.h"
#include "core/ProgramState.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"
#include "platform/gfx/PrintServices.h"
#include "platform/qt/DocumentHost.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/WindowPlacement.h"

namespace pellucor::circuitapp {

namespace {

constexpr const char* kClassName = "Word.Document";
constexpr const char* kCaption = "Microsoft Word document";

// What the desktop's error display shows: the program's name over the words
// of the failure.
void ShowError(const std::string& text) {
    platform::ShowMessage(text, State().Folders.ProgramName, platform::MsgButtons::Ok,
                          platform::MsgIcon::Error);
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(96);
    return b;
}

}  // namespace

// Qt::Window makes this a separate window even when it has an owner. The owner still counts as its
// parent, which HelpBitBtnClick relies on.
TWordForm1::TWordForm1(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("WordForm1");
    setWindowTitle(kCaption);
    resize(760, 540);

    OleContainer1 = new QFrame(this);
    OleContainer1->setObjectName("OleContainer1");
    OleContainer1->setFrameShape(QFrame::StyledPanel);
    // CreateObject reaches this layout again through OleContainer1->layout(), so the container
    // must keep one.
    auto* inside = new QVBoxLayout(OleContainer1);
    inside->setContentsMargins(1, 1, 1, 1);

    WordBitBtn = Button(this, "WordBitBtn", "New");
    SaveBitBtn = Button(this, "SaveBitBtn", "Save");
    ShowBitBtn = Button(this, "ShowBitBtn", "Show/Hide");
    FinishBtn = Button(this, "FinishBtn", "Finish");
    HelpBitBtn = Button(this, "HelpBitBtn", "Help");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {WordBitBtn, SaveBitBtn, ShowBitBtn, FinishBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(HelpBitBtn);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(OleContainer1, 1);
    layout->addLayout(buttons);

    connect(WordBitBtn, &QPushButton::clicked, this, &TWordForm1::WordBitBtnClick);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TWordForm1::SaveBitBtnClick);
    connect(ShowBitBtn, &QPushButton::clicked, this, &TWordForm1::ShowBitBtnClick);
    connect(FinishBtn, &QPushButton::clicked, this, &TWordForm1::FinishBtnClick);
    connect(HelpBitBtn, &QPushButton::clicked, this, &TWordForm1::HelpBitBtnClick);

    SaveDialog1.title = "Save As";
    SaveDialog1.filter = "MSWord files (*.doc);;All files (*.*)";
    SaveDialog1.defaultSuffix = "doc";

    // The window starts with an empty document of its own; a machine on which
    // the object cannot be made starts with an empty container, and each
    // command then says so.
    std::string error;
    object_ = platform::qt::CreateDocumentHost(kClassName, OleContainer1, error);
    if (object_) {
        inside->addWidget(object_->View());
        object_->PrintRequested = [this] { PrintDocument(); };
    }
}

// Defined here because the header only declares DocumentHost, and unique_ptr needs the complete
// type to delete it.
TWordForm1::~TWordForm1() = default;

void TWordForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Beside the main window, whose chart holds what goes into the
    // document; where the screen leaves too little room beside it, the
    // window takes what there is, down to half its size.
    if (!event->spontaneous()) platform::qt::PlaceOnFirstShowing(*this, placed_, size() / 2);
    SaveDialog1.initialDir = State().Folders.DocFolder;
}

bool TWordForm1::Refused() {
    if (object_) return false;
    ShowError("Operation not allowed on an empty OLE container");
    return true;
}

// The old object goes before the new one is made, so a failure leaves the container empty and
// later commands end in Refused. Any question about unsaved work has to be asked before this call.
bool TWordForm1::CreateObject() {
    object_.reset();
    std::string error;
    object_ = platform::qt::CreateDocumentHost(kClassName, OleContainer1, error);
    if (!object_) {
        ShowError(error);
        return false;
    }
    // A fresh object has neither a place in the window nor a print handler, so both are set here
    // just as in the constructor.
    OleContainer1->layout()->addWidget(object_->View());
    object_->PrintRequested = [this] { PrintDocument(); };
    return true;
}

// With an empty container there is nothing to ask, and New serves as another attempt at making the
// object.
void TWordForm1::WordBitBtnClick() {
    // Unsaved work is not thrown away without a word.
    if (object_ && object_->Modified() &&
        platform::ShowMessage("The document has changed since it was last saved. Discard it?", kCaption,
                              platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) != platform::MsgResult::Yes)
        return;
    if (!CreateObject()) return;
    object_->Show();
}

void TWordForm1::ShowBitBtnClick() {
    if (Refused()) return;
    object_->Show();
}

void TWordForm1::HelpBitBtnClick() {
    if (Refused()) return;
    object_->Show();
    QWidget* owner = parentWidget();
    // The instructions window is looked up by object name among the owner's direct children.
    // Without an owner or such a child, the command ends with the document shown.
    QWidget* help = owner ? owner->findChild<QWidget*>("InstWordForm", Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) return;
    help->show();
    platform::qt::KeepUsableBesideModal(*help);
    help->raise();
}

// Needs a non-null object_. When the write fails, MarkSaved is not reached, so the document is not
// reported as saved.
bool TWordForm1::SaveTo(const std::string& path) {
    std::string reason;
    if (!WriteFileAtomically(path, object_->FileBytes(), &reason)) {
        ShowError("Cannot create file \"" + StoredPath(State().Folders.AppFolder, path) + "\". " + reason);
        return false;
    }
    object_->MarkSaved();
    // The object is a rich-text document, not a word processor's binary
    // file: say so once, so a ".doc" that opens as RTF surprises nobody.
    if (!toldRtf_) {
        // The flag belongs to the window, not to the document, so New does not bring the message
        // back.
        toldRtf_ = true;
        platform::ShowMessage("The document was saved as Rich Text Format (RTF) in\n" + StoredPath(State().Folders.AppFolder, path) +
                                  "\nAny word processor opens it.",
                              kCaption, platform::MsgButtons::Ok, platform::MsgIcon::Information);
    }
    return true;
}

void TWordForm1::SaveBitBtnClick() {
    if (Refused()) return;
    // A reference, so the assignment at the end changes the program's own document folder.
    std::string& docFolder = State().Folders.DocFolder;
    const std::string name = DocumentFileName(docFolder);
    SaveDialog1.initialDir = docFolder;
    if (platform::ShowMessage("Save with this filename?", StoredPath(State().Folders.AppFolder, name), platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) == platform::MsgResult::Yes) {
        SaveTo(name);
        return;
    }
    // Works on a copy, so the suggested name does not stay behind in SaveDialog1.
    platform::FileDialogRequest request = SaveDialog1;
    request.fileName = name;
    const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(request);
    if (!chosen) return;
    if (!SaveTo(*chosen)) return;
    // Reached only after a successful write: a cancelled dialog or a failed save leaves both
    // folders as they were.
    SaveDialog1.initialDir = FolderOfPath(*chosen);
    docFolder = WithTrailingBackslash(FolderOfPath(*chosen));
}

void TWordForm1::FinishBtnClick() { hide(); }

void TWordForm1::PrintDocument() {
    if (Refused()) return;
    platform::PrintServices& printing = platform::Printing();
    platform::Printer& printer = *printing.printer;
    if (!printing.dialog->Execute(printer)) return;
    try {
        printer.SetTitle(kCaption);
        printer.BeginDoc();
        object_->PrintOn(printer);
        printer.EndDoc();
    } catch (const std::exception& e) {
        // A failure before BeginDoc has started a job leaves nothing to abort, hence the test.
        if (printer.GetPrinting()) printer.Abort();
        ShowError(e.what());
    }
}

}  // namespace pellucor::circuitapp
