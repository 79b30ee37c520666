/*
 * Checks the small text functions: decimal separators, paths, file names, and numbers written and
 * read as text. Most tests run a table of inputs and expected results through one function, and
 * where a function has a twin, the same rows go through both. The functions work on their
 * arguments alone, except that FormatGeneral takes the decimal sign from the program state and
 * FileExistsInFolder looks at the disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"

using namespace pellucor;

// A comma between digits is a decimal sign, one followed by a space separates list items. In
// "1,5E-3, 2,75" the first and third commas change and the second stays.
TEST(DecimalSeparators, CommaToPoint) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1,5", "1.5"},
        {"a, b", "a, b"},          // list separator stays
        {"12,", "12,"},            // last character never changes
        {"1,5E-3, 2,75", "1.5E-3, 2.75"},
        {"", ""},
        {",", ","},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommaToPoint(c.in), c.out) << c.in;
        // The buffer form gets a writable copy, since a string literal must not be changed. Rows
        // have to stay below 64 characters.
        char buf[64];
        std::strcpy(buf, c.in);
        EXPECT_STREQ(CommaToPointBuf(buf), c.out) << c.in;
    }
}

TEST(DecimalSeparators, PointToComma) {
    // With point set, the text comes back as it is; otherwise the decimal point becomes a comma.
    struct Case {
        bool point;
        const char* in;
        const char* out;
    } cases[] = {
        {false, "2.50E-003", "2,50E-003"},
        {false, "5.", "5."},  // last character never changes
        {true, "2.50E-003", "2.50E-003"},
        {false, ".", "."},
        {false, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointToComma(c.point, c.in), c.out) << c.in;
        char buf[64];
        std::strcpy(buf, c.in);
        EXPECT_STREQ(PointToCommaBuf(c.point, buf), c.out) << c.in;
    }
}

TEST(PathHelpers, Table) {
    EXPECT_EQ(WithTrailingBackslash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingBackslash("/a/b/"), "/a/b/");
    // An empty folder turns into the root, so a caller for whom empty means "none" has to test for
    // that first.
    EXPECT_EQ(WithTrailingBackslash(""), "/");
    EXPECT_EQ(ShortDisplayPath("/prog", "/prog/data/a.txt"), ".../data/a.txt");
    // A path shorter than the program folder leaves only the dots here, whereas StoredPath gives
    // such a path back whole.
    EXPECT_EQ(ShortDisplayPath("/prog/long", "/p"), "...");
    EXPECT_EQ(FolderOfPath("/x/y/z.txt"), "/x/y/");
    EXPECT_EQ(FolderOfPath("z.txt"), "");
    EXPECT_EQ(FileNameOfPath("/x/y/z.txt"), "z.txt");
    // Only the last extension goes, so "z.d.txt" keeps its first point.
    EXPECT_EQ(StripExtension("/x/y/z.d.txt"), "/x/y/z.d");
    EXPECT_EQ(StripExtension("/a.b/c"), "/a.b/c");  // a point in a folder is no extension
    EXPECT_EQ(BaseNameOfPath("/a.b/c.d.txt"), "c.d");
    EXPECT_EQ(LastWordOfBaseName("/x/cell 3 run7.txt"), "run7");
    // The tag is what stands before " data" in the last folder name; the plain data folder has
    // none.
    EXPECT_EQ(DataFolderTag("/p/corrosion data/"), "corrosion");
    EXPECT_EQ(DataFolderTag("/p/data/"), "");
}

TEST(PathHelpers, ParFolderForData) {
    const std::string A = "/home/u/Lumarest";
    EXPECT_EQ(ParFolderForData(A, A + "/data/"), A + "/par/");
    // Neither the case of "Data" nor the missing closing slash matters.
    EXPECT_EQ(ParFolderForData(A, A + "/Data"), A + "/par/");
    // The tag carries over: "plating data" below data leads to "plating par" below par. A folder
    // outside the program folder falls back to the plain par folder.
    EXPECT_EQ(ParFolderForData(A, A + "/data/plating data/"), A + "/par/plating par/");
    EXPECT_EQ(ParFolderForData(A, "/elsewhere/"), A + "/par/");
}

TEST(PathHelpers, ResultFileName) {
    const std::string A = "/home/u/Lumarest";
    EXPECT_EQ(ResultFileName(true, A, A + "/data/cell 3.txt", "R(CR)"), A + "/par/cell 3, R(CR).par");
    // Without the circuit code the comma and space remain in the name.
    EXPECT_EQ(ResultFileName(false, A, A + "/data/cell 3.txt", "R(CR)"), A + "/par/cell 3, .par");
}

TEST(PathHelpers, FileExistsInFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "exists";
    fs::create_directories(dir);
    { std::ofstream(dir / "f.txt") << "12345"; }
    fs::create_directories(dir / "sub");
    // Starts at a value no check expects, so the size must really be set: to 5 for the file, and
    // back to 0 for the folder.
    std::uintmax_t size = 99;
    EXPECT_TRUE(FileExistsInFolder(dir.string(), "f.txt", size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(FileExistsInFolder(dir.string(), "sub", size));  // folders are not plain files
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(FileExistsInFolder(dir.string(), "none.txt", size));
}

// Four significant digits, with trailing zeros dropped. The exponent form begins when the
// exponent, after rounding, is below -4 or reaches the number of digits: 1234 stays, 12346 becomes
// 1.235E4, and 99999 rounds up to 1E5. At the small end 0.0001 stays and 0.00005 becomes 5E-5.
TEST(NumberText, GeneralFormatWithFourDigits) {
    ResetProgramState();
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {1.0, "1"}, {0.8, "0.8"}, {1234.0, "1234"}, {12346.0, "1.235E4"}, {0.0001234, "0.0001234"},
        {0.000001234, "1.234E-6"}, {0.00005, "5E-5"}, {0.0001, "0.0001"}, {-2.5e-8, "-2.5E-8"}, {1e-32, "1E-32"}, {100.0, "100"},
        {99999.0, "1E5"}, {0.0, "0"}, {1096.0677, "1096"}, {3.14159, "3.142"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.v, 4), c.text) << c.v;
    State().Options.PeriodDecimal = false;
    EXPECT_EQ(FormatGeneral(3.14159, 4), "3,142");
    // The state is global, so the comma must not be left on for later tests.
    ResetProgramState();
}

// A typed number is the longest leading decimal number of the text. What a
// double cannot hold (beyond its range, below its smallest normal magnitude,
// a spelled-out infinity or NaN) is told apart from text without a number,
// and neither reads as anything but 0; hexadecimal is no decimal number.
TEST(NumberText, TypedNumbersAreLeadingDecimalNumbers) {
    using S = TypedNumberStatus;
    struct Case {
        const char* text;
        S status;
        double value;
    } cases[] = {
        {"2.5", S::Number, 2.5},
        {"2,5", S::Number, 2.5},
        {" -1,25E-3 ohms", S::Number, -0.00125},
        {"+.5", S::Number, 0.5},
        {"5.", S::Number, 5.0},
        {"5e", S::Number, 5.0},         // an exponent needs digits
        {"5E+", S::Number, 5.0},
        {"0x10", S::Number, 0.0},       // the number 0, then other text
        {"0X1p4", S::Number, 0.0},
        {"-0", S::Number, 0.0},
        {"0e-400", S::Number, 0.0},     // a zero however it is written
        {"1.7976931348623157E308", S::Number, 1.7976931348623157e308},
        {"2.2250738585072014E-308", S::Number, 2.2250738585072014e-308},
        {"1e400", S::OutOfRange, 0.0},
        {"-1E400", S::OutOfRange, 0.0},
        {"1.8e308", S::OutOfRange, 0.0},
        {"1e-400", S::OutOfRange, 0.0},
        {"1e-320", S::OutOfRange, 0.0},  // held only without full precision
        {"inf", S::OutOfRange, 0.0},
        {"-INF", S::OutOfRange, 0.0},
        {" Infinity", S::OutOfRange, 0.0},
        {"nan", S::OutOfRange, 0.0},
        {"NaN(1)", S::OutOfRange, 0.0},
        {"info", S::NoNumber, 0.0},
        {"abc", S::NoNumber, 0.0},
        {"", S::NoNumber, 0.0},
        {".", S::NoNumber, 0.0},
        {"-", S::NoNumber, 0.0},
        {"e5", S::NoNumber, 0.0},
    };
    for (const auto& c : cases) {
        const TypedNumber n = ParseTypedNumber(c.text);
        EXPECT_EQ(n.status, c.status) << c.text;
        EXPECT_EQ(n.value, c.value) << c.text;
        // This form returns the value without the status: "0x10", "1e400" and "abc" all read as 0.
        // Code that has to tell them apart needs ParseTypedNumber.
        EXPECT_EQ(ReadTypedNumber(c.text), c.value) << c.text;
    }
}

// exponentDigits is a minimum width filled with zeros, so 1e-5 with 3 gives E-005, and 0 adds no
// filling. A positive exponent gets no plus sign. Precision also sets the switch to exponent form:
// 1000 has exponent 3, which reaches precision 3, hence 1E03.
TEST(FormatGeneralText, ExponentDigitsOnlyWhereTheExponentFormIsUsed) {
    struct Case {
        double v;
        int precision, exponentDigits;
        const char* text;
    } cases[] = {
        {1e-5, 4, 3, "1E-005"},   {1000, 3, 2, "1E03"},  {316227.766, 3, 2, "3.16E05"},
        {0.01, 4, 3, "0.01"},     {-2.5e12, 4, 3, "-2.5E012"}, {12345, 4, 0, "1.235E4"},
        {0.0031623, 3, 2, "0.00316"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneralText(c.v, c.precision, c.exponentDigits), c.text) << c.v;
}

// One rule for every path a person is shown: inside the program folder the
// short form ".../", whatever separator closes the folder's name; the folder
// itself, a folder beside it whose name begins alike, and any other path
// whole; and the short form leads back to the path.
TEST(TextHelpers, StoredPathShortensOnlyPathsInsideTheProgramFolder) {
    struct Case {
        const char* app;
        const char* path;
        const char* shown;
    } cases[] = {
        {"/prog", "/prog/data/a.txt", ".../data/a.txt"},
        {"/prog/", "/prog/data/a.txt", ".../data/a.txt"},
        {"/prog//", "/prog/par/cell 3, R(CR).par", ".../par/cell 3, R(CR).par"},
        {"/prog", "/prog", "/prog"},
        {"/prog", "/prog/", "/prog/"},
        {"/prog", "/prog2/data/a.txt", "/prog2/data/a.txt"},
        {"/prog", "/home/a/data/a.txt", "/home/a/data/a.txt"},
        {"/prog", "/p", "/p"},
        {"", "/prog/data/a.txt", "/prog/data/a.txt"},
        {"/prog", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " | " + c.path);
        EXPECT_EQ(StoredPath(c.app, c.path), c.shown);
        // The expected paths have a single slash after the folder, so "/prog//" is cut to "/prog"
        // before the way back is tried. A lone "/" would be kept.
        std::string app = c.app;
        while (app.size() > 1 && app.back() == '/') app.pop_back();
        // Paths shown whole have no short form to lead back from.
        if (std::string(c.shown) != c.path) {
            EXPECT_EQ(RebasePath(app, c.shown), c.path);
        }
    }
}
