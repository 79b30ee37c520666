#include "platform/qt/RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pellucor::platform::qt {

namespace {

// RTF measures in twips (1/1440 inch); a screen pixel is 1/96 inch.
constexpr int kTwipsPerPixel = 15;

std::string Number(long long n) { return std::to_string(n); }

// Fonts and colours are referred to by their place in the header's tables.
struct Tables {
    std::vector<QString> fonts;
    std::vector<QColor> colours;  // entry 0 is the reader's default (auto)

    int Font(const QString& family) {
        const QString f = family.isEmpty() ? QStringLiteral("Arial") : family;
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == f) return static_cast<int>(i);
        fonts.push_back(f);
        return static_cast<int>(fonts.size() - 1);
    }
    int Colour(const QColor& c) {
        if (!c.isValid()) return 0;
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i].rgb() == c.rgb()) return static_cast<int>(i) + 1;
        colours.push_back(c);
        return static_cast<int>(colours.size());
    }
};

std::string PictureGroup(const QTextDocument& doc, const QTextImageFormat& f) {
    const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image = res.value<QImage>();
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    std::string out = "{\\pict\\pngblip\\picw" + Number(image.width()) + "\\pich" + Number(image.height()) +
                      "\\picwgoal" + Number(std::lround(w * kTwipsPerPixel)) + "\\pichgoal" +
                      Number(std::lround(h * kTwipsPerPixel)) + "\n";
    static const char* hex = "0123456789abcdef";
    for (qsizetype i = 0; i < png.size(); ++i) {
        const auto b = static_cast<unsigned char>(png[i]);
        out += hex[b >> 4];
        out += hex[b & 15];
        if (i % 64 == 63) out += '\n';
    }
    out += "}";
    return out;
}

// A font name ends at the first ";" of its entry, however the ";" is
// written: readers decode \'3b or \u59 before they look for the end (and
// unrtf drops such escapes from a name), so no escape carries one. Each
// ";" is written as a blank, which every reader keeps: the name read back
// is the one written, whole, and the entries after it stay in place.
std::string FontNameEscaped(const QString& name) {
    if (!name.contains(';')) return RtfEscaped(name);
    QString kept = name;
    kept.replace(';', ' ');
    return RtfEscaped(kept.simplified());
}

const char* Alignment(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return "\\qc";
    if (a & Qt::AlignRight) return "\\qr";
    if (a & Qt::AlignJustify) return "\\qj";
    return "\\ql";
}

}  // namespace

std::string RtfEscaped(const QString& text) {
    std::string out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
            case '\\': out += "\\\\"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            case '\t': out += "\\tab "; break;
            case 0x2028:  // a line break inside a paragraph (Shift+Enter)
            case '\n': out += "\\line "; break;
            case 0x2029: out += "\\par\n"; break;
            case 0xFFFC: break;  // the place holder of an object; pictures are written apart
            default:
                if (u < 0x80) {
                    out += static_cast<char>(u);
                } else {
                    // RTF's \u takes a signed 16-bit number; each half of a
                    // surrogate pair goes on its own, as word processors write them.
                    out += "\\u" + Number(static_cast<int16_t>(u)) + "?";
                }
        }
    }
    return out;
}

std::string DocumentToRtf(const QTextDocument& document) {
    Tables tables;
    const int defaultFont = tables.Font(document.defaultFont().family());
    std::string body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += "\\pard";
        body += Alignment(block.blockFormat().alignment());
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                body += PictureGroup(document, cf.toImageFormat());
                continue;
            }
            std::string run = "{";
            run += "\\f" + Number(tables.Font(cf.fontFamilies().toStringList().value(0,
                                                  document.defaultFont().family())));
            const double points = cf.fontPointSize() > 0 ? cf.fontPointSize()
                                                         : document.defaultFont().pointSizeF();
            if (points > 0) run += "\\fs" + Number(std::lround(points * 2));
            if (cf.fontWeight() >= QFont::Bold) run += "\\b";
            if (cf.fontItalic()) run += "\\i";
            if (cf.fontUnderline()) run += "\\ul";
            if (cf.foreground().style() != Qt::NoBrush)
                run += "\\cf" + Number(tables.Colour(cf.foreground().color()));
            run += ' ';
            run += RtfEscaped(frag.text());
            run += "}";
            body += run;
        }
        body += "\\par\n";
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff" + Number(defaultFont) + "\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < tables.fonts.size(); ++i)
        out += "{\\f" + Number(static_cast<long long>(i)) + "\\fnil " + FontNameEscaped(tables.fonts[i]) + ";}";
    out += "}\n{\\colortbl;";
    for (const QColor& c : tables.colours)
        out += "\\red" + Number(c.red()) + "\\green" + Number(c.green()) + "\\blue" + Number(c.blue()) + ";";
    out += "}\n";
    out += body;
    out += "}\n";
    return out;
}

}  // namespace pellucor::platform::qt
