#pragma once
// The optimisation examples A, B and C, and D as kinetic fits: each
// example's mechanism drives the kinetic simplex, and one "Proceed" is a
// chain of runs (four for A, B and C, three for D), each run starting from
// the optimum of the one before. The windows show what this returns.
#include <string>
#include <vector>

#include "kinetics/fitting/ComparisonSpectra.h"
#include "kinetics/fitting/Determinacy.h"
#include "kinetics/fitting/KineticSimplex.h"
#include "kinetics/fitting/PatternSearch.h"
#include "kinetics/models/LinearisedKinetics.h"

namespace pellucor::kinmodels {

enum class OptimExample { A, BC, D };

struct ExampleInfo {
    const kinfit::SimplexMember* member;
    int params;     // parameters of the data file
    int runs;       // simplex runs per "Proceed"
    double area;    // cm2, of the comparison spectra
    bool (*kinetics)(const DVector& p, double E, LinearisedKinetics& s);
};

const ExampleInfo& Example(OptimExample which);

// The model quantities of the example at E: 1..8 = a1..a8, 9 = 1/Rt.
// False when the mechanism has no finite state there.
bool ExampleQuantities(OptimExample which, const DVector& p, double E, kinfit::FitQuantities& q);

// Where the example's mechanism departs from its own polarization curve by
// design, "" elsewhere: the linearisation of example D takes steps 4, 7 and
// -7 as chemical (their b enter neither 1/Rt nor the rate derivatives), so
// with b4, b7 or b-7 not zero its spectrum at zero frequency misses the
// slope of the curve the window draws (by 11 to 15 % with 5, 12 and 8).
std::string ExampleSpectrumNote(OptimExample which, const DVector& p);

struct ExampleFitInput {
    OptimExample which = OptimExample::A;
    DVector start;                               // [1..params]
    std::vector<bool> free;                      // [0..params-1]
    std::vector<std::string> names;              // for messages
    std::vector<double> potentials;
    std::vector<std::vector<double>> elements;   // per potential, circuit order
    std::vector<std::vector<double>> resolution; // half a unit of each element's last digit (empty: exact)
    CircuitType circuit = CircuitType::LRBased;
    std::string tracePath;                       // "simpkbs.dat" of the kinetics folder, or ""
    int evaluationLimit = 0;                     // above 0: replaces the member's limit
    kinfit::SpectrumSettings spectra;            // species, compared and cdl are filled in here
};

struct ExampleFitResult {
    bool ok = false;
    std::string message;               // why nothing was changed (ok false)
    DVector values;                    // the optimum of the last run
    double misfit = 0;                 // of the last run, scaled by the compared count
    // Whether every term of the last run's misfit is within what the
    // rounding of the data can leave in it (kinfit::CheckTermsAgainstRounding
    // of TargetTermBounds, settled by kinfit::SettleWithinRounding, whose
    // point then is `values`): only then does the model follow the data;
    // otherwise the chain ended at a local minimum.
    kinfit::RoundingCheck rounding;
    bool followsData = false;
    double impedanceChiSquare = 0;
    int evaluations = 0;               // all runs together
    std::vector<kinfit::FitQuantities> targets, model;
    // How well the data determine the free parameters at the optimum; when
    // they do not, `warning` says which values are not reliable (the values
    // are still the optimum the fit found).
    kinfit::Determinacy determinacy;
    std::string warning;
};

// The runs of one "Proceed". A refused run or one without an answer ends the
// chain with its message and changes nothing (values = the start).
ExampleFitResult RunExampleFit(const ExampleFitInput& in);

}  // namespace pellucor::kinmodels
