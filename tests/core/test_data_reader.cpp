#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <streambuf>
#include <sstream>
#include <string>
#include <utility>

#include <sys/stat.h>

#include "core/DataReader.h"
#include "core/ExportTables.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/testing/Doubles.h"

using namespace pellucor;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(PELLUCOR_TEST_DATA_DIR) + "/datafiles/";

// The reader shows nothing; its callers show what it says. The tests read the
// way the commands do: 0 when read, 1 when refused, the result shown.
int Shown(const ReadResult& read) {
    ShowReadResult(read);
    return read ? 0 : 1;
}

class DataReader : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetWindows();
    }
    void TearDown() override { ResetWindows(); }

    // n plain lines "f 10 -1" with f = 1..n Hz.
    static std::string PlainPoints(int n) {
        std::string t;
        for (int i = 1; i <= n; ++i) t += std::to_string(i) + " 10 -1\n";
        return t;
    }
    // The spectrum of plain_lf.txt loaded, for a refusal to keep, and no
    // message shown yet.
    void LoadEarlierSpectrum() {
        ResetProgramState();
        ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
        services.messages.clear();
    }
    int Read(const std::string& text) {
        std::istringstream in(text);
        return Shown(ReadImpedanceData(in));
    }
    // The read `result` was refused for the columns `header` names, and the
    // spectrum read before (plain_lf.txt) is kept.
    void ExpectColumnsRefused(int result, const std::string& header, bool capacitances = false) {
        EXPECT_EQ(result, 1);
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_EQ(services.messages.transcript()[0].text,
                  "The header line of the data file names its columns \"" + header + "\", not as frequency, " +
                      (capacitances ? "C' and C'' (capacitance data are chosen)" : "Z' and Z''") +
                      ". The file was not read: its values would be taken for other quantities.");
        EXPECT_EQ(services.messages.transcript()[0].caption, "  Invalid data - Columns not understood.");
        EXPECT_EQ(State().Spectrum.PointCount, 16);
        EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[1], 116.5);
    }

    platform::testing::ScopedServices services;
};

// The sixteen points of the plain fixtures: f = 10 i, Z' = 100.5 + i, Z'' = -2.5 i,
// stored by falling frequency with Z'' turned positive.
void ExpectPlainFixturePoints() {
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 16);
    EXPECT_EQ(s.FilePointCount, 16);
    EXPECT_EQ(s.ExtendedPointCount, 16);
    for (int k = 1; k <= 16; ++k) {
        const int i = 17 - k;
        EXPECT_DOUBLE_EQ(s.Frequency[k], 10.0 * i) << k;
        EXPECT_DOUBLE_EQ(s.Omega[k], TwoPi * 10.0 * i) << k;
        EXPECT_DOUBLE_EQ(s.ZReal[k], 100.5 + i) << k;
        EXPECT_DOUBLE_EQ(s.ZImag[k], 2.5 * i) << k;
    }
}

TEST_F(DataReader, PlainLayoutWithCommasCrLfAndHeaderLines) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_commas_crlf.txt")), 0);
    ExpectPlainFixturePoints();
    EXPECT_TRUE(services.messages.transcript().empty());
}

TEST_F(DataReader, FinalLineEndAndTrailingBlankLineChangeNothing) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
    ExpectPlainFixturePoints();
    // Without the final line end the last point is still read.
    ResetProgramState();
    std::string text;
    for (int i = 1; i <= 15; ++i) text += std::to_string(i) + " 1 -1\n";
    text += "16 1 -1";
    ASSERT_EQ(Read(text), 0);
    EXPECT_EQ(State().Spectrum.PointCount, 16);
    EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[1], 16.0);
}

TEST_F(DataReader, EveryLineEndStyleGivesTheSamePoints) {
    // The fixtures rewritten with CR alone (older Mac programs), with CRLF,
    // and with a CR-only file that lacks its final line end.
    auto fileText = [](const std::string& name) {
        std::ifstream in(kData + name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        std::string t = all.str(), lf;
        for (char c : t)
            if (c != '\r') lf += c;
        return lf;
    };
    auto withEnds = [](const std::string& lf, const std::string& end, bool finalEnd) {
        std::string t;
        for (char c : lf) t += c == '\n' ? end : std::string(1, c);
        if (!finalEnd) t.erase(t.size() - end.size());
        return t;
    };
    struct Ends {
        const char* end;
        bool finalEnd;
    } ends[] = {{"\r", true}, {"\r", false}, {"\r\n", true}, {"\r\n", false}, {"\n", false}};
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::Message() << (e.end[0] == '\r' ? (e.end[1] ? "CRLF" : "CR") : "LF")
                                        << (e.finalEnd ? " with" : " without") << " final end");
        ResetProgramState();
        ASSERT_EQ(Read(withEnds(fileText("plain_lf.txt"), e.end, e.finalEnd)), 0);
        ExpectPlainFixturePoints();

        ResetProgramState();
        ASSERT_EQ(Read(withEnds(fileText("zview_export.txt"), e.end, e.finalEnd)), 0);
        const SpectrumBlock& z = State().Spectrum;
        ASSERT_EQ(z.PointCount, 16);
        for (int k = 1; k <= 16; ++k) {
            EXPECT_DOUBLE_EQ(z.Frequency[k], 1000.0 * (17 - k)) << k;
            EXPECT_DOUBLE_EQ(z.ZReal[k], 200.25 + (17 - k)) << k;
        }

        ResetProgramState();
        ASSERT_EQ(Read(withEnds(fileText("curve_layout.txt"), e.end, e.finalEnd)), 0);
        EXPECT_EQ(State().Spectrum.PointCount, 16);
        EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[16], 66.0);
    }
    EXPECT_TRUE(services.messages.transcript().empty());
}

TEST_F(DataReader, DecimalCommaButNotListSeparator) {
    // "1,5 2,0 -3,0" is three numbers; "1, 2, 3" is no plain data line.
    std::string text = "1, 2, 3\n";
    for (int i = 0; i < 15; ++i) text += "1,5 2,0 -3,0\n";
    ASSERT_EQ(Read(text), 0);
    const SpectrumBlock& s = State().Spectrum;
    EXPECT_EQ(s.PointCount, 15);
    EXPECT_DOUBLE_EQ(s.Frequency[1], 1.5);
    EXPECT_DOUBLE_EQ(s.ZReal[1], 2.0);
    EXPECT_DOUBLE_EQ(s.ZImag[1], 3.0);  // all negative: turned positive
}

// "f,Z',Z''" per line with bare commas: the most common export there is. Its
// fields are read as written, never run together by the decimal-comma
// conversion ("1.5,101.25,-1.75" is not 1.5, 0.101 and 0.25).
TEST_F(DataReader, CommaSeparatedExportReadsItsFields) {
    std::string points;
    for (int i = 1; i <= 16; ++i)
        points += std::to_string(i) + ".5," + std::to_string(100 + i) + ".25,-" + std::to_string(i) + ".75\r\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"no header", points},
        {"header line", "Freq(Hz),Z'(ohm),Z''(ohm)\r\n" + points},
        {"byte-order mark, header", "\xEF\xBB\xBF" "f,Z',Z''\r\n" + points},
        {"byte-order mark, no header", "\xEF\xBB\xBF" + points},
        {"more fields than three", [&] {
             std::string t;
             for (const std::string& line : SplitTextLines(points)) t += line + ",0.5,7\n";
             return t;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        ASSERT_EQ(Read(c.text), 0);
        EXPECT_TRUE(services.messages.transcript().empty());
        const SpectrumBlock& s = State().Spectrum;
        ASSERT_EQ(s.PointCount, 16);
        for (int k = 1; k <= 16; ++k) {
            const int i = 17 - k;
            EXPECT_DOUBLE_EQ(s.Frequency[k], i + 0.5) << k;
            EXPECT_DOUBLE_EQ(s.ZReal[k], 100 + i + 0.25) << k;
            EXPECT_DOUBLE_EQ(s.ZImag[k], i + 0.75) << k;  // all negative: turned positive
        }
    }
}

// Input that never ends (a device or a pipe picked in the file dialog) is
// given up with a message, and a line is taken to 254 characters only.
class EndlessBuffer : public std::streambuf {
public:
    explicit EndlessBuffer(std::string pattern) : pattern_(std::move(pattern)) {}

protected:
    int_type underflow() override {
        setg(pattern_.data(), pattern_.data(), pattern_.data() + pattern_.size());
        return traits_type::to_int_type(pattern_[0]);
    }

private:
    std::string pattern_;
};

TEST_F(DataReader, EndlessInputIsGivenUp) {
    for (const char* pattern : {"\0", "x", "no data here\n", "1 2 3 "}) {
        SCOPED_TRACE(pattern);
        State().Spectrum.PointCount = 42;
        services.messages.clear();
        EndlessBuffer buffer(std::string(pattern, std::max<size_t>(1, std::strlen(pattern))));
        std::istream in(&buffer);
        EXPECT_EQ(Shown(ReadImpedanceData(in)), 1);
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_NE(services.messages.transcript()[0].text.find("far larger"), std::string::npos)
            << services.messages.transcript()[0].text;
        EXPECT_EQ(State().Spectrum.PointCount, 42);
    }
    // Endless data lines stop at 200 points as always.
    services.messages.clear();
    EndlessBuffer data("1 2 3\n");
    std::istream in(&data);
    EXPECT_EQ(Shown(ReadImpedanceData(in)), 1);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "You have 200 data points.");
}

TEST_F(DataReader, DevicesAndPipesAreRefusedAtOnce) {
    const fs::path fifo = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "data_reader" / "pipe";
    fs::create_directories(fifo.parent_path());
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string()}) {
        SCOPED_TRACE(path);
        services.messages.clear();
        EXPECT_EQ(Shown(ReadImpedanceData(path)), 1);
        ASSERT_EQ(services.messages.transcript().size(), 1u);
        EXPECT_NE(services.messages.transcript()[0].text.find(path), std::string::npos);
    }
    fs::remove(fifo);
}

