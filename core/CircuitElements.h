#pragma once
// The circuit elements: one entry per element letter, read by everything that
// knows the elements: the grammar check and the parser of circuit codes, the
// evaluator, the derivative routine, the confidence-region window, the help
// pages and the circuit pictures. An entry gives the element's parameter
// kinds (their ElementCodes and their rows of ElementKindTable), the level at
// which its first parameter is used inverted, its impedance function and its
// derivative function, its name in the help pages and how its picture is
// drawn.
//
// Adding an element is its entry and its two functions, all in
// core/CircuitElements.cpp; its parameter kinds take the next ElementCodes
// (MaxElementCode in core/ElementKinds.h follows them). The evaluator
// computes R, C, L, W and Q in point loops of its own for speed, which give
// the values of their impedance functions; every other element it computes
// through its function.
#include <span>

#include "core/Complex.h"
#include "core/ElementKinds.h"

namespace pellucor {

// The most parameters an element has (Y).
inline constexpr int MaxElementParams = 7;

// 1/sqrt(2) as the evaluator takes it (W, T, O and G).
inline constexpr double EvaluatorRootHalf = 0.707107;

// An element's contribution at the angular frequency omega (wInv = 1/omega)
// to the running sum of its level: an impedance at series levels, an
// admittance at parallel levels. p[0], p[1], ... are its parameters as
// evaluated: signed, and the first inverted where the entry says.
using ElementValue = Complex (*)(bool series, const double* p, double omega, double wInv);

// The contribution as the derivative routine computes it, and its partial
// derivatives with respect to each of the element's parameters as evaluated
// (d[j] for p[j]).
struct ElementSlopes {
    double re = 0.0, im = 0.0;
    Complex d[MaxElementParams];
};
// A derivative function may step the parameters p while it runs; it leaves
// each as its difference step puts it back (v + h - h).
using ElementDerivatives = void (*)(bool series, double* p, double omega, double wInv, ElementSlopes& r);

// At which level the evaluator uses an element's first parameter inverted
// (the value as evaluated is the reciprocal of the number shown): the
// elements whose natural form is an admittance at series levels, R and L at
// parallel levels.
enum class InvertedAt : unsigned char { Never, SeriesLevel, ParallelLevel };

// How the circuit pictures draw an element (core draws nothing; the picture
// tool has a routine for each).
enum class ElementPicture : unsigned char { Resistor, Capacitor, Inductor, ConstantPhase, Box };

struct CircuitElement {
    char letter;                     // upper case
    const char* helpName;            // what the help pages call it
    InvertedAt inverted;             // its first parameter's
    bool distributed;                // a distribution of activation energies (sets DistributedElement)
    ElementValue value;              // the evaluator's contribution
    ElementDerivatives derivatives;  // the derivative routine's
    ElementPicture picture;
    int firstKind;                   // ElementCode of its first parameter; the others follow
    int paramCount;
    ElementKind params[MaxElementParams];  // the ElementKindTable rows of its parameters, in order
};

// The entry of an element letter (upper case); null for any other character,
// A, K and Z included.
const CircuitElement* CircuitElementOf(char letter);
// Every element, in letter order.
std::span<const CircuitElement> CircuitElements();

}  // namespace pellucor
