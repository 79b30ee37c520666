#pragma once
// A rich-text document written as RTF, the one document format every word
// processor reads and writes. Text keeps its paragraphs, alignment, font,
// size, weight, slant, underline and colour; pictures are embedded as PNG
// (\pngblip) at the size they are shown. Characters outside ASCII go as
// Unicode escapes with a '?' for readers that know none.
#include <string>

class QString;
class QTextDocument;

namespace pellucor::platform::qt {

std::string DocumentToRtf(const QTextDocument& document);

// One text run as RTF: the control characters of RTF escaped, tabs and line
// breaks as their control words, every character above 127 as \uN?.
std::string RtfEscaped(const QString& text);

}  // namespace pellucor::platform::qt
