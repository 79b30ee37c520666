#include "platform/qt/DocumentHost.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/Clipboard.h"
#include "platform/gfx/Printer.h"
#include "platform/qt/RtfWriter.h"

namespace pellucor::platform::qt {

namespace {

// A document page lays out at screen size (96 pixels an inch) on A4-like
// proportions of the printer's page, with an inch of margin each side, and is
// drawn onto the page as a picture of at most this resolution: finer gains
// nothing on paper and costs tens of megabytes a page.
constexpr double kLayoutDpi = 96.0;
constexpr double kMaxPictureDpi = 200.0;
// A pasted picture is laid out at most this wide: six inches, the text width
// of a letter or A4 page with an inch of margin each side. A chart copied at
// its size on a large screen is wider than any page.
constexpr double kMaxPictureWidth = 6.0 * kLayoutDpi;

// Every picture wider than `width` shrunk to it, its proportions kept.
void FitPicturesToWidth(QTextDocument& doc, double width) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
            QTextImageFormat f = frag.charFormat().toImageFormat();
            double w = f.width(), h = f.height();
            if (w <= 0 || h <= 0) {
                const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
                if (image.isNull()) continue;
                if (w <= 0) w = image.width();
                if (h <= 0) h = image.height();
            }
            if (w <= width) continue;
            f.setHeight(h * width / w);
            f.setWidth(width);
            QTextCursor c(&doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
}

// The editor of the object: Ctrl+V (and every other paste key) pastes what
// the tool bar's Paste pastes, pictures included, not only the window
// system's clipboard text.
class DocumentEdit final : public QTextEdit {
public:
    DocumentEdit(QWidget* parent, std::function<void()> paste) : QTextEdit(parent), paste_(std::move(paste)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Paste)) {
            paste_();
            e->accept();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }

private:
    std::function<void()> paste_;
};

class RichTextHost final : public DocumentHost {
public:
    explicit RichTextHost(QWidget* parent) : view_(new QWidget(parent)) {
        view_->setObjectName("DocumentView");
        auto* layout = new QVBoxLayout(view_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        toolBar_ = new QToolBar(view_);
        toolBar_->setObjectName("DocumentToolBar");
        QAction* paste = toolBar_->addAction("Paste");
        paste->setObjectName("PasteAction");
        QAction* print = toolBar_->addAction("Print");
        print->setObjectName("PrintAction");
        edit_ = new DocumentEdit(view_, [this] { Paste(); });
        edit_->setObjectName("DocumentEdit");
        edit_->setAcceptRichText(true);
        layout->addWidget(toolBar_);
        layout->addWidget(edit_, 1);
        QObject::connect(paste, &QAction::triggered, view_, [this] { Paste(); });
        QObject::connect(print, &QAction::triggered, view_, [this] {
            if (PrintRequested) PrintRequested();
        });
        // The tool bar comes up hidden, as the object's server starts; the
        // show verb brings it.
        toolBar_->setVisible(false);
        shown_ = false;
        edit_->document()->setModified(false);
    }
    ~RichTextHost() override { delete view_; }

    QWidget* View() override { return view_; }
    QTextDocument& Document() override { return *edit_->document(); }

    void Show() override {
        shown_ = !shown_;
        toolBar_->setVisible(shown_);
    }
    bool ToolBarShown() const override { return shown_; }

    void Paste() override {
        ClipboardService& cb = Clipboard();
        for (const char* mime : {kMimePng, kMimeBmp}) {
            const std::string bytes = cb.Data(mime);
            if (bytes.empty()) continue;
            const QImage image = QImage::fromData(
                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            if (image.isNull()) continue;
            const QUrl name(QString("pasted-picture:%1").arg(++pictures_));
            edit_->document()->addResource(QTextDocument::ImageResource, name, image);
            QTextImageFormat f;
            f.setName(name.toString());
            const double w = std::min<double>(image.width(), kMaxPictureWidth);
            f.setWidth(w);
            f.setHeight(image.width() > 0 ? image.height() * w / image.width() : image.height());
            edit_->textCursor().insertImage(f);
            return;
        }
        const std::string text = cb.Text();
        if (!text.empty()) edit_->textCursor().insertText(QString::fromStdString(text));
    }

    void PrintOn(Printer& printer) override {
        std::unique_ptr<QTextDocument> doc(edit_->document()->clone());
        const double dpiX = printer.LogPixelsX(), dpiY = printer.LogPixelsY();
        const double pageW = printer.PageWidth() * kLayoutDpi / dpiX;
        const double pageH = printer.PageHeight() * kLayoutDpi / dpiY;
        const double margin = kLayoutDpi;  // an inch
        const QSizeF body(std::max(1.0, pageW - 2 * margin), std::max(1.0, pageH - 2 * margin));
        // A picture wider than the text is shrunk to it, never cut off.
        FitPicturesToWidth(*doc, body.width());
        doc->setPageSize(body);
        const double scale = std::min(kMaxPictureDpi, std::min(dpiX, dpiY)) / kLayoutDpi;
        const int pages = std::max(1, doc->pageCount());
        const QSize picture(static_cast<int>(std::lround(body.width() * scale)),
                            static_cast<int>(std::lround(body.height() * scale)));
        const Rect dest{static_cast<int>(std::lround(margin * dpiX / kLayoutDpi)),
                        static_cast<int>(std::lround(margin * dpiY / kLayoutDpi)),
                        static_cast<int>(std::lround((margin + body.width()) * dpiX / kLayoutDpi)),
                        static_cast<int>(std::lround((margin + body.height()) * dpiY / kLayoutDpi))};
        for (int page = 0; page < pages; ++page) {
            if (page > 0) printer.NewPage();
            QImage image(picture, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.scale(scale, scale);
                p.translate(0, -page * body.height());
                doc->drawContents(&p, QRectF(0, page * body.height(), body.width(), body.height()));
            }
            printer.GetCanvas().StretchDraw(dest, image);
        }
    }

    bool Modified() const override { return edit_->document()->isModified(); }

    std::string FileBytes() const override { return DocumentToRtf(*edit_->document()); }
    void MarkSaved() override { edit_->document()->setModified(false); }

private:
    QWidget* view_;
    QToolBar* toolBar_ = nullptr;
    QTextEdit* edit_ = nullptr;
    bool shown_ = false;
    int pictures_ = 0;
};

DocumentHostFactory& Factory() {
    static DocumentHostFactory f;
    return f;
}

std::unique_ptr<DocumentHost> DefaultFactory(const std::string& className, QWidget* parent) {
    if (className != "Word.Document") throw std::runtime_error("Invalid class string");
    return MakeRichTextHost(parent);
}

}  // namespace

std::unique_ptr<DocumentHost> MakeRichTextHost(QWidget* parent) {
    return std::make_unique<RichTextHost>(parent);
}

std::unique_ptr<DocumentHost> CreateDocumentHost(const std::string& className, QWidget* parent,
                                                 std::string& error) {
    try {
        auto host = Factory() ? Factory()(className, parent) : DefaultFactory(className, parent);
        if (!host) error = "Invalid class string";
        return host;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

void InstallDocumentHostFactory(DocumentHostFactory factory) { Factory() = std::move(factory); }

}  // namespace pellucor::platform::qt
