/*
 * Finds how far to extend a spectrum below its lowest frequency and which polynomial degree does
 * it best, then saves the result. For each degree from 4 to 8, a coarse search and a refinement
 * pick the trial Z'(inf) of the tail, the Kramers-Kronig transforms judge the extended spectrum,
 * and the two mismatch figures become one entry to rank. Everything passes through State(): the
 * tail search leaves its Z'(inf), appended points and view flags there, and the Kramers-Kronig
 * evaluation picks them up, so the tail search must run first. The searches pump messages between
 * trials so that a stop request can arrive.
 */
#include "kk/OrderScan.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "core/FileWriting.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "kk/KramersKronig.h"
#include "kk/TailExtrapolation.h"
#include "platform/Services.h"
#include "platform/VectorState.h"

namespace pellucor::kk {

namespace {

bool StopRequested() { return State().Run.StopRequested; }

const char* const NotANumberText = "The extrapolation gave values that are not numbers; nothing was written.";

// A degree whose figures are not numbers (an extrapolation that failed)
// ranks after every other: no comparison holds for a NaN, so it would keep
// whatever place it had, the first included.
double KeyOf(const OrderScanEntry& e, int criterion) {
    // The criterion chooses the figure to rank by: 1 the continuity, 2 the deviation, any other
    // value their product. Smaller is better in each case; a continuity of 0.02 and a deviation of
    // 0.3 give a product of 0.006.
    const double key = criterion == 1   ? e.continuity
                       : criterion == 2 ? e.deviation
                                        : e.continuity * e.deviation;
    return std::isnan(key) ? std::numeric_limits<double>::infinity() : key;
}

}  // namespace

// Gate for the searches: on false the person has already been told, so callers just return. Six
// points are the minimum because five intervals need points 1 to 6, and the test on the count
// comes first so that row 6 is not read when it holds no data.
bool SpectrumAllowsExtrapolation() {
    const SpectrumBlock& sp = State().Spectrum;
    const int m = sp.FilePointCount;
    // The data are interpolated in ln w between neighbours, and the appended
    // points take the spacing of the five highest intervals: frequencies that
    // coincide leave divisions by zero that turn every result into NaN.
    bool usable = m >= 6 && sp.Omega[1] > sp.Omega[6] && std::isfinite(std::log(sp.Omega[1] / sp.Omega[6]));
    // Requires strictly falling, positive frequencies. The limit of 1e-9 in ln w is finer than the
    // 1e-6 below which the transforms treat two points as one, so pairs between the two limits
    // pass here and are left to that rule.
    for (int i = 2; i <= m && usable; ++i)
        usable = sp.Omega[i] > 0 && std::log(sp.Omega[i - 1] / sp.Omega[i]) > 1e-9;
    if (!usable)
        platform::ShowMessage(
            "The frequencies of this spectrum coincide or lie too close together for the Kramers-Kronig "
            "transforms and the extrapolation. Remove the repeated points first.",
            "Kramers-Kronig");
    return usable;
}

// Tells whether at least one point can be appended, and if not, shows which of two causes applies:
// full data rows, or a spacing too wide for the chosen lower limit.
bool ExtrapolationHasPoints() {
    const SpectrumBlock& sp = State().Spectrum;
    if (AppendedPointCountFor() > 0) return true;
    // Rows are 1-based, so the last usable index is MaxPoints - 1 and row 0 does not count as
    // room.
    const int room = MaxPoints - 1 - sp.FilePointCount;
    if (room <= 0)
        platform::ShowMessage("This spectrum has " + std::to_string(sp.FilePointCount) +
                                  " points, as many as the data rows hold: there is no room to append extrapolated "
                                  "points below its lowest frequency. Remove some points and save the data, "
                                  "then open them and try again.",
                              "Kramers-Kronig");
    else
        platform::ShowMessage("The highest frequencies of this spectrum lie too far apart to give even one "
                              "extrapolated point down to the chosen frequency limit. Choose a lower limit "
                              "(wmin/100 or wmin/1000).",
                              "Kramers-Kronig");
    return false;
}

// Builds the degree digit followed by a suffix for the frequency limit: degree 6 with divisor 100
// gives "6DUO". Any divisor other than 10 or 100 gets "TRIO". The scan reads the degree back from
// the first character, so a degree must stay a single digit.
std::string ExtrapolationOrderLabel(int degree) {
    const int divisor = State().Extrap.ExtrapDivisor;
    const char* suffix = divisor == 10 ? "UNO" : divisor == 100 ? "DUO" : "TRIO";
    return std::to_string(degree) + suffix;
}

// Minimises the objective from a start value by repeated three-point steps. Each round costs at
// most two evaluations and there are at most 20 rounds, so with the two at the start the objective
// runs no more than 42 times. With stopTest false a stop request does not end the loop.
RefinedPoint RefineParabolic(const std::function<double(double)>& objective, double x0,
                             bool stopTest) {
    // The first two samples lie 5 percent either side of the start: x0 = 100 gives 105 and 95, and
    // the first midpoint is then 100 itself.
    double xa = 1.05 * x0, ra = objective(xa);
    double xb = 0.95 * x0, rb = objective(xb);
    double best = 1e20, bestX = xa;
    int rounds = 0;
    for (;;) {
        ++rounds;
        // Ends that agree this closely give no direction to move in. The test is relative to their
        // sum, so the scale of the residual does not matter.
        if (std::fabs(ra - rb) / (ra + rb) < 1e-6) break;
        const double xm = (xa + xb) / 2, h = (xb - xa) / 2;
        const double rm = objective(xm);
        // The best sample is remembered across rounds, so a step that lands on a worse value
        // cannot lose an earlier better one.
        if (ra < best) best = ra, bestX = xa;
        if (rb < best) best = rb, bestX = xb;
        if (rm < best) best = rm, bestX = xm;
        const double a2 = (ra + rb - 2 * rm) / (h * h);
        const double a1 = (rb - ra) / (2 * h) - (xa + xb) * a2;
        // The best sample so far becomes one end of the next round; the new trial becomes the
        // other.
        xa = bestX;
        ra = best;
        xb = -a1 / (2 * a2);
        // A flat or degenerate parabola has no vertex to go to: keep the best.
        if (!std::isfinite(xb)) break;
        rb = objective(xb);
        platform::PumpOneMessage();
        // Tested right after the pump, since the pumped message may be the one that requests the
        // stop. The third member tells the caller that the search was cut short.
        if (stopTest && StopRequested()) return {xa, ra, true};
        if (std::fabs(rb - ra) / (rb + ra) < 1e-5 || rounds >= 20 ||
            std::fabs((xa - xb) / (xa + xb)) < 1e-5)
            break;
    }
    return {xa, ra, false};
}

// Finds the Z'(inf) that gives the smallest TailTrial value, without running the transforms, and
// appends the points that belong to it. It ends in the extrapolated view, which is what
// EvaluateKramersKronig looks for to go on with those points. A refused spectrum returns the
// previous residual unchanged.
double TailZrInfSearch() {
    // Started from a window (platform/VectorState.h); the pump clears again after each message.
    platform::ClearUpperVectorState();
    ProgramState& st = State();
    ExtrapolationState& ex = st.Extrap;
    if (!SpectrumAllowsExtrapolation()) return ex.KKResidual;
    const int count = st.Spectrum.FirstImagNegative ? 75 : 20;
    double best = 1e32, bestX = 0;
    for (int i = 1; i <= count; ++i) {
        // Trials are tenths of the real part ZRealAtN. With ZRealAtN = 200 they run 20, 40, ... up
        // to 400 for 20 trials, or up to 1500 for the 75 used when the first imaginary part is
        // flagged negative.
        const double x = i * ex.ZRealAtN * 0.1;
        const double r = TailTrial(x);
        if (r < best) best = r, bestX = x;
        platform::PumpOneMessage();
        // Leaves before anything is stored, so ZRealAt1, KKResidual and the view flags keep their
        // earlier values; the returned number is just that of the last trial.
        if (StopRequested()) return r;
    }
    const RefinedPoint p = RefineParabolic(TailTrial, bestX, false);
    ex.ZRealAt1 = p.x;
    ex.KKResidual = p.value;
    // The last trial of the refinement need not be the accepted one, so the polynomials are solved
    // again for p.x before their coefficients are used.
    if (SolveTailPolynomials(p.x)) {
        AppendExtrapolatedPoints(ex.TailCoefficients);
    } else {
        // Without a solution no points are appended, and the extended count must fall back to the
        // measured count, or later code would read rows left from an earlier extrapolation.
        ex.AppendedPointCount = 0;
        st.Spectrum.ExtendedPointCount = st.Spectrum.FilePointCount;
    }
    st.Files.SelectedSpecName = ExtrapolationOrderLabel(ex.ExtrapolationOrder);
    st.Run.KKView = false;
    // The visible count goes back to the measured points; the appended ones stay in the rows
    // beyond it and are reached through ExtendedPointCount.
    st.Spectrum.PointCount = st.Spectrum.FilePointCount;
    st.Run.ResultsComputed = true;
    st.Run.ExtrapolatedView = true;
    return ex.KKResidual;
}

// Runs the Kramers-Kronig check in one of three ways and stores the Z'(inf) and residual it ends
// with. Coming from the extrapolated view it includes the appended points; otherwise it takes the
// measured points alone and always refines, whatever the search argument says.
double EvaluateKramersKronig(bool search) {
    // Started from a window (platform/VectorState.h).
    platform::ClearUpperVectorState();
    ProgramState& st = State();
    ExtrapolationState& ex = st.Extrap;
    // Refused before anything changes: no flag says results that were not
    // computed, and the view stays what it was.
    if (!st.Run.DataLoaded) {
        platform::ShowMessage("No data", "Specify data..");
        return ex.KKResidual;
    }
    if (!SpectrumAllowsExtrapolation()) return ex.KKResidual;
    // Cleared until the end, so a run that is stopped midway leaves no claim of finished results.
    st.Run.ResultsComputed = false;
    // The extrapolated view is used up here: the flag turns into KKView, so a second call without
    // a new tail search works on the measured points alone.
    if (st.Run.ExtrapolatedView) {
        st.Spectrum.PointCount = st.Spectrum.ExtendedPointCount;
        st.Run.ExtrapolatedView = false;
        st.Run.KKView = true;
    } else {
        st.Spectrum.PointCount = st.Spectrum.FilePointCount;
        st.Run.KKView = false;
    }
    enum class Mode { Refine, Scan, Once };
    Mode mode = Mode::Refine;
    if (st.Run.KKView) {
        if (!search)
            mode = Mode::Once;
        else if (st.Spectrum.FirstImagNegative)
            mode = Mode::Scan;
    }
    // The scan multiplies ZRealAtN, while the other two modes start from the Z'(inf) found before,
    // so ZRealAt1 must already hold a sensible value for them.
    const double x0 = mode == Mode::Scan ? ex.ZRealAtN : ex.ZRealAt1;
    double x = x0, r = 0;
    switch (mode) {
        case Mode::Scan: {
            const int count = st.Spectrum.FirstImagNegative ? 75 : 20;
            double best = 1e32, bestX = 0;
            for (int i = 1; i <= count; ++i) {
                const double trial = i * x0 * 0.1;
                const double value = RunKramersKronig(trial);
                if (value < best) best = value, bestX = trial;
                platform::PumpOneMessage();
                if (StopRequested()) return value;
            }
            x = bestX;
            // Runs once more at the winner, because the transforms and appended points in the
            // state belong to the last trial, not the best one.
            r = RunKramersKronig(x);
            break;
        }
        case Mode::Refine: {
            const RefinedPoint p = RefineParabolic(RunKramersKronig, x0, true);
            // A stop leaves ZRealAt1 and KKResidual as they were.
            if (p.stopped) return p.value;
            x = p.x;
            r = RunKramersKronig(x);
            break;
        }
        case Mode::Once:
            r = RunKramersKronig(x0);
            break;
    }
    ex.ZRealAt1 = x;
    st.Files.SelectedSpecName = ExtrapolationOrderLabel(ex.ExtrapolationOrder);
    ex.KKResidual = r;
    st.Run.ResultsComputed = true;
    st.Run.ExtrapolatedView = false;
    st.Run.KKView = true;
    Windows().Main->Replot();
    return ex.KKResidual;
}

// Judges the current ExtrapolationOrder. It returns the TailTrial value at the final Z'(inf) as
// the continuity figure, and leaves the deviation in KKResidual and the label in SelectedSpecName
// for the caller to read. A refused spectrum gives NaN, which ranks last.
double EvaluateOrder() {
    ProgramState& st = State();
    if (!SpectrumAllowsExtrapolation()) return std::numeric_limits<double>::quiet_NaN();
    TailZrInfSearch();
    st.Run.ExtrapolatedView = true;
    st.Extrap.OrderScanDone = true;
    st.Extrap.KKResidual = EvaluateKramersKronig(st.Extrap.ZrInfSearchOn);
    // Evaluated last, because the Kramers-Kronig search may have moved ZRealAt1 away from what the
    // tail search chose.
    return TailTrial(st.Extrap.ZRealAt1);
}

// Sorts in place, smallest key first: each pass compares position p with the entries behind it,
// from the end. Keys 3, 1, 2 become 2, 1, 3 and then 1, 2, 3 in the first pass. Counts of 0 or 1
// do nothing.
void RankOrderEntries(OrderScanEntry* entries, int count, int criterion) {
    for (int p = 0; p < count - 1; ++p)
        for (int q = count - 1; q > p; --q)
            if (KeyOf(entries[p], criterion) > KeyOf(entries[q], criterion)) std::swap(entries[p], entries[q]);
}

std::string SummaryFileText(const OrderScanEntry* entries, int count) {
    const ProgramState& st = State();
    const platform::DateTime now = platform::Now();
    // Held to the end of the function so that the numbers are formatted with a decimal point
    // whatever the system locale.
    ScopedCNumericLocale cLocale;
    std::string t = platform::FormatDate(now, st.Options.PeriodDecimal) + ", " +
                    platform::FormatTime(now) + "\n";
    t += StoredPath(st.Folders.AppFolder, st.Files.SummaryFileName) + "\n";
    t += "\n";
    t += " order   selection       Zr_inf+corr.   continuities   deviations       product \n";
    t += " -------   ------------         ---------------          ---------------      "
         "-------------       ------------\n";
    for (int i = 0; i < count; ++i) {
        const OrderScanEntry& e = entries[i];
        t += FormatText(" %5d  %10s  %12.3le  %12.3le  %12.3le  %12.3le\n", i + 1, e.label.c_str(),
                        e.zrInf, e.continuity, e.deviation, e.continuity * e.deviation);
    }
    return t;
}

bool WriteSummaryFile(const OrderScanEntry* entries, int count) {
    // Figures that are not numbers measure nothing: no file holds them.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(entries[i].zrInf) || !std::isfinite(entries[i].continuity) ||
            !std::isfinite(entries[i].deviation)) {
            platform::ShowMessage(NotANumberText, "Kramers-Kronig");
            return false;
        }
    // A report renewed by every scan: no need to wait for the disk.
    return SaveTextFile(State().Files.SummaryFileName, SummaryFileText(entries, count), false);
}

