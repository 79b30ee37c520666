/*
 * Runs the optimisation examples as chains of simplex fits. A table maps each example to its fit
 * member, size, run count, area and mechanism; ExampleQuantities turns that mechanism into the
 * nine quantities the fit compares. RunExampleFit chains the runs, tries to settle the optimum
 * within the rounding of the data, and then derives the impedance comparison and the determinacy
 * from the point finally kept.
 */
#include "kinetics/models/OptimisationExamples.h"

#include <algorithm>
#include <cmath>

#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"
#include "kinetics/models/ZnWinning.h"

namespace pellucor::kinmodels {

// The entries are function statics, so the returned reference stays valid for the program's life.
// D leaves the switch by break, which gives every path a return.
const ExampleInfo& Example(OptimExample which) {
    static const ExampleInfo a{&kinfit::OptimAMember(), OptimAConstants::kParams, 4, OptimAConstants::kArea,
                               &OptimAKinetics};
    static const ExampleInfo bc{&kinfit::OptimBCMember(), OptimBCConstants::kParams, 4, OptimBCConstants::kArea,
                                &OptimBCKinetics};
    static const ExampleInfo d{&kinfit::OptimDMember(), OptimDConstants::kParams, 3, OptimDConstants::kArea,
                               &OptimDKinetics};
    switch (which) {
        case OptimExample::A: return a;
        case OptimExample::BC: return bc;
        case OptimExample::D: break;
    }
    return d;
}

// q is written only after both the mechanism and the transfer coefficients succeed, so a false
// return leaves the caller's values as they were.
bool ExampleQuantities(OptimExample which, const DVector& p, double E, kinfit::FitQuantities& q) {
    LinearisedKinetics s;
    if (!Example(which).kinetics(p, E, s)) return false;
    TransferCoefficients a;
    a.fill(0.0);
    if (StateCoefficients(s, a) != KineticStatus::Ok) return false;
    q.fill(0.0);
    for (int c = 1; c <= 8; ++c) q[c] = a[c];
    q[9] = s.conductance;
    return true;
}

std::string ExampleSpectrumNote(OptimExample which, const DVector& p) {
    // The length test guards p[16], the highest index read below.
    if (which != OptimExample::D || p.hi() < 16) return "";
    // b of steps 4, 7 and -7 (parameters 2i of step i = 4, 7, 8).
    return ChemicalStepsNote(p[8], p[14], p[16]);
}

ExampleFitResult RunExampleFit(const ExampleFitInput& in) {
    const ExampleInfo& ex = Example(in.which);
    ExampleFitResult r;
    r.values = in.start;
    kinfit::SimplexProblem pr;
    pr.member = ex.member;
    pr.values = in.start;
    pr.free = in.free;
    pr.names = in.names;
    pr.potentials = in.potentials;
    pr.elements = in.elements;
    pr.circuit = in.circuit;
    pr.tracePath = in.tracePath;
    pr.evaluationLimit = in.evaluationLimit;
    const OptimExample which = in.which;
    // The example is captured by value, so the stored function does not depend on the input
    // structure.
    pr.model = [which](const DVector& p, double E, int, kinfit::FitQuantities& q) {
        return ExampleQuantities(which, p, E, q);
    };
    kinfit::SimplexResult last;
    for (int run = 1; run <= ex.runs; ++run) {
        last = kinfit::RunSimplexFit(pr);
        r.evaluations += last.evaluations;
        // A run that did not take place ends the chain with ok still false and values still at the
        // start, though evaluations keeps the count so far.
        if (!last.ran) {
            r.message = last.message;
            return r;
        }
        // The next run starts at this optimum; a free value that underflowed
        // to zero starts from the smallest magnitude the fit represents.
        pr.values = last.values;
        // Parameters count from 1 but the free flags from 0, so parameter i reads flag i - 1. Only
        // the next start is raised; last.values stays as the run returned it.
        for (int i = 1; i <= pr.values.hi(); ++i)
            if (pr.free[static_cast<size_t>(i - 1)] && pr.values[i] < 1e-32) pr.values[i] = 1e-32;
    }
    r.ok = true;
    r.values = last.values;
    r.misfit = last.misfit;
    r.targets = last.targets;
    r.model = last.model;
    // Each term 0.5 (model - target)/(model + target) against its own
    // rounding bound, settled where the simplex's end leaves a term just
    // beyond it and parameters close by hold every term within.
    const std::vector<int>& compared = ex.member->compared;
    const kinfit::ResidualFunction terms = [&](const DVector& v, std::vector<double>& out) {
        out.clear();
        for (size_t k = 0; k < in.potentials.size() && k < last.targets.size(); ++k) {
            kinfit::FitQuantities q;
            if (!ExampleQuantities(which, v, in.potentials[k], q)) return false;
            for (int c : compared) {
                const double sum = q[c] + last.targets[k][c];
                // Model 3 against target 1 gives 0.5 * 2 / 4 = 0.25. A zero sum would divide by
                // zero: two zeros agree and give 0, opposite values give HUGE_VAL.
                out.push_back(sum != 0.0 ? 0.5 * (q[c] - last.targets[k][c]) / sum
                                         : (q[c] == last.targets[k][c] ? 0.0 : HUGE_VAL));
            }
        }
        return true;
    };
    const std::vector<double> bounds =
        kinfit::TargetTermBounds(in.circuit, ex.member->species, compared, in.elements, in.resolution);
    // A run that stopped at its evaluation limit is judged where it stopped.
    std::vector<int> movable;
    // The reachedLimit test leaves this list empty, so no parameter is offered for settling;
    // values at or below zero are left out as well.
    for (int i = 1; i <= r.values.hi() && !last.reachedLimit; ++i)
        if (pr.free[static_cast<size_t>(i - 1)] && r.values[i] > 0) movable.push_back(i);
    DVector settled;
    r.rounding = kinfit::SettleWithinRounding(terms, r.values, movable, bounds, kinfit::SimplexTermFloor, settled);
    // Empty bounds count as no evidence: the optimum is kept and followsData stays false.
    if (r.rounding.within && !bounds.empty()) {
        std::vector<double> t;
        terms(settled, t);
        double sum = 0;
        for (double x : t) sum += x * x;
        r.values = settled;
        // The divisor is the number of compared quantities, not of terms. Two potentials with 8
        // quantities each and every term 0.1 give 0.16 / 8 = 0.02.
        r.misfit = sum / static_cast<double>(std::max<size_t>(compared.size(), 1));
        // The model quantities must move with the settled parameters, because the impedance
        // comparison below reads them.
        for (size_t k = 0; k < r.model.size() && k < in.potentials.size(); ++k)
            ExampleQuantities(which, settled, in.potentials[k], r.model[k]);
    }
    r.followsData = r.rounding.within && !bounds.empty();
    kinfit::SpectrumSettings s = in.spectra;
    s.species = ex.member->species;
    s.compared = ex.member->compared;
    // Read after settling, so that Cdl belongs to the same point as the model.
    s.cdl = r.values[ex.params];  // the model's Cdl, the last parameter
    s.area = ex.area;
    r.impedanceChiSquare = kinfit::ImpedanceChiSquare(r.targets, r.model, s);
    // A trace error does not undo the fit: ok stays true while message is set.
    if (!last.traceError.empty()) r.message = last.traceError;
    pr.values = r.values;
    r.determinacy = kinfit::AssessDeterminacy(pr, r.values);
    r.warning = r.determinacy.message;
    return r;
}

}  // namespace pellucor::kinmodels
