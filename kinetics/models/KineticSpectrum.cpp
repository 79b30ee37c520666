/*
 * Turns the linearised kinetics of a reaction model into an impedance spectrum and publishes it in
 * the program state. A model first loads its constants and solves its linearisation here; the
 * resulting coefficients, conductance and capacitance are then evaluated over a falling series of
 * frequencies. Building and committing are separate steps: the first fills only the caller's rows,
 * the second checks them again and alone writes the shared state. Further helpers derive the
 * charge-transfer element and its error, and decide whether element values can be shown or
 * simulated.
 */
#include "kinetics/models/KineticSpectrum.h"

#include <cmath>
#include <limits>

#include "core/Complex.h"
#include "core/TextHelpers.h"

namespace pellucor::kinmodels {

void SpectrumRows::clear() {
    frequency.clear();
    omega.clear();
    zReal.clear();
    zImag.clear();
}

namespace {

// The frequencies of the options, the loop of every window: the first
// always, then 0.8 times the last while it stays above the minimum.
std::vector<double> Frequencies(int minExponent, int maxExponent) {
    // Exponents -2 and 6 give 83 points: 1e6 times 0.8^82 is about 0.0113 and still above 0.01,
    // one more step is not. Equal exponents give a single point.
    const double fMin = std::pow(10.0, minExponent);
    std::vector<double> out;
    double f = std::pow(10.0, maxExponent);
    do {
        out.push_back(f);
        f *= KineticFrequencyStep;
    } while (f > fMin && static_cast<int>(out.size()) < MaxKineticPoints);
    return out;
}

}  // namespace

void StepsAndConstants(kinfit::RateConstantKind kind, const kinfit::RateConstantData& data, int set, int count,
                       double* k0, double* b, double* s, double& beta, double& cdl) {
    const std::vector<kinfit::RateStep> steps = kinfit::StepsOfSet(kind, data, set);
    // The arrays are filled from index 0, so callers with 1-based arrays pass the address of
    // element 1.
    for (int i = 0; i < count && i < static_cast<int>(steps.size()); ++i) {
        k0[i] = steps[i].k0;
        b[i] = steps[i].b;
        s[i] = steps[i].s;
    }
    // With fewer than two constants both outputs keep the caller's values.
    if (data.constants.size() >= 2) {
        beta = data.constants[0];
        cdl = data.constants[1];
    }
}

void Linearisation::Allocate(int n) {
    // All three use indices 1..n, as the Jacobian function called in Solve is given them.
    J = AllocMatrix(1, n, 1, n);
    u = AllocVector(1, n);
    w = AllocVector(1, n);
    for (int i = 1; i <= n; ++i) {
        u[i] = w[i] = 0;
        for (int j = 1; j <= n; ++j) J[i][j] = 0;
    }
}

void Linearisation::Solve(CircuitType type, int n) {
    // The steady state's status is read before it is overwritten below, so an earlier failure is
    // not lost; a and e then stay as they were.
    if (status != KineticStatus::Ok || !std::isfinite(invRt)) {
        status = KineticStatus::NotFinite;
        return;
    }
    status = TransferFunctionFromRealJacobian(type, n, J, u, w, a, e);
}

int KineticPointCount(int minExponent, int maxExponent) {
    // Counting the generated list keeps this number equal to what BuildKineticSpectrum produces,
    // rounding at the lower end included.
    return static_cast<int>(Frequencies(minExponent, maxExponent).size());
}

std::string BranchCircuitCode(int n, bool crBased) {
    std::string code = "(CR";
    for (int k = 0; k < n; ++k) code += crBased ? "(CR)" : "(LR)";
    return code + ")";
}

double ChargeTransferElement(double invRt, const BranchElements& e, int n, bool crBased) {
    // For (CR) branches the 1/R_k are taken off 1/Rt: with 1/Rt = 0.5 and R_1 = 4, g = 0.25 and
    // the element is 4.
    double g = invRt;
    if (crBased)
        for (int k = 1; k <= n; ++k) g -= 1 / e[2 * k];
    return 1 / g;
}

double ChargeTransferElementError(double invRt, const BranchElements& e, const BranchElements& errors, int n,
                                  bool crBased) {
    if (!crBased) return 0.0;
    double spread = 0.0;  // of 1/Rp
    double size = std::fabs(invRt);
    for (int k = 1; k <= n; ++k)
        if (e[2 * k] != 0.0) {
            // To first order 1/R has the same relative error as R, so this product is the absolute
            // error of 1/R_k.
            spread += errors[2 * k] / std::fabs(e[2 * k]);
            size += 1 / std::fabs(e[2 * k]);
        }
    // The rounding of 1/Rt, of each 1/R_k and of each difference, and of
    // 1/Rp itself: half a unit of the largest term each. Where 1/Rp is a
    // ten-thousandth of 1/Rt, that is what is left when the branch values
    // are right to the last digit.
    spread += 0.5 * (n + 2) * std::numeric_limits<double>::epsilon() * size;
    // Multiplying the absolute error of 1/Rp by |Rp| gives a relative error, so cancellation
    // magnifies it: 1/Rt = 1, 1/R_1 = 0.9999 and a spread of 1e-10 give about 1e-6.
    return spread * std::fabs(ChargeTransferElement(invRt, e, n, crBased));
}

bool ShownDigitsHold(double value, double relError) {
    if (value == 0.0 || !std::isfinite(value)) return true;  // shown as it is; a zero branch is refused elsewhere
    // Written as a negation so that a NaN error is refused too. From 1 upwards the range would
    // reach zero.
    if (!(relError < 1.0)) return false;
    // The four digits shown are those of every value within the error: the
    // ends of that range are written alike (the same digits and exponent).
    const double spread = relError * std::fabs(value);
    // For 1.23449 with an error of 1e-5 the ends are about 1.23448 and 1.23450, which round to
    // 1.234 and 1.235, so the digits do not hold.
    return FormatGeneral(value - spread, 4) == FormatGeneral(value + spread, 4);
}

std::string NotDeterminedRefusal(const std::vector<std::string>& elementTexts) {
    for (const std::string& t : elementTexts)
        if (t == NotDeterminedText)
            return std::string("Element values shown as \"") + NotDeterminedText +
                   "\" are not determined at this potential: their relaxation carries so little of the "
                   "admittance that its values cannot be computed to the digits shown. There is no circuit to "
                   "simulate; choose another potential, or type the element values.";
    return "";
}

std::string ElementsRefusal(const std::vector<double>& elements) {
    // The first two entries are not branch values; a list with nothing after them has no branches
    // to judge and is accepted.
    if (elements.size() <= 2) return "";
    for (size_t i = 2; i < elements.size(); ++i)
        if (elements[i] != 0.0) return "";
    return "Every branch element is zero: the kinetics give no branches at this potential (two relaxations too "
           "close together for their element values to be right, or relaxations that are not real), so there is "
           "no circuit to simulate. Choose another potential, or type the element values.";
}

bool CoefficientsUsable(KineticStatus status) {
    switch (status) {
        case KineticStatus::Ok:
        case KineticStatus::ComplexPoles:
        case KineticStatus::RepeatedPoles:
        case KineticStatus::ZeroPole:
        case KineticStatus::ZeroResidue:
        case KineticStatus::NoConvergence:
            return true;
        // A status not listed above is refused, so a newly added one must be entered here before
        // its coefficients are used.
        default:
            return false;
    }
}

// An empty list passes, so callers that need points must check the count themselves.
bool AllFinite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

std::string BuildKineticSpectrum(const KineticAdmittance& kin, int minExponent, int maxExponent, double area,
                                 bool perArea, SpectrumRows& rows) {
    rows.clear();
    // All eight coefficients are checked whatever n is, so unused ones must be finite as well,
    // such as the zeros they start with.
    for (int i = 1; i <= 8; ++i)
        if (!std::isfinite(kin.a[i])) return "The admittance coefficients are not finite numbers.";
    if (!std::isfinite(kin.invRt) || !std::isfinite(kin.cdl) || !std::isfinite(kin.rs))
        return "The charge-transfer conductance or the double-layer capacitance is not a finite number.";
    if (!perArea && !(std::isfinite(area) && area != 0)) return "The electrode area is zero.";
    // Rows are collected locally and moved out only at the end, so each early return leaves the
    // caller's rows empty.
    SpectrumRows out;
    for (double f : Frequencies(minExponent, maxExponent)) {
        const double w = KineticOmegaFactor * f;
        KineticStatus st = KineticStatus::Ok;
        const Complex yf = FaradaicAdmittance(kin.n, w, kin.a, &st);
        // Other statuses do not stop the spectrum here; the checks on |Y|^2 and on the finished
        // rows still apply.
        if (st == KineticStatus::BadOrder || st == KineticStatus::NotFinite)
            return "The faradaic admittance is not a finite number.";
        const Complex y{yf.re + kin.invRt, yf.im + w * kin.cdl};
        const double m2 = y.re * y.re + y.im * y.im;
        // The negated comparison also catches NaN, and it comes before the divisions by m2.
        if (!(m2 > 0) || !std::isfinite(m2))
            return "The admittance is zero or not finite at " + std::to_string(f) + " Hz.";
        // 1/Y is the conjugate of Y over |Y|^2: Y = 0.003 + 0.004j gives m2 = 2.5e-5 and 1/Y = 120
        // - 160j, stored as 120 and +160 when rs is 0.
        double zr = kin.rs + y.re / m2, zi = -y.im / m2;
        if (!perArea) {
            // The series resistance is already in zr, so it is divided by the area too.
            zr /= area;
            zi /= area;
        }
        out.frequency.push_back(f);
        out.omega.push_back(w);
        out.zReal.push_back(zr);
        // Stored turned over: positive for capacitive behaviour.
        out.zImag.push_back(-zi);
    }
    if (!AllFinite(out.zReal) || !AllFinite(out.zImag)) return "The impedance is not a finite number.";
    rows = std::move(out);
    return "";
}

bool CommitKineticSpectrum(const SpectrumRows& rows, const KineticCommit& c, std::string& error) {
    const int n = rows.count();
    // All checks stand before the first write to the state, so a refusal leaves the earlier
    // spectrum and its flags whole.
    if (n < 1) {
        error = "There is no kinetic spectrum to show.";
        return false;
    }
    if (n > MaxKineticPoints) {
        error = "The kinetic spectrum has " + std::to_string(n) + " points; at most " +
                std::to_string(MaxKineticPoints) + " can be held.";
        return false;
    }
    if (static_cast<int>(rows.omega.size()) != n || static_cast<int>(rows.zReal.size()) != n ||
        static_cast<int>(rows.zImag.size()) != n) {
        error = "The kinetic spectrum is incomplete.";
        return false;
    }
    if (!AllFinite(rows.frequency) || !AllFinite(rows.omega) || !AllFinite(rows.zReal) || !AllFinite(rows.zImag) ||
        !std::isfinite(c.potential) || (c.useArea && !std::isfinite(c.area))) {
        error = "The kinetic spectrum holds values that are not finite numbers.";
        return false;
    }
    ProgramState& s = State();
    SpectrumBlock& sp = s.Spectrum;
    for (int i = 1; i <= n; ++i) {
        sp.Frequency[i] = rows.frequency[i - 1];
        sp.Omega[i] = rows.omega[i - 1];
        sp.ZReal[i] = rows.zReal[i - 1];
        sp.ZImag[i] = rows.zImag[i - 1];
    }
    // The old count has to be saved before the next line replaces it.
    sp.PointCountReal = sp.PointCount;
    sp.PointCount = n;
    // The limits come from the exponents, not the rows, so FreqMin can lie below the last
    // frequency held.
    s.Fit.FreqMin = std::pow(10.0, c.minExponent);
    s.Fit.FreqMax = std::pow(10.0, c.maxExponent);
    s.Params.FreeCount = 0;
    RunState& r = s.Run;
    // Without per-area units SampleArea keeps its earlier value, which is why the area was checked
    // for finiteness only when it is used.
    if (c.useArea) s.Fit.SampleArea = c.area;
    r.PerAreaUnits = c.useArea;
    s.Model.CustomTitles = false;
    s.Files.ModelTitle = c.modelTitle;
    s.Model.ChartTitle1 = c.modelTitle;
    s.Model.Potential = c.potential;
    s.Model.ChartTitle2 = "E (V) = " + FormatGeneral(c.potential, 4);
    s.Group.GroupMode = false;
    r.DataLoaded = true;
    r.KineticData = true;
    // Clears what was marked valid for the previous data, so the new points are not paired with an
    // older model, parameters or results.
    r.ModelValid = r.ParamsValid = r.SimulateMode = r.ResultsComputed = r.SimulatedResults = false;
    error.clear();
    return true;
}

}  // namespace pellucor::kinmodels