// The byte limit is the largest file read, not the smallest refused: a file
// of exactly that many bytes is read, one byte more is not.
TEST_F(DataReader, AFileOfExactlyTheByteLimitIsRead) {
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "data_reader";
    fs::create_directories(dir);
    struct Case {
        const char* what;
        std::string end;  // the line end of the padding
        size_t bytes;
        bool read;
    } cases[] = {
        {"LF, at the limit", "\n", DataFileByteLimit, true},
        {"CR LF, at the limit", "\r\n", DataFileByteLimit, true},
        {"LF, a byte over", "\n", DataFileByteLimit + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = PlainPoints(30);
        // Lines of blanks (no data, nothing to report) up to the size.
        const std::string pad = std::string(100, ' ') + c.end;
        while (text.size() + pad.size() <= c.bytes) text += pad;
        text += std::string(c.bytes - text.size() - c.end.size(), ' ') + c.end;
        ASSERT_EQ(text.size(), c.bytes);
        const fs::path file = dir / "at_the_limit.txt";
        std::ofstream(file, std::ios::binary) << text;
        ResetProgramState();
        services.messages.clear();
        EXPECT_EQ(Shown(ReadImpedanceData(file.string())), c.read ? 0 : 1);
        if (c.read) {
            EXPECT_EQ(State().Spectrum.PointCount, 30);
            EXPECT_TRUE(services.messages.transcript().empty());
        } else {
            ASSERT_EQ(services.messages.transcript().size(), 1u);
            EXPECT_EQ(services.messages.transcript()[0].text,
                      "The data file is far larger than 200 data points need (more than 1048576 bytes); it was "
                      "not read.");
        }
    }
}

TEST_F(DataReader, LinesAreTakenToTheirFirst254Characters) {
    std::string text;
    // Fields within the first 254 characters are read; the rest of a long
    // line is passed over, not read as a line of its own.
    for (int i = 1; i <= 15; ++i) text += std::to_string(i) + " 10 -1" + std::string(300, ' ') + "7 7 7\n";
    text += std::string(254, 'x') + "99 10 -1\n";
    text += std::string(250, ' ') + "98 10 -1\n";
    ASSERT_EQ(Read(text), 0);
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 15);
    EXPECT_DOUBLE_EQ(s.Frequency[1], 15.0);
    EXPECT_DOUBLE_EQ(s.Frequency[15], 1.0);
}

TEST_F(DataReader, ZMarkerLayoutReadsOnlyAfterTheFreqLine) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "zview_export.txt")), 0);
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 16);  // the "1, 2, 3, ..." line before "Freq" is no data
    for (int k = 1; k <= 16; ++k) {
        const int i = 17 - k;
        EXPECT_DOUBLE_EQ(s.Frequency[k], 1000.0 * i) << k;
        EXPECT_DOUBLE_EQ(s.ZReal[k], 200.25 + i) << k;  // field 5, written "201,25"
        EXPECT_DOUBLE_EQ(s.ZImag[k], 4.0 * i) << k;     // field 6
    }
}

TEST_F(DataReader, ZMarkerExportWithBareCommaSeparators) {
    // An instrument export: signature bytes, the marker line, a header line
    // and nine fields per line separated by bare commas.
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "z60_bare_commas.txt")), 0);
    EXPECT_TRUE(services.messages.transcript().empty());
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 41);
    EXPECT_DOUBLE_EQ(s.Frequency[1], 10000.0);
    EXPECT_DOUBLE_EQ(s.ZReal[1], 0.010000506477626);    // field 5
    EXPECT_DOUBLE_EQ(s.ZImag[1], 0.000031822927777);    // field 6, capacitive: turned positive
    EXPECT_DOUBLE_EQ(s.Frequency[41], 0.1);
    EXPECT_DOUBLE_EQ(s.ZReal[41], 0.011999999210432);
    EXPECT_DOUBLE_EQ(s.ZImag[41], 0.000001256636565);

    // The same lines with decimal commas and ", " separators still read as such.
    std::string z = "\"Z60 export\"\n   Freq(Hz), a, b, c, Z', Z''\n";
    for (int i = 1; i <= 15; ++i) z += std::to_string(i * 100) + ",5, 0, 0, 0, 7,25, -3,5, 0, 0, 0\n";
    ResetProgramState();
    ASSERT_EQ(Read(z), 0);
    EXPECT_EQ(State().Spectrum.PointCount, 15);
    EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[1], 1500.5);
    EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[1], 7.25);
    EXPECT_DOUBLE_EQ(State().Spectrum.ZImag[1], 3.5);
}

TEST_F(DataReader, CurveLayoutReadsOnlyAfterTheZcurveLine) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "curve_layout.txt")), 0);
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 16);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_NEAR(s.Frequency[i], 100000.0 / i, 1e-6 * 100000.0 / i) << i;
        EXPECT_DOUBLE_EQ(s.ZReal[i], 50.0 + i) << i;
        EXPECT_DOUBLE_EQ(s.ZImag[i], 10.0 + i) << i;
    }
}

// The curve layout as instruments write it now: a line of column names and a
// line of units under "ZCURVE TABLE", tab-separated rows, and a time with
// fractions. The values come from the columns the names give, or, without
// names, from the layout's own (third to fifth), each field taken whole: a
// fractional time never moves them one column over.
TEST_F(DataReader, CurveTableReadsFrequencyAndImpedanceFromTheirOwnColumns) {
    struct Point {
        double f, zr, zi;
    };
    std::vector<Point> truth;
    for (int i = 0; i < 20; ++i)
        truth.push_back({1000078.0 / std::pow(2.0, i), 0.04711733 * (1 + i), -0.1695821 * (1 + 0.5 * i)});
    const std::string head = "EXPLAIN\nTAG\tEISPOT\nTITLE\tLABEL\tPotentiostatic EIS\tTest &Identifier\n"
                             "VDC\tPOTEN\t-4.00000E-001\tF\tDC Voltage (V)\nZCURVE\tTABLE\n";
    const std::string names = "\tPt\tTime\tFreq\tZreal\tZimag\tZsig\tZmod\tZphz\tIdc\tVdc\tIERange\n";
    const std::string units = "\t#\ts\tHz\tohm\tohm\tV\tohm\t\xC2\xB0\tA\tV\t#\n";
    // `order`: the columns' names in the order of the rows' fields.
    auto table = [&](const std::vector<std::string>& order) {
        std::string t;
        for (size_t i = 0; i < truth.size(); ++i) {
            for (const std::string& name : order) {
                char v[40];
                const Point& p = truth[i];
                const double x = name == "Pt"     ? double(i)
                                 : name == "Time" ? 1.541807 + 1.5 * i
                                 : name == "Freq" ? p.f
                                 : name == "Zreal" ? p.zr
                                 : name == "Zimag" ? p.zi
                                 : name == "Zsig"  ? 1.0
                                                   : 0.25;
                std::snprintf(v, sizeof v, "\t%.10g", x);
                t += v;
            }
            t += "\n";
        }
        return t;
    };
    const std::vector<std::string> usual = {"Pt",   "Time", "Freq", "Zreal", "Zimag",  "Zsig",
                                            "Zmod", "Zphz", "Idc",  "Vdc",   "IERange"};
    const std::vector<std::string> moved = {"Pt", "Freq", "Time", "Zsig", "Zreal", "Zimag"};
    std::string movedNames;
    for (const std::string& n : moved) movedNames += "\t" + n;
    struct Case {
        const char* what;
        std::string text;
        bool capacitances;
        bool read;
    } cases[] = {
        {"names and units", head + names + units + table(usual), false, true},
        {"no names", head + table(usual), false, true},
        {"names in another order", head + movedNames + "\n" + table(moved), false, true},
        {"impedance columns while capacitances are read", head + names + units + table(usual), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadEarlierSpectrum();
        State().Run.ReadCData = c.capacitances;
        const int r = Read(c.text);
        const SpectrumBlock& s = State().Spectrum;
        if (!c.read) {
            ExpectColumnsRefused(r, names.substr(1, names.size() - 2), true);  // without its tab and line end
            continue;
        }
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(services.messages.transcript().empty());
        EXPECT_EQ(s.PointCount, 20);
        if (r != 0 || s.PointCount != 20) continue;
        for (int k = 1; k <= 20; ++k) {
            const Point& p = truth[static_cast<size_t>(k - 1)];  // falling frequencies already
            EXPECT_NEAR(s.Frequency[k], p.f, 1e-9 * p.f) << k;
            EXPECT_NEAR(s.ZReal[k], p.zr, 1e-9 * p.zr) << k;
            EXPECT_NEAR(s.ZImag[k], -p.zi, -1e-9 * p.zi) << k;  // capacitive: stored positive
        }
    }
}

TEST_F(DataReader, ShortOrEmptyFirstLine) {
    for (const char* first : {"", "\r", "Z", " Z6"}) {
        ResetProgramState();
        EXPECT_EQ(Read(std::string(first) + "\n" + PlainPoints(15)), 0) << first;
        EXPECT_EQ(State().Spectrum.PointCount, 15) << first;
    }
}

TEST_F(DataReader, SignatureBytesBeforeTheFirstLine) {
    // A plain file saved as "UTF-8 with signature": its first line is a point.
    const std::string bom = "\xEF\xBB\xBF";
    ASSERT_EQ(Read(bom + PlainPoints(15)), 0);
    EXPECT_EQ(State().Spectrum.PointCount, 15);
    EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[15], 1.0);

    // A Z-marker export keeps its layout.
    std::string z = bom + "\"ZView export\"\n   Freq(Hz), a, b, c, Z', Z''\n";
    for (int i = 1; i <= 15; ++i) z += std::to_string(i * 100) + ", 0, 0, 0, 7, -3,\n";
    ResetProgramState();
    ASSERT_EQ(Read(z), 0);
    EXPECT_EQ(State().Spectrum.PointCount, 15);
    EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[1], 7.0);
    EXPECT_DOUBLE_EQ(State().Spectrum.ZImag[1], 3.0);
}

