#include "kinetics/models/OptimisationExamples.h"

#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/OptimAMechanism.h"
#include "kinetics/models/OptimBCMechanism.h"
#include "kinetics/models/OptimDMechanism.h"
#include "kinetics/models/ZnWinning.h"

namespace pellucor::kinmodels {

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
    pr.model = [which](const DVector& p, double E, int, kinfit::FitQuantities& q) {
        return ExampleQuantities(which, p, E, q);
    };
    kinfit::SimplexResult last;
    for (int run = 1; run <= ex.runs; ++run) {
        last = kinfit::RunSimplexFit(pr);
        r.evaluations += last.evaluations;
        if (!last.ran) {
            r.message = last.message;
            return r;
        }
        // The next run starts at this optimum; a free value that underflowed
        // to zero starts from the smallest magnitude the fit represents.
        pr.values = last.values;
        for (int i = 1; i <= pr.values.hi(); ++i)
            if (pr.free[static_cast<size_t>(i - 1)] && pr.values[i] < 1e-32) pr.values[i] = 1e-32;
    }
    r.ok = true;
    r.values = last.values;
    r.misfit = last.misfit;
    const std::vector<double> bounds =
        kinfit::TargetTermBounds(in.circuit, ex.member->species, ex.member->compared, in.elements, in.resolution);
    r.resolutionMisfit = kinfit::ResolutionMisfit(bounds, kinfit::SimplexTermFloor);
    r.followsData = !bounds.empty() && last.minimum <= r.resolutionMisfit;
    r.targets = last.targets;
    r.model = last.model;
    kinfit::SpectrumSettings s = in.spectra;
    s.species = ex.member->species;
    s.compared = ex.member->compared;
    s.cdl = r.values[ex.params];  // the model's Cdl, the last parameter
    s.area = ex.area;
    r.impedanceChiSquare = kinfit::ImpedanceChiSquare(r.targets, r.model, s);
    if (!last.traceError.empty()) r.message = last.traceError;
    pr.values = r.values;
    r.determinacy = kinfit::AssessDeterminacy(pr, r.values);
    r.warning = r.determinacy.message;
    return r;
}

}  // namespace pellucor::kinmodels
