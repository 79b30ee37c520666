/*
 * Turns a finished fit into parameter errors. EstimateCovariance lists the free parameters, has
 * BuildCurvatureMatrix sum weighted derivative products over the spectrum, inverts the result,
 * spreads it back to full parameter numbering and scales its diagonal by chi-squared per degree of
 * freedom. Under statistical weighting the summation asks StatisticalNoise for each point's noise,
 * which comes from the spectrum in the program state and not from the rows passed in. Failure
 * travels as flags and ends as not-a-number errors. The last matrix and its chi2dof stay in
 * file-level storage for the two getters, so these reflect the latest estimate only.
 */
#include "core/Covariance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Derivatives.h"
#include "core/ResultFiles.h"

namespace pellucor {
namespace {

DMatrix& lastCovariance() {
    static DMatrix m = AllocMatrix(1, MaxParams, 1, MaxParams);
    return m;
}
double g_lastChi2dof = 0.0;

}  // namespace

bool BuildCurvatureMatrix(const PointRow& frequency, const PointRow& zReal, double& chiSq,
                          DVector& gradient, DMatrix& alpha, int mfit, const IntVector& lista, int P,
                          const ParamArray<double>& values, int n, const PointRow& zImag, int weighting) {
    for (int l = 1; l <= mfit; ++l) {
        for (int m = 1; m <= l; ++m) alpha[l][m] = 0.0;
        gradient[l] = 0.0;
    }
    chiSq = 0.0;
    (void)P;
    bool usable = true;
    // Static, so the buffer is reused from call to call; two calls must not overlap.
    static DerivativeRows rows;
    const int points = std::max(0, std::min(n, MaxPoints - 1));
    // The spectrum rows count from 1 and the derivative rows from 0, hence the shifted start here
    // and r = i - 1 below.
    CdcImpedanceDerivativeRows(values, frequency.begin() + 1, points, rows);
    for (int i = 1; i <= points; ++i) {
        const int r = i - 1;
        const double zr = rows.zre[r], zi = rows.zim[r];
        // A bad point clears the flag but the loop goes on, so chiSq still covers the whole range.
        if (rows.status[r] != DerivativeStatus::Ok) usable = false;
        // The calculated rows stay as the evaluator left them: the derivative
        // walk does not limit a constant-phase exponent as the evaluator does,
        // so its impedance is not the fitted model shown and saved.
        const double dy1 = zReal[i] - zr;
        const double dy2 = zImag[i] - zi;
        double w1 = 1.0, w2 = 1.0;
        if (weighting == ModulusWeighting) {
            // Weights by the calculated modulus squared, not the measured one: a calculated 3 + 4j
            // gives 1/25 = 0.04 for both parts.
            w1 = w2 = 1.0 / (zr * zr + zi * zi);
        } else if (weighting == StatisticalWeighting) {
            double sigma = 0.0, unused = 0.0;
            StatisticalNoise(n, i, sigma, unused);
            // The floor also catches the 0 returned for a spectrum too short to fit; it caps the
            // weight at 1e12.
            if (sigma < MinimumNoise) sigma = MinimumNoise;
            w1 = w2 = 1.0 / (sigma * sigma);
        }
        // lista translates the compact index of a free parameter to its number in the circuit.
        // Only the lower triangle is summed; the upper one is mirrored after the loop.
        for (int l = 1; l <= mfit; ++l) {
            const double rl = rows.dRe[lista[l]][r], il = rows.dIm[lista[l]][r];
            for (int m = 1; m <= l; ++m)
                alpha[l][m] += w1 * rl * rows.dRe[lista[m]][r] + w2 * il * rows.dIm[lista[m]][r];
            // With residuals taken as measured minus calculated and the weights held constant,
            // this is minus half the slope of chi-squared.
            gradient[l] += w1 * rl * dy1 + w2 * il * dy2;
        }
        chiSq += w1 * dy1 * dy1 + w2 * dy2 * dy2;
    }
    for (int l = 2; l <= mfit; ++l)
        for (int m = 1; m < l; ++m) alpha[m][l] = alpha[l][m];
    return usable;
}

void StatisticalNoise(int n, int i, double& noise1, double& noise2, int basisCount) {
    const SpectrumBlock& sp = State().Spectrum;
    int w = State().Fit.NoiseWindow;
    if (w < 1) w = DefaultNoiseWindow;
    noise1 = noise2 = 0.0;
    // The window has 2w + 1 points, or every point of a shorter spectrum.
    const int size = std::min(2 * w + 1, n);
    if (size < basisCount || basisCount < 1) return;
    int start;
    // With w = 3 and n = 20 the window has 7 points: i = 2 uses 1..7, i = 10 uses 7..13 and i = 19
    // uses 14..20.
    if (size < 2 * w + 1) {
        start = 1;
    } else if (i < w + 1) {
        start = 1;
    } else if (i > n - w) {
        start = n - 2 * w;
    } else {
        start = i - w;
    }
    DVector x = AllocVector(1, size), y = AllocVector(1, size), sig = AllocVector(1, size);
    DVector a = AllocVector(1, basisCount), basis = AllocVector(1, basisCount);
    IntVector list = AllocIntVector(1, basisCount);
    DMatrix covar = AllocMatrix(1, basisCount, 1, basisCount);
    DMatrix beta = AllocMatrix(1, basisCount, 1, 1);
    for (int j = 1; j <= basisCount; ++j) list[j] = j;
    for (int k = 1; k <= size; ++k) {
        x[k] = std::log(sp.Frequency[start + k - 1]);
        // The same value for every point, so it scales chisq but does not shift the fitted curve.
        sig[k] = 0.01;
    }
    // Runs on over both parts and is not divided by the number of points, so the result is a root
    // of a sum, not a mean deviation.
    double sum = 0.0;
    for (int part = 0; part < 2; ++part) {
        const PointRow& row = part == 0 ? sp.ZReal : sp.ZImag;
        for (int k = 1; k <= size; ++k) y[k] = row[start + k - 1];
        a.fill(0.0);
        double chisq = 0.0;
        FitLinearLeastSquares(x, y, sig, size, a, basisCount, list, basisCount, covar, beta, chisq);
        for (int k = 1; k <= size; ++k) {
            PolyBasis(x[k], basis, basisCount);
            double fitted = 0.0;
            for (int j = 1; j <= basisCount; ++j) fitted += a[j] * basis[j];
            const double d = fitted - y[k];
            sum += d * d;
        }
    }
    noise1 = noise2 = std::sqrt(sum);
}

void EstimateCovariance(DVector& scale, const FitOptions& fit) {
    ProgramState& s = State();
    ParamSet& par = s.Params;
    const int P = par.ParamCount;
    const double undefined = std::numeric_limits<double>::quiet_NaN();

    // With four parameters and the second fixed, lista begins 1, 3, 4 and mfit is 3.
    IntVector lista = AllocIntVector(1, MaxParams);
    int mfit = 0;
    for (int i = 1; i <= P; ++i)
        if (!par.Fixed[i]) lista[++mfit] = i;
    for (int i = 1; i <= P; ++i) scale[i] = std::exp(par.LnValue[i]);

    ParamArray<double> magnitudes;
    for (int i = 1; i <= P; ++i) magnitudes[i] = scale[i];

    DMatrix alpha = AllocMatrix(1, MaxParams, 1, MaxParams);
    alpha.fill(0.0);
    DVector gradient = AllocVector(1, MaxParams);
    DMatrix engineAlpha;
    double sum = 0.0;
    bool defined = BuildCurvatureMatrix(s.Spectrum.Frequency, s.Spectrum.ZReal, sum, gradient, alpha, mfit,
                                        lista, P, magnitudes, s.Spectrum.PointCount, s.Spectrum.ZImag, fit.weighting);
    if (mfit > 0) {
        DMatrix b = AllocMatrix(1, mfit, 1, 1);
        for (int l = 1; l <= mfit; ++l) b[l][1] = gradient[l];
        bool residueOnly = false;
        if (defined && GaussJordanSolve(alpha, mfit, b, 1, &residueOnly) != SolveStatus::Ok) defined = false;
        // An entry that is not finite withdraws both flags, so such an inverse is neither reported
        // nor kept for the engine.
        if (defined || residueOnly) {
            for (int l = 1; l <= mfit; ++l)
                for (int m = 1; m <= mfit; ++m)
                    if (!std::isfinite(alpha[l][m])) defined = residueOnly = false;
        }
        // A pivot of rounding residue leaves an inverse whose degenerate
        // direction is noise: reported as undefined, but its figures still
        // steer the engine as they always did (see ParamSet::EngineError).
        if (residueOnly) engineAlpha = alpha;
        // Must follow the copy to engineAlpha, since it overwrites the figures that copy
        // preserves.
        if (!defined) {
            // A failed inversion leaves numbers of no meaning: mark the free
            // block as undefined rather than pass them on.
            for (int l = 1; l <= mfit; ++l)
                for (int m = 1; m <= mfit; ++m) alpha[l][m] = undefined;
        }
        // Moves the compact block to the parameters' own numbers: with lista 1, 3 the entry [2][2]
        // ends at [3][3]. From here on alpha is indexed by parameter.
        if (P > 0) SortCovariance(alpha, P, lista, mfit);
    } else if (P > 0) {
        for (int l = 1; l <= P; ++l)
            for (int m = 1; m <= P; ++m) alpha[l][m] = 0.0;
    }

    const int divisor = s.Fit.ChiSqDivisor;
    double chi2dof = divisor > 0 ? sum / divisor : undefined;
    if (!(divisor > 0)) defined = false;
    // With every parameter fixed there is no error to mark, so the flag stays clear even when the
    // divisor is not positive.
    s.Fit.ErrorsUndefined = mfit > 0 && !defined;

    // The error of parameter k from the diagonal entry of its covariance.
    auto errorOf = [&](int k, double diagonal) {
        double e = std::sqrt(std::fabs(diagonal * chi2dof));
        // The covariance belongs to the reciprocal of the magnitude, and for x = 1/g the error is
        // x * x times that of g: a magnitude of 200 with e = 1e-6 gives 0.04, or 0.02 percent
        // below.
        if (par.Reciprocal[k]) e = scale[k] * scale[k] * e;
        if (!fit.errorAsStdDev) {
            // The limits are written back into the caller's scale, and only when errors are given
            // in percent.
            if (std::fabs(scale[k]) < 1e-32) scale[k] = 1e-32;
            if (std::fabs(scale[k]) > 1e32) scale[k] = 1e32;
            e = 100.0 / scale[k] * e;
        }
        return e;
    };
    if (!engineAlpha.empty()) SortCovariance(engineAlpha, P, lista, mfit);
    // Covers slots beyond P too, so a smaller circuit shows nothing left from a larger one.
    for (int k = 1; k <= MaxParams; ++k) {
        par.Error[k] = 0.0;
        par.ResidueError[k] = undefined;
    }
    for (int k = 1; k <= P; ++k) {
        if (par.Fixed[k]) continue;  // its row and column are 0
        if (s.Fit.ErrorsUndefined) {
            par.Error[k] = undefined;
            // Needs a positive divisor because chi2dof is otherwise not a number.
            if (!engineAlpha.empty() && divisor > 0) par.ResidueError[k] = errorOf(k, engineAlpha[k][k]);
            continue;
        }
        par.Error[k] = errorOf(k, alpha[k][k]);
    }

    DMatrix& last = lastCovariance();
    last.fill(0.0);
    for (int l = 1; l <= P; ++l)
        for (int m = 1; m <= P; ++m) last[l][m] = alpha[l][m];
    g_lastChi2dof = chi2dof;
    WriteCovarianceFile(last, chi2dof);
}

const DMatrix& LastCovarianceMatrix() { return lastCovariance(); }
double LastChiSqPerDof() { return g_lastChi2dof; }

}  // namespace pellucor