TEST_F(DataReader, LayoutMarkers) {
    struct Case {
        const char* line;
        DataLayout layout;
    } cases[] = {
        {"\"Z60 data", DataLayout::ZMarker}, {" ZView", DataLayout::ZMarker},
        {"#ZPlot 2.1", DataLayout::ZMarker}, {"ZView", DataLayout::Plain},
        {"EISCURVE", DataLayout::Curve},     {"EXPLAIN x", DataLayout::Curve},
        {" EISCURVE", DataLayout::Plain},    {"1 2 3", DataLayout::Plain},
        {"", DataLayout::Plain},
    };
    for (const auto& c : cases) EXPECT_EQ(DetectDataLayout(c.line), c.layout) << c.line;
}

TEST_F(DataReader, PointLimits) {
    struct Case {
        int lines;
        int result;
        const char* text;
        const char* caption;
    } cases[] = {
        {0, 1, "You have only 0 data points.", "  Invalid data - Needs at least 15 points."},
        {14, 1, "You have only 14 data points.", "  Invalid data - Needs at least 15 points."},
        {15, 0, nullptr, nullptr},
        {199, 0, nullptr, nullptr},
        {200, 1, "You have 200 data points.", "  Invalid data - Less than 200 points allowed."},
        {260, 1, "You have 200 data points.", "  Invalid data - Less than 200 points allowed."},
    };
    for (const auto& c : cases) {
        ResetProgramState();
        services.messages.clear();
        EXPECT_EQ(Read(PlainPoints(c.lines)), c.result) << c.lines;
        const auto& shown = services.messages.transcript();
        if (c.text) {
            ASSERT_EQ(shown.size(), 1u) << c.lines;
            EXPECT_EQ(shown[0].text, c.text);
            EXPECT_EQ(shown[0].caption, c.caption);
            EXPECT_EQ(shown[0].buttons, platform::MsgButtons::Ok);
            EXPECT_EQ(State().Spectrum.PointCount, 0);
        } else {
            EXPECT_TRUE(shown.empty()) << c.lines;
            EXPECT_EQ(State().Spectrum.PointCount, c.lines);
            EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[1], c.lines);
            EXPECT_DOUBLE_EQ(State().Spectrum.Frequency[c.lines], 1.0);
        }
    }
}

TEST_F(DataReader, RejectedFileLeavesTheLoadedSpectrumAsItWas) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
    State().Fit.ResistanceScale = 7.0;
    const SpectrumBlock before = State().Spectrum;
    const ExtrapolationState extrapBefore = State().Extrap;

    // 14 points, and 200 points of another size, are both refused.
    std::string few;
    for (int i = 1; i <= 14; ++i) few += std::to_string(i * 1000) + " 1e7 5\n";
    EXPECT_EQ(Read(few), 1);
    std::string many;
    for (int i = 1; i <= 230; ++i) many += std::to_string(i * 1000) + " 1e7 5\n";
    EXPECT_EQ(Read(many), 1);

    const SpectrumBlock& now = State().Spectrum;
    EXPECT_EQ(now.PointCount, 16);
    for (int i = 1; i < MaxPoints; ++i) {
        EXPECT_EQ(now.Frequency[i], before.Frequency[i]) << i;
        EXPECT_EQ(now.ZReal[i], before.ZReal[i]) << i;
        EXPECT_EQ(now.ZImag[i], before.ZImag[i]) << i;
    }
    EXPECT_EQ(now.ZModMax, before.ZModMax);
    EXPECT_EQ(now.HighImpedance, before.HighImpedance);
    EXPECT_EQ(State().Fit.ResistanceScale, 7.0);
    EXPECT_EQ(State().Extrap.OmegaAt1, extrapBefore.OmegaAt1);
}

TEST_F(DataReader, PointsThatNoCalculationCouldUseAreSkipped) {
    std::string text = "0 5 5\n-10 5 5\nnan 5 5\ninf 5 5\n100 inf 5\n100 5 nan\n100 0 0\n";
    for (int i = 1; i <= 15; ++i) text += std::to_string(i) + " 5 -5\n";
    ASSERT_EQ(Read(text), 0);
    const SpectrumBlock& s = State().Spectrum;
    EXPECT_EQ(s.PointCount, 15);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_GT(s.Frequency[i], 0);
        EXPECT_TRUE(std::isfinite(s.ZReal[i]) && std::isfinite(s.ZImag[i]));
    }
    // The extremes come from the usable points only: |Z| = sqrt(50) everywhere.
    EXPECT_DOUBLE_EQ(s.ZModMin, std::sqrt(50.0));
    EXPECT_TRUE(std::isfinite(s.InvOmegaZMax));
    // Fourteen usable points and a bad one are too few.
    std::string short14 = "0 5 5\n";
    for (int i = 1; i <= 14; ++i) short14 += std::to_string(i) + " 5 -5\n";
    EXPECT_EQ(Read(short14), 1);
    EXPECT_EQ(services.messages.transcript().back().text, "You have only 14 data points.");
}

// A data line is decimal numbers: a hexadecimal field ("0x10000", which the
// run-time library's scan reads as 65536) makes the line no data (text after
// the fields the layout reads is left alone, as on any data line), and a
// point whose modulus no double holds (Z' = 1e200 ohm, or the data times an
// area of 1e300 cm2) is skipped like any point no calculation could use.
// The 20 good points are f = 1e4 .. 1.8e-1 Hz, each 100 - 50j ohm.
TEST_F(DataReader, HexadecimalFieldsAndOverflowingModuliAreNoData) {
    struct Case {
        const char* line;
        double area;
        int points;
    } cases[] = {
        {"0x10000 100 -50", 1.0, 20},  {"20000 0x64 -50", 1.0, 20}, {"20000 100 -0X1p5", 1.0, 20},
        {"20000 1e200 -50", 1.0, 20},  {"20000 100 -1e200", 1.0, 20},
        // Every point beyond range only by the area: the area is refused.
        {"", 1e300, 0},
        {"20000 100 -50", 1.0, 21},  // the same point in decimal is data
        // Text after the three numbers is no field of the layout, whatever it holds.
        {"20000 100 -50 0x1F", 1.0, 21},  {"20000 100 -50 ; status 0x0000", 1.0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetProgramState();
        State().Fit.SampleArea = c.area;
        State().Run.PerAreaUnits = c.area != 1.0;
        std::string text = c.line + std::string("\n");
        for (int k = 0; k < 20; ++k) {
            char line[64];
            std::snprintf(line, sizeof line, "%.10g 100 -50\n", 1e4 * std::pow(10.0, -k / 4.0));
            text += line;
        }
        services.messages.clear();
        const int r = Read(text);
        if (c.points == 0) {
            EXPECT_EQ(r, 1);
            ASSERT_FALSE(services.messages.transcript().empty());
            EXPECT_EQ(services.messages.transcript().back().caption, "Invalid sample area");
            continue;
        }
        ASSERT_EQ(r, 0);
        const SpectrumBlock& s = State().Spectrum;
        EXPECT_EQ(s.PointCount, c.points);
        EXPECT_DOUBLE_EQ(s.Frequency[1], c.points == 21 ? 2e4 : 1e4);
        // |Z| = sqrt(100^2 + 50^2) = 111.803... at every point.
        EXPECT_DOUBLE_EQ(s.ZModMax, std::sqrt(12500.0));
        EXPECT_DOUBLE_EQ(s.ZModMin, std::sqrt(12500.0));
    }
}

// Points the sample area takes beyond the range of numbers (a squared
// modulus above the largest double, 1.8e308, or below the smallest one of
// full precision, 2.2e-308) are no fault of the file: the area is refused,
// with the rule the area window shows, however many points are left, and
// the spectrum in memory stays. Here |Z| runs from 1.118 to 1.118e6 ohm
// (Z' from 1 to 1e6, Z'' = -Z'/2): areas from sqrt(2.2e-308 / 1.25) =
// 1.33e-154 to sqrt(1.8e308 / 1.25e12) = 1.2e148 keep every point.
// SampleAreaRefusal reads the file as the area would, and changes nothing.
TEST_F(DataReader, AreasThatTakePointsOutOfRangeAreRefused) {
    const fs::path file = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "area_range.txt";
    {
        std::ofstream out(file);
        out.precision(17);
        for (int k = 0; k < 20; ++k) {
            const double z = std::pow(10.0, 6.0 * k / 19);
            out << 1e4 * std::pow(10.0, -k / 4.0) << " " << z << " " << -z / 2 << "\n";
        }
    }
    const std::string rule =
        "The sample area must be a number above 0, and the data multiplied by it must stay within the range of "
        "numbers the program computes with.";
    struct Case {
        double area;
        bool taken;
    } cases[] = {
        {2.5, true},     {1e147, true},   {1e-153, true},  {1e149, false}, {1e-155, false},
        {1e300, false},  {1e308, false},  {1e-300, false}, {1e-308, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        LoadEarlierSpectrum();
        const ProgramState before = State();
        services.messages.clear();
        EXPECT_EQ(SampleAreaRefusal(c.area, file.string()), c.taken ? "" : rule);
        EXPECT_EQ(State().Spectrum.PointCount, 16);
        EXPECT_EQ(State().Fit.SampleArea, before.Fit.SampleArea);
        EXPECT_EQ(State().Run.PerAreaUnits, before.Run.PerAreaUnits);
        EXPECT_TRUE(services.messages.transcript().empty());
        // The reader itself, with the area in force.
        State().Fit.SampleArea = c.area;
        State().Run.PerAreaUnits = true;
        const ReadResult read = ReadImpedanceData(file.string());
        if (c.taken) {
            ASSERT_TRUE(read);
            ASSERT_EQ(State().Spectrum.PointCount, 20);
            const double zMax = 1e6 * c.area;  // the lowest frequency, stored last
            EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[20], zMax);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(read.reason, rule);
            EXPECT_EQ(read.caption, "Invalid sample area");
            EXPECT_EQ(State().Spectrum.PointCount, 16);
            EXPECT_EQ(State().Spectrum.ZReal[1], before.Spectrum.ZReal[1]);
        }
    }
    // No number above 0 is refused without a file; any other area is taken then.
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(SampleAreaRefusal(bad, ""), rule) << bad;
    EXPECT_EQ(SampleAreaRefusal(1e308, ""), "");
    // A point whose squared modulus has lost its precision (1e-160 ohm) is
    // skipped at any area, like a point of zero impedance.
    std::string tiny = "50000 1e-160 -1e-160\n";
    for (int i = 1; i <= 15; ++i) tiny += std::to_string(i) + " 5 -5\n";
    ResetProgramState();
    ASSERT_EQ(Read(tiny), 0);
    EXPECT_EQ(State().Spectrum.PointCount, 15);
}

TEST_F(DataReader, WindowsNaNTextIsNoNumber) {
    // Older Windows programs write missing values as "1.#QNAN", "-1.#IND" or
    // "1.#INF". In the last field read such a line must not give Z'' = 1 or -1.
    for (const char* bad : {"1.#QNAN", "-1.#IND", "1.#INF", "-1.#INF00", "1,#QNAN"}) {
        SCOPED_TRACE(bad);
        std::string plain = std::string("5000 8 ") + bad + "\n";
        std::string z = "\"ZView export\"\n   Freq(Hz), a, b, c, Z', Z''\n5000, 0, 0, 0, 8, " +
                        std::string(bad) + ", 0\n";
        for (int i = 1; i <= 15; ++i) {
            plain += std::to_string(i) + " 10 -1\n";
            z += std::to_string(i) + ", 0, 0, 0, 10, -1, 0\n";
        }
        for (const std::string* text : {&plain, &z}) {
            ResetProgramState();
            ASSERT_EQ(Read(*text), 0);
            const SpectrumBlock& s = State().Spectrum;
            EXPECT_EQ(s.PointCount, 15);
            EXPECT_DOUBLE_EQ(s.Frequency[1], 15.0);
            for (int k = 1; k <= s.PointCount; ++k) EXPECT_DOUBLE_EQ(s.ZImag[k], 1.0) << k;
        }
    }
}

TEST_F(DataReader, SignOfZImag) {
    // Eight of sixteen points positive: exactly half.
    std::string half;
    for (int i = 1; i <= 16; ++i) half += std::to_string(i) + " 1 " + (i % 2 ? "-2" : "3") + "\n";
    std::string mostlyNegative;
    for (int i = 1; i <= 16; ++i) mostlyNegative += std::to_string(i) + " 1 " + (i <= 7 ? "2" : "-3") + "\n";
    std::string allPositive;
    for (int i = 1; i <= 16; ++i) allPositive += std::to_string(i) + " 1 4\n";

    struct Case {
        const std::string* text;
        bool autoSign, reverse;
        bool negated;
    } cases[] = {
        {&mostlyNegative, true, false, true},  {&half, true, false, false},
        {&allPositive, true, false, false},    {&allPositive, false, true, true},
        {&mostlyNegative, false, false, false}, {&half, true, true, true},
    };
    for (const auto& c : cases) {
        ResetProgramState();
        State().Options.AutoSignZImag = c.autoSign;
        State().Options.ReverseZImag = c.reverse;
        ASSERT_EQ(Read(*c.text), 0);
        // Points are stored by falling frequency: point k came from line 17 - k.
        std::istringstream lines(*c.text);
        std::string line;
        for (int i = 1; i <= 16 && std::getline(lines, line); ++i) {
            const double zi = std::stod(line.substr(line.rfind(' ') + 1));
            EXPECT_DOUBLE_EQ(State().Spectrum.ZImag[17 - i], c.negated ? -zi : zi)
                << "auto " << c.autoSign << " reverse " << c.reverse << " line " << i;
        }
    }
}

TEST_F(DataReader, SortsByFallingFrequencyWithEveryRowAlike) {
    // The calculated rows are sorted along with the points they belong to.
    SpectrumBlock& s = State().Spectrum;
    for (int i = 1; i <= 16; ++i) {
        s.ZRealCalc[i] = i;
        s.ZImagCalc[i] = -i;
    }
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);  // rising frequencies
    for (int k = 1; k <= 16; ++k) {
        EXPECT_DOUBLE_EQ(s.ZRealCalc[k], 17 - k);
        EXPECT_DOUBLE_EQ(s.ZImagCalc[k], -(17 - k));
        EXPECT_DOUBLE_EQ(s.Omega[k], TwoPi * s.Frequency[k]);
    }
}

