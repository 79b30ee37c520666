/*
 * Turns the spectrum in the shared program state into text and passes it to SaveTextFile.
 * ContentOf decides from the run flags which columns exist, HeadersOf picks the matching titles,
 * and AppendColumns derives the plotted quantity from an impedance pair. FormatTable joins these
 * for the plot tables and the data file, which differ only in kind, divisor and sign; both savers
 * check for points and finite numbers before writing. The converted data take a path of their own,
 * with bare rows and no header. Spectrum arrays are read from index 1 to PointCount.
 */
#include "core/ExportTables.h"

#include <cmath>
#include <vector>

#include "core/Complex.h"
#include "core/FileWriting.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor {

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

// Which columns a table holds.
enum class Content {
    Both,          // measured and calculated (a fit result)
    Measured,      // data only
    Calculated,    // a simulation
    Nothing,       // simulate mode before anything was computed
};

// Simulated rows have no measured side, so they give Calculated or, before results exist, Nothing.
// Other rows count as measured data at least, and as Both once ResultsComputed is set.
Content ContentOf(const RunState& run) {
    if (!RowsAreSimulated(run)) return run.ResultsComputed ? Content::Both : Content::Measured;
    return run.ResultsComputed ? Content::Calculated : Content::Nothing;
}

// One format serves the title and the dashes, so both lines are right-aligned to the same width.
// That width is 15 per column: 30 for the frequency and one value, 45 for two values, 75 for four.
struct ColumnHeader {
    const char* format;
    const char* title;
    const char* dashes;
};

// Column header of a kind, per content (Both, Measured, Calculated).
struct KindHeaders {
    ColumnHeader both, measured, calculated;
};

const KindHeaders kKind1 = {
    {"%75s \n", "Freq(Hz)         Zr_msd        Zi_msd        Zr_cal       Zi_cal ",
     "--------        ------        ------         ------      ------ "},
    {"%45s \n", "   Freq(Hz)     Zr_msd     Zi_msd ", "   --------     ------     ------ "},
    {"%45s \n", "   Freq(Hz)      Zr_cal     Zi_cal ", "   --------      ------     ------ "}};
const KindHeaders kKind2Conductive = {
    {"%45s \n", "   Freq(Hz)       |Z|_msd     |Z|_cal ", "   --------       --------    -------- "},
    {"%30s \n", "   Freq(Hz)     |Z|_msd ", "   --------     ------- "},
    {"%30s \n", "   Freq(Hz)     |Z|_cal ", "   --------     ------- "}};
const KindHeaders kKind2Dielectric = {
    {"%45s \n", "    Freq(Hz)      |C|_msd     |C|_cal ", "    --------      --------    ------- "},
    {"%30s \n", "    Freq(Hz)      |C|_msd ", "    --------      ------- "},
    {"%30s \n", "    Freq(Hz)      |C|_cal ", "    --------      ------- "}};
const KindHeaders kKindAngle = {
    {"%45s \n", "    Freq(Hz)     Angle_msd    Angle_cal ", "    --------     ---------    --------- "},
    {"%30s \n", "    Freq(Hz)     Angle_msd ", "    --------     --------- "},
    {"%30s \n", "    Freq(Hz)     Angle_cal ", "    --------     --------- "}};
const KindHeaders kKind4Conductive = {
    {"%75s \n", "    Freq(Hz)        Zr_msd        Zi_msd        Zr_cal      Zi_cal ",
     "    --------        ------        ------        ------      ------ "},
    {"%45s \n", "    Freq(Hz)       Zr_msd        Zi_msd ", "    --------       ------        ------ "},
    {"%45s \n", "    Freq(Hz)       Zr_cal        Zi_cal ", "    --------       ------        ------ "}};
const KindHeaders kKind4Dielectric = {
    {"%75s \n", "    Freq(Hz)       Cr_msd        Ci_msd         Cr_cal        Ci_cal ",
     "    --------       ------        ------         ------        ------ "},
    {"%45s \n", "    Freq(Hz)       Cr_msd       Ci_msd ", "    --------       ------       ------ "},
    {"%45s \n", "    Freq(Hz)       Cr_cal       Ci_cal ", "    --------       ------       ------ "}};
const KindHeaders kKind5Conductive = {
    {"%75s \n", "    Freq(Hz)       Yr_msd        Yi_msd         Yr_cal       Yi_cal ",
     "    --------        ------        ------        ------       ------ "},
    {"%45s \n", "    Freq(Hz)        Yr_msd       Yi_msd ", "    --------        ------       ------ "},
    {"%45s \n", "    Freq(Hz)        Yr_cal       Yi_cal ", "    --------        ------       ------ "}};
