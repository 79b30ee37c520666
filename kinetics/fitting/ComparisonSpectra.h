#pragma once
// Impedance spectra of the faradaic-admittance coefficients that a kinetic
// fit compares, and the impedance chi-squared between the spectra of the
// targets (from the measured elements) and of the fitted mechanism:
//   Y = Y_F(j w) + 1/Rt + j w Cdl,  Z = 1/Y,
// with Y_F from the compared coefficients only (the others taken as zero),
// 1/Rt = quantity 9 of the same column and Cdl the window's model value.
// Frequencies from 10^maxExponent down by the factor 0.8 while above
// 10^minExponent (the first point always), w = 6.283184 f, at most
// MaxPoints points.
#include <vector>

#include "kinetics/fitting/KineticSimplex.h"

namespace pellucor::kinfit {

struct SpectrumSettings {
    int species = 0;
    std::vector<int> compared;  // the member's compared quantities
    double cdl = 0;             // F/cm2
    int minExponent = -2;       // Hz, powers of ten
    int maxExponent = 6;
    double area = 1.0;          // cm2
    bool useArea = true;        // per-area values (ohm cm2); else divided by the area (ohm)
};

struct Spectrum {
    std::vector<double> frequency;  // Hz
    std::vector<double> zReal;      // Z'
    std::vector<double> zImag;      // -Im Z (positive for capacitive behaviour)
    int points() const { return static_cast<int>(frequency.size()); }
};

// The spectrum of one column of quantities. False when a point is not
// finite (the spectrum is then empty).
bool SpectrumFromCoefficients(const FitQuantities& column, const SpectrumSettings& s, Spectrum& out);

struct ComparisonSpectra {
    std::vector<Spectrum> target;  // per data potential
    std::vector<Spectrum> model;
    int points = 0;
};

// Both spectra for every data potential; false when one is not finite.
bool BuildComparisonSpectra(const std::vector<FitQuantities>& targets, const std::vector<FitQuantities>& model,
                            const SpectrumSettings& s, ComparisonSpectra& out);

// chi2 = sum over potentials m and points i of
//   ((Zt' - Zm')^2 + (Zt'' - Zm'')^2) / (Zt'^2 + Zt''^2), divided by nPot x points.
// NaN when the spectra cannot be formed.
double ImpedanceChiSquare(const std::vector<FitQuantities>& targets, const std::vector<FitQuantities>& model,
                          const SpectrumSettings& s);

}  // namespace pellucor::kinfit