TEST_F(DataReader, ExchangeSortOnEqualFrequencies) {
    // f = 1, 2, 2 (marked by Z' 10, 20, 30): the exchange sort compares point i
    // with j = n down to i + 1 and swaps only on a strictly smaller frequency,
    // which gives 2 (30), 2 (20), 1 (10).
    SpectrumBlock& s = State().Spectrum;
    const double f[] = {1, 2, 2}, zr[] = {10, 20, 30};
    for (int i = 1; i <= 3; ++i) {
        s.Frequency[i] = f[i - 1];
        s.ZReal[i] = zr[i - 1];
    }
    s.PointCount = 3;
    SortByFrequency();
    EXPECT_DOUBLE_EQ(s.ZReal[1], 30);
    EXPECT_DOUBLE_EQ(s.ZReal[2], 20);
    EXPECT_DOUBLE_EQ(s.ZReal[3], 10);
}

TEST_F(DataReader, SampleAreaConversion) {
    State().Run.PerAreaUnits = true;
    State().Fit.SampleArea = 2.5;
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
    const SpectrumBlock& s = State().Spectrum;
    for (int k = 1; k <= 16; ++k) {
        const int i = 17 - k;
        EXPECT_DOUBLE_EQ(s.ZReal[k], 2.5 * (100.5 + i));
        EXPECT_DOUBLE_EQ(s.ZImag[k], 2.5 * 2.5 * i);
    }
    // Without per-area units the area is not applied.
    ResetProgramState();
    State().Fit.SampleArea = 2.5;
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
    EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[1], 116.5);
}

TEST_F(DataReader, CapacitanceData) {
    // A pure capacitor C (C' = C, C'' = 0) is Z = 1/(j w C): Z' = 0 and, with
    // the reversed sign, Z'' = +1/(w C). A pure resistor R has C' = 0,
    // C'' = 1/(w R): Z' = R, Z'' = 0.
    const double C = 2e-6, R = 470.0;
    State().Run.ReadCData = true;
    std::string cap, res;
    char buf[128];
    for (int i = 1; i <= 15; ++i) {
        const double f = 100.0 * i;
        std::snprintf(buf, sizeof buf, "%.17g %.17g 0\n", f, C);
        cap += buf;
        std::snprintf(buf, sizeof buf, "%.17g 0 %.17g\n", f, 1.0 / (TwoPi * f * R));
        res += buf;
    }
    ASSERT_EQ(Read(cap), 0);
    const SpectrumBlock& s = State().Spectrum;
    for (int k = 1; k <= 15; ++k) {
        EXPECT_NEAR(s.ZReal[k], 0.0, 1e-12);
        EXPECT_NEAR(s.ZImag[k], 1.0 / (s.Omega[k] * C), 1e-9 / (s.Omega[k] * C));
    }
    ASSERT_EQ(Read(res), 0);
    for (int k = 1; k <= 15; ++k) {
        EXPECT_NEAR(s.ZReal[k], R, 1e-9 * R);
        EXPECT_NEAR(s.ZImag[k], 0.0, 1e-12);
    }
    // Per-area units with an area A: the file's capacitor C over A is
    // C / A per sq. cm, whose impedance per area is A / (j w C).
    const double A = 2.5;
    State().Fit.SampleArea = A;
    State().Run.PerAreaUnits = true;
    ASSERT_EQ(Read(cap), 0);
    for (int k = 1; k <= 15; ++k) {
        EXPECT_NEAR(s.ZReal[k], 0.0, 1e-12);
        EXPECT_NEAR(s.ZImag[k], A / (s.Omega[k] * C), 1e-9 * A / (s.Omega[k] * C)) << k;
    }
    ASSERT_EQ(Read(res), 0);
    for (int k = 1; k <= 15; ++k) {
        EXPECT_NEAR(s.ZReal[k], R * A, 1e-9 * R * A) << k;
        EXPECT_NEAR(s.ZImag[k], 0.0, 1e-12);
    }
}

TEST_F(DataReader, RecordedExtremesAndDerivedSettings) {
    // |Z| = 5 at 1 kHz up to 5e6 at 1 Hz; Z'' negative in the file but one point.
    std::string text;
    const double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 2, 3, 4, 5, 6, 7, 8, 9};
    const double freq[] = {1000, 900, 800, 700, 600, 500, 1, 400, 300, 250, 200, 150, 100, 50, 10};
    for (int i = 0; i < 15; ++i) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g\n", freq[i], 3 * scale[i], -4 * scale[i]);
        text += buf;
    }
    State().Options.AutoSignZImag = false;  // keep Z'' negative
    ASSERT_EQ(Read(text), 0);
    const SpectrumBlock& s = State().Spectrum;
    EXPECT_DOUBLE_EQ(s.ZModMin, 5.0);
    EXPECT_DOUBLE_EQ(s.ZModMax, 5e6);
    // 1/(w |Z|): f |Z| is smallest at 10 Hz (|Z| = 45) and largest at 500 Hz
    // (|Z| = 5e5).
    EXPECT_DOUBLE_EQ(s.InvOmegaZMax, 1.0 / (TwoPi * 10 * 45));
    EXPECT_DOUBLE_EQ(s.InvOmegaZMin, 1.0 / (TwoPi * 500 * 5e5));
    EXPECT_TRUE(s.HighImpedance);
    EXPECT_TRUE(s.FirstImagNegative);
    EXPECT_DOUBLE_EQ(State().Fit.ResistanceScale, 1e6);  // 5 * 1e5 < 5e6
    EXPECT_DOUBLE_EQ(State().Extrap.OmegaAt1, TwoPi * 1000);
    EXPECT_DOUBLE_EQ(State().Extrap.OmegaAtN, TwoPi * 1);
    EXPECT_DOUBLE_EQ(State().Extrap.OmegaLow, TwoPi * 1 / 2);
    EXPECT_DOUBLE_EQ(State().Extrap.ZRealAt1, 3.0);
    EXPECT_DOUBLE_EQ(State().Extrap.ZRealAtN, 3.0);

    // A narrow range keeps the resistance scale at 1 and the flags clear.
    LoadEarlierSpectrum();
    EXPECT_DOUBLE_EQ(State().Fit.ResistanceScale, 1.0);
    EXPECT_FALSE(State().Spectrum.HighImpedance);
    EXPECT_FALSE(State().Spectrum.FirstImagNegative);
}

