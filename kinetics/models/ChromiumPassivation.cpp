/*
 * Computes the circuit elements of a kinetic model at a potential, fits the model's parameters to
 * measured elements, and integrates its conductance into a current curve. CrElementValues is the
 * core: the fit reaches it through CrModelRow, the curve calls it directly. CrResiduals turns each
 * flagged measured value into a logarithmic term, and CrObjective sums their squares. RunCrSearch
 * passes both to the pattern search, checks the end point against the bounds from CrTermBounds,
 * then builds the model table and the result text from the final values. Parameters and elements
 * count from 1, the data's tables from 0.
 */
#include "kinetics/models/ChromiumPassivation.h"

#include <cmath>

namespace pellucor::kinmodels {

CrParams CrFromValues(const DVector& v) {
    CrParams p{};
    // Indices the vector does not cover become 0, so a data file with fewer parameters still gives
    // a full set.
    for (int i = 1; i <= CrParamCount; ++i) p[static_cast<size_t>(i)] = i >= v.lo() && i <= v.hi() ? v[i] : 0.0;
    return p;
}

CrElements CrElementValues(const CrParams& par, double E) {
    CrParams p = par;
    p[8] = p[6];
    p[12] = p[10];
    const double F = CrFaraday;
    const double k1 = p[1] * std::exp(p[2] * E), k2 = p[3] * std::exp(p[4] * E);
    // k3 and km3 share the exponent p[6], so their ratio stays p[5] / p[7] at every potential.
    const double k3 = p[5] * std::exp(p[6] * E), km3 = p[7] * std::exp(p[6] * E);
    const double k4 = p[9] * std::exp(p[10] * E), k5 = p[13] * std::exp(p[14] * E);
    const double k6 = p[15] * std::exp(p[16] * E), k7 = p[17] * std::exp(p[18] * E);
    const double k = p[19], box = p[20], gh = p[22], gox = p[23] * std::exp(box * E);
    const double H = p[24], beta = p[25], Ag = p[26];
    const double b1 = p[2], b2 = p[4], b3 = p[6], b4 = p[10], b5 = p[14], b6 = p[16], b7 = p[18];
    const double A = 1e-10 * std::exp(40 * E), D = 9.75e-5 * std::exp(19 * E);
    const double Q = F * Ag * beta;
    CrElements r;
    double th = k3 * H / (k4 * beta);
    // The ratio is capped at 1: k3 * H = 3 with k4 * beta = 2 gives 1.5 and counts as 1. A NaN
    // passes this comparison and is left to the finite checks at the end.
    if (th > 1) th = 1;
    const double phi = k6 / (k6 + k7);
    r.theta = th;
    r.phi = phi;
    // g equals (1 - gh) * (1 - gox), so the bracket in T1 is the product (1 - (1 - gh) * th) * (1
    // - (1 - gox) * phi). With th = phi = 1 it comes down to gh * gox.
    const double g = 1 - gh - gox + gh * gox;
    const double T1 = (1 + (gh - 1) * th + (gox - 1) * phi + g * th * phi) * 2 * Q * k5 * b5;
    const double T2 = (k6 * b6 * (1 - phi) - k7 * b7 * phi) * 2 * Q;
    const double T3 = -F * Ag * b3 * H * (k3 * (1 - phi) + km3 * phi);
    // P1 and P3 are 2 * Q * k5 times the derivatives of T1's bracket by th and by gox; a change to
    // that bracket has to be carried into them.
    const double P1 = (g * phi + gh - 1) * 2 * Q * k5;
    const double P2 = ((g * th + gox - 1) * k5 - (k6 + k7) + 0.5 * H * (k3 - km3)) * 2 * Q;
    const double P3 = (phi * th * (gh - 1) + phi) * 2 * Q * k5;
    // U1, U2 and U3 are the slopes of th, phi and gox with E. For U1 this holds while th is below
    // its cap, where it reduces to th * (b3 - b4); U2 reduces to phi * (1 - phi) * (b6 - b7).
    const double U1 = (k3 * H * b3 / beta - k4 * b4 * th) / k4;
    const double U2 = (k6 * b6 * (1 - phi) - k7 * b7 * phi) / (k6 + k7);
    const double U3 = box * gox;
    // Each branch's second element follows from its resistance and a rate: Lb / Rb = 1 / k4, Rpass
    // * Cpass = 1 / (k6 + k7), Rgox * Cgox = 1 / k. A slope of zero, such as b3 = b4 below the
    // cap, makes the resistance infinite and ends as NotFinite.
    const double Rb = 1 / (P1 * U1), Lb = Rb / k4;
    const double Rpass = 1 / (-P2 * U2), Cpass = 1 / (Rpass * (k6 + k7));
    const double Rgox = 1 / (-P3 * U3), Cgox = 1 / (Rgox * k);
    // The conductances of the Rpass and Rgox branches are taken off here, so that Rt and these two
    // together conduct T1 + T2 + T3 when their capacitive elements pass freely. Both resistances
    // must therefore be known first.
    const double Rt = 1 / (T1 + T2 + T3 - 1 / Rpass - 1 / Rgox);
    const double Rdiff = 1 / ((k1 * b1 * beta - k2 * b2 * A) * 2 * F * (1 - Ag));
    const double Ydiff = std::sqrt(1e-6) / (k2 * Rdiff), B = D / std::sqrt(1e-6);
    r.e = {0, p[21], 1.0, Rt, Rdiff, Ydiff, B, Rpass, Cpass, Rb, Lb, Rgox, Cgox, 1.0};
    // The circuit's conductance at zero frequency: the (RC) and (RQ)
    // branches are open there, the (RL) branch is Rb and the coth element's
    // impedance tanh(B sqrt(jw))/(Y0 sqrt(jw)) tends to B/Y0. The current is
    // its integral, so the spectrum's low-frequency end and the slope of the
    // curve agree.
    r.conductance = 1 / Rt + 1 / (Rdiff + B / Ydiff) + 1 / Rb;
    for (int i = 1; i <= CrElementCount; ++i)
        if (!std::isfinite(r.e[static_cast<size_t>(i)])) r.status = KineticStatus::NotFinite;
    if (!std::isfinite(r.conductance)) r.status = KineticStatus::NotFinite;
    return r;
}

std::array<double, CrElementCount + 1> CrModelRow(const CrParams& p, double E, KineticStatus* status) {
    const CrElements el = CrElementValues(p, E);
    auto row = el.e;
    // The fit compares a fixed first element, not p[21], so a finite p[21] changes neither the
    // objective nor the curve.
    row[1] = CrModelCdl;
    row[2] = 1.0;
    row[13] = 1.0;
    if (status) *status = el.status;
    return row;
}

namespace {
bool Flagged(const kinfit::KineticFitData& data, size_t i, size_t j) {
    return i < data.flags.size() && j < data.flags[i].size() && data.flags[i][j] != 0;
}
}  // namespace

// Gives one term per flagged entry, by potential and then by element. CrTermBounds walks the data
// in the same order, and the two must stay in step because terms and bounds are paired by
// position. A term that is not finite is still added, so the count does not depend on the trial;
// only the return value turns false.
bool CrResiduals(const CrParams& p, const kinfit::KineticFitData& data, std::vector<double>& residuals,
                 std::vector<std::vector<double>>* model) {
    residuals.clear();
    bool finite = true;
    if (model) model->assign(data.measured.size(), std::vector<double>(static_cast<size_t>(data.elementCount), 0.0));
    for (size_t i = 0; i < data.potentials.size() && i < data.measured.size(); ++i) {
        const auto row = CrModelRow(p, data.potentials[i]);
        for (int j = 1; j <= data.elementCount; ++j) {
            const double m = j <= CrElementCount ? row[static_cast<size_t>(j)] : 0.0;
            if (model) (*model)[i][static_cast<size_t>(j - 1)] = m;
            if (!Flagged(data, i, static_cast<size_t>(j - 1))) continue;
            const double meas = data.measured[i][static_cast<size_t>(j - 1)];
            // The term is ln(|model| / |measured|): 20 against 10 gives 0.693. An opposite sign
            // counts as a ratio of 1000, a term of 6.908, which forms a barrier between the signs.
            // Ratios below 1e-5 get the same value, so a model value of zero does not lead to the
            // logarithm of 0.
            double r = m * meas < 0 ? 1000.0 : std::fabs(m) / std::fabs(meas);
            if (r < 1e-5) r = 1000.0;
            const double l = std::log(r);
            finite = finite && std::isfinite(l);
            residuals.push_back(l);
        }
    }
    return finite;
}

double CrObjective(const CrParams& p, const kinfit::KineticFitData& data, std::vector<std::vector<double>>* model) {
    std::vector<double> r;
    CrResiduals(p, data, r, model);
    double sum = 0;
    for (double l : r) sum += l * l;
    // A trial whose kinetics have no answer never counts as better.
    return std::isfinite(sum) ? sum : HUGE_VAL;
}

// Trapezoidal rule from E = 0, where the current is taken as zero; that point itself is not
// stored. Conductances of 2 and 4 at neighbouring points add 3 * CrCurveStep. A conductance that
// is not finite carries into all later currents, and a status other than Ok is not reset by later
// good points.
CrCurve CrPolarizationCurve(const CrParams& p) {
    CrCurve c;
    double Q = 0, Gprev = CrElementValues(p, 0.0).conductance;
    for (int n = 1; n <= CrCurvePoints; ++n) {
        const double E = n * CrCurveStep;
        const CrElements el = CrElementValues(p, E);
        if (el.status != KineticStatus::Ok) c.status = el.status;
        Q += (el.conductance + Gprev) * 0.5 * CrCurveStep;
        Gprev = el.conductance;
        c.potential.push_back(E);
        c.current.push_back(Q);
    }
    return c;
}

double ClampCrPotential(double E) {
    if (E > CrEHigh) return CrEHigh;
    if (E < CrELow) return CrELow;
    return E;
}

std::vector<double> CrTermBounds(const kinfit::KineticFitData& data) {
    std::vector<double> b;
    for (size_t i = 0; i < data.potentials.size() && i < data.measured.size(); ++i)
        for (size_t j = 0; j < static_cast<size_t>(data.elementCount); ++j) {
            if (!Flagged(data, i, j)) continue;
            const double h = i < data.resolution.size() && j < data.resolution[i].size() ? data.resolution[i][j] : 0.0;
            // A written 0.01 with a resolution of 0.005 has rel = 0.5 and the bound -ln(0.5) =
            // 0.693. The lower side decides, since the upper one gives only ln(1.5) = 0.405. A
            // measured zero takes the ln 1000 branch, and a missing resolution gives a bound of 0.
            const double rel = data.measured[i][j] != 0 ? h / std::fabs(data.measured[i][j]) : HUGE_VAL;
            // |ln(value/written)| over the values within rel of it; beyond
            // that the sign may differ, which costs ln 1000.
            b.push_back(rel < 1 ? -std::log1p(-rel) : std::log(1000.0));
        }
    return b;
}

CrSearchResult RunCrSearch(const kinfit::PatternRule& rule, const kinfit::KineticFitData& data) {
    CrSearchResult r;
    const int n = data.paramCount();
    // Sized for at least one entry because n may be 0, which is refused only further down.
    DVector start(1, std::max(n, 1));
    std::vector<int> types;
    for (int i = 1; i <= n; ++i) {
        start[i] = data.params[static_cast<size_t>(i - 1)].value;
        types.push_back(data.params[static_cast<size_t>(i - 1)].type);
    }
    if (n == 0) {
        r.search.message = "The data file holds no parameter.";
        return r;
    }
    const kinfit::ResidualFunction terms = [&](const DVector& v, std::vector<double>& res) {
        return CrResiduals(CrFromValues(v), data, res);
    };
    r.search = kinfit::RunPatternSearch(
        rule, start, types, [&](const DVector& v) { return CrObjective(CrFromValues(v), data); }, 30, terms);
    if (!r.search.ran) return r;
    DVector settled;
    // Only a search that showed its minimum is judged against the rounding;
    // one that stopped on the way stays where it stopped.
    std::vector<int> movable;
    if (r.search.atMinimum) movable = kinfit::MovableParameters(rule, types, r.search.values);
    r.rounding = kinfit::SettleWithinRounding(terms, r.search.values,
                                              movable, CrTermBounds(data), kinfit::TermRoundingFloor, settled);
    // The settled point replaces the least-squares one only if it holds every term within its
    // bound. The objective is then computed anew so that best belongs to the values reported.
    if (r.rounding.within) {
        r.search.values = settled;
        r.search.best = CrObjective(CrFromValues(settled), data);
    }
    // The model column belongs to the optimum, not to the last trial.
    CrObjective(CrFromValues(r.search.values), data, &r.model);
    // Counts flagged entries where model and measurement differ in sign, the same test that
    // triggers the barrier in CrResiduals; a zero on either side does not count.
    for (size_t i = 0; i < r.model.size() && i < data.flags.size(); ++i)
        for (size_t j = 0; j < r.model[i].size() && j < data.flags[i].size(); ++j)
            r.oppositeSigns += data.flags[i][j] != 0 && r.model[i][j] * data.measured[i][j] < 0;
    std::vector<kinfit::CrkbsRecord> recs;
    for (int i = 1; i <= n; ++i) {
        const auto& rec = data.params[static_cast<size_t>(i - 1)];
        recs.push_back({rec.name, rec.type, rec.value, r.search.values[i]});
    }
    r.crkbs = kinfit::CrkbsText(recs, data.measured, r.model);
    return r;
}

}  // namespace pellucor::kinmodels
