#pragma once
// The document window's embedded document. The window holds one document
// object at a time, made from a class name ("Word.Document"); what the object
// is comes from the installed factory, so a test can stand in one that fails
// (a class that is not available on this machine) or one it inspects.
//
// The program's object is a rich-text editor with its own tool bar (Paste and
// Print): it takes text and pictures from the clipboard seam, prints through
// the printer seam and saves itself as RTF, which every word processor opens.
#include <functional>
#include <memory>
#include <string>

class QWidget;
class QTextDocument;

namespace pellucor::platform {
class Printer;
}

namespace pellucor::platform::qt {

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The object's view, to be placed in the window that holds it.
    virtual QWidget* View() = 0;
    // The object's own content (for reading it back).
    virtual QTextDocument& Document() = 0;

    // The show verb: the object shows or hides its tool bar in turn.
    virtual void Show() = 0;
    virtual bool ToolBarShown() const = 0;

    // What the tool bar's buttons do.
    virtual void Paste() = 0;
    // Raised when the tool bar's Print is pressed; the window that holds the
    // object chooses the printer.
    std::function<void()> PrintRequested;

    // Draws the document page by page on an open print job.
    virtual void PrintOn(Printer& printer) = 0;

    // Changed since it was made or last saved.
    virtual bool Modified() const = 0;
    // The document as the bytes of its file (RTF).
    virtual std::string FileBytes() const = 0;
    // After the bytes reached their file: unchanged from here on.
    virtual void MarkSaved() = 0;
};

// Makes an object of a class; throws std::runtime_error with the desktop's
// words when the class is not available or the object cannot be made.
using DocumentHostFactory =
    std::function<std::unique_ptr<DocumentHost>(const std::string& className, QWidget* parent)>;

// Through the installed factory. On failure returns null and puts the reason
// in `error`.
std::unique_ptr<DocumentHost> CreateDocumentHost(const std::string& className, QWidget* parent,
                                                 std::string& error);
// An empty factory puts the program's own back.
void InstallDocumentHostFactory(DocumentHostFactory factory);

// The program's own object: a rich-text editor for "Word.Document".
std::unique_ptr<DocumentHost> MakeRichTextHost(QWidget* parent);

}  // namespace pellucor::platform::qt