TEST_F(DataReader, FileThatCannotBeOpenedIsRejected) {
    State().Spectrum.PointCount = 42;
    EXPECT_EQ(Shown(ReadImpedanceData(kData + "no such file.txt")), 1);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_NE(services.messages.transcript()[0].text.find("no such file.txt"), std::string::npos);
    EXPECT_EQ(State().Spectrum.PointCount, 42);
}

// Serves its text, then fails the way a vanished network drive does.
class BreakingBuffer : public std::streambuf {
public:
    explicit BreakingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string text_;
};

TEST_F(DataReader, ReadThatBreaksOffIsRejected) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "plain_lf.txt")), 0);
    const SpectrumBlock before = State().Spectrum;
    services.messages.clear();

    // Twenty good points, then the read fails: the file was not read whole.
    BreakingBuffer buffer(PlainPoints(20));
    std::istream in(&buffer);
    EXPECT_EQ(Shown(ReadImpedanceData(in)), 1);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text, "Cannot read the data file.");
    EXPECT_EQ(State().Spectrum.PointCount, 16);
    EXPECT_EQ(State().Spectrum.Frequency[1], before.Frequency[1]);

    // A folder picked as the data file is no file with zero points.
    services.messages.clear();
    EXPECT_EQ(Shown(ReadImpedanceData(kData)), 1);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text.find("You have"), std::string::npos);
    EXPECT_EQ(State().Spectrum.PointCount, 16);
}

TEST_F(DataReader, ExportedImpedanceTableReadsBackAsTheSameSpectrum) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "zview_export.txt")), 0);
    const SpectrumBlock original = State().Spectrum;
    const fs::path out = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "data_reader" / "roundtrip.txt";
    fs::remove(out);
    ASSERT_TRUE(ExportPlotData(out.string(), 1));

    State().Spectrum = SpectrumBlock();
    ASSERT_EQ(Shown(ReadImpedanceData(out.string())), 0);
    const SpectrumBlock& back = State().Spectrum;
    ASSERT_EQ(back.PointCount, original.PointCount);
    for (int i = 1; i <= back.PointCount; ++i) {
        EXPECT_DOUBLE_EQ(back.Frequency[i], original.Frequency[i]) << i;
        EXPECT_DOUBLE_EQ(back.Omega[i], original.Omega[i]) << i;
        EXPECT_DOUBLE_EQ(back.ZReal[i], original.ZReal[i]) << i;
        EXPECT_DOUBLE_EQ(back.ZImag[i], original.ZImag[i]) << i;
    }
}

TEST_F(DataReader, ASavedSpectrumOpensAgainWithTheSignsItHad) {
    // Stored Z'' is positive for capacitive points. A simulated inductive
    // circuit gives mostly negative rows, and a spectrum may hold points with
    // Z'' = 0, so that neither sign has the majority; the program's own file
    // must bring every row back under each sign option, while the same file
    // opened by the person is read by the options like any other file.
    struct Case {
        const char* what;
        int negative, zero, positive;
    } cases[] = {
        {"mostly inductive", 15, 0, 5},
        {"wholly inductive", 20, 0, 0},
        {"a tie broken by zeros", 9, 2, 9},
        {"mostly capacitive", 3, 0, 17},
    };
    const fs::path dir = fs::path(PELLUCOR_TEST_OUTPUT_DIR) / "data_reader";
    fs::create_directories(dir);
    const std::string file = (dir / "own_signs.sim").string();
    for (const Case& c : cases) {
        for (int option = 0; option < 4; ++option) {
            const bool autoSign = option & 1, reverse = option & 2;
            SCOPED_TRACE(std::string(c.what) + (autoSign ? ", detect" : "") + (reverse ? ", reverse" : ""));
            ResetProgramState();
            State().Options.AutoSignZImag = autoSign;
            State().Options.ReverseZImag = reverse;
            SpectrumBlock& sp = State().Spectrum;
            const int n = c.negative + c.zero + c.positive;
            sp.PointCount = n;
            for (int i = 1; i <= n; ++i) {
                sp.Frequency[i] = 1e4 / i;
                sp.Omega[i] = TwoPi * sp.Frequency[i];
                sp.ZReal[i] = 10.0 + i;
                sp.ZImag[i] = i <= c.negative ? -0.5 * i : (i <= c.negative + c.zero ? 0.0 : 0.25 * i);
            }
            const SpectrumBlock saved = sp;
            ASSERT_TRUE(SaveDataFile(file, false));
            State().Files.WrittenAsImpedances = file;
            sp = SpectrumBlock();
            ASSERT_EQ(Shown(ReadImpedanceData(file)), 0);
            ASSERT_EQ(sp.PointCount, n);
            for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(sp.ZImag[i], saved.ZImag[i]) << i;

            // Opened by the person, the detection decides: a majority of
            // negative rows is taken as capacitive data with the other sign.
            State().Files.WrittenAsImpedances.clear();
            ASSERT_EQ(Shown(ReadImpedanceData(file)), 0);
            const bool turned = autoSign && !reverse && 2 * c.positive < n;
            for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(sp.ZImag[i], turned ? -saved.ZImag[i] : saved.ZImag[i]) << i;
        }
    }
}

TEST_F(DataReader, AfterDataLoadedResetsRunStateAndFreesParameters) {
    struct Hooks : MainWindowHooks {
        int replots = 0;
        void Replot() override { ++replots; }
    } hooks;
    WindowSet w;
    w.Main = &hooks;
    InstallWindows(w);
    RunState& run = State().Run;
    run.ModelValid = run.ParamsValid = run.SimulateMode = run.ResultsComputed = true;
    run.ExtrapolatedView = run.SimulatedResults = true;
    State().Params.ParamCount = 3;
    State().Params.Sign[5] = -1.0;
    MemoryParamWindow& par = DefaultParamWindow();
    for (int r = 1; r <= MaxParams; ++r) {
        par.fixed[r] = true;
        par.sign[r] = true;
        State().Params.Value[r] = 7.0;
    }

    AfterDataLoaded();

    EXPECT_TRUE(run.DataLoaded);
    EXPECT_FALSE(run.ModelValid || run.ParamsValid || run.SimulateMode || run.ResultsComputed ||
                 run.ExtrapolatedView || run.SimulatedResults);
    EXPECT_EQ(hooks.replots, 1);
    for (int r = 1; r <= MaxParams; ++r) {
        EXPECT_FALSE(par.fixed[r]) << r;
        EXPECT_FALSE(par.sign[r]) << r;
        EXPECT_DOUBLE_EQ(State().Params.Value[r], 1.0) << r;
        EXPECT_EQ(par.start[r], "1") << r;
    }
    EXPECT_DOUBLE_EQ(State().Params.Sign[5], 1.0);
}

// A ZPlot export: "ZPLOT2 ASCII", comment lines up to "End Comments", then
// tab-separated Freq, Ampl, Bias, Time, Z', Z'', GD, Err, Range. The file
// holds R0 + R1 / (1 + j w R1 C) with R0 = 20, R1 = 500 ohm, C = 20 uF.
TEST_F(DataReader, ZPlot2AsciiReadsFrequencyAndImpedanceColumns) {
    ASSERT_EQ(Shown(ReadImpedanceData(kData + "zplot2_ascii.txt")), 0);
    EXPECT_TRUE(services.messages.transcript().empty());
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 16);
    EXPECT_DOUBLE_EQ(s.Frequency[1], 1e5);
    EXPECT_DOUBLE_EQ(s.Frequency[16], 0.1);
    for (int k = 1; k <= 16; ++k) {
        const double w = TwoPi * s.Frequency[k], wrc = w * 500 * 2e-5;
        const double zr = 20 + 500 / (1 + wrc * wrc), zi = 500 * wrc / (1 + wrc * wrc);
        EXPECT_NEAR(s.ZReal[k], zr, 1e-6 * zr) << k;
        EXPECT_NEAR(s.ZImag[k], zi, 1e-6 * zi) << k;  // capacitive: stored positive
    }
    EXPECT_EQ(DetectDataLayout("ZPLOT2 ASCII"), DataLayout::ZPlot2);
}

