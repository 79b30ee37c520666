/*
 * Turns rows of the shared spectrum into finite-difference slopes and hands them to the plot as
 * points. The three plot methods refuse any kind but 9 and then keep one order: set up the axes,
 * bind series 1 to 4, feed the rows by rising index to one SlopeCurve per curve, end the plot.
 * Whether the left axis is logarithmic is decided once, in SetUpSlopeAxes. That answer must reach
 * both the curves and EndSlopePlot, because it governs which values are differenced, which slopes
 * are dropped and which limits are set. A curve remembers its previous point, so feeding rows out
 * of order changes the slopes.
 */
#include "kk/windows/CircuitPlots.h"

#include <algorithm>
#include <cmath>

#include "chart/Chart.h"
#include "core/FitDriver.h"
#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"

namespace pellucor::kkwin {

using chart::aLeftAxis;
using mainwindow::MainPlots;

// A rejected input returns before the remembered point is touched, so the next good point takes
// its slope across the gap.
SlopePoint SlopeCurve::Add(double omega, double real, double imag) {
    SlopePoint p;
    if (!(omega > 0) || !std::isfinite(omega) || !std::isfinite(real) || !std::isfinite(imag)) return p;
    double a = real, b = imag;
    if (!conductive_) {
        // C = 1/(jwZ) with the imaginary part stored positive for capacitive data, so C' comes
        // from imag and C'' from real. For omega 2, real 3, imag 4: m = 0.04, C' = 0.04 * 4 / 2 =
        // 0.08 and C'' = 0.04 * 3 / 2 = 0.06. With real and imag both zero the results are NaN and
        // the finite tests below drop them.
        const double m = 1.0 / (real * real + imag * imag);
        a = m * imag / omega;
        b = m * real / omega;
    }
    if (log_) {
        // Magnitudes are differenced, not their logarithms; the axis does the logarithmic scaling.
        // The signs are lost here, so a slope tells how |value| grows or shrinks.
        a = std::max(std::fabs(a), 1e-6);
        b = std::max(std::fabs(b), 1e-6);
    }
    const double x = 1.0 / std::sqrt(omega);
    p.x = x;
    // An equal x would divide by zero. Example: omega 4 then 1 gives x = 0.5 then 1; a value going
    // from 10 to 12 has slope 2 / 0.5 = 4, placed at x = 1.
    if (havePrevious_ && x != px_) {
        p.a = (a - pa_) / (x - px_);
        p.b = (b - pb_) / (x - px_);
        p.hasA = std::isfinite(p.a) && (!log_ || p.a > 0);
        p.hasB = std::isfinite(p.b) && (!log_ || p.b > 0);
    }
    // A point at the frequency of the one before stands in for it: the next
    // step is taken from the later of the two.
    havePrevious_ = std::isfinite(a) && std::isfinite(b);
    // Stored even for a value that is not finite; havePrevious_ is then false, so the stored
    // numbers go unread and the curve restarts at the next good point.
    px_ = x;
    pa_ = a;
    pb_ = b;
    return p;
}

namespace {

// Captions of series 1 to 4 in binding order: 1 and 2 belong to the first quantity (Z' or C'), 3
// and 4 to the second.
struct Titles {
    const char* s1;
    const char* s2;
    const char* s3;
    const char* s4;
};

// The bars of the absolute values follow LogReIm alone, so they also appear when SetUpSlopeAxes
// keeps the left axis linear because there are no points.
std::string LeftTitle() {
    const RunState& run = State().Run;
    std::string prefix;
    if (run.ConductiveSystem)
        prefix = run.LogReIm ? "| Z '| &  | Z ''|,  " : "Z ' &  - Z '',  ";
    else
        prefix = run.LogReIm ? "| C '| &  | C ''|,  " : "C ' &  - C '',  ";
    const char* unit = run.PerAreaUnits ? (run.ConductiveSystem ? "ohm-sq. cm" : "F/sq. cm")
                                        : (run.ConductiveSystem ? "ohm" : "F");
    return prefix + unit;
}

// Axes of the slope plot; returns whether the left axis is logarithmic.
bool SetUpSlopeAxes(MainPlots& plots, const char* bottomTitle, bool logAllowed) {
    chart::TCustomChart& c = plots.Chart();
    c.BottomAxis->Title->SetCaption(bottomTitle);
    mainwindow::MakeLogAxis(c.BottomAxis);
    c.LeftAxis->Title->SetCaption(LeftTitle());
    // Callers pass logAllowed as "there are points", so an empty plot keeps a linear left axis.
    const bool logLeft = State().Run.LogReIm && logAllowed;
    if (logLeft) mainwindow::MakeLogAxis(c.LeftAxis);
    return logLeft;
}

// One curve of rows first..last into series (numberA, numberB).
template <class Real, class Imag>
void AddCurve(MainPlots& plots, SlopeCurve& curve, int row, int numberA, int numberB, Real real, Imag imag) {
    const SpectrumBlock& sp = State().Spectrum;
    // One Add serves both series. A second Add for the same row would see no step in x and yield
    // no slope.
    const SlopePoint p = curve.Add(sp.Omega[row], real(row), imag(row));
    if (p.hasA) plots.AddPoint(numberA, p.x, p.a, row);
    if (p.hasB) plots.AddPoint(numberB, p.x, p.b, row);
}

// The plot's end: decade limits (the left axis only when logarithmic), the
// exponent formats. With no point at all the bottom axis has no decades to
// show and keeps its automatic range.
void EndSlopePlot(MainPlots& plots, bool logLeft) { plots.DecadeEnding(9, logLeft); }

}  // namespace

// False tells the caller that the kind is not handled here; true is returned even when no point
// was drawn.
bool CircuitPlotExtension::PlotSingleKind(MainPlots& plots, int kind, int n) const {
    if (kind != 9) return false;
    const ProgramState& s = State();
    const RunState& run = s.Run;
    const SpectrumBlock& sp = s.Spectrum;
    const bool logLeft = SetUpSlopeAxes(plots, "1/sqrt(w), sec^(.5)", n >= 1);
    Titles t{"Z ',  Msd.", "Z ',  Calc.", "-Z '',  Msd.", "-Z '',  Calc."};
    if (run.KineticData) t.s1 = "Z ' ,  Kinetics", t.s3 = "Z '' ,  Kinetics";
    // Comes after the kinetic captions on purpose: for a dielectric system the C titles replace
    // them.
    if (!run.ConductiveSystem) t = {"C ',  Msd.", "C ',  Calc.", "C '',  Msd.", "C '',  Calc."};
    const bool measured = !run.SimulateMode, calculated = run.ResultsComputed;
    plots.Bind(1, aLeftAxis, t.s1, measured);
    plots.Bind(2, aLeftAxis, t.s2, calculated);
    plots.Bind(3, aLeftAxis, t.s3, measured);
    plots.Bind(4, aLeftAxis, t.s4, calculated);
    // Measured and calculated rows alternate in the loop below, so each needs its own curve; a
    // shared one would difference measured against calculated values.
    SlopeCurve msd(run.ConductiveSystem, logLeft), calc(run.ConductiveSystem, logLeft);
    // Rows are counted from 1 and the last one is MaxPoints - 1, so the second test keeps a larger
    // n inside the arrays.
    for (int i = 1; i <= n && i < MaxPoints; ++i) {
        if (measured)
            AddCurve(plots, msd, i, 1, 3, [&](int r) { return sp.ZReal[r]; }, [&](int r) { return sp.ZImag[r]; });
        if (calculated)
            AddCurve(plots, calc, i, 2, 4, [&](int r) { return sp.ZRealCalc[r]; },
                     [&](int r) { return sp.ZImagCalc[r]; });
    }
    EndSlopePlot(plots, logLeft);
    return true;
}

// Here n counts measured and appended rows together. With PointCount 40 and n 52, rows 1 to 40 go
// to series 1 and 3, rows 41 to 52 to series 2 and 4.
bool CircuitPlotExtension::PlotExtrapolatedKind(MainPlots& plots, int kind, int n) const {
    if (kind != 9) return false;
    const ProgramState& s = State();
    const RunState& run = s.Run;
    const SpectrumBlock& sp = s.Spectrum;
    // n must not be negative, since std::clamp needs its lower bound at or below the upper one.
    const int measured = std::clamp(sp.PointCount, 0, n);
    const bool logLeft = SetUpSlopeAxes(plots, "1/sqrt(w),  sec^(.5)", sp.PointCount > 0);
    const Titles t = run.ConductiveSystem ? Titles{"Z ',  Msd.", "Z ',  Ext.", "-Z '',  Msd.", "-Z '',  Ext."}
                                          : Titles{"C ',  Msd.", "C ',  Ext.", "C '', Msd.", "C '', Ext."};
    plots.Bind(1, aLeftAxis, t.s1, true);
    plots.Bind(2, aLeftAxis, t.s2, true);
    plots.Bind(3, aLeftAxis, t.s3, true);
    plots.Bind(4, aLeftAxis, t.s4, true);
    auto re = [&](int r) { return sp.ZReal[r]; };
    auto im = [&](int r) { return sp.ZImag[r]; };
    SlopeCurve msd(run.ConductiveSystem, logLeft);
    for (int i = 1; i <= measured && i < MaxPoints; ++i) AddCurve(plots, msd, i, 1, 3, re, im);
    // The extended curve starts afresh: no slope spans the boundary.
    SlopeCurve ext(run.ConductiveSystem, logLeft);
    // The first appended row only primes the curve; in the example above the first extrapolated
    // slope sits at row 42.
    for (int i = measured + 1; i <= n && i < MaxPoints; ++i) AddCurve(plots, ext, i, 2, 4, re, im);
    EndSlopePlot(plots, logLeft);
    return true;
}

// The flag `extended` changes captions alone; the data rows come from the same columns either way,
// and n decides how far they reach.
bool CircuitPlotExtension::PlotKramersKronigKind(MainPlots& plots, int kind, int n, bool extended) const {
    if (kind != 9) return false;
    const ProgramState& s = State();
    const RunState& run = s.Run;
    const SpectrumBlock& sp = s.Spectrum;
    const bool logLeft = SetUpSlopeAxes(plots, "1/sqrt(w),  sec^(.5)", n > 0);
    Titles t;
    if (run.ConductiveSystem)
        t = extended ? Titles{"Z ',  Ext.", "Z ',  Calc.", "-Z '',  Ext.", "-Z '',  Calc."}
                     : Titles{"Z ',  Msd.", "Z ',  Calc.", "-Z '',  Msd.", "-Z '',  Calc."};
    else
        t = extended ? Titles{"C ',  Ext.", "C ',  Calc.", "C '',  Ext.", "C '',  Calc."}
                     : Titles{"C ',  Msd.", "C ',  Calc.", "C '',  Msd.", "C '',  Calc."};
    const bool calculated = run.ResultsComputed;
    plots.Bind(1, aLeftAxis, t.s1, true);
    plots.Bind(2, aLeftAxis, t.s2, calculated);
    plots.Bind(3, aLeftAxis, t.s3, true);
    plots.Bind(4, aLeftAxis, t.s4, calculated);
    // The transform values KKReal and KKImag get a curve of their own, differenced exactly like
    // the data, so the two sets of slopes can be compared directly.
    SlopeCurve data(run.ConductiveSystem, logLeft), transform(run.ConductiveSystem, logLeft);
    for (int i = 1; i <= n && i < MaxPoints; ++i) {
        AddCurve(plots, data, i, 1, 3, [&](int r) { return sp.ZReal[r]; }, [&](int r) { return sp.ZImag[r]; });
        if (calculated)
            AddCurve(plots, transform, i, 2, 4, [&](int r) { return sp.KKReal[r]; },
                     [&](int r) { return sp.KKImag[r]; });
    }
    EndSlopePlot(plots, logLeft);
    return true;
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// object has no data members and can be shared freely.
const CircuitPlotExtension& CircuitPlots() {
    static const CircuitPlotExtension extension;
    return extension;
}

}  // namespace pellucor::kkwin
