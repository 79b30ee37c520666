#include "core/DataReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
#include <limits>
#include <utility>
#include <vector>

#include "core/DataColumns.h"
#include "core/FileWriting.h"
#include "core/ReadingKit.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/WholeFile.h"

namespace pellucor {

namespace {

constexpr int MinDataPoints = 15;
// Points that fit the rows (slot 0 is unused).
constexpr int MaxStoredPoints = MaxPoints - 1;

bool HasAt(const std::string& line, size_t pos, const char* text) {
    const size_t n = std::char_traits<char>::length(text);
    return line.size() >= pos + n && line.compare(pos, n, text) == 0;
}

// Older Windows runtimes write a missing value as "1.#QNAN", "-1.#IND" or
// "1.#INF"; the scan takes their "1." for a number. In the middle of a line the
// next field then fails to scan, but a last field would pass as 1 or -1.
bool EndsInWindowsNaN(const char* s, int end) { return s[end] == '#'; }

// The run-time library's scan also takes hexadecimal numbers ("0x10" is 16);
// no instrument writes them, and a field such as "0x10" is the number 0
// followed by other text, so such a field makes the line no data. Only the
// first `end` characters, which the scan read, count: text after the fields
// of the layout is ignored on any data line, whatever it holds.
bool ReadsHexadecimalNumber(const char* s, int end) { return HoldsHexadecimalNumber(s, static_cast<size_t>(end)); }

// A line holds at most this many characters; the rest of a longer line is
// passed over (no layout needs more for its fields).
constexpr size_t MaxLineChars = 254;

// A line of fields separated by bare commas ("0.0031623,0.0495,-0.0204"),
// the most common export there is. The decimal-comma conversion would run
// such fields together, so they are scanned as written. A decimal-comma line
// separates its fields by blanks and never scans this way: after "1,5" must
// come a comma, not the next field. As in the marker layout, a line with a
// comma followed by a blank is no such line ("1, 2, 3" is no data).
bool ScanCommaFields(const std::string& raw, double& f, double& zr, double& zi);

// Six numbers by `format` (which ends in %n), of which the first, fifth and
// sixth are frequency, Z' and Z'': the layouts of the instrument exports.
bool ScanFieldsOneFiveSix(const char* s, const char* format, double& f, double& zr, double& zi) {
    double v[6];
    int end = 0;
    if (std::sscanf(s, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6 || EndsInWindowsNaN(s, end) ||
        ReadsHexadecimalNumber(s, end))
        return false;
    f = v[0];
    zr = v[4];
    zi = v[5];
    return true;
}

// One point as scanned from a data line; false for a line that is not data.
bool ScanDataLine(DataLayout layout, const std::string& line, double& f, double& zr, double& zi) {
    const char* s = line.c_str();
    int end = 0;
    switch (layout) {
        case DataLayout::ZMarker:
            return ScanFieldsOneFiveSix(s, "%le , %le , %le , %le , %le , %le%n", f, zr, zi);
        case DataLayout::Curve:
            return false;  // read by its whole fields (IsCurveRow)
        case DataLayout::ZPlot2:
            // Freq, Ampl, Bias, Time, Z', Z'', GD, Err, Range, tab-separated.
            return ScanFieldsOneFiveSix(s, "%le %le %le %le %le %le%n", f, zr, zi);
        case DataLayout::Plain:
            return std::sscanf(s, "%le %le %le%n", &f, &zr, &zi, &end) == 3 &&
                   !EndsInWindowsNaN(s, end) && !ReadsHexadecimalNumber(s, end);
    }
    return false;
}

bool ScanCommaFields(const std::string& raw, double& f, double& zr, double& zi) {
    if (raw.find(',') == std::string::npos || raw.find(", ") != std::string::npos) return false;
    const char* s = raw.c_str();
    int end = 0;
    return std::sscanf(s, "%le , %le , %le%n", &f, &zr, &zi, &end) == 3 && !EndsInWindowsNaN(s, end) &&
           !ReadsHexadecimalNumber(s, end);
}

// The reader's whole result before it is taken over.
struct ScratchRead {
    SpectrumBlock spectrum;
    int count = 0;
    int positive = 0;
    bool capacitances = false;  // the file holds C', C'' (read as the impedance they stand for)
    // Refusals found while reading (empty when none).
    std::string refusal, refusalCaption;
    // Lines that gave no point (rows no calculation could use, and other
    // lines between data lines), by line number, and the text of the first.
    std::vector<int> skipped;
    std::string firstSkipped;
    // Points that were usable as read and are not once multiplied by the
    // sample area.
    int lostToArea = 0;
};

const char* const SampleAreaRule =
    "The sample area must be a number above 0, and the data multiplied by it must stay within the range of "
    "numbers the program computes with.";
const char* const SampleAreaCaption = "Invalid sample area";

// Frequencies in the order of the file, to tell one sweep from several run
// together. A sweep may measure a frequency twice in a row, measure a few
// points again (in its middle, or the first few at its end to check for
// drift, or the lowest few on the way back up), or start in the middle and
// begin its down leg a point or two above where it started. A second
// spectrum comes back to the frequencies already read and goes on through
// most of them.
class SweepWatch {
public:
    // True once `f` ends a run of points in a row, each repeating a frequency
    // read earlier in the file, that covers more than half of the
    // frequencies read before it and is no few points; `streakLine` is then
    // the line of the first of them.
    bool Repeats(double f, int line) {
        if (!runs_.empty() && Same(f, runs_.back())) return false;  // the same frequency again in a row
        const bool seen = std::any_of(runs_.begin(), runs_.end(), [&](double g) { return Same(f, g); });
        runs_.push_back(f);
        if (!seen) {
            ++distinct_;
            streak_ = 0;
            return false;
        }
        if (++streak_ == 1) {
            streakLine = line;
            distinctBefore_ = distinct_;
        }
        return streak_ >= SecondSpectrumPoints && 2 * streak_ > distinctBefore_;
    }
    int streakLine = 0;

private:
    // Half the points a spectrum needs: fewer repeated points are points
    // measured again, not a spectrum. Cycles of fewer points each still
    // come to this many, one cycle running on into the next.
    static constexpr int SecondSpectrumPoints = (MinDataPoints + 1) / 2;
    // Instruments write a set frequency with the digits they measured it to.
    static bool Same(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(std::fabs(a), std::fabs(b)); }
    std::vector<double> runs_;  // one entry per run of equal frequencies
    int distinct_ = 0;          // frequencies read, each once
    int streak_ = 0, distinctBefore_ = 0;
};

// Blank, or a rule under a header ("--------   ------"): no names, no data.
bool IsRuleLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '-' || c == '=' || c == '_' || c == '*'; });
}