// Two sweeps, or three spectra in one file, are no one spectrum: refused with
// a message, the spectrum in memory kept. A point measured twice in a row, a
// sweep from the middle up and then from the middle down, and a few points
// measured again (at the end to check for drift, in the middle, the lowest
// on the way back up) are one spectrum each.
TEST_F(DataReader, SeveralSpectraInOneFileAreRefused) {
    // The points of a grid of 30 frequencies, 1e5 Hz down by fifths of a
    // decade, at the grid places given, each place a range [from, to]
    // walked either way.
    auto at = [](std::initializer_list<std::pair<int, int>> ranges) {
        std::string t;
        for (const auto& [from, to] : ranges)
            for (int j = from;; j += from <= to ? 1 : -1) {
                t += std::to_string(1e5 * std::pow(10.0, -j / 5.0)) + " " + std::to_string(10 + j) + " -" +
                     std::to_string(1 + j) + "\n";
                if (j == to) break;
            }
        return t;
    };
    auto cycles = [&](int n) {
        std::string t;
        for (int c = 0; c < n; ++c)
            for (int j = 0; j < 30; j += 5) t += at({{j, j}});
        return t;
    };
    auto sweep = [](double from, double to, int n, const std::string& sep) {
        std::string t;
        for (int i = 0; i < n; ++i) {
            char line[96];
            const double f = from * std::pow(to / from, i / double(n - 1));
            std::snprintf(line, sizeof line, "%.6e%s%.4f%s%.4f\n", f, sep.c_str(), 10 + std::log10(f),
                          sep.c_str(), -1 - 0.1 * i);
            t += line;
        }
        return t;
    };
    // Points on a grid of `perDecade` frequencies a decade from 1e5 Hz down,
    // at the places from..to in steps of `step`, the frequencies times `off`.
    auto grid = [](int perDecade, int from, int to, int step, double off = 1.0) {
        std::string t;
        for (int j = from; j <= to; j += step) {
            char line[96];
            std::snprintf(line, sizeof line, "%.8e %.4f %.4f\n", off * 1e5 * std::pow(10.0, -j / double(perDecade)),
                          10 + 0.1 * j, -1 - 0.05 * j);
            t += line;
        }
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
        int refusedFromLine;     // 0: read
        const char* remeasured = nullptr;  // read: the lines the note names as measured again
    } cases[] = {
        {"two cycles", sweep(1e5, 0.1, 30, "\t") + sweep(1e5, 0.1, 30, "\t"), 31},
        // A second cell after a whole sweep of the first, told by the course
        // of its frequencies whatever its grid and density.
        {"every third frequency of a second cell", grid(5, 0, 29, 1) + grid(5, 0, 29, 3), 31},
        {"every fifth frequency of a second cell", grid(5, 0, 29, 1) + grid(5, 0, 29, 5), 31},
        {"a sparse sweep, then a full one", grid(5, 0, 29, 5) + grid(5, 0, 29, 1), 7},
        {"a second sweep on a grid 0.2 % off", grid(5, 0, 29, 1) + grid(5, 0, 29, 1, 1.002), 31},
        {"a second sweep on a grid 3 % off, rising",
         [&] {
             std::string up;
             for (int j = 29; j >= 0; --j) up += grid(5, j, j, 1);
             for (int j = 29; j >= 0; j -= 2) up += grid(5, j, j, 1, 1.03);
             return up;
         }(),
         31},
        {"the twenty lowest frequencies again", grid(10, 0, 60, 1) + grid(10, 41, 60, 1), 62},
        {"three spectra with their headers",
         "freq,Z',Z''\n" + sweep(1e4, 1, 20, ",") + "freq,Z',Z''\n" + sweep(1e4, 1, 20, ",") + "freq,Z',Z''\n" +
             sweep(1e4, 1, 20, ","),
         23},
        {"a rising sweep twice", sweep(0.1, 1e3, 20, " ") + sweep(0.1, 1e3, 20, " "), 21},
        {"one sweep", sweep(1e5, 0.1, 30, " "), 0},
        {"one sweep measured out of order",
         [&] {
             std::string order;
             for (int k = 0; k < 30; ++k) order += at({{(k * 7) % 30, (k * 7) % 30}});
             return order;
         }(),
         0},
        {"a point twice in a row", sweep(1e5, 1e3, 10, " ") + sweep(1e3, 1, 10, " "), 0},
        {"up from the middle, then down", sweep(1e3, 1e5, 10, " ") + sweep(1e3, 1, 10, " "), 0},
        {"the first frequency again at the end", sweep(1e5, 0.1, 30, " ") + sweep(1e5, 1e5, 1, " "), 0},
        {"two frequencies again at the end", sweep(1e5, 0.1, 30, " ") + sweep(1e5, 0.1, 2, " "), 0, "31, 32"},
        {"three drift-check points at the end", at({{0, 29}, {0, 2}}), 0, "31, 32, 33"},
        {"four drift-check points at the end", at({{0, 29}, {0, 3}}), 0, "31, 32, 33, 34"},
        {"five drift-check points at the end", at({{0, 29}, {0, 4}}), 0, "31, 32, 33, 34, 35"},
        {"three points measured again mid-sweep", at({{0, 14}, {10, 12}, {15, 29}}), 0, "16, 17, 18"},
        {"down, then the three lowest again going up", at({{0, 29}, {29, 27}}), 0, "32, 33"},
        {"down, then three low ones again going up", at({{0, 29}, {28, 26}}), 0, "31, 32, 33"},
        {"from the middle up, then down from two points above it", at({{15, 0}, {13, 29}}), 0, "17, 18, 19"},
        {"the same grid twice", at({{0, 29}, {0, 29}}), 31},
        {"down and back up", at({{0, 29}, {28, 0}}), 31},
        {"three cycles of the same grid", at({{0, 29}, {0, 29}, {0, 29}}), 31},
        {"cycles of six points", cycles(5), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadEarlierSpectrum();
        const int r = Read(c.text);
        if (c.refusedFromLine == 0) {
            EXPECT_EQ(r, 0);
            const std::string lines = c.remeasured ? c.remeasured : "";
            if (lines.empty()) {
                EXPECT_TRUE(services.messages.transcript().empty());
            } else {
                // Frequencies measured again are read in, and the note says where.
                EXPECT_EQ(services.messages.transcript().size(), 1u);
                if (!services.messages.transcript().empty()) {
                    EXPECT_EQ(services.messages.transcript()[0].text,
                              "Lines " + lines +
                                  " of the data file measure frequencies read before again (a drift check); they "
                                  "were read into the one spectrum beside the first measurements.");
                }
            }
            // Every line a point (a point twice in a row included).
            EXPECT_EQ(State().Spectrum.PointCount, std::count(c.text.begin(), c.text.end(), '\n'));
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_EQ(services.messages.transcript().size(), 1u);
        if (services.messages.transcript().size() != 1) continue;
        EXPECT_EQ(services.messages.transcript()[0].text,
                  "The data file holds more than one spectrum: from line " + std::to_string(c.refusedFromLine) +
                      " on, the frequencies come back to those read before. Save each spectrum in a file of its "
                      "own and open that.");
        EXPECT_EQ(services.messages.transcript()[0].caption, "  Invalid data - More than one spectrum.");
        EXPECT_EQ(State().Spectrum.PointCount, 16);  // the spectrum before
    }
}

// A header line that names the columns decides what they hold: columns named
// as other quantities are read by their names, or the file is refused.
// Sixteen points f = i Hz, Z' = 100 + i, Z'' = -i (capacitive).
TEST_F(DataReader, HeaderNamesDecideWhatTheColumnsHold) {
    auto rows = [](const std::string& sep, auto value) {
        std::string t;
        for (int i = 1; i <= 16; ++i) t += value(i, sep) + "\n";
        return t;
    };
    auto fzz = [](int i, const std::string& sep) {
        return std::to_string(i) + sep + std::to_string(100 + i) + sep + "-" + std::to_string(i);
    };
    auto negated = [](int i, const std::string& sep) {
        return std::to_string(i) + sep + "-" + std::to_string(100 + i) + sep + std::to_string(i);
    };
    auto biologic = [](int i, const std::string& sep) {
        // freq, Re(Z), -Im(Z), |Z|, phase
        return std::to_string(i) + sep + std::to_string(100 + i) + sep + std::to_string(i) + sep + "999" + sep + "-7";
    };
    auto zFirst = [](int i, const std::string& sep) {
        return std::to_string(100 + i) + sep + "-" + std::to_string(i) + sep + std::to_string(i) + sep + "0.01";
    };
    auto modPhase = [](int i, const std::string& sep) {
        return std::to_string(i) + sep + std::to_string(100 + i) + sep + "45";
    };
    struct Case {
        const char* what;
        std::string text;
        bool read;
        bool capacitances = false;
        bool detectSign = true;
    } cases[] = {
        {"f,-Z',-Z''", "f,-Z',-Z''\n" + rows(",", negated), true},
        // The sign of Z'' is the sign options' to turn, as in every file: a
        // column "-Z''" is what the programs' own files hold (Z'' > 0 for
        // capacitive points), kept as written without the detection.
        {"f,-Z',-Z'' without the sign detection", "f,-Z',-Z''\n" + rows(",", negated), true, false, false},
        {"BioLogic names, tabs", "freq/Hz\tRe(Z)/Ohm\t-Im(Z)/Ohm\t|Z|/Ohm\tPhase(Z)/deg\n" + rows("\t", biologic), true},
        {"Z' and Z'' before the frequency", "Z' (ohm)  Z'' (ohm)  Freq (Hz)  Ampl\n" + rows("  ", zFirst), true},
        {"quoted names", "\"Frequency (Hz)\",\"Z' (Ohm)\",\"Z'' (Ohm)\"\n" + rows(",", fzz), true},
        {"names the reader does not know keep their places", "Frequency Zreal Zimaginary\n" + rows(" ", fzz), true},
        {"a title of another count is no header", "Frequency sweep of cell 4\n" + rows(" ", fzz), true},
        {"modulus and phase", "frequency,|Z|,-phase\n" + rows(",", modPhase), false},
        {"our own Bode export", "Freq(Hz)       |Z|_msd     |Z|_cal\n --------   --------  --------\n" +
                                    rows("  ", modPhase),
         false},
        {"capacitances without the capacitance option", "Freq(Hz)  Cr_msd  Ci_msd\n" + rows(" ", fzz), false},
        {"impedances with the capacitance option", "Freq(Hz)  Zr_msd  Zi_msd\n" + rows(" ", fzz), false, true},
        {"two Z' columns", "f,Z',Z',Z'',|Z|\n" + rows(",", biologic), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadEarlierSpectrum();
        State().Run.ReadCData = c.capacitances;
        State().Options.AutoSignZImag = c.detectSign;
        const int r = Read(c.text);
        const SpectrumBlock& s = State().Spectrum;
        if (!c.read) {
            ExpectColumnsRefused(r, c.text.substr(0, c.text.find('\n')), c.capacitances);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_TRUE(services.messages.transcript().empty());
        ASSERT_EQ(s.PointCount, 16);
        for (int k = 1; k <= 16; ++k) {
            const int i = 17 - k;
            EXPECT_DOUBLE_EQ(s.Frequency[k], i) << k;
            EXPECT_DOUBLE_EQ(s.ZReal[k], 100 + i) << k;
            EXPECT_DOUBLE_EQ(s.ZImag[k], i) << k;  // capacitive: stored positive
        }
    }
}

// A note above the data (a potential, a temperature, a time, a range) names
// no columns: it is skipped like any line that is no data, whatever words it
// holds. A line that truly names the columns still decides what they hold:
// read by the names, or refused. Thirty rows f = 10 i Hz, Z' = 100 + i,
// Z'' = -i (capacitive), a fourth column when asked.
TEST_F(DataReader, NotesAboveTheDataNameNoColumns) {
    auto rows = [](const std::string& sep, bool fourth, bool negatedReal = false) {
        std::string t;
        for (int i = 1; i <= 30; ++i)
            t += std::to_string(10 * i) + sep + (negatedReal ? "-" : "") + std::to_string(100 + i) + sep + "-" +
                 std::to_string(i) + (fourth ? sep + "0.5" : "") + "\n";
        return t;
    };
    std::string gainPhase;
    for (int i = 1; i <= 30; ++i)
        gainPhase += std::to_string(i) + "," + std::to_string(1000 * i) + ",-3.5," + std::to_string(40 + i) + ",1.0\n";
    struct Case {
        std::string above;      // the lines above the rows
        std::string rows;
        const char* refusedBy;  // the header line named in the refusal; nullptr: read
    } cases[] = {
        // Notes: read as thirty points.
        {"E -0.4 V\n", rows(" ", false), nullptr},
        {"Ewe -0.400 V\n", rows(" ", false), nullptr},
        {"E = -0.4\n", rows(" ", false), nullptr},
        {"E = -0.65V\n", rows(" ", false), nullptr},
        {"E vs SCE\n", rows(" ", false), nullptr},
        {"E vs dE\n", rows(" ", false), nullptr},
        {"T = 25\n", rows(" ", false), nullptr},
        {"T = 25C\n", rows(" ", false), nullptr},
        {"I = 0\n", rows(" ", false), nullptr},
        {"Idc 0.0 A\n", rows(" ", false), nullptr},
        {"Time 10:32 am\n", rows(" ", false), nullptr},
        {"Time 10 min\n", rows(" ", false), nullptr},
        {"Range 1 mA\n", rows(" ", false), nullptr},
        {"C = 1e-5\n", rows(" ", false), nullptr},
        {"Re = 10\n", rows(" ", false), nullptr},
        {"pt 1 2\n", rows(" ", false), nullptr},
        {"Cycle 3 done\n", rows(" ", false), nullptr},
        {"phase shift test\n", rows(" ", false), nullptr},
        {"E = -0.4 V\n", rows(" ", true), nullptr},
        {"E vs SCE\n", rows("\t", false), nullptr},
        {"Material: Fe\nE vs SCE\n", rows(" ", false), nullptr},
        // Titles: at most one word of them names a quantity, or they plot one
        // against another.
        {"Impedance vs Frequency\n", rows(" ", false), nullptr},
        {"Sample Freq Sweep\n", rows(" ", false), nullptr},
        {"Potentiostatic EIS frequency\n", rows(" ", false), nullptr},
        {"Z vs f\n", rows(" ", false), nullptr},
        {"Z vs f\n", rows("\t", false), nullptr},
        {"Sample Freq Sweep\n", rows(",", false), nullptr},
        // The lines the header dialog puts above the data: material,
        // electrode, solution, exposure, area, potential, notes.
        {"Mild steel\nPt disk\n0.1 M NaCl\n24 h\n1 cm2\n-0.4 V vs SCE\nrepeat of run 3\n", rows(" ", false),
         nullptr},
        // A quantity or two among other words: notes still.
        {"Current range auto\n", rows(" ", false), nullptr},
        {"Phase angle test\n", rows("\t", false), nullptr},
        {"Frequency Response\n", rows(" ", false), nullptr},
        // A header with a note under it: the header decides.
        {"Freq(Hz) Z'(ohm) Z''(ohm)\nE vs SCE\n", rows(" ", false), nullptr},
        {"f -Z' -Z''\nT = 25 C\n", rows(" ", false, true), nullptr},
        // Headers that name other quantities are refused, a note under them
        // or not.
        {"frequency |Z| phase\n", rows(" ", false), "frequency |Z| phase"},
        {"Freq(Hz) Yr Yi\nE vs SCE\n", rows(" ", false), "Freq(Hz) Yr Yi"},
        {"Freq(Hz) Cr Ci\n", rows(" ", false), "Freq(Hz) Cr Ci"},
        {"f,|Z|,phase,Z'\n", rows(",", true), "f,|Z|,phase,Z'"},
        // Names of which none is a frequency or an impedance.
        {"Time Voltage Current\n", rows(" ", false), "Time Voltage Current"},
        // Names of another technique's record, in another count than the
        // rows' fields: no spectrum either.
        {"time/s Ewe/V I/mA\n", rows(" ", true), "time/s Ewe/V I/mA"},
        {"mode error time/s Ewe/V I/mA cycle number\n", rows(" ", false), "mode error time/s Ewe/V I/mA cycle number"},
        // A frequency-response export: sample, frequency, gain, phase and
        // amplitude, under notes that are no header.
        {"Bode 100 export\nE vs SCE\nin Sa,Frequency in Hz,Gain in dB,Phase in \xC2\xB0,Amplitude in Vpp\n",
         gainPhase,
         "in Sa,Frequency in Hz,Gain in dB,Phase in \xC2\xB0,Amplitude in Vpp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        LoadEarlierSpectrum();
        const int r = Read(c.above + c.rows);
        const SpectrumBlock& s = State().Spectrum;
        if (c.refusedBy) {
            ExpectColumnsRefused(r, c.refusedBy);
            continue;
        }
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(services.messages.transcript().empty());
        EXPECT_EQ(s.PointCount, 30);
        if (r != 0 || s.PointCount != 30) continue;
        for (int k = 1; k <= 30; ++k) {
            const int i = 31 - k;
            EXPECT_DOUBLE_EQ(s.Frequency[k], 10 * i) << k;
            EXPECT_DOUBLE_EQ(s.ZReal[k], 100 + i) << k;
            EXPECT_DOUBLE_EQ(s.ZImag[k], i) << k;  // capacitive: stored positive
        }
    }
}

// Records of other techniques in the layouts of common potentiostats' text
// exports (open-circuit potential, cycling, cyclic voltammetry) hold no
// frequency: refused by their names line, never read as points at the
// "frequency" of their mode column.
TEST_F(DataReader, RecordsOfOtherTechniquesAreRefused) {
    auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    auto fileText = [](const std::string& name) {
        std::ifstream in(kData + "records/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string spaced = "mode error time/s Ewe/V I/mA\n";
    for (int i = 0; i < 30; ++i) spaced += "2 0 " + std::to_string(10 + i) + " 3.41 -1.0\n";
    std::string cv3 = "time/s  Ewe/V  <I>/mA\n";
    for (int i = 0; i < 30; ++i) cv3 += std::to_string(1 + i) + "  0." + std::to_string(10 + i) + "  0.0042\n";
    std::string withHeaderBlock = "EC-Lab ASCII FILE\nNb header lines : 4\n\n" + fileText("ocv_tabs.txt");
    struct Case {
        const char* what;
        std::string text;
        std::string header;  // the line the refusal names
    } cases[] = {
        {"open-circuit potential, tabs", fileText("ocv_tabs.txt"), ""},
        {"cycling, tabs", fileText("cycling_tabs.txt"), ""},
        {"cyclic voltammetry, tabs", fileText("cv_tabs.txt"), ""},
        {"cycling, blanks", spaced, ""},
        {"cyclic voltammetry, three columns", cv3, ""},
        {"below a header block", withHeaderBlock, firstLine(fileText("ocv_tabs.txt"))},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        if (c.header.empty()) c.header = firstLine(c.text);
        for (bool capacitances : {false, true}) {
            LoadEarlierSpectrum();
            State().Run.ReadCData = capacitances;
            ExpectColumnsRefused(Read(c.text), c.header.size() > 80 ? c.header.substr(0, 80) + "..." : c.header,
                                 capacitances);
        }
    }
}

// The units a header gives to frequency and impedance are applied, and the
// note says so; a unit the reader does not know refuses the file, naming
// it. Sixteen points f = 10 i Hz, Z' = 0.1 i ohm, Z'' = -0.02 i ohm, written
// in the header's units.
TEST_F(DataReader, UnitsTheHeaderGivesAreApplied) {
    // `f`, `z`: what one Hz and one ohm are in the header's units.
    auto table = [](const std::string& header, const std::string& sep, double f, double z, bool minus = true) {
        std::string t = header + "\n";
        for (int i = 1; i <= 16; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "%.10g%s%.10g%s%.10g\n", 10.0 * i * f, sep.c_str(), 0.1 * i * z,
                          sep.c_str(), (minus ? 0.02 : -0.02) * i * z);
            t += line;
        }
        return t;
    };
    const std::string mOhm = "the real part in mOhm, the imaginary part in mOhm";
    const std::string omega = "\xCE\xA9", ohmSign = "\xE2\x84\xA6";
    struct Case {
        const char* what;
        std::string text;
        const char* given;  // the units the note names; "" no note; nullptr refused
        const char* unknownUnit = "";
        const char* column = "";
        const char* readIn = "ohm";  // what the note says the impedances were read in
        bool capitals = false;       // refused as milli or mega, not as unknown
    } cases[] = {
        {"milliohms in brackets", table("Frequency (Hz),Z' (mOhm),-Z'' (mOhm)", ",", 1, 1e3), mOhm.c_str()},
        {"milliohms after a slash", table("freq/Hz,Re(Z)/mOhm,-Im(Z)/mOhm", ",", 1, 1e3), mOhm.c_str()},
        {"milliohms in words", table("Frequency in Hz,Z' in milliohm,-Z'' in milliohm", ",", 1, 1e3),
         "the real part in milliohm, the imaginary part in milliohm"},
        {"kiloohms after a spaced slash", table("f / Hz,Z' / kOhm,Z'' / kOhm", ",", 1, 1e-3, false),
         "the real part in kOhm, the imaginary part in kOhm"},
        {"kilohertz", table("Frequency (kHz),Z' (Ohm),-Z'' (Ohm)", ",", 1e-3, 1), "the frequency in kHz"},
        {"millihertz and the milliohm sign, blanks",
         table("Freq (mHz)  Z' (m" + omega + ")  -Z'' (m" + omega + ")", "  ", 1e3, 1e3),
         "the frequency in mHz, the real part in m\xCE\xA9, the imaginary part in m\xCE\xA9"},
        {"ohm and hertz", table("Frequency (Hz),Z' (Ohm),-Z'' (" + omega + ")", ",", 1, 1), ""},
        {"ohm square centimetres keep their numbers", table("Frequency (Hz),Z' (Ohm cm2),-Z'' (Ohm.cm2)", ",", 1, 1),
         ""},
        {"kiloohm square centimetres", table("Frequency (Hz),Z' (kOhm cm2),-Z'' (kOhm cm2)", ",", 1, 1e-3),
         "the real part in kOhm cm2, the imaginary part in kOhm cm2", "", "", "ohm cm2"},
        {"a column tag is no unit", table("Freq(Hz),Z'(a),Z''(b)", ",", 1, 1), ""},
        {"millivolts", table("Frequency (Hz),Z' (mV),-Z'' (mV)", ",", 1, 1), nullptr, "mV", "Z' (mV)"},
        {"radians per second", table("omega (rad/s),Z' (Ohm),-Z'' (Ohm)", ",", 1, 1), nullptr, "rad/s",
         "omega (rad/s)"},
        {"a frequency in ohm", table("Frequency (Ohm)  Z' (Ohm)  -Z'' (Ohm)", "  ", 1, 1), nullptr, "Ohm",
         "Frequency (Ohm)"},
        // Milli or mega, 1e9 apart, cannot be told in capitals.
        {"an impedance in capitals behind M", table("FREQ (HZ),Z' (MOHM),-Z'' (MOHM)", ",", 1, 1e3), nullptr,
         "MOHM", "Z' (MOHM)", "ohm", true},
        {"a frequency in capitals behind M", table("FREQ (MHZ),Z' (OHM),-Z'' (OHM)", ",", 1e-6, 1), nullptr, "MHZ",
         "FREQ (MHZ)", "ohm", true},
        {"capitals without M are read", table("FREQ (KHZ),Z' (OHM),-Z'' (OHM)", ",", 1e-3, 1),
         "the frequency in KHZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadEarlierSpectrum();
        const int r = Read(c.text);
        const auto& shown = services.messages.transcript();
        if (!c.given) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(shown.size(), 1u);
            if (shown.size() != 1) continue;
            const std::string why =
                c.capitals ? std::string("may mean milli or mega: in capitals the M does not tell them apart")
                           : std::string("is no unit of ") +
                                 (std::string(c.column).rfind("Z'", 0) == 0 ? "impedance" : "frequency") +
                                 " the program knows";
            EXPECT_EQ(shown[0].text, std::string("The header line of the data file gives the column \"") + c.column +
                                         "\" the unit \"" + c.unknownUnit + "\", which " + why +
                                         ". The file was not read: its values would be taken in another unit.");
            EXPECT_EQ(shown[0].caption, "  Invalid data - Unit not understood.");
            EXPECT_EQ(State().Spectrum.PointCount, 16);
            EXPECT_DOUBLE_EQ(State().Spectrum.ZReal[1], 116.5);  // the spectrum before
            continue;
        }
        EXPECT_EQ(r, 0);
        if (r != 0) continue;
        if (*c.given) {
            EXPECT_EQ(shown.size(), 1u);
            if (shown.size() == 1) {
                EXPECT_EQ(shown[0].text, std::string("The header line of the data file gives ") + c.given +
                                             "; the values were read in Hz and " + c.readIn + ".");
            }
        } else {
            EXPECT_TRUE(shown.empty());
        }
        const SpectrumBlock& s = State().Spectrum;
        EXPECT_EQ(s.PointCount, 16);
        if (s.PointCount != 16) continue;
        for (int k = 1; k <= 16; ++k) {
            const int i = 17 - k;
            EXPECT_NEAR(s.Frequency[k], 10.0 * i, 1e-12 * 10 * i) << k;
            EXPECT_NEAR(s.ZReal[k], 0.1 * i, 1e-12 * 0.1 * i) << k;
            EXPECT_NEAR(s.ZImag[k], 0.02 * i, 1e-12 * 0.02 * i) << k;  // capacitive: stored positive
        }
    }
    // Each part in its own unit: kiloohm for Z', megaohm for Z''.
    std::string mixed = "Frequency [MHz]\tZ' [k" + ohmSign + "]\t-Z'' [M" + omega + "]\n";
    for (int i = 1; i <= 16; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%.10g\t%.10g\t%.10g\n", 1e-5 * i, 1e-4 * i, 2e-8 * i);
        mixed += line;
    }
    services.messages.clear();
    ASSERT_EQ(Read(mixed), 0);
    const SpectrumBlock& s = State().Spectrum;
    ASSERT_EQ(s.PointCount, 16);
    EXPECT_NEAR(s.Frequency[1], 160, 1e-10);
    EXPECT_NEAR(s.ZReal[1], 1.6, 1e-12);
    EXPECT_NEAR(s.ZImag[1], 0.32, 1e-12);
    // Capacitances in microfarads while capacitance data are read: C' = 2 uF,
    // C'' = 0 at every frequency is Z'' = 1 / (omega C) ohm.
    std::string micro = "Freq(Hz)  C' (uF)  C'' (uF)\n";
    for (int i = 1; i <= 16; ++i) micro += std::to_string(10 * i) + "  2  0\n";
    ResetProgramState();
    State().Run.ReadCData = true;
    State().Options.AutoSignZImag = false;
    services.messages.clear();
    ASSERT_EQ(Read(micro), 0);
    ASSERT_EQ(services.messages.transcript().size(), 1u);
    EXPECT_EQ(services.messages.transcript()[0].text,
              "The header line of the data file gives the real part in uF, the imaginary part in uF; the values "
              "were read in Hz and F.");
    ASSERT_EQ(s.PointCount, 16);
    EXPECT_NEAR(s.ZImag[1], 1.0 / (TwoPi * 160 * 2e-6), 1e-9);
    EXPECT_NEAR(s.ZReal[1], 0.0, 1e-12);
}

// Files that must go on reading as they did: the shipped samples and the
// stored layouts, each without a note.
TEST_F(DataReader, ShippedAndStoredDataFilesStillRead) {
    std::vector<fs::path> files;
    for (const char* dir : {"/datafiles", "/../../apps/files/data"})
        for (const auto& e : fs::directory_iterator(std::string(PELLUCOR_TEST_DATA_DIR) + dir))
            if (e.is_regular_file()) files.push_back(e.path());
    ASSERT_GE(files.size(), 9u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        ResetProgramState();
        services.messages.clear();
        EXPECT_EQ(Shown(ReadImpedanceData(file.string())), 0);
        EXPECT_GE(State().Spectrum.PointCount, 15);
        for (const auto& m : services.messages.transcript()) ADD_FAILURE() << m.text;
    }
}

// A line that gives no point is said, with the number of points read: a row
// whose point no calculation could use wherever it stands (the last line
// included), and a text line with a digit between data lines; lines before
// the data, lines without a digit (blank lines, notes) and text after the
// last point are not.
TEST_F(DataReader, LinesThatGiveNoPointAreReported) {
    std::string between = "Material: Fe\n";
    for (int i = 1; i <= 50; ++i) {
        between += std::to_string(i) + " 10 -1\n";
        if (i == 20) between += "\n";
        if (i == 30) between += "Pt1.000000E+05 2.01E+01 6.54E-02\n";
        if (i == 40) between += "0 10 -1\n";
    }
    between += "end of data\n";
    const std::string points = PlainPoints(20);
    const size_t half = points.find("11 ");
    struct Case {
        const char* what;
        std::string text;
        int points;
        const char* note;  // empty: none
    } cases[] = {
        {"between data lines", between, 50,
         "Lines 33, 44 of the data file hold no point that can be read (the first: \"Pt1.000000E+05 2.01E+01 "
         "6.54E-02\"); they were skipped, and 50 points were read."},
        {"notes, rules and trailing text",
         "x\n" + points.substr(0, half) + "cell rinsed here\n---\n" + points.substr(half) + "\n\n  \ntrailing words 7\n",
         20, ""},
        {"a last row without values", PlainPoints(30) + "1.0 nan nan\n", 30,
         "Line 31 of the data file holds no point that can be read (\"1.0 nan nan\"); it was skipped, and 30 "
         "points were read."},
        {"a last row without values or line end", PlainPoints(30) + "1.0 nan nan", 30,
         "Line 31 of the data file holds no point that can be read (\"1.0 nan nan\"); it was skipped, and 30 "
         "points were read."},
        {"a first row at zero frequency", "0 10 -1\n" + PlainPoints(30), 30,
         "Line 1 of the data file holds no point that can be read (\"0 10 -1\"); it was skipped, and 30 points "
         "were read."},
        {"rows without values after a note at the end", PlainPoints(30) + "end 7\n1.0 nan nan\n2.0 inf 1\n", 30,
         "Lines 31, 32, 33 of the data file hold no point that can be read (the first: \"end 7\"); they were "
         "skipped, and 30 points were read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        services.messages.clear();
        EXPECT_EQ(Read(c.text), 0);
        EXPECT_EQ(State().Spectrum.PointCount, c.points);
        if (!*c.note) {
            EXPECT_TRUE(services.messages.transcript().empty());
            continue;
        }
        EXPECT_EQ(services.messages.transcript().size(), 1u);
        if (services.messages.transcript().empty()) continue;
        EXPECT_EQ(services.messages.transcript()[0].text, c.note);
        EXPECT_EQ(services.messages.transcript()[0].caption, "Data file");
    }
}

// The reader gives its reasons to the caller and shows nothing itself: a file
// read again (a new sample area, the data back after a simulation) is not
// told twice.
TEST_F(DataReader, TheReaderShowsNothingItself) {
    std::istringstream few(PlainPoints(14));
    const ReadResult refused = ReadImpedanceData(few);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, "You have only 14 data points.");
    EXPECT_EQ(refused.caption, "  Invalid data - Needs at least 15 points.");
    std::string text = PlainPoints(10) + "5x 1 1\n" + "20 10 -1\n" + "30 10 -1\n" + "40 10 -1\n" + "50 10 -1\n" +
                       "60 10 -1\n";
    std::istringstream noted(text);
    const ReadResult read = ReadImpedanceData(noted);
    EXPECT_TRUE(read);
    EXPECT_EQ(read.noteCaption, "Data file");
    EXPECT_NE(read.note.find("Line 11 "), std::string::npos) << read.note;
    EXPECT_TRUE(services.messages.transcript().empty());
}

}  // namespace