// Evaluates degrees 4 to 8, ranks them, writes the summary and leaves the best degree as the
// current extrapolation. The result tells only whether the summary was written: on a failed write
// the ranking and the view are still updated.
bool ScanExtrapolationOrders(const std::string& openedFile) {
    // Started from a window (platform/VectorState.h); the pump clears again after each message.
    platform::ClearUpperVectorState();
    ProgramState& st = State();
    ExtrapolationState& ex = st.Extrap;
    st.Folders.TempFolder = WithTrailingBackslash(st.Folders.TempFolder);
    st.Files.SummaryFileName = st.Folders.TempFolder + BaseNameOfPath(openedFile) + ".sum";
    ex.OrderScanDone = false;
    st.Run.ExtrapolatedView = false;
    if (!SpectrumAllowsExtrapolation()) return false;
    OrderScanEntry entries[5];
    for (int degree = 4; degree <= 8; ++degree) {
        ex.ExtrapolationOrder = degree;
        platform::PumpOneMessage();
        if (StopRequested()) {
            // A stopped scan writes an empty summary, so the figures of an earlier scan under the
            // same name are not taken for this one's.
            SaveTextFile(st.Files.SummaryFileName, "", false);
            return false;
        }
        OrderScanEntry& e = entries[degree - 4];
        // Must come before the three reads below, which take what this call leaves in the state.
        e.continuity = EvaluateOrder();
        e.label = st.Files.SelectedSpecName;
        e.deviation = ex.KKResidual;
        e.zrInf = ex.ZRealAt1;
    }
    // A stop during the last degree leaves that degree's figures half
    // computed: the scan ends as after a stop between degrees.
    if (StopRequested()) {
        SaveTextFile(st.Files.SummaryFileName, "", false);
        return false;
    }
    RankOrderEntries(entries, 5, ex.OrderCriterion);
    // The arrays in the state are 1-based while the entries start at 0, so the winner sits in
    // OrderLabels[1].
    for (int i = 1; i <= 5; ++i) {
        ex.OrderLabels[i] = entries[i - 1].label;
        ex.OrderContinuities[i] = entries[i - 1].continuity;
        ex.OrderDeviations[i] = entries[i - 1].deviation;
    }
    const bool written = WriteSummaryFile(entries, 5);
    st.Files.SelectedSpecName = ex.OrderLabels[1];
    ex.ExtrapolationOrder = ex.OrderLabels[1][0] - '0';
    // The state still holds the figures of degree 8, the last one scanned, so the winner is
    // evaluated again to bring back its points and Z'(inf).
    ex.KKResidual = EvaluateOrder();
    // EvaluateOrder ends in the Kramers-Kronig view; these settings go back to the extrapolated
    // view with the measured points counted.
    st.Spectrum.PointCount = st.Spectrum.FilePointCount;
    st.Run.ResultsComputed = true;
    st.Run.ExtrapolatedView = true;
    st.Run.KKView = false;
    Windows().Main->Replot();
    return written;
}