// A whole field as a decimal number (WholeNumber's rule), and none written
// in hexadecimal.
bool WholeFieldNumber(const std::string& field, double& value) {
    return WholeNumber(field, value) && !HoldsHexadecimalNumber(field.c_str(), field.size());
}

// A point from the columns a header named.
bool ScanMappedRow(const std::vector<std::string>& fields, const ColumnMap& map, double& f, double& zr,
                   double& zi) {
    const size_t need = static_cast<size_t>(std::max({map.frequency, map.real, map.imag}));
    if (fields.size() <= need) return false;
    if (!WholeFieldNumber(fields[static_cast<size_t>(map.frequency)], f) ||
        !WholeFieldNumber(fields[static_cast<size_t>(map.real)], zr) ||
        !WholeFieldNumber(fields[static_cast<size_t>(map.imag)], zi))
        return false;
    if (map.negateReal) zr = -zr;
    if (map.negateImag) zi = -zi;
    return true;
}

std::string ColumnRefusal(const std::string& line, bool capacitances) {
    const size_t from = line.find_first_not_of(" \t"), to = line.find_last_not_of(" \t");
    const std::string header = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
    std::string shown = header.size() > 80 ? header.substr(0, 80) + "..." : header;
    return "The header line of the data file names its columns \"" + shown + "\", not as frequency, " +
           (capacitances ? "C' and C'' (capacitance data are chosen)" : "Z' and Z''") +
           ". The file was not read: its values would be taken for other quantities.";
}

