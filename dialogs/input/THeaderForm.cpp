/*
 * Builds the dialog at fixed pixel positions and connects its buttons to the methods below. Text
 * moves one way: ViewBtnClick reads a file into Memo2, AppendBtnClick copies all of Memo2 to the
 * caret of Memo1, and SaveBtnClick writes Memo1 alone. A file that was viewed but not appended is
 * therefore not part of what is saved. File bytes are read as local 8-bit text and turned back the
 * same way when saved.
 */
#include "dialogs/input/THeaderForm.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

#include <fstream>

#include "core/DataReader.h"
#include "core/ProgramState.h"
#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/qt/Named.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/WidgetKit.h"

namespace pellucor::dialogs {
namespace {

using platform::qt::Named;

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y) {
    return platform::qt::NoAutoDefault(platform::qt::MakeButton(parent, name, text, QRect(x, y, 75, 25)));
}

QLabel* Heading(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = platform::qt::MakeLabel(parent, name, text, QRect(x, y, 200, 16));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet("color: blue;");
    return l;
}

platform::FileDialogRequest TextFileRequest(const char* title) {
    platform::FileDialogRequest r;
    r.title = title;
    r.filter = "Text files (*.txt);;Data files (*.dat);;All files (*.*)";
    return r;
}

}  // namespace

THeaderForm::THeaderForm(QWidget* owner) : QDialog(owner) {
    setObjectName("HeaderForm");
    setWindowTitle("Append header lines to data and save");
    setFixedSize(560, 420);
    Label9 = Heading(this, "Label9", "Header lines", 80, 6);
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    // Without wrapping, one line of text stays one row on screen, which the labels placed beside
    // the rows depend on.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(80, 24, 380, 150);
    // One label per memo line, beside the first seven lines.
    const char* names[7] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"};
    const char* captions[7] = {"Material", "Electrode", "Solution", "Exposure", "Area", "E vs dE", "Notes"};
    QLabel** labels[7] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    // The labels follow the memo's font: they start at 28 (the memo's top, 24, plus 4) and step by
    // one text row, so with a row height of 15 the third label sits at 28 + 2 * 15 = 58.
    const int lineHeight = Memo1->fontMetrics().lineSpacing();
    for (int i = 0; i < 7; ++i) {
        *labels[i] = Named(new QLabel(captions[i], this), names[i]);
        (*labels[i])->setGeometry(8, 24 + 4 + i * lineHeight, 70, lineHeight);
    }
    Label10 = Heading(this, "Label10", "Impedance data ", 80, 182);
    Memo2 = Named(new QPlainTextEdit(this), "Memo2");
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setGeometry(80, 200, 380, 210);
    HelpBitBtn = Button(this, "HelpBitBtn", "Help", 474, 24);
    Clear = Button(this, "Clear", "Clear", 474, 60);
    AppendBtn = Button(this, "AppendBtn", "Append", 474, 200);
    ViewBtn = Button(this, "ViewBtn", "View", 474, 236);
    SaveBtn = Button(this, "SaveBtn", "Save As", 474, 272);
    OkBitBtn = Button(this, "OkBitBtn", "OK", 474, 350);
    CancelBitBtn = Button(this, "CancelBitBtn", "Cancel", 474, 385);
    connect(HelpBitBtn, &QPushButton::clicked, this, [this] { HelpBitBtnClick(); });
    connect(Clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(AppendBtn, &QPushButton::clicked, this, [this] { AppendBtnClick(); });
    connect(ViewBtn, &QPushButton::clicked, this, [this] { ViewBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(OkBitBtn, &QPushButton::clicked, this, [this] { accept(); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void THeaderForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; emptying the memos on those would lose typed text.
    if (!event->spontaneous()) FormActivate();
}

void THeaderForm::FormActivate() {
    Memo1->clear();
    Memo2->clear();
}

void THeaderForm::ViewBtnClick() {
    const std::optional<std::string> chosen =
        platform::services().fileDialogs->OpenFile(TextFileRequest("Open"));
    if (!chosen) return;
    // Emptied before the read, so a failure leaves no older file's text standing. ViewedFileName
    // changes only after a good read and keeps the former name until then.
    Memo2->clear();
    std::string text, error;
    if (!ReadWholeFile(*chosen, DataFileByteLimit, &text, &error)) {
        platform::ShowMessage("Cannot read " + *chosen + (error.empty() ? "." : ": " + error), "Error",
                              platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return;
    }
    Memo2->setPlainText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    ViewedFileName = *chosen;
}

void THeaderForm::AppendBtnClick() {
    Memo2->selectAll();
    const QString text = Memo2->toPlainText();
    platform::Clipboard().SetText(text.toStdString());
    // The inserted text takes lines of its own: run on from a header line
    // without a line end, its first data line would be no data line, and
    // the saved file would open with a point less.
    QTextCursor at = Memo1->textCursor();
    // Done first because the tests below must see the caret where the text will go; with a
    // selection, the cursor's position is only one end of it.
    at.removeSelectedText();
    QString inserted = text;
    // With the caret at the end of "Notes" and the text "1 2", "\n1 2" is inserted; between "No"
    // and "tes" it becomes "\n1 2\n", so "tes" gets a line of its own. Text that already ends in a
    // line end gets no second one.
    if (!inserted.isEmpty()) {
        if (!at.atBlockStart()) inserted.prepend('\n');
        if (!at.atBlockEnd() && !inserted.endsWith('\n')) inserted.append('\n');
    }
    Memo1->setTextCursor(at);
    Memo1->insertPlainText(inserted);
}

void THeaderForm::SaveBtnClick() {
    const std::optional<std::string> chosen =
        platform::services().fileDialogs->SaveFile(TextFileRequest("Save As"));
    if (!chosen) return;
    std::string out;
    const QString all = Memo1->toPlainText();
    // Splitting an empty string still gives one empty piece, which would write a lone line end;
    // the test makes an empty memo an empty file. The last line gets its CR LF like the others.
    if (!all.isEmpty())
        for (const QString& line : all.split('\n')) out += line.toLocal8Bit().toStdString() + "\r\n";
    // Written whole or not at all: a full disk or a failed close leaves the
    // earlier file of that name as it was.
    std::string reason;
    if (!WriteFileAtomically(*chosen, out, &reason))
        platform::ShowMessage("Cannot create the file " + StoredPath(State().Folders.AppFolder, *chosen) + " (" + reason +
                                  ").", "Error",
                              platform::MsgButtons::Ok, platform::MsgIcon::Error);
}

void THeaderForm::ClearClick() { Memo1->clear(); }

void THeaderForm::HelpBitBtnClick() {
    // Looks the help window up by object name among the widgets that exist now and creates none,
    // so without one the button does nothing. The isWindow test passes over a child widget of the
    // same name.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "InstHdrForm" && w->isWindow()) {
            w->show();
            platform::qt::KeepUsableBesideModal(*w);
            w->raise();
            return;
        }
}

}  // namespace pellucor::dialogs