const KindHeaders kKind5Dielectric = {
    {"%75s \n", "    Freq(Hz)      1/Cr_msd       1/Ci_msd        1/Cr_cal      1/Ci_cal ",
     "    --------      --------       --------        --------      -------- "},
    {"%45s \n", "    Freq(Hz)        1/Cr_msd       1/Ci_msd ",
     "    --------        --------       -------- "},
    {"%45s \n", "    Freq(Hz)        1/Cr_cal       1/Ci_cal ",
     "    --------        --------       -------- "}};
const KindHeaders kKind6 = {
    {"%75s \n", "    Freq(Hz)       Cr_msd        Ci_msd        Cr_cal        Ci_cal ",
     "    --------       ------         ------       ------        ------ "},
    {"%45s \n", "    Freq(Hz)      Cr_msd       Ci_msd ", "    --------      ------       ------ "},
    {"%45s \n", "    Freq(Hz)       Cr_cal      Ci_cal ", "    --------       ------      ------ "}};
const KindHeaders kKind7 = {
    {"%45s \n", "   Freq(Hz)       |Y|_msd     |Y|_cal ", "   --------       --------    -------- "},
    {"%30s \n", "   Freq(Hz)     |Y|_msd ", "   --------     ------- "},
    {"%30s \n", "   Freq(Hz)     |Y|_cal ", "   --------     ------- "}};

// Expects a kind already checked to lie in 1..8, as FormatTable does: the default branch serves
// kind 7 and would label an unknown kind as |Y| too. Kinds 1, 3, 6, 7 and 8 have one set of titles
// whatever `conductive` says.
const KindHeaders& HeadersOf(int kind, bool conductive) {
    switch (kind) {
        case 1: return kKind1;
        case 2: return conductive ? kKind2Conductive : kKind2Dielectric;
        case 3:
        case 8: return kKindAngle;
        case 4: return conductive ? kKind4Conductive : kKind4Dielectric;
        case 5: return conductive ? kKind5Conductive : kKind5Dielectric;
        case 6: return kKind6;
        default: return kKind7;
    }
}

// Capacitance pair of an impedance pair (imaginary part stored with reversed sign).
Complex Capacitance(Complex z, double omega) {
    // C = 1 / (j omega Z) with Z = re - j im gives (im - j re) / (omega |Z|^2), so the parts swap
    // places and the result again has its imaginary part reversed. For z = (3, 4) and omega = 1, k
    // is 0.04 and the pair is (0.16, 0.12); the same formula turns that back into (3, 4). A zero
    // pair or a zero omega gives numbers that are not finite.
    const double k = 1.0 / (z.re * z.re + z.im * z.im);
    return {z.im * k / omega, z.re * k / omega};
}

// 1/Z for Z = re - j im is (re + j im) / |Z|^2, so here the imaginary part comes out with its true
// sign. For (3, 4) the modulus is 5 and the result (0.12, 0.16). Given a capacitance pair, it
// yields 1/C in the same way.
Complex Admittance(Complex z) {
    const double m = ComplexModulus(z.re, z.im);
    return {z.re / (m * m), z.im / (m * m)};
}

double Modulus(Complex p) { return ComplexModulus(p.re, p.im); }
double PhaseDegrees(Complex p) { return PhaseAngle(p.im, p.re) * DegreesPerRadian; }

// The columns of one pair (measured or calculated) for a kind.
void AppendColumns(int kind, bool conductive, Complex z, double f, double omega,
                   std::vector<double>& out) {
    const Complex c = Capacitance(z, omega);
    // The number of values pushed has to match the titles HeadersOf picks: two for kinds 1, 4, 5
    // and 6, one for kinds 2, 3, 7 and 8.
    switch (kind) {
        case 1:
            out.push_back(z.re);
            out.push_back(z.im);
            break;
        case 2: out.push_back(conductive ? Modulus(z) : Modulus(c)); break;
        case 3: out.push_back(conductive ? PhaseDegrees(z) : PhaseDegrees(c)); break;
        case 4: {
            const Complex p = conductive ? z : c;
            out.push_back(p.re);
            out.push_back(p.im);
            break;
        }
        case 5: {
            // For a dielectric system this inverts the capacitance, which the titles call 1/Cr and
            // 1/Ci.
            const Complex y = Admittance(conductive ? z : c);
            out.push_back(y.re);
            out.push_back(y.im);
            break;
        }
        case 6: {
            // The capacitance for conductive systems too, with the angular frequency worked out
            // from f instead of the stored omega.
            const Complex p = Capacitance(z, TwoPi * f);
            out.push_back(p.re);
            out.push_back(p.im);
            break;
        }
        case 7: out.push_back(Modulus(Admittance(z))); break;
        case 8: out.push_back(PhaseDegrees(Admittance(z))); break;
        default: break;
    }
}

}  // namespace