// Whether one point can serve every later step.
bool UsableImpedancePoint(double f, double zr, double zi) {
    // No frequency, values that are not finite, an impedance whose squared
    // modulus is beyond the range of a double (1e200 ohm, or data times an
    // area of 1e300), which no weight or extreme can hold, and one whose
    // squared modulus lies below the smallest full-precision double (zero,
    // or 1e-160 ohm): weights divide by it, and its reciprocal overflows.
    const double omega = TwoPi * f;
    const double square = zr * zr + zi * zi;
    const double inv = 1.0 / (omega * std::sqrt(square));
    return f > 0 && std::isfinite(f) && std::isfinite(zr) && std::isfinite(zi) && std::isfinite(omega) &&
           square >= std::numeric_limits<double>::min() && std::isfinite(square) && std::isfinite(inv);
}

// The curve layout's row: point number, time, frequency, Z', Z'' and the
// signal, separated by blanks or tabs. Each field is taken whole: instruments
// now write the time with fractions ("1.541807"), which a scan for two
// integers would split in two, taking every value from the column beside
// its own.
bool IsCurveRow(const std::vector<std::string>& fields) {
    if (fields.size() < 6) return false;
    double value = 0;
    for (size_t i = 0; i < 5; ++i)
        if (!WholeFieldNumber(fields[i], value)) return false;
    int signal = 0;
    return LeadingCount(fields[5], IntMin, IntMax, signal);
}

// Where the curve layout's rows hold frequency, Z' and Z''.
ColumnMap CurveColumns() {
    ColumnMap m;
    m.frequency = 2;
    m.real = 3;
    m.imag = 4;
    return m;
}

// The columns of the rows, decided at the first row: the nearest line above
// it that names the columns (a header, not a note) decides; without one the
// layout's `positions` hold. `header` is the deciding line.
HeaderVerdict DecideColumns(const std::vector<std::string>& linesAbove, size_t rowFields, bool comma,
                            bool capacitances, const ColumnMap& positions, ColumnMap& map, std::string& header) {
    for (auto line = linesAbove.rbegin(); line != linesAbove.rend(); ++line) {
        const std::vector<std::string> names = SplitHeaderNames(*line, comma);
        if (!NamesTheColumns(names, rowFields)) continue;
        header = *line;
        return MapHeaderColumns(names, rowFields, capacitances, map, positions);
    }
    map = positions;
    return HeaderVerdict::ByPosition;
}

