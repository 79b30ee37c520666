// The pieces every file reader is made of: capped lines, whole-field
// numbers, bounded counts, and a result whose reason the caller shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/ReadingKit.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;

namespace {

// Runs CappedLines to its end and returns what it yields. `cap` is the longest text kept of one
// line, `limit` the bytes read from the whole text. `numbers` is appended to, not cleared, so pass
// an empty vector.
std::vector<std::string> AllLines(const std::string& text, size_t cap, size_t limit, bool* limitReached = nullptr,
                                  std::vector<int>* numbers = nullptr) {
    std::istringstream in(text);
    CappedLines lines(in, cap, limit);
    std::vector<std::string> out;
    std::string line;
    while (lines.Next(line)) {
        out.push_back(line);
        if (numbers) numbers->push_back(lines.LineNumber());
    }
    // Asked only after the loop, when Next has returned false and the reader knows whether the
    // limit stopped it.
    if (limitReached) *limitReached = lines.LimitReached();
    return out;
}

using Lines = std::vector<std::string>;

TEST(CappedLines, EveryLineEndCapsAndLimit) {
    // LF, CR LF and a lone CR each end a line, and the last line needs no end.
    EXPECT_EQ(AllLines("a\nb\r\nc\rd", 100, 1000), (Lines{"a", "b", "c", "d"}));
    // An empty line in the middle counts, but the final line end does not open another one.
    EXPECT_EQ(AllLines("a\n\nb\n", 100, 1000), (Lines{"a", "", "b"}));
    // The rest of a long line is passed over, not made a line of its own.
    EXPECT_EQ(AllLines("abcdefgh\nxy\n", 3, 1000), (Lines{"abc", "xy"}));
    std::vector<int> numbers;
    AllLines("a\r\nb\rc\n", 10, 1000, nullptr, &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    // The byte limit: a line it cuts off is no line.
    bool limited = false;
    // Five bytes take in "ab", its LF and "cd"; the cut-off "cd" is dropped, not returned as a
    // short line.
    EXPECT_EQ(AllLines("ab\ncdef\n", 100, 5, &limited), (Lines{"ab"}));
    EXPECT_TRUE(limited);
    // `limited` is still true from the call before, so this also shows that the flag is written
    // when the limit is not reached.
    EXPECT_EQ(AllLines("ab\n", 100, 5, &limited), (Lines{"ab"}));
    EXPECT_FALSE(limited);
    // A text of exactly the limit is read whole, with or without a last line
    // end (a CR LF that ends at the limit included); a byte more is not.
    EXPECT_EQ(AllLines("ab\ncd", 100, 5, &limited), (Lines{"ab", "cd"}));
    EXPECT_FALSE(limited);
    EXPECT_EQ(AllLines("ab\ncd\n", 100, 6, &limited), (Lines{"ab", "cd"}));
    EXPECT_FALSE(limited);
    EXPECT_EQ(AllLines("ab\ncd\r\n", 100, 7, &limited), (Lines{"ab", "cd"}));
    EXPECT_FALSE(limited);
    // The limit falls between CR and LF: "cd" is complete because the CR ended it, yet one byte is
    // left, so the limit counts as reached.
    EXPECT_EQ(AllLines("ab\ncd\r\n", 100, 6, &limited), (Lines{"ab", "cd"}));
    EXPECT_TRUE(limited);
    EXPECT_EQ(AllLines("ab\ncde", 100, 5, &limited), (Lines{"ab"}));
    EXPECT_TRUE(limited);
}

TEST(WholeFields, NumbersAndCounts) {
    // The whole field must be a number, with blanks around it allowed. "0x1p3" is hexadecimal, 1 *
    // 2^3 = 8; "1e" and "7 a" start with a number but leave characters over.
    struct NumberCase {
        const char* field;
        bool ok;
        double value;
    } numbers[] = {
        {"12", true, 12},      {" -1.5e-3\t", true, -1.5e-3}, {"0x1p3", true, 8}, {"1e", false, 0},
        {"", false, 0},        {"  ", false, 0},              {"7 a", false, 0},  {"1,5", false, 0},
        {"1.#QNAN", false, 0}, {"+.5", true, 0.5},
    };
    for (const auto& c : numbers) {
        double v = -99;
        EXPECT_EQ(WholeNumber(c.field, v), c.ok) << c.field;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.field;
        }
    }
    // 4294967297 is 2^32 + 1 and -4294967295 is -2^32 + 1: both would become 1 if cut to 32 bits,
    // so the range has to be checked before narrowing to int.
    struct CountCase {
        const char* field;
        long lo, hi;
        bool ok;
        int value;
    } counts[] = {
        {" 1 ", 0, 1, true, 1},           {"4294967297", IntMin, IntMax, false, 0},
        {"-4294967295", IntMin, IntMax, false, 0},
        {"2147483647", IntMin, IntMax, true, 2147483647},
        {"99999999999999999999", IntMin, IntMax, false, 0},
        {"1.0", IntMin, IntMax, false, 0}, {"7 a", IntMin, IntMax, false, 0}, {"41", 0, 40, false, 0},
        {"-1", 0, 40, false, 0},           {"", IntMin, IntMax, false, 0},
    };
    for (const auto& c : counts) {
        int v = -99;
        EXPECT_EQ(WholeCount(c.field, c.lo, c.hi, v), c.ok) << c.field;
        // A refused field must leave the caller's variable untouched, hence the -99 set before
        // each call.
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.field;
    }
    int v = 0;
    size_t end = 0;
    ASSERT_TRUE(LeadingCount("  12abc", IntMin, IntMax, v, &end));
    EXPECT_EQ(v, 12);
    // Two blanks and two digits: `end` is the offset just past the number, counted from the start
    // of the text.
    EXPECT_EQ(end, 4u);
    EXPECT_FALSE(LeadingCount("abc", IntMin, IntMax, v));
    EXPECT_FALSE(LeadingCount("4294967297 x", IntMin, IntMax, v));

    EXPECT_TRUE(HoldsHexadecimalNumber("0x10", 4));
    EXPECT_TRUE(HoldsHexadecimalNumber("5 -0X1p5", 8));
    // The 0 before this x belongs to the number 10, so it is no hexadecimal prefix; the same holds
    // for "1.0x".
    EXPECT_FALSE(HoldsHexadecimalNumber("10x", 3));
    EXPECT_FALSE(HoldsHexadecimalNumber("1.0x", 4));
    EXPECT_FALSE(HoldsHexadecimalNumber("0x10", 1));  // only the characters read count
}

TEST(ReadResults, TheCallerShowsTheReason) {
    platform::testing::ScopedServices services;
    // Three results that show nothing: a plain success, a note the caller turned off, and a
    // refusal with an empty text.
    ShowReadResult(ReadResult::Read());
    ShowReadResult(ReadResult::ReadWithNote("two lines skipped", "Data file"), /*withNote=*/false);
    ShowReadResult(ReadResult::Refused("", "no file: its caller says so"));
    EXPECT_TRUE(services.messages.transcript().empty());

    ShowReadResult(ReadResult::ReadWithNote("two lines skipped", "Data file"));
    // Turning notes off does not silence a refusal.
    ShowReadResult(ReadResult::Refused("damaged", "Cannot read", /*errorIcon=*/true), /*withNote=*/false);
    const auto& shown = services.messages.transcript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "two lines skipped");
    EXPECT_EQ(shown[0].caption, "Data file");
    EXPECT_EQ(shown[1].text, "damaged");
    EXPECT_EQ(shown[1].caption, "Cannot read");
    EXPECT_FALSE(ReadResult::Refused("x", "y"));
    EXPECT_TRUE(ReadResult::Read());
}

}  // namespace
