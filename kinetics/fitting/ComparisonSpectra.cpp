/*
 * Turns columns of fit quantities into impedance spectra and measures how far two sets of them lie
 * apart. ImpedanceChiSquare asks BuildComparisonSpectra for one spectrum per target column and per
 * model column, and each comes from SpectrumFromCoefficients on a frequency grid that depends on
 * the settings alone. Results are built in locals and moved out at the end, so a failed call
 * leaves the output empty.
 */
#include "kinetics/fitting/ComparisonSpectra.h"

#include <cmath>

#include "core/Complex.h"
#include "core/ProgramState.h"

namespace pellucor::kinfit {

bool SpectrumFromCoefficients(const FitQuantities& column, const SpectrumSettings& s, Spectrum& out) {
    out = Spectrum{};
    TransferCoefficients a;
    a.fill(0.0);
    // Index 9, which the members also list as compared, fails this range test and enters below as
    // g instead.
    for (int c : s.compared)
        if (c >= 1 && c <= 8) a[c] = column[c];
    const double g = column[9];
    const double fMin = std::pow(10.0, s.minExponent);
    double f = std::pow(10.0, s.maxExponent);
    Spectrum sp;
    // Testing at the bottom guarantees one point. Exponents 6 and -2 give 83 points, since 1e6 x
    // 0.8^82 is still above 0.01, unless MaxPoints stops the loop sooner.
    do {
        const double w = 6.283184 * f;
        KineticStatus st = KineticStatus::Ok;
        const Complex yf = FaradaicAdmittance(s.species, w, a, &st);
        if (st != KineticStatus::Ok) return false;
        const Complex z = ComplexRecip(ComplexSet(yf.re + g, yf.im + w * s.cdl));
        const double scale = s.useArea ? 1.0 : 1.0 / s.area;
        const double zr = z.re * scale, zi = -z.im * scale;
        if (!std::isfinite(zr) || !std::isfinite(zi)) return false;
        sp.frequency.push_back(f);
        sp.zReal.push_back(zr);
        sp.zImag.push_back(zi);
        f *= 0.8;
    } while (f > fMin && sp.points() < MaxPoints);
    out = std::move(sp);
    return true;
}

bool BuildComparisonSpectra(const std::vector<FitQuantities>& targets, const std::vector<FitQuantities>& model,
                            const SpectrumSettings& s, ComparisonSpectra& out) {
    out = ComparisonSpectra{};
    if (targets.size() != model.size() || targets.empty()) return false;
    ComparisonSpectra c;
    for (const auto& t : targets) {
        Spectrum sp;
        if (!SpectrumFromCoefficients(t, s, sp)) return false;
        c.target.push_back(std::move(sp));
    }
    for (const auto& m : model) {
        Spectrum sp;
        if (!SpectrumFromCoefficients(m, s, sp)) return false;
        c.model.push_back(std::move(sp));
    }
    // Any of the spectra could give the count, because the shared grid makes them equally long.
    c.points = c.model.back().points();
    out = std::move(c);
    return true;
}

double ImpedanceChiSquare(const std::vector<FitQuantities>& targets, const std::vector<FitQuantities>& model,
                          const SpectrumSettings& s) {
    ComparisonSpectra c;
    if (!BuildComparisonSpectra(targets, model, s, c)) return std::nan("");
    double sum = 0;
    for (size_t m = 0; m < c.target.size(); ++m) {
        const Spectrum& t = c.target[m];
        const Spectrum& z = c.model[m];
        for (int i = 0; i < c.points; ++i) {
            const auto k = static_cast<size_t>(i);
            const double dr = t.zReal[k] - z.zReal[k], di = t.zImag[k] - z.zImag[k];
            sum += (dr * dr + di * di) / (t.zReal[k] * t.zReal[k] + t.zImag[k] * t.zImag[k]);
        }
    }
    return sum / (static_cast<double>(c.target.size()) * c.points);
}

}  // namespace pellucor::kinfit