// False when the text was given up as far too large for a spectrum.
bool ReadPoints(std::istream& in, ScratchRead& r, size_t byteLimit) {
    const ProgramState& st = State();
    SpectrumBlock& sp = r.spectrum;
    sp.ZModMin = 1e20;
    sp.ZModMax = 1e-32;
    sp.InvOmegaZMin = 1e32;
    sp.InvOmegaZMax = 1e-32;

    ScopedCNumericLocale cLocale;
    std::string raw;
    bool firstLine = true;
    bool inData = false;
    DataLayout layout = DataLayout::Plain;
    CappedLines lines(in, MaxLineChars, byteLimit);
    // The plain and curve layouts: the lines with text above the first row
    // (one may name the columns), and how the columns are read once the
    // first row has shown its fields.
    std::vector<std::string> linesAbove;
    bool columnsDecided = false, byName = false, commaRows = false;
    ColumnMap map;
    // Text lines after the first point that gave none: skipped lines
    // between data lines once another point follows.
    std::vector<int> pendingSkips;
    std::string pendingFirst;
    auto keepSkipped = [&](int line, const std::string& text) {
        if (r.skipped.empty()) r.firstSkipped = text;
        r.skipped.push_back(line);
    };
    auto takePending = [&] {
        for (size_t i = 0; i < pendingSkips.size(); ++i) keepSkipped(pendingSkips[i], i == 0 ? pendingFirst : "");
        pendingSkips.clear();
    };
    // A line that is no row of the layout: said once a point follows it (a
    // line without a digit, a note or a rule, held no point).
    auto skipText = [&](const std::string& text) {
        if (r.count == 0 || std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return;
        if (pendingSkips.empty()) pendingFirst = text;
        pendingSkips.push_back(lines.LineNumber());
    };
    // A row whose point no calculation could use: said wherever it is, the
    // last line of the file included.
    auto skipRow = [&](const std::string& text) {
        takePending();
        keepSkipped(lines.LineNumber(), text);
    };
    auto refuseColumns = [&](const std::string& header) {
        r.refusal = ColumnRefusal(header, r.capacitances);
        r.refusalCaption = "  Invalid data - Columns not understood.";
    };
    SweepWatch sweep;
    while (r.count < MaxPoints && lines.Next(raw)) {
        const int lineNo = lines.LineNumber();
        // Editors that save "UTF-8 with signature" put three marker bytes in
        // front of line 1; they would hide its layout marker or its point.
        if (firstLine && StartsWithUtf8Mark(raw)) raw.erase(0, 3);
        const std::string line = CommaToPoint(raw);
        if (firstLine) {
            layout = DetectDataLayout(line);
            inData = layout == DataLayout::Plain;
            firstLine = false;
        }
        if (!inData) {
            // The line that opens the data block is itself no data.
            if (layout == DataLayout::ZMarker && HasAt(line, 3, "Freq")) inData = true;
            if (layout == DataLayout::Curve && HasAt(line, 0, "ZCURVE")) inData = true;
            if (layout == DataLayout::ZPlot2 && line.find_first_not_of(" \t") != std::string::npos &&
                HasAt(line, line.find_first_not_of(" \t"), "End Comments"))
                inData = true;
            continue;
        }

        double f = 0, zr = 0, zi = 0;
        if (layout == DataLayout::Curve) {
            const std::vector<std::string> fields = SplitRowFields(line, false);
            if (!columnsDecided) {
                if (!IsCurveRow(fields)) {
                    if (!IsRuleLine(raw)) linesAbove.push_back(raw);
                    skipText(raw);
                    continue;
                }
                columnsDecided = true;
                std::string header;
                const HeaderVerdict verdict =
                    DecideColumns(linesAbove, fields.size(), false, r.capacitances, CurveColumns(), map, header);
                if (verdict == HeaderVerdict::Refused) {
                    refuseColumns(header);
                    return true;
                }
                byName = verdict == HeaderVerdict::ByName;
            }
            if (!(byName || IsCurveRow(fields)) || !ScanMappedRow(fields, map, f, zr, zi)) {
                skipText(raw);
                continue;
            }
        } else if (byName) {
            if (!ScanMappedRow(SplitRowFields(commaRows ? raw : line, commaRows), map, f, zr, zi)) {
                skipText(raw);
                continue;
            }
        } else {
            bool comma = false;
            if (layout == DataLayout::Plain && ScanCommaFields(raw, f, zr, zi)) {
                // Read by its comma-separated fields.
                comma = true;
            } else if (!ScanDataLine(layout, line, f, zr, zi)) {
                // Instruments that export this layout also separate the fields by
                // bare commas ("10000,0,0,0,0.0137,0.0071,0,0,0"), which the
                // decimal-comma conversion runs together. A line without a comma
                // followed by a blank has no decimal commas to protect (those
                // files separate fields by ", "), so it is scanned as written.
                if (layout != DataLayout::ZMarker || raw.find(", ") != std::string::npos ||
                    !ScanDataLine(layout, raw, f, zr, zi)) {
                    if (layout == DataLayout::Plain && r.count == 0 && !IsRuleLine(raw)) linesAbove.push_back(raw);
                    skipText(raw);
                    continue;
                }
            }
            if (layout == DataLayout::Plain && !columnsDecided) {
                // The first row shows how the rows are laid out; a header
                // of as many names decides which columns hold what.
                columnsDecided = true;
                commaRows = comma;
                const std::vector<std::string> fields = SplitRowFields(comma ? raw : line, comma);
                std::string header;
                switch (DecideColumns(linesAbove, fields.size(), comma, r.capacitances, ColumnMap(), map, header)) {
                    case HeaderVerdict::ByPosition:
                        break;
                    case HeaderVerdict::Refused:
                        refuseColumns(header);
                        return true;
                    case HeaderVerdict::ByName:
                        byName = true;
                        if (!ScanMappedRow(fields, map, f, zr, zi)) {
                            skipText(raw);
                            continue;
                        }
                        break;
                }
            }
        }
        const double omega = TwoPi * f;
        if (r.capacitances) {
            // Capacitances C', C'' in the file: held as the impedance they stand for.
            const double m = 1.0 / (zr * zr + zi * zi);
            const double cr = zr, ci = zi;
            zr = ci * m / omega;
            zi = cr * m / omega;
        }
        // The area scales the impedance, after a capacitance became one: an
        // impedance per area (ohm sq. cm) is a capacitance per area (F/sq. cm)
        // divided, not multiplied, by the area.
        if (st.Run.PerAreaUnits) {
            const bool usable = UsableImpedancePoint(f, zr, zi);
            zr *= st.Fit.SampleArea;
            zi *= st.Fit.SampleArea;
            if (usable && !UsableImpedancePoint(f, zr, zi)) ++r.lostToArea;
        }
        // Points no later division or logarithm could use are skipped like
        // lines that do not scan.
        if (!UsableImpedancePoint(f, zr, zi)) {
            skipRow(raw);
            continue;
        }
        const double mod = std::sqrt(zr * zr + zi * zi);
        const double inv = 1.0 / (omega * mod);
        if (sweep.Repeats(f, lineNo)) {
            r.refusal = "The data file holds more than one spectrum: from line " + std::to_string(sweep.streakLine) +
                        " on, the frequencies come back to those read before. Save each spectrum in a file "
                        "of its own and open that.";
            r.refusalCaption = "  Invalid data - More than one spectrum.";
            return true;
        }

        ++r.count;
        takePending();
        if (r.count <= MaxStoredPoints) {
            sp.Frequency[r.count] = f;
            sp.Omega[r.count] = omega;
            sp.ZReal[r.count] = zr;
            sp.ZImag[r.count] = zi;
        }
        if (mod > sp.ZModMax) sp.ZModMax = mod;
        if (mod < sp.ZModMin) sp.ZModMin = mod;
        if (inv > sp.InvOmegaZMax) sp.InvOmegaZMax = inv;
        if (inv < sp.InvOmegaZMin) sp.InvOmegaZMin = inv;
        if (zi > 0) ++r.positive;
    }
    return r.count >= MaxPoints || !lines.LimitReached();
}

}  // namespace

