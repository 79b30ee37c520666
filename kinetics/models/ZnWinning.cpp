/*
 * Computes the rate constants, coverages, currents and spectrum terms of a zinc deposition
 * mechanism at one potential. ZnWinFromFile turns a read rate-constant file into parameters,
 * ZnWinSteadyState solves the coverages in closed form from them, and ZnWinKinetics builds the
 * linearisation on that result. The step arrays count from 1, with slot 0 unused. A result that is
 * not finite is reported through the point's status.
 */
#include "kinetics/models/ZnWinning.h"

#include <algorithm>
#include <cmath>

namespace pellucor::kinmodels {

void StepsIntoSlots(const std::vector<kinfit::RateStep>& steps, std::array<double, 15>& s, std::array<double, 15>& k0,
                    std::array<double, 15>& b) {
    const size_t n = std::min<size_t>(steps.size(), 14);
    for (size_t i = 1; i <= n; ++i) {
        s[i] = steps[i - 1].s;
        k0[i] = steps[i - 1].k0;
        b[i] = steps[i - 1].b;
    }
}

ZnWinParams ZnWinFromFile(const kinfit::RateConstantData& data, int addition) {
    ZnWinParams p;
    // All three arrays have the same type, so swapping s, k0 and b here would still compile. The
    // addition counts from 1, the set index from 0.
    StepsIntoSlots(kinfit::StepsOfSet(kinfit::RateConstantKind::ZnWinning, data, addition - 1), p.s, p.k0, p.b);
    if (data.constants.size() >= 2) {
        p.gamma = data.constants[0];
        p.cdl = data.constants[1];
    }
    return p;
}

// Point 40 is -1.4 - 39 * 0.00375 = -1.54625 V, one step short of the -1.55 V limit.
double ZnWinCurvePotential(int j) { return ZnWinEo - (j - 1) * 0.15 / ZnWinCurvePoints; }

std::string ChemicalStepsNote(double b4, double b7, double bMinus7) {
    if (b4 == 0 && b7 == 0 && bMinus7 == 0) return "";
    return "The linearised kinetics of this mechanism take steps 4, 7 and -7 as chemical: b4, b7 and b-7 do not "
           "enter the spectrum, so with any of them not zero the spectrum at low frequencies does not follow the "
           "slope of the polarization curve. Set them to 0 for a spectrum that agrees with the curve.";
}

double ClampZnWinPotential(double E) {
    // A NaN fails both comparisons and comes back unchanged.
    if (E > ZnWinEHigh) return ZnWinEHigh;
    if (E < ZnWinELow) return ZnWinELow;
    return E;
}

ZnWinPoint ZnWinSteadyState(const ZnWinParams& p, double E) {
    ZnWinPoint r;
    auto& k = r.k;
    for (size_t i = 1; i <= ZnWinStepCount; ++i) k[i] = p.k0[i] * std::exp(-p.s[i] * p.b[i] * (E - ZnWinEo));
    const double F = ZnWinFaraday;
    r.thetaZnOH = k[7] / (k[7] + k[8] + k[9]);
    // With all k equal to 1, thetaZnOH is 1/3 and thetaZnH and thetaZn+ are 2/9 each. That leaves
    // 2/9 vacant, so k1 times the vacant share equals k2 thetaZnH.
    r.thetaZnH = (1 - r.thetaZnOH) * k[1] / (k[1] + (1 + k[6] / k[5]) * k[2]);
    r.thetaZnPlus = (k[2] * k[6] / (k[1] * k[5])) * r.thetaZnH;
    r.thetaZnStar = (k[3] / k[4]) * r.thetaZnPlus;
    r.iZn = 2 * F * (k[5] * r.thetaZnPlus + k[12] * r.thetaZnStar);
    r.iH = 2 * F * k[2] * r.thetaZnH;
    r.iC = 2 * F * k[10];
    r.iHO = 2 * F * k[11] * r.thetaZnOH;
    r.current = r.iZn - r.iC + r.iH + r.iHO;
    for (double v : {r.thetaZnOH, r.thetaZnH, r.thetaZnPlus, r.thetaZnStar, r.current})
        if (!std::isfinite(v)) r.status = KineticStatus::NotFinite;
    return r;
}

ZnWinPoint ZnWinKinetics(const ZnWinParams& p, double E, CircuitType type) {
    ZnWinPoint r = ZnWinSteadyState(p, E);
    const auto& k = r.k;
    const auto& b = p.b;
    const double F = ZnWinFaraday, G = p.gamma;
    const double tOH = r.thetaZnOH, tH = r.thetaZnH, tP = r.thetaZnPlus, tS = r.thetaZnStar;
    // Taken as -dI/dE at fixed coverages, with the hydrogen current written as F (k1 theta0' + k2
    // thetaZnH), two equal halves at steady state; hence the mean of b1 and b2. The k5 and k6 term
    // is split the same way, and w below follows from the same form.
    r.invRt = b[11] * r.iHO + 0.5 * (b[1] + b[2]) * r.iH + b[10] * r.iC +
              F * ((b[5] + b[6]) * k[5] * tP + 2 * b[12] * k[12] * tS);
    const double M[4][4] = {{k[7] + k[8] + k[9], 0, 0, 0},
                            {k[1], k[1] + k[2], k[1], 0},
                            {k[6], k[6], k[5] + k[6], 0},
                            {0, 0, -k[3], k[4]}};
    r.J = AllocMatrix(1, 4, 1, 4);
    r.u = AllocVector(1, 4);
    r.w = AllocVector(1, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) r.J[i][j] = -M[i - 1][j - 1] / G;
    r.u[1] = -b[9] * k[9] * tOH / G;
    r.u[2] = (b[1] - b[2]) * k[2] * tH / G;
    r.u[3] = (b[6] - b[5]) * k[5] * tP / G;
    r.u[4] = b[3] * k[3] * tP / G;
    r.w[1] = F * (2 * k[11] - k[1] - k[6]);
    r.w[2] = F * (k[2] - k[1] - k[6]);
    r.w[3] = F * (k[5] - k[6] - k[1]);
    r.w[4] = 2 * F * k[12];
    // Returns before the transfer function, so a and e keep their initial values although J, u and
    // w are already filled.
    if (r.status != KineticStatus::Ok || !std::isfinite(r.invRt)) {
        r.status = KineticStatus::NotFinite;
        return r;
    }
    r.status = TransferFunctionFromRealJacobian(type, 4, r.J, r.u, r.w, r.a, r.e);
    return r;
}

}  // namespace pellucor::kinmodels