const char* ExportTableName(int kind) {
    // The blank entry 0 lets a kind index the array directly. A raised ExportKindCount needs a new
    // name here, or the last entry is a null pointer.
    static const char* const names[ExportKindCount + 1] = {
        "",           "Impedance data ", "Bode Absolute ", "Bode, phase angle ", "Zreal and Zimag",
        "Admittance ", "Capacitance ",   "Y Absolute ",   "Y, phase angle "};
    return kind >= 1 && kind <= ExportKindCount ? names[kind] : "";
}

namespace {

// The table of a kind; the rows' impedance pairs are divided by `divisor` and
// their imaginary parts multiplied by `imagSign` first (data files, below).
// `finite`, when given, tells whether every number of the rows is finite.
std::string FormatTable(int kind, double divisor, double imagSign, bool* finite = nullptr) {
    // An unknown kind yields empty text and leaves `finite` untouched, so a caller that saves the
    // text has to reject such a kind itself.
    if (kind < 1 || kind > ExportKindCount) return {};
    const ProgramState& st = State();
    const SpectrumBlock& sp = st.Spectrum;
    const bool conductive = st.Run.ConductiveSystem;
    const Content content = ContentOf(st.Run);
    const platform::DateTime now = platform::Now();

    // Has to live until the return, because the rows further down need a decimal point whatever
    // the user's locale.
    ScopedCNumericLocale cLocale;
    std::string t = st.Folders.ProgramName + "\n";
    t += platform::FormatDate(now, st.Options.PeriodDecimal) + ", " + platform::FormatTime(now) +
         "\n";
    t += "\n";
    t += FormatText("%20s \n", ExportTableName(kind));
    t += FormatText("%5d \n", sp.PointCount);
    // Without values the table ends after the point count, with no column titles, and `finite`
    // keeps the caller's value.
    if (content == Content::Nothing) return t;

    const KindHeaders& headers = HeadersOf(kind, conductive);
    const ColumnHeader& h = content == Content::Both       ? headers.both
                            : content == Content::Measured ? headers.measured
                                                           : headers.calculated;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format comes from the header tables and is no literal, hence the silenced warning; an
    // entry there must take exactly one string.
    t += FormatText(h.format, h.title);
    t += FormatText(h.format, h.dashes);
#pragma GCC diagnostic pop

    std::vector<double> row;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const double f = sp.Frequency[i];
        const double omega = sp.Omega[i];
        row.clear();
        // Measured values go in before calculated ones, the order the titles for Both have.
        if (content != Content::Calculated)
            AppendColumns(kind, conductive, {sp.ZReal[i] / divisor, imagSign * sp.ZImag[i] / divisor}, f,
                          omega, row);
        if (content != Content::Measured)
            AppendColumns(kind, conductive, {sp.ZRealCalc[i] / divisor, imagSign * sp.ZImagCalc[i] / divisor}, f,
                          omega, row);
        t += FormatText("%15.6le ", f);
        // The flag is only ever cleared here, so the caller must set it to true beforehand.
        if (finite && !std::isfinite(f)) *finite = false;
        for (double v : row) {
            t += FormatText("%15.6le ", v);
            // The derived value is tested, not the impedance behind it: the finite pair (0, 0) has
            // no finite capacitance.
            if (finite && !std::isfinite(v)) *finite = false;
        }
        t += "\n";
    }
    return t;
}

}  // namespace

std::string FormatExportTable(int kind) { return FormatTable(kind, 1.0, 1.0); }

namespace {

// The reader multiplies by the area in per-area units and turns the sign
// of Z'' over with the reversed-sign option; the file holds what it
// turns back into these rows when it reads impedances (the main window
// reads its own saved files so, whatever data it reads otherwise).
double DataFileDivisor(bool perAreaUndone) {
    // With an area of 2, a held 50 is written as 25 and the reader's multiplication restores 50.
    // An area that is zero, negative or not a number gives the divisor 1, so the rows are never
    // divided by zero.
    const ProgramState& st = State();
    const bool divide = perAreaUndone && st.Run.PerAreaUnits && st.Fit.SampleArea > 0.0;
    return divide ? st.Fit.SampleArea : 1.0;
}

}  // namespace