std::string ExtrapolatedDataText(int count) {
    const ProgramState& st = State();
    const SpectrumBlock& sp = st.Spectrum;
    // The file is opened again as data at once: with the reversed-sign option
    // the reader turns every Z'' over, so the file holds them turned already
    // (as the program's other data files do).
    const double imagSign = st.Options.ReverseZImag ? -1.0 : 1.0;
    ScopedCNumericLocale cLocale;
    std::string t;
    for (int i = 1; i <= count && i < MaxPoints; ++i) {
        std::string line =
            FormatText("%15.6le %15.6le %15.6le\n", sp.Frequency[i], sp.ZReal[i], imagSign * sp.ZImag[i]);
        // Works in place on the formatted line, which keeps its length because one character
        // replaces another.
        PointToCommaBuf(st.Options.PeriodDecimal, line.data());
        t += line;
    }
    return t;
}

bool WriteExtrapolatedData(const std::string& fileName, int count) {
    const SpectrumBlock& sp = State().Spectrum;
    // Checks the same rows that the text will hold, before anything is written, so a bad value
    // leaves no file behind.
    for (int i = 1; i <= count && i < MaxPoints; ++i)
        if (!std::isfinite(sp.Frequency[i]) || !std::isfinite(sp.ZReal[i]) || !std::isfinite(sp.ZImag[i])) {
            platform::ShowMessage(NotANumberText, "Kramers-Kronig");
            return false;
        }
    return SaveTextFile(fileName, ExtrapolatedDataText(count));
}