DataLayout DetectDataLayout(const std::string& line) {
    if (HasAt(line, 0, "ZPLOT2 ASCII")) return DataLayout::ZPlot2;
    if (HasAt(line, 1, "Z60") || HasAt(line, 1, "ZView") || HasAt(line, 1, "ZPlot"))
        return DataLayout::ZMarker;
    if (HasAt(line, 0, "EISCURVE") || HasAt(line, 0, "EXPLAIN")) return DataLayout::Curve;
    return DataLayout::Plain;
}

namespace {

// Lines that gave no point: the person learns which points are not there.
std::string SkippedLinesText(const ScratchRead& r) {
    const size_t shown = std::min<size_t>(r.skipped.size(), 8);
    std::string lines;
    for (size_t i = 0; i < shown; ++i) lines += (i ? ", " : "") + std::to_string(r.skipped[i]);
    if (r.skipped.size() > shown) lines += " and " + std::to_string(r.skipped.size() - shown) + " more";
    std::string first = r.firstSkipped.size() > 60 ? r.firstSkipped.substr(0, 60) + "..." : r.firstSkipped;
    const bool one = r.skipped.size() == 1;
    return std::string(one ? "Line " : "Lines ") + lines + " of the data file " + (one ? "holds" : "hold") +
           " no point that can be read (" +
           (one ? "" : "the first: ") + "\"" + first + "\"); " + (one ? "it was" : "they were") + " skipped, and " +
           std::to_string(r.count) + " points were read.";
}

ReadResult TooLargeRefusal(size_t byteLimit) {
    return ReadResult::Refused("The data file is far larger than 200 data points need (more than " +
                                   std::to_string(byteLimit) + " bytes); it was not read.",
                               "Error message");
}

// `detectSign`: whether the sign option "detect the sign of Z''" may turn the
// rows over.
ReadResult ReadSpectrum(std::istream& in, bool capacitances, bool detectSign, size_t byteLimit) {
    ProgramState& st = State();
    ScratchRead r;
    r.capacitances = capacitances;
    // The calculated rows go along with the sort, so start from the current set.
    r.spectrum = st.Spectrum;
    const bool whole = ReadPoints(in, r, byteLimit);
    // A read that broke off (a folder chosen as file, a drive gone mid-file)
    // must not pass for the whole spectrum, however many points came before.
    if (in.bad()) return ReadResult::Refused("Cannot read the data file.", "Error message");
    if (!whole) return TooLargeRefusal(byteLimit);
    if (!r.refusal.empty()) return ReadResult::Refused(r.refusal, r.refusalCaption);
    // Points lost to the area are no fault of the file: the area is refused,
    // whatever number of points is left.
    if (r.lostToArea > 0) return ReadResult::Refused(SampleAreaRule, SampleAreaCaption);
    const int n = r.count;
    if (n < MinDataPoints)
        return ReadResult::Refused("You have only " + std::to_string(n) + " data points.",
                                   "  Invalid data - Needs at least 15 points.");
    if (n >= MaxPoints)
        return ReadResult::Refused("You have " + std::to_string(n) + " data points.",
                                   "  Invalid data - Less than 200 points allowed.");

    SpectrumBlock& sp = r.spectrum;
    sp.PointCount = sp.FilePointCount = sp.ExtendedPointCount = n;
    if ((detectSign && st.Options.AutoSignZImag && 2 * r.positive < n) || st.Options.ReverseZImag) {
        for (int i = 1; i <= n; ++i) sp.ZImag[i] = -sp.ZImag[i];
    }
    SortByFrequency(sp);
    sp.FirstImagNegative = sp.ZImag[1] < 0 && sp.ZImag[2] < 0 && sp.ZImag[3] < 0;
    sp.HighImpedance = sp.ZModMax > 1e5;

    st.Spectrum = sp;
    st.Extrap.OmegaAt1 = sp.Omega[1];
    st.Extrap.OmegaAtN = sp.Omega[n];
    st.Extrap.OmegaLow = st.Extrap.OmegaAtN / st.Extrap.ExtrapDivisor;
    st.Extrap.ZRealAt1 = sp.ZReal[1];
    // The extrapolation scans take their scale from Z' as read.
    st.Extrap.ZRealAtN = sp.ZReal[1];
    st.Fit.ResistanceScale = sp.ZModMin * 1e5 < sp.ZModMax ? 1e6 : 1.0;
    if (!r.skipped.empty()) return ReadResult::ReadWithNote(SkippedLinesText(r), "Data file");
    return ReadResult::Read();
}

}  // namespace

