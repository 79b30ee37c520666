/*
 * Reads text by line or as a whole, turns fields into numbers and shows how a read ended.
 * CappedLines counts consumed bytes against its limit, while ReadFileLines hands its limit to
 * ReadWholeFile before splitting. The number functions write their output only on success, so a
 * refused field leaves the caller's value as it was.
 */
#include "core/ReadingKit.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "core/SafeFile.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor {

void ShowReadResult(const ReadResult& result, bool withNote) {
    if (!result.read) {
        if (!result.reason.empty())
            platform::ShowMessage(result.reason, result.caption, platform::MsgButtons::Ok,
                                  result.errorIcon ? platform::MsgIcon::Error : platform::MsgIcon::None);
    }
    else if (withNote && !result.note.empty())
        platform::ShowMessage(result.note, result.noteCaption);
}

bool CappedLines::LimitReached() const {
    return read_ >= limit_ && in_.peek() != std::istream::traits_type::eof();
}

bool CappedLines::Next(std::string& line) {
    line.clear();
    bool any = false;
    // At the limit one more turn is allowed if only the end remains: with a limit of 3, "abc" is
    // returned as a line, but "abcd" gives false.
    while (read_ < limit_ || in_.peek() == std::istream::traits_type::eof()) {
        const std::istream::int_type c = in_.get();
        if (c == std::istream::traits_type::eof()) {
            if (any) ++lines_;
            return any;
        }
        ++read_;
        any = true;
        if (c == '\n' || c == '\r') {
            // If the limit falls between CR and LF, the LF stays unread and counts as further
            // text.
            if (c == '\r' && in_.peek() == '\n' && read_ < limit_) {
                in_.get();
                ++read_;
            }
            ++lines_;
            return true;
        }
        if (line.size() < cap_) line.push_back(static_cast<char>(c));
    }
    // A line the limit cut off is no line.
    return false;
}

bool ReadFileLines(const std::string& path, size_t byteLimit, std::vector<std::string>& lines, std::string* reason) {
    std::string text;
    if (!ReadWholeFile(path, byteLimit, &text, reason)) return false;
    lines = SplitTextLines(text);
    return true;
}

namespace {

std::string WithoutBlanksAround(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

}  // namespace

bool WholeNumber(const std::string& field, double& value) {
    const std::string f = WithoutBlanksAround(field);
    if (f.empty()) return false;
    char* end = nullptr;
    // strtod takes the decimal sign from the C locale, so "1.5" is whole only where that is a
    // point.
    const double v = std::strtod(f.c_str(), &end);
    if (end != f.c_str() + f.size()) return false;
    value = v;
    return true;
}

bool WholeCount(const std::string& field, long lo, long hi, int& value) {
    const std::string f = WithoutBlanksAround(field);
    size_t end = 0;
    int v = 0;
    // The end position refuses trailing text: "1.0" parses as 1 but stops at position 1 of 3.
    if (f.empty() || !LeadingCount(f, lo, hi, v, &end) || end != f.size()) return false;
    value = v;
    return true;
}

bool LeadingCount(const std::string& text, long lo, long hi, int& value, size_t* end) {
    const char* s = text.c_str();
    char* stop = nullptr;
    // strtol sets errno on overflow but never clears it. Where long has 32 bits, 4294967297
    // becomes LONG_MAX, which would pass a bound of IntMax without the ERANGE test.
    errno = 0;
    const long v = std::strtol(s, &stop, 10);
    if (stop == s || errno == ERANGE || v < lo || v > hi) return false;
    value = static_cast<int>(v);
    if (end) *end = static_cast<size_t>(stop - s);
    return true;
}

bool HoldsHexadecimalNumber(const char* s, size_t length) {
    for (size_t i = 0; i + 1 < length; ++i) {
        if (s[i] != '0' || (s[i + 1] != 'x' && s[i + 1] != 'X')) continue;
        // A zero inside a longer word or number does not start one: "10x4" is passed over, "-0x1"
        // is found.
        const unsigned char before = i == 0 ? ' ' : static_cast<unsigned char>(s[i - 1]);
        if (!std::isalnum(before) && before != '.') return true;
    }
    return false;
}

}  // namespace pellucor