std::string FormatDataFileTable(bool perAreaUndone) {
    // Kind 1 ignores the conductive flag, so impedances are written for dielectric systems as
    // well.
    return FormatTable(1, DataFileDivisor(perAreaUndone), State().Options.ReverseZImag ? -1.0 : 1.0);
}

namespace {

// Whether every number of the rows a data file takes is finite, as written
// (divided by `divisor`).
bool DataFileRowsFinite(double divisor) {
    // Chooses columns as FormatTable does, so only values that will be written can cause a
    // refusal; with Nothing, just the frequencies are tested. The quotient matters because a small
    // area can overflow a finite value: 1e300 / 1e-10 is infinite. The sign factor is left out, as
    // negation cannot change finiteness.
    const ProgramState& st = State();
    const SpectrumBlock& sp = st.Spectrum;
    const Content content = ContentOf(st.Run);
    const auto finite = [divisor](double a, double b) {
        return std::isfinite(a / divisor) && std::isfinite(b / divisor);
    };
    for (int i = 1; i <= sp.PointCount; ++i) {
        if (!std::isfinite(sp.Frequency[i])) return false;
        if ((content == Content::Both || content == Content::Measured) && !finite(sp.ZReal[i], sp.ZImag[i]))
            return false;
        if ((content == Content::Both || content == Content::Calculated) && !finite(sp.ZRealCalc[i], sp.ZImagCalc[i]))
            return false;
    }
    return true;
}

}  // namespace

bool SaveDataFile(const std::string& path, bool perAreaUndone) {
    // Needed ahead of the check for finite rows, which an empty spectrum passes.
    if (State().Spectrum.PointCount <= 0) {
        ShowMessageCode(30);
        return false;
    }
    // Written as "inf" or "nan", such a row would be no data point when the
    // file is read: the file would not hold the data it was saved from.
    if (!DataFileRowsFinite(DataFileDivisor(perAreaUndone))) {
        platform::ShowMessage(NotFiniteRowsText, "Cannot save.");
        return false;
    }
    return SaveTextFile(path, FormatDataFileTable(perAreaUndone));
}

bool ExportPlotData(const std::string& path, int kind) {
    if (State().Spectrum.PointCount <= 0) {
        ShowMessageCode(30);
        return false;
    }
    // Refused without a message. Otherwise FormatTable would return empty text with `finite` still
    // true, and an empty file would be saved.
    if (kind < 1 || kind > ExportKindCount) return false;
    // Written as "inf" or "nan", such a number would pass for a value.
    bool finite = true;
    // Formatting and checking share one pass, and saving waits for the outcome, so a refused
    // export leaves an existing file as it was.
    const std::string table = FormatTable(kind, 1.0, 1.0, &finite);
    if (!finite) {
        platform::ShowMessage(NotFiniteTableText, "Cannot save.");
        return false;
    }
    return SaveTextFile(path, table);
}

// Each line holds the frequency and one pair; a spectrum without points gives empty text.
std::string FormatConvertedData() {
    const ProgramState& st = State();
    const SpectrumBlock& sp = st.Spectrum;
    ScopedCNumericLocale cLocale;
    std::string t;
    for (int i = 1; i <= sp.PointCount; ++i) {
        const double f = sp.Frequency[i];
        const Complex source = RowsAreSimulated(st.Run) ? Complex{sp.ZRealCalc[i], sp.ZImagCalc[i]}
                                                        : Complex{sp.ZReal[i], sp.ZImag[i]};
        // Capacitance data are already held as impedances: write those back.
        const Complex p = st.Run.ReadCData ? source : Capacitance(source, TwoPi * f);
        std::string line = FormatText("%15.6le %15.6le  %15.6le \n", f, p.re, p.im);
        // Runs on the finished line, since the C locale has just written points. Columns are
        // separated by spaces, so decimal commas stay unambiguous.
        PointToCommaBuf(st.Options.PeriodDecimal, line.data());
        t += line;
    }
    return t;
}

bool SaveConvertedData(const std::string& path) { return SaveTextFile(path, FormatConvertedData()); }

}  // namespace pellucor
