#pragma once
// Pictures of the reaction mechanisms of the model windows, for the bmp
// folder beside the circuit pictures ("PassModel.BMP", "NiDepModel.BMP",
// "FeModelAds.BMP").
// A mechanism is described by its species (each in a cell of a small grid)
// and its steps (an arrow from one species to another with the step's
// name); a step and its reverse are drawn as two parallel arrows.
//
// As for the circuit pictures, the layout is worked out in plain units
// first and then painted, so tests check positions without reading text.
#include <QImage>
#include <QLineF>
#include <QRectF>

#include <string>
#include <vector>

namespace pellucor::circuitpics {

struct MechanismSpecies {
    std::string name;
    int column = 0, row = 0;
};

struct MechanismStep {
    int from = 0, to = 0;  // species indices
    std::string label;     // "k1", "k-1 +A-", ...
};

struct MechanismDescription {
    std::string fileName;  // "PassModel.BMP"
    std::string title;
    std::vector<MechanismSpecies> species;
    std::vector<MechanismStep> steps;
};

// The mechanisms of the model windows that show a mechanism picture.
const std::vector<MechanismDescription>& ModelMechanisms();

struct MechanismArrow {
    QLineF line;  // tail to head, between the two boxes' edges
    QRectF labelBox;
    std::string label;
};

struct MechanismLayout {
    double width = 0, height = 0;
    std::vector<QRectF> boxes;  // one per species
    std::vector<MechanismArrow> arrows;
};

inline constexpr double SpeciesBoxWidth = 64, SpeciesBoxHeight = 22, CellWidth = 112, CellHeight = 62,
                        TitleHeight = 16, ArrowGap = 4;

MechanismLayout LayOutMechanism(const MechanismDescription& m);

// The picture on a white image, the layout scaled to fit and centred
// (scale and offset as MapLayout of the circuit pictures).
QImage DrawMechanismPicture(const MechanismDescription& m, int width = 354, int height = 194);
struct MechanismMapping {
    double scale = 1, dx = 0, dy = 0;
};
MechanismMapping MapMechanism(const MechanismLayout& layout, int width, int height);

// Writes every mechanism picture into `folder`; returns the failures.
int WriteMechanismPictures(const std::string& folder);

}  // namespace pellucor::circuitpics
