#pragma once
// What every file reader of the programs is made of: lines with a length cap,
// numbers that are whole fields, counts within bounds, and one result that
// says whether the file was read and, when not, why. Readers say nothing
// themselves; the command that asked for the file shows the result
// (ShowReadResult), so that a file read again for another reason (a new
// sample area, the data back after a simulation) is not told twice.
#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <vector>

namespace pellucor {

// The outcome of reading a file.
struct [[nodiscard]] ReadResult {
    bool read = false;
    // Refused: the message text and the caption of its box.
    std::string reason, caption;
    // Read, with something the person should know (lines that were skipped).
    std::string note, noteCaption;
    // The refusal is shown with the error icon.
    bool errorIcon = false;

    explicit operator bool() const { return read; }

    static ReadResult Read() {
        ReadResult r;
        r.read = true;
        return r;
    }
    static ReadResult ReadWithNote(std::string note, std::string caption) {
        ReadResult r = Read();
        r.note = std::move(note);
        r.noteCaption = std::move(caption);
        return r;
    }
    static ReadResult Refused(std::string reason, std::string caption, bool errorIcon = false) {
        ReadResult r;
        r.reason = std::move(reason);
        r.caption = std::move(caption);
        r.errorIcon = errorIcon;
        return r;
    }
};

// Shows a refusal in a message box (OK button), and the note of a file that
// was read when `withNote` is set. Nothing for a file read without a note,
// nor for a refusal without a reason (a missing file its caller reports).
void ShowReadResult(const ReadResult& result, bool withNote = true);

// Lines of a stream: LF, CR and CR LF end a line (as TextLines reads them);
// a line keeps at most `lineCap` characters (the rest of a longer line is
// passed over, not read as a line of its own), and no more than `byteLimit`
// bytes are read in all.
class CappedLines {
public:
    CappedLines(std::istream& in, size_t lineCap, size_t byteLimit = std::numeric_limits<size_t>::max())
        : in_(in), cap_(lineCap), limit_(byteLimit) {}
    // The next line; false at the end of the text, after a read error, or
    // once the byte limit is reached with more text to come (a text of
    // exactly `byteLimit` bytes is read whole).
    bool Next(std::string& line);
    // Whether the byte limit stopped the reading: the text goes on beyond it.
    bool LimitReached() const;
    // The number of the line Next gave last (the first is 1).
    int LineNumber() const { return lines_; }

private:
    std::istream& in_;
    size_t cap_, limit_;
    size_t read_ = 0;
    int lines_ = 0;
};

// Every line of a file (TextLines' line ends); false, with the reason when
// asked, when the file cannot be opened or read to its end, or is refused as
// ReadWholeFile refuses it (a folder, a pipe, a device, more than `byteLimit`
// bytes).
bool ReadFileLines(const std::string& path, size_t byteLimit, std::vector<std::string>& lines,
                   std::string* reason = nullptr);

// The numbers of a field. The acceptance rule: blanks and tabs around the
// field are ignored; what is left must be one number as the C library reads
// it ("12", "-1.5e-3", also "inf", "nan" and hexadecimal "0x1p3"), nothing
// before it and nothing after it. Callers that take no such special numbers
// check for them (IsHexadecimalNumber, std::isfinite).
bool WholeNumber(const std::string& field, double& value);
// A whole field as an integer within [lo, hi]; "1.0", "7 a" and numbers
// outside the bounds (4294967297 for an int) are refused.
bool WholeCount(const std::string& field, long lo, long hi, int& value);
// The integer that begins a text (after blanks), as "%d" takes it: "12abc" is
// 12; within [lo, hi]. `end`, when given, receives the position after it.
bool LeadingCount(const std::string& text, long lo, long hi, int& value, size_t* end = nullptr);

constexpr long IntMin = std::numeric_limits<int>::min();
constexpr long IntMax = std::numeric_limits<int>::max();

// Whether the first `length` characters of `text` hold a number written in
// hexadecimal ("0x10"), which no file of these programs holds.
bool HoldsHexadecimalNumber(const char* text, size_t length);

}  // namespace pellucor
