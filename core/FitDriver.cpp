#include "core/FitDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CircuitCode.h"
#include "core/DataReader.h"
#include "core/Evaluator.h"
#include "core/FileWriting.h"
#include "core/FitContinuation.h"
#include "core/LocalDescent.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/NumericLib.h"
#include "core/ResultFiles.h"
#include "core/RoughSearch.h"
#include "core/SafeFile.h"
#include "core/Simplex.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/Services.h"

namespace pellucor {
namespace {

long long g_evaluations = 0;

// Besides the message handled after every step, one is handled whenever
// kPumpInterval seconds have passed since the last, so the windows stay alive
// and a stop request is seen within a long minimisation too. The clock is
// read every kEvaluationsPerClockRead evaluations only: reading it costs
// about as much as a small evaluation.
constexpr double kPumpInterval = 0.05;
constexpr int kEvaluationsPerClockRead = 16;
bool g_pumpClockStarted = false;
double g_lastPump = 0.0;
int g_untilClockRead = 0;

void PumpMessage() {
    platform::PumpOneMessage();
    g_lastPump = platform::services().clock->MonotonicSeconds();
}

void PumpWhenDue() {
    if (--g_untilClockRead > 0) return;
    g_untilClockRead = kEvaluationsPerClockRead;
    const double now = platform::services().clock->MonotonicSeconds();
    if (!g_pumpClockStarted) {
        g_pumpClockStarted = true;
        g_lastPump = now;
    }
    if (now - g_lastPump >= kPumpInterval) PumpMessage();
}

// The exponent n of a constant-phase element; the evaluator limits it to
// magnitudes of 0.99 when it exceeds 1.
constexpr int ConstantPhaseExponentKind = 6;

std::string NowTextMs() { return platform::FormatTimeMs(platform::Now()); }

double TimeOfDay() {
    const double serial = platform::Now().ToSerial();
    return serial - std::floor(serial);
}

// The simulate step is about to replace the frequency list: keep the measured
// spectrum (whatever its origin: a file, pasted data, a reaction model, a
// spectrum with deleted points) unless the rows already hold a simulation.
void KeepMeasuredSpectrum() {
    ProgramState& s = State();
    if (s.Run.SimulatedResults || s.Spectrum.PointCount <= 0) return;
    s.MeasuredKeep.Valid = true;
    s.MeasuredKeep.Measured = s.Spectrum;
}

void NoteSimulatedFrequencies() {
    ProgramState& s = State();
    if (!s.MeasuredKeep.Valid) return;
    s.MeasuredKeep.SimulatedPointCount = s.Spectrum.PointCount;
    s.MeasuredKeep.SimulatedFrequency = s.Spectrum.Frequency;
}

bool RowsHoldTheSimulation() {
    const ProgramState& s = State();
    const MeasuredSpectrumKeep& keep = s.MeasuredKeep;
    if (s.Spectrum.PointCount != keep.SimulatedPointCount) return false;
    for (int i = 1; i <= keep.SimulatedPointCount; ++i)
        if (s.Spectrum.Frequency[i] != keep.SimulatedFrequency[i]) return false;
    return true;
}

// A fit after a simulation needs the measured data back. The spectrum kept
// at the simulation comes first; when the rows were replaced since (new data
// written by a reader or a model window) they are the data; without a kept
// spectrum the data file is read again. False, after message 2, when the
// file cannot be read; the spectrum then stays as it was.
bool RestoreMeasuredSpectrum(const std::string& dataFile) {
    ProgramState& s = State();
    if (s.MeasuredKeep.Valid) {
        if (RowsHoldTheSimulation()) s.Spectrum = s.MeasuredKeep.Measured;
        s.MeasuredKeep.Valid = false;
        return true;
    }
    // The file read again: what it holds was said when it was opened.
    if (const ReadResult read = ReadImpedanceData(dataFile); !read) {
        ShowReadResult(read);
        ShowMessageCode(2);
        return false;
    }
    return true;
}

// Every calculated point of the spectrum is a finite number.
bool CalculatedRowsFinite() {
    const SpectrumBlock& sp = State().Spectrum;
    for (int i = 1; i <= sp.PointCount && i < MaxPoints; ++i)
        if (!std::isfinite(sp.ZRealCalc[i]) || !std::isfinite(sp.ZImagCalc[i])) return false;
    return true;
}

bool ExceedsMaxIterations(int iteration, const FitOptions& fit) {
    return iteration >= fit.maxIterations || iteration >= MaxHistory - 1;
}

// The iteration's start point (`start`, when given) and its end point into
// the history's matrices.
void RecordMatrices(int slot, const ParamArray<double>* start) {
    ProgramState& s = State();
    const ParamSet& par = s.Params;
    // An iteration past the tables is not recorded rather than written
    // over whatever lies behind them.
    for (int j = 1; j <= std::min(par.ParamCount, MaxParams); ++j) {
        const int at = HistoryValueSlot(slot, j);
        if (at == 0) return;
        if (start) s.History.StartMatrix[at] = (*start)[j];
        s.History.ValueMatrix[at] = std::exp(par.LnValue[j]) * par.Sign[j];
    }
}

// Evaluations spent on the end of runs (descents from the end point and
// from better starts, and the minimisations they led to).
long long g_endEvaluations = 0;

class CountEndEvaluations {
public:
    CountEndEvaluations() : first_(g_evaluations) {}
    ~CountEndEvaluations() { g_endEvaluations += g_evaluations - first_; }
    CountEndEvaluations(const CountEndEvaluations&) = delete;
    CountEndEvaluations& operator=(const CountEndEvaluations&) = delete;

private:
    long long first_;
};

// Rounds of descent and simplex at the end of a run; each must lower
// chi-squared by more than the tolerance to be followed by another.
constexpr int kMaxEndRounds = 10;
// A descent from the end point goes on from where it led in rounds of this
// many evaluations, while each gains enough to replace the end.
constexpr long long kEndDescentEvaluations = 600;
// Squared residuals summed below this share of the squared data are rounding.
constexpr double kRoundingShare = 1e-12;

// The fit's residuals are at the level of rounding (a spectrum computed
// without noise): nothing is left to descend.
bool FitsToRounding(int weighting) {
    const ProgramState& s = State();
    const SpectrumBlock& sp = s.Spectrum;
    double scale = 0.0;
    for (int i = 1; i <= sp.PointCount && i < MaxPoints; ++i) {
        const double m2 = sp.ZReal[i] * sp.ZReal[i] + sp.ZImag[i] * sp.ZImag[i];
        scale += weighting == ModulusWeighting ? 1.0 : m2;
    }
    return !(s.Fit.ChiSq > kRoundingShare * scale);
}

// What a descent from a trial point changes that the fit it was tried for
// keeps: the calculated rows (the chart shows the fit), the log-magnitudes
// and the values as evaluated.
class KeptFitPoint {
public:
    KeptFitPoint()
        : spectrum_(State().Spectrum), ln_(State().Params.LnValue), scale_(State().Fit.ScaleVector) {}
    void Restore() const {
        ProgramState& s = State();
        s.Spectrum = spectrum_;
        s.Params.LnValue = ln_;
        s.Fit.ScaleVector = scale_;
    }

private:
    SpectrumBlock spectrum_;
    ParamArray<double> ln_;
    DVector scale_;
};

// One more minimisation within the last iteration, from `ln`: its history
// row then shows where it ended. Finished, or how the run ends.
RunOutcome MinimiseAgainFrom(const std::string& dataFile, const FitOptions& fit, const ParamArray<double>& ln) {
    ProgramState& s = State();
    ParamSet& par = s.Params;
    IterationHistory& h = s.History;
    for (int k = 1; k <= par.FreeCount; ++k) {
        const int j = par.FreeIndex[k];
        par.Value[j] = std::exp(ln[j]) * par.Sign[j];
    }
    Windows().Par->ShowStartValues(false);
    const int r = ComputeAndShow(dataFile, fit, false);
    PumpMessage();
    if (s.Run.StopRequested) return RunOutcome::Stopped;
    if (r != ComputeDone) {
        s.Run.ResultsComputed = false;
        return RunOutcome::Failed;
    }
    s.Fit.PreviousChiSq = s.Fit.ChiSq;
    if (s.Run.IterateMode) RecordMatrices(h.Iteration, nullptr);
    h.ChiSqPerDof[h.Iteration] = ChiSqPerDegreeOfFreedom(s.Fit.ChiSq);
    h.EndTime[h.Iteration] = NowTextMs();
    return RunOutcome::Finished;
}

// The smallest gain in chi-squared, relative, that replaces where the
// iterations ended: the parameter file keeps four digits, and a gain below
// them is none a person can see, while the values that bought it may be
// another arrangement of the same spectrum (two arcs exchanged on data that
// cannot tell them apart).
constexpr double kVisibleGain = 1e-3;

// Where the iterations ended, which the end of the run may replace.
struct IterationsEnd {
    double chi = 0.0;
    // An element had left the spectrum there (AnElementLeftTheSpectrum):
    // any gain beyond the tolerance replaces such an end.
    bool degenerate = false;
};

// The chi-squared a continuation has to reach below to replace the current
// end: beyond the tolerance, and, while the end is still where the
// iterations left it and none of its elements left the spectrum, by a gain
// a person can see.
double ReplaceBelow(const IterationsEnd& e) {
    const FitSettings& f = State().Fit;
    const double beyondTolerance = f.ChiSq * (1.0 - f.ChiSqTolerance);
    if (e.degenerate || f.ChiSq < e.chi) return beyondTolerance;
    return std::min(beyondTolerance, e.chi * (1.0 - kVisibleGain));
}

// Before a run is reported finished: a local descent from its end point. The
// simplex stops where its vertices look alike, which on a plateau of one
// element or in a long narrow valley can be far above the minimum the slope
// still leads to. Where the descent lowers chi-squared enough (ReplaceBelow),
// the fit goes on from there with a full-size simplex (part of the last
// iteration, whose history row then shows where it ended), as long as each
// round gains more than the tolerance. A fit at its minimum is left exactly
// as it is.
RunOutcome ContinueDownhillFromEnd(const std::string& dataFile, const FitOptions& fit, const IterationsEnd& ended) {
    ProgramState& s = State();
    ParamSet& par = s.Params;
    for (int round = 0; round < kMaxEndRounds && !FitsToRounding(fit.weighting); ++round) {
        const KeptFitPoint kept;
        ParamArray<double> ln = par.LnValue;
        const double reached = LocalDescent(ln, fit.weighting, kEndDescentEvaluations);
        kept.Restore();
        if (s.Run.StopRequested) return RunOutcome::Stopped;
        if (!(reached < ReplaceBelow(ended))) break;
        const RunOutcome r = MinimiseAgainFrom(dataFile, fit, ln);
        if (r != RunOutcome::Finished) return r;
    }
    return RunOutcome::Finished;
}

// Evaluations a descent from one continuation's start may take.
constexpr long long kContinuationEvaluations = 600;
// Of those, the evaluations every start is given first: a start in the
// basin of a lower minimum comes within twice the end's chi-squared within
// them, and only such a start goes on. At the minimum of a spectrum that the
// circuit cannot describe better (a measured spectrum, whose residuals run
// in long stretches of one sign at its minimum too) no start gets below it,
// so what the end of the run costs there is these first evaluations.
constexpr long long kScreeningEvaluations = 160;
constexpr double kPromisingReach = 2.0;
// A start whose descent is slow to show where it leads (FitContinuation.h:
// two arcs exchanged where a group holds more than its arc, as a diffusion
// branch, which first has to take its shape at the new place, and the ring
// that moves the diffusion itself) goes on from
// within five times the end: from the basin of the minimum such a descent
// stood at 2.4 to 4 times the end after its first evaluations. So does
// every start where an element left the spectrum or sits at a limit: such an
// end is no minimum a person would keep, and every start it calls for is
// tried anyway. From an LR(QR)(QR) end 3.4 times above the minimum, its
// series resistor gone and an arc spread to 0.10 over its place, the two
// starts that lead lower stood 2.5 and 4.1 times above the end after their
// first evaluations; the rest of a descent led one of them to the minimum.
constexpr double kSlowPromisingReach = 5.0;
// A descent from a start ends where it has settled (LocalDescent): which
// start leads lowest shows long before the last digits, and most starts lead
// back to the end itself, where a descent would otherwise spend all its
// evaluations on gains of 1e-9.
constexpr double kSettledGain = 1e-6;
// While no start has led below the end, a descent that spent all its
// evaluations and is still on its way down, near the end's chi-squared, goes
// on for another whole descent while its last evaluations gained more than a
// quarter of what it still lacks to get below the end, at most this many
// times: from a start in the basin of a lower minimum a long valley can take
// more than one descent to cross, while a start that settles back onto the
// end slows down before it gets there. Once a start has led below the end,
// the others are held against it as they stand: one carried further would
// only win by the evaluations it was given, not by the basin it lies in.
constexpr int kMoreDescents = 3;
constexpr double kWithinReach = 1.5;
// The descents that ended within this factor of the end having lost an arc
// on the way (or let a diffusion's time run on), the lowest this many of
// them, are followed by the starts from where they led.
constexpr double kNearReach = 1.5;
constexpr size_t kLostArcsFollowed = 3;
// Descents whose chi-squared agrees to this share ended at one place, and
// only the first of them counts among those followed: four starts that led
// a geometric capacitance to one place 0.5 % above the end took all three
// turns from a descent that led on to the minimum, 1.7 % lower.
constexpr double kSamePlace = 1e-6;
// Of the descents near the end that let a diffusion's time run on, the
// lowest this many are followed, apart from those that lost an arc: counted
// among those, they took the turn of a ring whose arc placed again led to
// the minimum.
constexpr size_t kRanOnFollowed = 1;
// A start that gained less than this share of the end's chi-squared does not
// hold those back: a ring that gained 0.14 % took the turn of an arc placed
// again from where another descent had lost it, which led 5 % lower.
constexpr double kSmallGain = 0.01;
constexpr double kGainOnTheWay = 0.25;
// Unless the end is untenable (below), the starts are tried in turn while
// the first evaluations they took stay within this share of the evaluations
// the run took before, and at least this many: the end of a run adds a few
// percent to a fit, whatever the circuit, and a small fit of a few thousand
// evaluations still reaches the starts after its arcs' exchange (the arcs
// at the missed feature, the ring, the exchange with the rest of their
// groups reset), which once lay beyond its share. Another form of a start
// already given (`anotherForm`) is not counted among them, nor are its
// evaluations counted in that share: counted there, it took the turn of the
// arc above the highest frequency that had led a geometric capacitance to
// its minimum (3.9 % above instead). Nor does the share end the starts before
// such a form that follows the last start tried: the (RC) arc and the C(RO)
// arc's diffusion each in the other's place, reached that way, led a fit of
// R(RC)(C(RO)) that had ended 26 % above to its minimum.
constexpr double kScreeningShare = 0.03;
constexpr int kLeastStarts = 6;
// Where an arc spread below one half stands beside residuals that miss a
// feature, at least this many: an R(CR)(QR) fit of 7,000 evaluations under
// modulus weighting ended 129 times above its minimum with the (QR) arc
// spread to 0.46 over both features and the (CR) arc's 57 ohm at 4e-5 s
// left out; its share ended the starts at the sixth, and the ninth, the
// (CR) arc moved two decades faster than the other, leads to the minimum.
// At the minima of the measured-like spectra it cost nothing more.
constexpr int kLeastStartsBesideASpreadArc = 10;
// Rounds of continuations at most: each must lower chi-squared by more than
// the tolerance to be followed by another. A geometric-capacitance end
// under unity weighting took four to reach its minimum, the second gaining
// 0.02 % on the way; after three it lay 2.1 % above.
constexpr int kMaxContinuationRounds = 4;

// Where the end point is suspect (see FitContinuation.h): short descents
// from the starts it calls for, and the rest of a descent from those that
// come near the end; the lowest chi-squared they reach, where it is low
// enough (ReplaceBelow), starts one more minimisation and the history names
// the continuation that gave it.
RunOutcome ContinueFromBetterStarts(const std::string& dataFile, const FitOptions& fit,
                                    const ParamArray<double>& runStart, const IterationsEnd& iterationsEnd,
                                    long long runEvaluations) {
    ProgramState& s = State();
    IterationHistory& h = s.History;
    const double ended = ChiSqPerDegreeOfFreedom(iterationsEnd.chi);
    std::string taken;
    for (int round = 0; round < kMaxContinuationRounds && !FitsToRounding(fit.weighting); ++round) {
        const std::vector<ContinuationStart> starts = ContinuationStarts(runStart, fit);
        const KeptFitPoint kept;
        const double end = s.Fit.ChiSq;
        double best = ReplaceBelow(iterationsEnd);
        const ContinuationStart* chosen = nullptr;
        ParamArray<double> bestLn;
        // An end where an element left the spectrum is no minimum a person
        // would keep: every start it calls for is tried. So is every start
        // of a round after one that led lower: the elements the start taken
        // did not move (a diffusion's time beside arcs that took each
        // other's places) can keep values that fitted the old places. Only
        // a fit being rescued has such a round. An R(RC)(C(RO)) fit under
        // unity weighting whose first round exchanged the arcs ended 5.7 %
        // above the minimum, which the diffusion's time a decade longer (a
        // form after every other start) leads to; the second round's share
        // had ended the starts before it. Over 41,600 seeded fits, trying
        // every start there cost 0.006 % more evaluations.
        const bool untenable = !DegenerateParameters(fit).empty();
        const bool everyStart = untenable || round > 0;
        // Where an element left the spectrum, the other Auto Setup method's
        // start values (the first start such an end calls for) get a whole
        // descent: from a corner where most of the circuit has collapsed,
        // the way to the minimum can first lead uphill of the end for longer
        // than a short descent shows.
        const ContinuationStart* descendedWhole =
            AnElementLeftTheSpectrum(fit) && !starts.empty() ? &starts.front() : nullptr;
        const double screeningBudget = kScreeningShare * static_cast<double>(runEvaluations);
        const int leastStarts = SpreadArcMissesAFeature() ? kLeastStartsBesideASpreadArc : kLeastStarts;
        long long screened = 0;
        int tried = 0;
        // A start's short descent, and the rest of a descent where it comes
        // near the end; `screening` takes the evaluations of the first.
        auto descend = [&](const ContinuationStart& c, ParamArray<double>& ln, long long& screening) {
            const long long first = g_evaluations;
            PlaceTheScannedTime(c, ln, fit.weighting);
            double reached = LocalDescent(ln, fit.weighting, kScreeningEvaluations, kSettledGain);
            screening = g_evaluations - first;
            const double promising = c.slowToShow || untenable ? kSlowPromisingReach : kPromisingReach;
            if (!s.Run.StopRequested && (&c == descendedWhole || reached < promising * end)) {
                double lastReached = reached;
                long long budget = kContinuationEvaluations - kScreeningEvaluations;
                for (int more = 0;; ++more) {
                    const long long before = g_evaluations;
                    reached = LocalDescent(ln, fit.weighting, budget, kSettledGain);
                    const bool onItsWay = !chosen && g_evaluations - before >= budget && reached >= best &&
                                          reached < kWithinReach * end &&
                                          lastReached - reached > kGainOnTheWay * (reached - best);
                    if (more == kMoreDescents || !onItsWay || s.Run.StopRequested) break;
                    lastReached = reached;
                    budget = kContinuationEvaluations;
                }
            }
            if (reached < best) {
                best = reached;
                chosen = &c;
                bestLn = ln;
            }
            return reached;
        };
        // Descents that came near the end and lost an arc on the way, or let
        // a diffusion's time run on: where each ended, and the starts from
        // there (GoneArcsPlacedAgain, RunAwayDiffusionsBack).
        struct LedAway {
            double reached;
            std::vector<ContinuationStart> fromThere;
        };
        std::vector<LedAway> lostAnArc, ranOn;
        // Descents that led to one place give the same starts from there: it
        // is followed once (see kSamePlace).
        auto keep = [](std::vector<LedAway>& kind, double reached, std::vector<ContinuationStart> fromThere) {
            const bool followedAlready = std::any_of(kind.begin(), kind.end(), [&](const LedAway& l) {
                return std::fabs(l.reached - reached) <= kSamePlace * reached;
            });
            if (!fromThere.empty() && !followedAlready) kind.push_back({reached, std::move(fromThere)});
        };
        for (const ContinuationStart& c : starts) {
            // The share is held at the next start of its own: the other forms
            // that follow the last start tried are part of its turn.
            if (!everyStart && !c.anotherForm && tried >= leastStarts &&
                static_cast<double>(screened) >= screeningBudget)
                break;
            if (!c.anotherForm) ++tried;
            ParamArray<double> ln = c.ln;
            long long screening = 0;
            const double reached = descend(c, ln, screening);
            if (!c.anotherForm) screened += screening;
            if (s.Run.StopRequested) {
                kept.Restore();
                return RunOutcome::Stopped;
            }
            if (chosen != &c && reached < kNearReach * end) {
                keep(lostAnArc, reached, GoneArcsPlacedAgain(ln, c.what));
                keep(ranOn, reached, RunAwayDiffusionsBack(ln, c.what));
            }
        }
        // Where no start led below the end, or none by more than a small
        // gain, the arcs that the lowest of those descents lost, placed
        // again from where each led: two moves the end calls for at once
        // (two arcs' features at their places and a third arc small at the
        // top of the spectrum or on a slow tail, or a diffusion's time back
        // near the lowest frequency's), which no start of the end's own
        // gives. The lowest alone is not enough: a ring that lost
        // the (RC) arc 20 % above the end led to the minimum from there,
        // where the descent 9 % above had lost another arc.
        // Each kind is followed from its own lowest descents, so that the
        // diffusions' take no turn of the arcs'.
        std::vector<ContinuationStart> fromThere;
        auto follow = [&](std::vector<LedAway>& kind, size_t count) {
            std::sort(kind.begin(), kind.end(), [](const LedAway& x, const LedAway& y) { return x.reached < y.reached; });
            for (size_t i = 0; i < kind.size() && i < count; ++i)
                for (ContinuationStart& c : kind[i].fromThere) fromThere.push_back(std::move(c));
        };
        if (!chosen || best > (1.0 - kSmallGain) * end) {
            follow(lostAnArc, kLostArcsFollowed);
            follow(ranOn, kRanOnFollowed);
        }
        // Over a start that gained a little they take the turn only by more
        // than such a gain again: one that led 0.08 % lower took the place
        // of a diffusion's reset whose next round led 1.2 % lower still.
        if (chosen) best *= 1.0 - kSmallGain;
        for (const ContinuationStart& c : fromThere) {
            ParamArray<double> ln = c.ln;
            long long screening = 0;
            descend(c, ln, screening);
            if (s.Run.StopRequested) {
                kept.Restore();
                return RunOutcome::Stopped;
            }
        }
        kept.Restore();
        if (!chosen) break;
        taken += (taken.empty() ? "" : ", then from ") + chosen->what;
        RunOutcome r = MinimiseAgainFrom(dataFile, fit, bestLn);
        if (r == RunOutcome::Finished) r = ContinueDownhillFromEnd(dataFile, fit, iterationsEnd);
        if (r != RunOutcome::Finished) return r;
    }
    if (!taken.empty()) {
        h.Continuation = taken;
        h.ContinuedFrom = ended;
    }
    return RunOutcome::Finished;
}

}  // namespace

// ---- helpers ----

double EvaluateChiSquare(ParamArray<double>& ln, int weighting) {
    FitSettings& fit = State().Fit;
    const bool flagged = fit.CpeExponentClamped;
    double chi = 0.0;
    EvaluateCircuit(ln, chi, weighting);
    ++g_evaluations;
    // Trial points of the minimiser and the rough search may step past an
    // exponent of 1 on their way; only the results of a run decide whether
    // the run has to report a clamped exponent (see ComputeAndShow).
    fit.CpeExponentClamped = flagged;
    PumpWhenDue();
    return chi;
}

bool ResultExponentClamped() {
    const ParamSet& par = State().Params;
    for (int j = 1; j <= par.ParamCount; ++j)
        if (par.Kind[j] == ConstantPhaseExponentKind && par.LnValue[j] > 0.0) return true;
    return false;
}

double ClampedLog(double v) {
    const double a = std::fabs(v);
    if (!(a > 0.0)) return -LnValueLimit;
    const double l = std::log(a);
    if (l > LnValueLimit) return LnValueLimit;
    if (l < -LnValueLimit) return -LnValueLimit;
    return l;
}

void EnsureFitWorkArrays() {
    FitSettings& fit = State().Fit;
    if (fit.SimplexMatrix.empty()) {
        fit.SimplexMatrix = AllocMatrix(1, MaxParams + 4, 1, MaxParams + 3);
        fit.SimplexMatrix.fill(0.0);
    }
    if (fit.ScaleVector.empty()) {
        fit.ScaleVector = AllocVector(0, MaxParams + 4);
        fit.ScaleVector.fill(0.0);
    }
}

double ChiSqPerDegreeOfFreedom(double chi) {
    const int d = State().Fit.ChiSqDof;
    // Without a degree of freedom there is no chi-squared per degree of freedom.
    return d > 0 ? chi / d : std::numeric_limits<double>::quiet_NaN();
}

void StartRunClock() {
    IterationHistory& h = State().History;
    const platform::DateTime now = platform::Now();
    const double serial = now.ToSerial();
    h.RunStart = serial - std::floor(serial);
    h.RunStartText = platform::FormatTimeMs(now);
}

long long CircuitEvaluationCount() { return g_evaluations; }

long long EndOfRunEvaluationCount() { return g_endEvaluations; }

// ---- small queries ----

void TakeCdcFromParForm() {
    ProgramState& s = State();
    const std::string shown = Windows().Par->CdcLabel();
    // A window that never showed a code has nothing to give.
    if (!shown.empty()) s.Circuit.Code = shown.substr(0, MaxCodeLength);
    Windows().Opt->ReadOptions();
}

FitOptions ReadFitOptions() {
    Windows().Opt->ReadOptions();
    return FitOptionsOf(State().Options);
}

int PackOptionFlags() {
    const ProgramState& s = State();
    return 64 * s.Options.Weighting + 16 * (!s.Options.ErrorAsStdDev ? 1 : 0) +
           8 * (s.Options.AutoSignZImag ? 1 : 0) + 4 * (s.Options.ReverseZImag ? 1 : 0) +
           2 * (s.Run.ConductiveSystem ? 1 : 0);
}

int FixedParameterMask() {
    const ParamSet& par = State().Params;
    int mask = 0;
    for (int i = 1; i <= par.ParamCount; ++i)
        if (par.Fixed[i]) mask += 1 << (par.ParamCount - i + 1);
    return mask;
}

int CountSearchParameters() {
    const ParamSet& par = State().Params;
    int n = 0;
    for (int i = 1; i <= par.ParamCount; ++i)
        if (par.SearchSelect[i] && !par.Fixed[i]) ++n;
    return n;
}

double SumStartValues() {
    const ParamSet& par = State().Params;
    double sum = 0.0;
    for (int i = 1; i <= par.ParamCount; ++i) sum += par.Value[i];
    return sum;
}

// ---- validation ----

int ValidateParameters(ParamArray<double>& values, int n) {
    ProgramState& s = State();
    ParamSet& par = s.Params;
    for (int i = 1; i <= MaxParams; ++i) par.Sign[i] = values[i] > 0 ? 1.0 : -1.0;
    for (int i = n + 1; i <= MaxParams; ++i) {
        values[i] = 1.0;
        par.LnValue[i] = 0.0;
        par.Error[i] = 0.0;
    }
    Windows().Par->ReadFixedFlags();
    ReadSearchFlags();
    par.FreeCount = 0;
    if (!s.Run.SimulateMode) {
        for (int i = 1; i <= n; ++i)
            if (!par.Fixed[i]) par.FreeIndex[++par.FreeCount] = i;
    }
    Windows().Par->ReadStartValues();
    for (int i = 1; i <= n; ++i)
        if (std::fabs(values[i]) < 1e-32) return 1;
    if (!s.Run.SimulateMode && par.FreeCount > 0 && s.History.Iteration <= 2) {
        for (int i = 1; i <= n; ++i) {
            if (par.Fixed[i]) continue;
            if (IsExponentKind(par.Kind[i])) values[i] = 0.8;
            if (IsSpecialKind(par.Kind[i])) values[i] = 5.0;
        }
    }
    return 0;
}

// ---- computation ----

namespace {

// The first frequency of the spectrum at which the circuit's impedance with
// the values as evaluated (LnValue, clamped, and Sign), without noise, is no
// finite number or has no finite squared modulus; 0 where there is none.
double FirstFrequencyWithoutImpedance(const std::string& code, const ParamSet& par, const SpectrumBlock& sp) {
    ParamArray<double> values;
    for (int j = 1; j <= par.ParamCount; ++j) values[j] = par.Sign[j] * std::exp(par.LnValue[j]);
    for (int i = 1; i <= sp.PointCount; ++i) {
        const Complex z = CircuitImpedance(code, values, sp.Omega[i]);
        if (!std::isfinite(z.re * z.re + z.im * z.im)) return sp.Frequency[i];
    }
    return 0.0;
}

}  // namespace

bool MeasuredDataBack(const std::string& dataFile) {
    RunState& r = State().Run;
    if (!r.SimulatedResults) return true;
    if (!RestoreMeasuredSpectrum(dataFile)) return false;
    r.SimulateMode = false;
    r.SimulatedResults = false;
    // The calculated rows are the simulation's, of other frequencies.
    r.ResultsComputed = false;
    return true;
}

int Compute(const std::string& dataFile, const FitOptions& fit, double& chiOut, bool validate) {
    ProgramState& s = State();
    ParamSet& par = s.Params;
    s.Run.ResultsComputed = false;
    EnsureFitWorkArrays();
    // A code that is no circuit (pasted data carry NoModelCode until a model
    // is chosen) has no impedance: the evaluator leaves the rows as they
    // were, which nothing may pass off as a fit or a simulation of it.
    if (!CdcWithinLimits(s.Circuit.Code)) {
        ShowMessageCode(3);
        return ComputeNotFinite;
    }
    if (!s.Run.SimulateMode) {
        if (validate && ValidateParameters(par.Value, par.ParamCount) == 1) return ComputeInvalidParameters;
        // The rows may hold a simulation: the fit needs the measured data
        // back before anything is evaluated against them.
        if (!MeasuredDataBack(dataFile)) return ComputeDataUnavailable;
        const int n = s.Spectrum.PointCount;
        if (par.FreeCount > 0 && (n - par.FreeCount < 1 || n - par.ParamCount - 1 < 1)) {
            // The chi-squared in memory belongs to no fit of this model,
            // which has no degree of freedom: it shows no number.
            s.Fit.ChiSqDof = std::min(n - par.FreeCount, n - par.ParamCount - 1);
            platform::ShowMessage(FitRefusedText, FitRefusedCaption);
            return ComputeTooFewPoints;
        }
        // What a computation that ends without a finite chi-squared, or with
        // calculated rows that are no finite numbers, gives back: such rows
        // are no results, whether fitted or only evaluated.
        const ParamSet keptParams = par;
        const double keptChi = s.Fit.ChiSq;
        const int keptDivisor = s.Fit.ChiSqDivisor, keptDof = s.Fit.ChiSqDof;
        const bool keptUndefined = s.Fit.ErrorsUndefined;
        const PointRow keptReal = s.Spectrum.ZRealCalc, keptImag = s.Spectrum.ZImagCalc;
        if (par.FreeCount > 0) {
            SetupSimplex(par.FreeCount, fit.weighting);
            s.Fit.ChiSqDivisor = n - par.FreeCount;
            MinimiseChiSquare(par.FreeCount, fit, chiOut);
        } else {
            for (int j = 1; j <= par.ParamCount; ++j) par.LnValue[j] = ClampedLog(par.Value[j]);
            chiOut = EvaluateChiSquare(par.LnValue, fit.weighting);
            // Nothing was fitted: the degrees of freedom of the code.
            s.Fit.ChiSqDof = n - (par.ParamCount + 1);
        }
        if (!std::isfinite(chiOut) || !CalculatedRowsFinite()) {
            par = keptParams;
            chiOut = keptChi;
            s.Fit.ChiSq = keptChi;
            s.Fit.ChiSqDivisor = keptDivisor;
            s.Fit.ChiSqDof = keptDof;
            s.Fit.ErrorsUndefined = keptUndefined;
            s.Spectrum.ZRealCalc = keptReal;
            s.Spectrum.ZImagCalc = keptImag;
            platform::ShowMessage(FitFailedText, FitRefusedCaption);
            return ComputeNotFinite;
        }
        s.Run.ResultsComputed = true;
        SelectSearchParameters(fit);
        return ComputeDone;
    }

    par.FreeCount = 0;
    if (validate) {
        if (ValidateParameters(par.Value, par.ParamCount) == 1) return ComputeInvalidParameters;
        // The validation takes the signs from the values before it reads the
        // Start column again. A simulation is of the values just read, which
        // the Start and End columns show: a -10 typed into the quick
        // simulator was simulated as +10, and the value typed after it with
        // the minus sign of the -10.
        for (int j = 1; j <= par.ParamCount; ++j) par.Sign[j] = par.Value[j] > 0 ? 1.0 : -1.0;
    }
    // What a simulation that gives no finite rows leaves as it found.
    const SpectrumBlock keptSpectrum = s.Spectrum;
    const MeasuredSpectrumKeep keptMeasured = s.MeasuredKeep;
    const ParamArray<double> keptLn = par.LnValue;
    const bool keptSimulated = s.Run.SimulatedResults;
    s.Fit.FreqMin = std::pow(10.0, s.Options.MinFreqExponent);
    s.Fit.FreqMax = std::pow(10.0, s.Options.MaxFreqExponent);
    KeepMeasuredSpectrum();
    SpectrumBlock& sp = s.Spectrum;
    double f = s.Fit.FreqMax;
    int count = 0;
    do {
        ++count;
        sp.Frequency[count] = f;
        sp.Omega[count] = TwoPi * f;
        f *= 0.8;
    } while (f > s.Fit.FreqMin && count < MaxPoints - 1);
    sp.PointCount = count;
    NoteSimulatedFrequencies();
    for (int j = 1; j <= par.ParamCount; ++j) par.LnValue[j] = ClampedLog(par.Value[j]);
    const double noise = EvaluateChiSquare(par.LnValue, fit.weighting);
    // A noise level far above the impedances (1E300 times |Z|) overflows the
    // rows. Such rows would be drawn as nothing, saved as "inf" and read back
    // as no data: nothing is simulated. Rows that are finite but whose squared
    // modulus is not (1E152 times |Z| of 1E4 ohm) are no data either: the
    // reader skips them, and no weight or admittance can be formed from them.
    bool finite = std::isfinite(noise);
    for (int i = 1; i <= count && finite; ++i) {
        const double re = sp.ZRealCalc[i], im = sp.ZImagCalc[i];
        finite = std::isfinite(re * re + im * im) && std::isfinite(sp.ResidualSq[i]);
    }
    if (!finite) {
        const double at = FirstFrequencyWithoutImpedance(s.Circuit.Code, par, sp);
        s.Spectrum = keptSpectrum;
        s.MeasuredKeep = keptMeasured;
        par.LnValue = keptLn;
        s.Run.SimulatedResults = keptSimulated;
        if (at > 0.0) platform::ShowMessage(FormatText(SimulationNotComputableText, at), SimulationFailedCaption);
        else platform::ShowMessage(SimulationFailedText, SimulationFailedCaption);
        return ComputeNotFinite;
    }
    s.Run.SimulatedResults = true;
    s.Run.ResultsComputed = true;
    chiOut = s.Fit.SimulationChiSqFromNoise ? noise : 0.0;
    // The noise sum is shown per degree of freedom of the code at the
    // simulated points.
    s.Fit.ChiSqDof = sp.PointCount - (par.ParamCount + 1);
    return ComputeDone;
}

int ComputeAndShow(const std::string& dataFile, const FitOptions& fit, bool validate) {
    const HoldFileWrites holdFitFiles;
    ProgramState& s = State();
    const int r = Compute(dataFile, fit, s.Fit.ChiSq, validate);
    s.Run.ResultsComputed = r == ComputeDone;
    // Once a result of the run needed a clamped constant-phase exponent the
    // run reports it, whatever later results or other elements show.
    if (s.Run.ResultsComputed && ResultExponentClamped()) s.Fit.CpeExponentClamped = true;
    if (s.Run.SimulateMode && s.Run.ResultsComputed) {
        s.Run.SimulatedResults = true;
        Windows().Par->CopyEndToStart();
    }
    Windows().Par->ShowStartValues(false);
    PumpMessage();
    if (s.Run.StopRequested) return r;
    if (s.Run.ResultsComputed) {
        Windows().Main->Replot();
        ShowFitQuality(s.Fit.ChiSq, fit.weighting);
        if (!s.Run.IterateMode) {
            TakeCdcFromParForm();
            s.Folders.ParFolder = WithTrailingBackslash(s.Folders.ParFolder);
            if (!s.Run.BatchMode) s.Files.ResultsFileName = s.Folders.ParFolder + "temp.par";
        }
    }
    return r;
}

int InitialEvaluation(const std::string& dataFile, const FitOptions& fit) {
    const HoldFileWrites holdFitFiles;
    ProgramState& s = State();
    s.History.Iteration = 0;
    // A run starts here: a clamp flagged by an earlier run no longer counts.
    s.Fit.CpeExponentClamped = false;
    if (!s.Run.StartValuesApplied) AutoStartValues();
    s.Run.StartValuesApplied = true;
    Windows().Par->ShowStartValues(false);
    s.Run.ParamsValid = true;
    s.Run.ReadyToRun = s.Run.DataLoaded && s.Run.ModelValid;
    int r = ComputeDone;
    if (s.Run.ReadyToRun)
        r = ComputeAndShow(dataFile, WithWeighting(fit, ModulusWeighting));
    else
        s.Run.SimulateMode = true;
    return r;
}

int RunOneIteration(const std::string& dataFile, const FitOptions& fit) {
    const HoldFileWrites holdFitFiles;
    ProgramState& s = State();
    ParamSet& par = s.Params;
    Windows().Par->CopyEndToStart();
    Windows().Par->ReadStartValues();
    ValidateParameters(par.Value, par.ParamCount);
    if (CountSearchParameters() > 0) {
        const int searched = RoughInitialGuess(dataFile, fit, s.History.Iteration > 3);
        PumpMessage();
        if (s.Run.StopRequested) return ComputeDone;
        // A refused trial fit has said why; the same fit again would say it twice.
        if (searched != ComputeDone) return searched;
    }
    s.Run.ReadyToRun = true;
    const int r = ComputeAndShow(dataFile, fit);
    PumpMessage();
    return r;
}

// ---- convergence ----

bool ChiSquareConverged(double previous, double current) {
    return std::fabs(current - previous) < State().Fit.ChiSqTolerance * current;
}

bool ParametersConverged(const ParamArray<double>& oldLnValue, const FitOptions& fit) {
    const ProgramState& s = State();
    const ParamSet& par = s.Params;
    const double tolerance = s.Fit.ParamTolerance;
    bool ok = true;
    for (int j = 1; j <= par.ParamCount && ok; ++j) {
        if (IsExponentKind(par.Kind[j])) continue;
        const double now = std::exp(par.LnValue[j]);
        double scale = 1.0;
        if (fit.errorAsStdDev) {
            double m = s.Fit.ScaleVector.empty() ? 0.0 : std::fabs(s.Fit.ScaleVector[j]);
            if (!(m > 0.0)) m = now;
            scale = m > 0.0 ? 100.0 / m : 0.0;
        }
        const double e = std::fabs(DecisionError(par, j) * scale);  // error in percent
        const double c = std::fabs((now - std::exp(oldLnValue[j])) * 100.0 / now);  // change in percent
        const bool moved = std::fabs(par.LnValue[j] - oldLnValue[j]) < 5.0;
        // Without an error estimate (a perfect fit, a fixed parameter) the
        // change itself is measured in percent. An undefined error (a
        // singular curvature matrix) says nothing of the scale: only a
        // parameter that did not move at all has settled, lest the fit end
        // early where a parameter stopped mattering.
        bool small;
        if (std::isfinite(e) && e > 0.0)
            small = c / e < tolerance;
        else if (std::isnan(e))
            small = c == 0.0;
        else
            small = c < tolerance;
        ok = moved && small;
    }
    return ok;
}

bool IterationConverged(int iteration, int maxIterations, bool chiOk, bool paramOk) {
    bool converged = iteration <= 3 ? (chiOk && paramOk) : (chiOk || paramOk);
    if (iteration >= maxIterations) converged = true;
    return converged;
}

RunOutcome RunIterations(const std::string& dataFile, const FitOptions& fit) {
    // The files the run renews are written once, when it ends (however it
    // ends), not after every minimisation.
    const HoldFileWrites holdFitFiles;
    ProgramState& s = State();
    ParamSet& par = s.Params;
    IterationHistory& h = s.History;
    h.Iteration = 0;
    // Only a run that ends normally sets the count and the execution time;
    // until then the history holds no iterations, so a run that is stopped
    // or fails never shows the rows and time of the run before it.
    h.IterationCount = 0;
    h.ElapsedText.clear();
    h.Continuation.clear();
    // The values the run starts from, for a continuation that goes back to them.
    const ParamArray<double> runStart = par.Value;
    const long long runFirstEvaluation = g_evaluations;
    double prev = s.Fit.ChiSq;
    s.Fit.CpeExponentClamped = false;
    s.Run.SearchRequested = false;
    bool converged = false;
    ParamArray<double> iterationStart = par.Value;
    Windows().Par->ShowModelInfo(dataFile);

    h.Ndir[0] = CountSearchParameters();
    h.ChiSqPerDof[0] = ChiSqPerDegreeOfFreedom(s.Fit.ChiSq);
    h.StartTime[0] = h.RunStartText;
    h.EndTime[0] = NowTextMs();
    if (s.Run.IterateMode) RecordMatrices(0, &par.Value);

    while (!converged && par.FreeCount != 0 && !s.Run.StopRequested) {
        ++h.Iteration;
        s.Run.ResultsComputed = false;
        const ParamArray<double> old = par.LnValue;
        // Where the iteration starts: the end point of the computation
        // before it, as the End column shows it and the iteration takes it
        // over. The rough search's trials and the first iterations' exponent
        // resets are steps of the iteration, not its start. A fixed
        // parameter keeps its value as typed.
        iterationStart = par.Value;
        for (int j = 1; j <= std::min(par.ParamCount, MaxParams); ++j)
            if (!par.Fixed[j]) iterationStart[j] = ReadTypedNumber(Windows().Par->EndText(j));
        const int r = RunOneIteration(dataFile, fit);
        if (r != ComputeDone && !s.Run.StopRequested) {
            s.Run.ResultsComputed = false;
            return RunOutcome::Failed;
        }
        s.Fit.PreviousChiSq = s.Fit.ChiSq;
        PumpMessage();
        if (s.Run.StopRequested) return RunOutcome::Stopped;

        const bool ok = ParametersConverged(old, fit);
        const bool chiok = ChiSquareConverged(prev, s.Fit.PreviousChiSq);
        converged = IterationConverged(h.Iteration, fit.maxIterations, chiok, ok) ||
                    ExceedsMaxIterations(h.Iteration, fit);
        if (s.Run.IterateMode) RecordMatrices(h.Iteration, &iterationStart);
        h.Ndir[h.Iteration] = CountSearchParameters();
        h.ChiSqPerDof[h.Iteration] = ChiSqPerDegreeOfFreedom(s.Fit.ChiSq);
        h.StartTime[h.Iteration] = h.EndTime[h.Iteration - 1];
        h.EndTime[h.Iteration] = NowTextMs();
        prev = s.Fit.PreviousChiSq;
    }
    if (s.Run.StopRequested) return RunOutcome::Stopped;
    if (par.FreeCount != 0 && h.Iteration > 0) {
        // The continuations are part of the last iteration, which keeps the
        // start point it had: the Start column and the start-point matrix
        // show where the iteration started.
        const CountEndEvaluations counted;
        IterationsEnd ended;
        ended.chi = s.Fit.ChiSq;
        ended.degenerate = AnElementLeftTheSpectrum(fit);
        RunOutcome end = ContinueDownhillFromEnd(dataFile, fit, ended);
        if (end == RunOutcome::Finished)
            end = ContinueFromBetterStarts(dataFile, fit, runStart, ended, g_evaluations - runFirstEvaluation);
        par.Value = iterationStart;
        Windows().Par->ShowStartValues(false);
        if (end != RunOutcome::Finished) return end;
    }

    h.RunEnd = TimeOfDay();
    double elapsed = h.RunEnd - h.RunStart;
    if (elapsed < 0) elapsed += 1.0;  // the run went past midnight
    std::string text = platform::FormatTimeMs(platform::DateTime::FromSerial(elapsed));
    text.replace(0, 3, "   ");
    h.ElapsedText = text;
    h.IterationCount = h.Iteration;
    if (s.Run.IterateMode || s.Run.BatchMode) {
        WriteMinimaMatrix(s.Files.DataFileName, s.Circuit.Code);
        WriteStartPointMatrix(s.Files.DataFileName, s.Circuit.Code);
    }
    return RunOutcome::Finished;
}

// ---- display ----

void ShowFitQuality(double& chi, int weighting) {
    ProgramState& s = State();
    // A simulation shows the noise it added where the program keeps it as its
    // chi-squared; otherwise a simulation or a result without free
    // parameters has no fit quality.
    if (s.Run.SimulateMode ? !s.Fit.SimulationChiSqFromNoise : s.Params.FreeCount == 0) chi = 0.0;
    ParamWindow& w = *Windows().Par;
    ShowFitQualityTexts(w, chi, weighting);
    w.ShowEndValues(false);
    w.ShowParameterErrors(false);
    ShowSearchFlags(false);
}

void ShowFitQualityTexts(ParamWindow& w, double chi, int weighting) {
    const ProgramState& s = State();
    const double perDof = ChiSqPerDegreeOfFreedom(chi);
    w.SetChiSqText(FormatGeneral(perDof, 4));
    if (s.Run.SimulateMode ? chi == 0.0 : s.Params.FreeCount == 0) {
        w.SetErrorEstimateText("");
        return;
    }
    double e = std::sqrt(perDof);
    if (weighting == ModulusWeighting) e *= 100.0;
    const std::string text = FormatGeneral(e, 4);
    if (weighting == ModulusWeighting)
        w.SetErrorEstimateText("< " + text + " pct.");
    else
        w.SetErrorEstimateText("< " + text + " ohms" + (s.Run.PerAreaUnits ? "-cm2" : ""));
}

void RefreshAfterParametersLoaded() {
    ProgramState& s = State();
    Windows().Opt->ShowSignAndWeighting();
    Windows().Main->SetModelComboText(s.Circuit.Code);
    Windows().Main->ShowSampleArea();
    ParamWindow& w = *Windows().Par;
    w.ShowModelInfo(s.Files.DataFileName);
    w.ShowStartValues(false);
    w.ShowEndValues(false);
    w.ShowParameterErrors(false);
    ShowSearchFlags(false);
    Windows().Main->HidePhaseAngleSeries();
}

}  // namespace pellucor
