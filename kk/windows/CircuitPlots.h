#pragma once
// What Lumarest adds to the shared plots: the ninth plot kind, the slopes of
// Z' and -Z'' (C' and C'' for a dielectric system) against 1/sqrt(w), in the
// single-set, extrapolated and Kramers-Kronig views.
#include "mainwindow/plots/MainPlots.h"

namespace pellucor::kkwin {

// One curve's slopes as the plot forms them: each point after the first adds
// the slope from the point before it, placed at the later point's
// 1/sqrt(w). A point at the same frequency as the one before (no step) adds
// nothing; under a logarithmic left axis, slopes that are not positive add
// nothing either (a logarithm has no place for them).
struct SlopePoint {
    double x = 0, a = 0, b = 0;  // 1/sqrt(w) and the two slopes
    bool hasA = false, hasB = false;
};
class SlopeCurve {
public:
    SlopeCurve(bool conductive, bool logValues) : conductive_(conductive), log_(logValues) {}
    // The next point of the curve; returns its slopes (none for the first).
    SlopePoint Add(double omega, double real, double imag);

private:
    bool conductive_, log_;
    bool havePrevious_ = false;
    double px_ = 0, pa_ = 0, pb_ = 0;
};

class CircuitPlotExtension final : public mainwindow::PlotExtension {
public:
    bool PlotSingleKind(mainwindow::MainPlots& plots, int kind, int pointCount) const override;
    bool PlotExtrapolatedKind(mainwindow::MainPlots& plots, int kind, int pointCount) const override;
    bool PlotKramersKronigKind(mainwindow::MainPlots& plots, int kind, int pointCount,
                               bool extended) const override;
};

// The one instance the circuit program's profile hands to its main window.
const CircuitPlotExtension& CircuitPlots();

}  // namespace pellucor::kkwin