void SaveExtrapolatedData(const SaveExtrapolatedHooks& hooks) {
    ProgramState& st = State();
    // Saving needs the Kramers-Kronig view with appended points: only there does PointCount exceed
    // the measured count. The two refusals show different messages.
    if (st.Run.ExtrapolatedView || st.Spectrum.PointCount <= st.Spectrum.FilePointCount) {
        ShowMessageCode(st.Run.ExtrapolatedView ? 14 : 12);
        return;
    }
    st.Files.SelectedSpecName = ExtrapolationOrderLabel(st.Extrap.ExtrapolationOrder);
    // For a data file cell.dat, degree 6 and divisor 100 this proposes "cell, 6DUO.ext".
    const std::string proposed =
        StripExtension(st.Files.DataFileName) + ", " + st.Files.SelectedSpecName + ".ext";
    const std::string shortName = StoredPath(st.Folders.AppFolder, proposed);
    bool named = false;
    if (platform::ShowMessage("Save with this filename?", shortName,
                              platform::MsgButtons::YesNo) == platform::MsgResult::Yes) {
        st.Files.ExtFileName = proposed;
        named = true;
    } else {
        st.Folders.DataFolder = WithTrailingBackslash(st.Folders.DataFolder);
        platform::FileDialogRequest req;
        req.title = "Save extrapolated data";
        req.initialDir = st.Folders.DataFolder;
        req.fileName = FileNameOfPath(proposed);
        req.filter = "Extrapolated data (*.ext);;All files (*)";
        req.defaultSuffix = "ext";
        const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(req);
        // Cancel means no file: the person has declined the proposed name
        // and chosen none.
        if (!chosen) return;
        st.Files.ExtFileName = *chosen;
        named = true;
    }
    if (named && hooks.setCaption)
        hooks.setCaption(StoredPath(st.Folders.AppFolder, st.Files.ExtFileName) + " - " +
                         st.Folders.ProgramName);
    // A file that could not be written is not loaded: the old data stay.
    if (!WriteExtrapolatedData(st.Files.ExtFileName, st.Spectrum.PointCount)) return;
    // The program's own file of impedances: the reader takes it neither for
    // capacitances nor through the sign detection.
    st.Files.WrittenAsImpedances = st.Files.ExtFileName;
    // Comes after WrittenAsImpedances is set, since the reader consults that name while it opens
    // the file.
    if (hooks.openDataFile) hooks.openDataFile(st.Files.ExtFileName);
    st.Run.ExtrapolatedView = false;
}

}  // namespace pellucor::kk