ReadResult ReadImpedanceData(const std::string& path) {
    // A named pipe would block the open until something writes to it, and a
    // device never ends: only files are read, and no larger one than a
    // spectrum can fill.
    std::string text, reason;
    switch (platform::ReadFileWhole(path, DataFileByteLimit, &text, &reason)) {
        case platform::WholeRead::Read: break;
        case platform::WholeRead::Folder:
        case platform::WholeRead::NotAFile:
            return ReadResult::Refused(
                "Cannot open the data file " + StoredPath(State().Folders.AppFolder, path) + ": " + reason + ".",
                "Error message");
        case platform::WholeRead::TooLarge: return TooLargeRefusal(DataFileByteLimit);
        case platform::WholeRead::NotOpened:
            return ReadResult::Refused("Cannot open the data file " + StoredPath(State().Folders.AppFolder, path) + ".",
                                       "Error message");
        case platform::WholeRead::Failed: return ReadResult::Refused("Cannot read the data file.", "Error message");
    }
    std::istringstream in(text);
    // A data file the program wrote holds impedances; read as capacitances
    // it would become nonsense (10 ohm as 2.5e-8 ohm). It also holds Z'' with
    // the sign the rows had, turned over only for the reversed-sign option:
    // the sign detection, which takes the majority sign for capacitive, would
    // turn a mostly inductive spectrum (a simulated R(LR), say) into its
    // mirror image the moment it is saved and opened again.
    const ProgramState& st = State();
    const bool ownFile = !st.Files.WrittenAsImpedances.empty() && path == st.Files.WrittenAsImpedances;
    return ReadSpectrum(in, st.Run.ReadCData && !ownFile, !ownFile, DataFileByteLimit);
}

