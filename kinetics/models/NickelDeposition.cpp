/*
 * Models a two-step deposition with one adsorbed coverage and fits its parameters to measured
 * circuit elements. NickelSteadyState gives the closed-form quantities at a potential;
 * NickelResiduals compares them with the targets taken from the data, and NickelObjective sums the
 * squares for the pattern search. RunNickelSearch then settles the optimum within the rounding of
 * the data, recomputes the reported figures from it and checks whether the set with both steps
 * exchanged fits too. Terms, bounds and targets share one order: potential by potential, then 1/L,
 * R/L, 1/Rt.
 */
#include "kinetics/models/NickelDeposition.h"

#include <cmath>

#include "core/Complex.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "kinetics/algebra/TransferFunction.h"

namespace pellucor::kinmodels {

NickelParams NickelFromValues(const DVector& v) {
    // Indices outside the vector read as 0, so a short vector gives beta = 0 and NickelSteadyState
    // reports NotFinite through the division in a5.
    auto at = [&](int i) { return i >= v.lo() && i <= v.hi() ? v[i] : 0.0; };
    return {at(1), at(2), at(3), at(4), at(5), at(6)};
}

NickelPoint NickelSteadyState(const NickelParams& p, double E) {
    const double F = NickelFaraday;
    NickelPoint r;
    const double k1 = p.k10 * std::exp(-p.b1 * E), k3 = p.k30 * std::exp(-p.b3 * E);
    r.theta = k1 / (k1 + p.beta * k3);
    // At this theta both steps run at the same rate, so a = c and a c/(a + c) is a/2, that is 2 F
    // v. With k1 = beta k3, for instance, theta is 1/2 and the two are equal by symmetry.
    const double a = 4 * F * k1 * (1 - r.theta) * p.conc, c = 4 * F * p.beta * k3 * r.theta * p.conc;
    r.current = a * c / (a + c);
    // The linearised mechanism (see the header): v = I/(2F) is the rate of
    // each step at the steady state.
    r.Rt = 1 / (0.5 * r.current * (p.b1 + p.b3));
    const double invR = 0.5 * r.current * (1 - 2 * r.theta) * (p.b1 - p.b3);
    r.a5 = p.conc * (k1 + p.beta * k3) / p.beta;
    r.a1 = invR * r.a5;
    // At theta = 1/2 exactly the relaxation carries no current: 1/R = 1/L = 0
    // and R, L are infinite (the branch is open), while the coefficients
    // that make the spectrum stay finite.
    r.R = 1 / invR;
    r.L = 1 / r.a1;
    for (double v : {r.theta, r.current, r.Rt, r.a1, r.a5})
        if (!std::isfinite(v)) r.status = KineticStatus::NotFinite;
    // Only NaN is rejected here, because infinite R and L are valid at theta = 1/2; the loop above
    // demands finite values for the rest.
    if (std::isnan(r.R) || std::isnan(r.L)) r.status = KineticStatus::NotFinite;
    return r;
}

double NickelCurvePotential(int n) {
    double E = -1.15;
    for (int i = 1; i <= n; ++i) E += 0.025;
    return E;
}

double ClampNickelPotential(double E) {
    // A NaN potential fails both comparisons and comes back unchanged.
    if (E > NickelEHigh) return NickelEHigh;
    if (E < NickelELow) return NickelELow;
    return E;
}

std::vector<NickelCompared> NickelTargets(const kinfit::KineticFitData& data) {
    std::vector<NickelCompared> t;
    for (const auto& row : data.measured) {
        // A missing column counts as 0, so its reciprocal is infinite, or R/L is NaN when both are
        // absent. The residual then is not finite and NickelObjective returns HUGE_VAL for any
        // parameters.
        const double Rt = row.size() > 2 ? row[2] : 0, L = row.size() > 3 ? row[3] : 0, R = row.size() > 4 ? row[4] : 0;
        t.push_back({1 / L, R / L, 1 / Rt});
    }
    return t;
}

namespace {

// 0.5 (model - target)/(model + target), the sum held at 1e-20 when smaller.
double Residual(double model, double target) {
    // For two values of the same sign the term stays within 0.5 in size: model 3 against target 1
    // gives 0.5 * 2/4 = 0.25. Opposite signs can exceed that: 1 against -0.5 gives 1.5.
    const double d = model - target;
    double s = model + target;
    if (std::fabs(s) < 1e-20) s = 1e-20;
    return 0.5 * d / s;
}

}  // namespace

bool NickelResiduals(const NickelParams& p, const kinfit::KineticFitData& data,
                     const std::vector<NickelCompared>& targets, std::vector<double>& residuals,
                     std::vector<NickelCompared>* model) {
    residuals.clear();
    if (model) model->assign(targets.size(), NickelCompared{});
    bool finite = true;
    for (size_t i = 0; i < targets.size() && i < data.potentials.size(); ++i) {
        const NickelPoint pt = NickelSteadyState(p, data.potentials[i]);
        const NickelCompared m{pt.a1, pt.a5, 1 / pt.Rt};
        if (model) (*model)[i] = m;
        for (double r : {Residual(m.invL, targets[i].invL), Residual(m.rOverL, targets[i].rOverL),
                         Residual(m.invRt, targets[i].invRt)}) {
            // A term that is not finite is still stored, which keeps three entries per potential
            // and the positions aligned with NickelTermBounds.
            finite = finite && std::isfinite(r);
            residuals.push_back(r);
        }
    }
    return finite;
}

double NickelObjective(const NickelParams& p, const kinfit::KineticFitData& data,
                       const std::vector<NickelCompared>& targets, std::vector<NickelCompared>* model) {
    std::vector<double> r;
    // The returned flag can be ignored, since a term that is not finite makes the sum of squares
    // infinite or NaN, which is caught below.
    NickelResiduals(p, data, targets, r, model);
    double sum = 0;
    for (double x : r) sum += x * x;
    // A trial whose kinetics have no answer never counts as better.
    return std::isfinite(sum) ? sum : HUGE_VAL;
}

namespace {

// Z' and Z'' of Re + 1/(Y_F + 1/Rt + j w Cdl) at every frequency.
void NickelSpectrum(const NickelCompared& q, double cdl, double re, int minExponent, int maxExponent,
                    std::vector<double>& zr, std::vector<double>& zi) {
    zr.clear();
    zi.clear();
    // Frequencies fall from the top by a factor 0.8, about ten per decade, and the first point is
    // computed whatever the limits. With exponents 0 and 1 the points run 10, 8, 6.4 and so on to
    // 1.07, eleven in all.
    const double fMin = std::pow(10.0, minExponent);
    double f = std::pow(10.0, maxExponent);
    TransferCoefficients a{};
    a[1] = q.invL;
    a[5] = q.rOverL;
    do {
        const double w = 6.283184 * f;
        Complex y = FaradaicAdmittance(1, w, a);
        y.re += q.invRt;
        y.im += w * cdl;
        const Complex z = ComplexRecip(y);
        zr.push_back(z.re + re);
        // The sign is turned so that a capacitive impedance gives positive values.
        zi.push_back(-z.im);
        f *= 0.8;
    } while (f > fMin && static_cast<int>(zr.size()) < MaxPoints - 1);
}

}  // namespace

double NickelImpedanceChiSquare(const std::vector<NickelCompared>& targets, const std::vector<NickelCompared>& model,
                                double cdl, double re, int minExponent, int maxExponent) {
    const size_t nPot = std::min(targets.size(), model.size());
    if (nPot == 0) return 0;
    double chi = 0;
    size_t npts = 0;
    std::vector<double> tr, ti, mr, mi;
    for (size_t i = 0; i < nPot; ++i) {
        NickelSpectrum(targets[i], cdl, re, minExponent, maxExponent, tr, ti);
        NickelSpectrum(model[i], cdl, re, minExponent, maxExponent, mr, mi);
        // The number of points depends only on the exponents and MaxPoints, so both spectra have
        // the same length and frequencies and can be compared index by index.
        npts = tr.size();
        for (size_t k = 0; k < npts; ++k) {
            const double dr = tr[k] - mr[k], di = ti[k] - mi[k];
            chi += (dr * dr + di * di) / (tr[k] * tr[k] + ti[k] * ti[k]);
        }
    }
    return chi / static_cast<double>(nPot * npts);
}

std::vector<double> NickelTermBounds(const kinfit::KineticFitData& data) {
    // The relative rounding of measured value j of row i.
    auto rho = [&](size_t i, size_t j) {
        if (i >= data.resolution.size() || j >= data.resolution[i].size() || j >= data.measured[i].size()) return 0.0;
        const double v = std::fabs(data.measured[i][j]);
        return v > 0 ? data.resolution[i][j] / v : HUGE_VAL;
    };
    // A target off by a relative z from the one the data stand for leaves
    // 0.5 |z|/|2 + z| in its term; the largest |term| for |z| <= rel.
    auto bound = [](double rel) { return rel < 1 ? 0.5 * rel / (2 - rel) : 0.5; };
    std::vector<double> b;
    for (size_t i = 0; i < data.measured.size() && i < data.potentials.size(); ++i) {
        const double rRt = rho(i, 2), rL = rho(i, 3), rR = rho(i, 4);
        // These are the worst relative errors of the derived targets: a reciprocal grows most when
        // L is too large by its full rounding. For L = 2.0 with resolution 0.05, rL = 0.025, the
        // error of 1/L is 0.0256 and its bound 0.0065. From rL = 1 on, L could be zero, so the
        // error is unlimited and the bound is 0.5.
        const double invL = rL < 1 ? rL / (1 - rL) : HUGE_VAL;
        const double rOverL = rL < 1 ? (rR + rL) / (1 - rL) : HUGE_VAL;
        const double invRt = rRt < 1 ? rRt / (1 - rRt) : HUGE_VAL;
        for (double rel : {invL, rOverL, invRt}) b.push_back(bound(rel));
    }
    return b;
}

DVector NickelMirror(const DVector& values) {
    DVector m = values;
    const NickelParams p = NickelFromValues(values);
    if (values.hi() < 6 || p.beta == 0) return m;
    // The new k1 equals the old beta k3 and the reverse, while concentration and beta stay. With
    // beta = 0.5, k10 = 2 and k30 = 3 become 1.5 and 4; applying the exchange again restores 2 and
    // 3.
    m[1] = p.beta * p.k30;
    m[2] = p.k10 / p.beta;
    m[3] = p.b3;
    m[4] = p.b1;
    return m;
}

std::string NickelMirrorMessage(const DVector& shown, const DVector& mirror) {
    auto set = [](const DVector& v) {
        return "k10 = " + FormatGeneral(v[1], 4) + ", k30 = " + FormatGeneral(v[2], 4) + ", b1 = " +
               FormatGeneral(v[3], 4) + ", b3 = " + FormatGeneral(v[4], 4);
    };
    return "The measured elements cannot tell these values (" + set(shown) + ") from another set that gives the "
           "same element values and current at every potential, with the two steps exchanged: " + set(mirror) +
           ". Both fit the data equally well; they differ in the coverage of NiOH(ad) (theta and 1 - theta). Only "
           "other knowledge (a measured coverage, or a value known and fixed) tells which holds; to see the other, "
           "type it in and press \"Plot Z\".";
}

NickelSearchResult RunNickelSearch(const kinfit::PatternRule& rule, const DVector& start,
                                   const kinfit::KineticFitData& data, double cdl, double re, int minExponent,
                                   int maxExponent) {
    NickelSearchResult r;
    const auto targets = NickelTargets(data);
    std::vector<int> types;
    for (int i = start.lo(); i <= start.hi(); ++i)
        types.push_back(i - 1 < data.paramCount() ? data.params[static_cast<size_t>(i - 1)].type : 0);
    const kinfit::ResidualFunction terms = [&](const DVector& v, std::vector<double>& res) {
        return NickelResiduals(NickelFromValues(v), data, targets, res);
    };
    r.search = kinfit::RunPatternSearch(
        rule, start, types, [&](const DVector& v) { return NickelObjective(NickelFromValues(v), data, targets); },
        30, terms);
    // Without a run the model quantities, misfits and mirror keep their defaults, so callers must
    // look at search.ran first.
    if (!r.search.ran) return r;
    const std::vector<double> bounds = NickelTermBounds(data);
    DVector settled;
    // Only a search that showed its minimum is judged against the rounding;
    // one that stopped on the way stays where it stopped.
    std::vector<int> movable;
    if (r.search.atMinimum) movable = kinfit::MovableParameters(rule, types, r.search.values);
    r.rounding = kinfit::SettleWithinRounding(terms, r.search.values,
                                              movable, bounds, kinfit::TermRoundingFloor, settled);
    // Values and best are replaced together, before the model is recomputed, so that the figures
    // below describe the settled set.
    if (r.rounding.within) {
        r.search.values = settled;
        r.search.best = NickelObjective(NickelFromValues(settled), data, targets);
    }
    // Everything shown comes from the optimum, not from the last trial.
    const double best = NickelObjective(NickelFromValues(r.search.values), data, targets, &r.model);
    const double nPot = static_cast<double>(targets.size());
    r.parsInYF = nPot > 0 ? best / (3 * nPot) : 0;
    r.zValue = NickelImpedanceChiSquare(targets, r.model, cdl, re, minExponent, maxExponent);
    for (size_t i = 0; i < r.model.size(); ++i) {
        const NickelCompared &m = r.model[i], &t = targets[i];
        // A product of exactly zero is not counted, so a vanishing quantity is not taken as a sign
        // conflict.
        r.oppositeSigns += (m.invL * t.invL < 0) + (m.rOverL * t.rOverL < 0) + (m.invRt * t.invRt < 0);
    }
    // The mirror is another answer when it differs, only moves parameters
    // the search may move, and fits the data as well.
    const DVector& v = r.search.values;
    const DVector mirror = NickelMirror(v);
    bool differs = false, reachable = true;
    for (int i = 1; i <= 4 && i <= v.hi(); ++i) {
        // Only the first four values can change in the mirror. A shift up to 1e-9 relative is
        // taken as none and needs no permission; a larger one requires type 1, and only above 1e-6
        // does it make the mirror a different answer.
        if (std::fabs(mirror[i] - v[i]) <= 1e-9 * std::fabs(v[i])) continue;
        differs = differs || std::fabs(mirror[i] - v[i]) > 1e-6 * std::fabs(v[i]);
        reachable = reachable && static_cast<size_t>(i - 1) < types.size() && types[static_cast<size_t>(i - 1)] == 1;
    }
    std::vector<double> mirrorTerms;
    // The order matters: terms fills mirrorTerms before they are checked against the bounds, and
    // the evaluation is skipped when an earlier condition already rules the mirror out.
    if (differs && reachable && r.rounding.within && terms(mirror, mirrorTerms) &&
        kinfit::CheckTermsAgainstRounding(mirrorTerms, bounds).within) {
        r.mirrorFits = true;
        r.mirror = mirror;
    }
    return r;
}

}  // namespace pellucor::kinmodels