ReadResult ReadImpedanceData(std::istream& in, size_t byteLimit) {
    return ReadSpectrum(in, State().Run.ReadCData, true, byteLimit);
}


void SortByFrequency(SpectrumBlock& s) {
    const int n = s.PointCount;
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = n; j >= i + 1; --j) {
            if (s.Frequency[i] < s.Frequency[j]) {
                std::swap(s.Frequency[i], s.Frequency[j]);
                std::swap(s.Omega[i], s.Omega[j]);
                std::swap(s.ZReal[i], s.ZReal[j]);
                std::swap(s.ZImag[i], s.ZImag[j]);
                std::swap(s.ZRealCalc[i], s.ZRealCalc[j]);
                std::swap(s.ZImagCalc[i], s.ZImagCalc[j]);
            }
        }
    }
}

void SortByFrequency() { SortByFrequency(State().Spectrum); }

void AfterDataLoaded() {
    RunState& run = State().Run;
    run.DataLoaded = true;
    run.ModelValid = false;
    run.ParamsValid = false;
    run.SimulateMode = false;
    run.ResultsComputed = false;
    run.ExtrapolatedView = false;
    run.SimulatedResults = false;
    // New data have no fit yet: the fit texts under the chart must not go
    // on showing the iteration and chi-squared of the data before, nor a
    // chi-squared of 0 as if results retrieved for the data before were
    // theirs.
    run.ResultsFileSet = false;
    State().History.Iteration = 0;
    State().Fit.ChiSq = 0;
    Windows().Main->Replot();
    ParamWindow& par = *Windows().Par;
    par.FreeAllParameters();
    par.ResetUnusedSigns();
    par.ClearSignBoxes();
    par.ShowStartValues(true);
}

std::string SampleAreaRefusal(double area, const std::string& dataFile) {
    if (!(area > 0) || !std::isfinite(area)) return SampleAreaRule;
    if (dataFile.empty()) return "";
    const ProgramState keep = State();
    State().Fit.SampleArea = area;
    State().Run.PerAreaUnits = std::fabs(area - 1.0) > 1e-6;
    const ReadResult read = ReadImpedanceData(dataFile);
    State() = keep;
    return !read && read.caption == SampleAreaCaption ? SampleAreaRule : "";
}

bool DataFileReadable(const std::string& path) {
    const ProgramState keep = State();
    const ReadResult read = ReadImpedanceData(path);
    ShowReadResult(read);
    const bool ok = static_cast<bool>(read);
    State() = keep;
    return ok;
}

void ResetDataOrigin() {
    ProgramState& s = State();
    s.Model.CustomTitles = false;
    s.Run.KineticData = false;
    s.Run.BatchResultLoaded = false;
    s.Run.KKView = false;
    s.Run.ExtrapolatedView = false;
}

}  // namespace pellucor
