/*
 * Turns small tables of reaction species and steps into BMP pictures of boxes joined by arrows.
 * WriteMechanismPictures takes each entry of ModelMechanisms to DrawMechanismPicture, which has
 * LayOutMechanism place everything in plain units, MapMechanism fit that layout to the image, and
 * then paints it. Species are known by their index throughout, so boxes must stay in the order of
 * the species list.
 */
#include "tools/circuitpics/MechanismPicture.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace pellucor::circuitpics {

// A step's two numbers are indexes into the species list of its own entry, so reordering species
// redirects the arrows.
const std::vector<MechanismDescription>& ModelMechanisms() {
    static const std::vector<MechanismDescription> list = {
        // Simple passivation: the anion adsorbs on free sites (1, back -1);
        // the metal dissolves from the free sites (2).
        {"PassModel.BMP",
         "Simple passivation",
         {{"M (free)", 0, 0}, {"M-A_ad", 2, 0}, {"M2+ (sol)", 0, 1}},
         {{0, 1, "k1, +A-"}, {1, 0, "k-1"}, {0, 2, "k2, -2e"}}},
        // Nickel electrocrystallization: NiOH+ is reduced to NiOH_ad on free
        // sites (1), NiOH_ad to the metal below it (3), one electron each
        // (two columns, so the picture is drawn larger than a row of three).
        {"NiDepModel.BMP",
         "Electrocrystallization of nickel",
         {{"NiOH+ (sol)", 0, 0}, {"NiOH_ad", 1, 0}, {"Ni (metal)", 1, 1}},
         {{0, 1, "k1, +e"}, {1, 2, "k3, +e"}}},
        // Iron with chlorides: FeOH_ad (1) dissolves (2); chloride adsorbs
        // (3) and is oxidised (4); FeCl_ad also forms directly (5) and
        // dissolves (6).
        {"FeModelAds.BMP",
         "Iron dissolution with chlorides",
         {{"Fe (free)", 0, 1}, {"FeOH_ad", 1, 0}, {"FeCl-_ad", 1, 2}, {"FeCl_ad", 2, 1}, {"Fe2+ (sol)", 3, 0}},
         {{0, 1, "k1, -e"},
          {1, 4, "k2, -e"},
          {0, 2, "k3, +Cl-"},
          {2, 3, "k4, -e"},
          {0, 3, "k5, -e"},
          {3, 4, "k6, -e"}}},
    };
    return list;
}

MechanismLayout LayOutMechanism(const MechanismDescription& m) {
    MechanismLayout out;
    // Starting at 1 keeps the layout's size above zero without species, since MapMechanism divides
    // by it. The highest index counts, not the number used: columns 0 and 2 make three, the middle
    // one empty.
    int columns = 1, rows = 1;
    for (const MechanismSpecies& s : m.species) {
        columns = std::max(columns, s.column + 1);
        rows = std::max(rows, s.row + 1);
    }
    out.width = columns * CellWidth;
    out.height = TitleHeight + rows * CellHeight;
    for (const MechanismSpecies& s : m.species) {
        const double cx = (s.column + 0.5) * CellWidth, cy = TitleHeight + (s.row + 0.5) * CellHeight;
        out.boxes.emplace_back(cx - SpeciesBoxWidth / 2, cy - SpeciesBoxHeight / 2, SpeciesBoxWidth,
                               SpeciesBoxHeight);
    }
    // Where the line from a box's centre towards `to` leaves the box.
    auto edgePoint = [](const QRectF& box, QPointF to) {
        const QPointF c = box.center();
        const double dx = to.x() - c.x(), dy = to.y() - c.y();
        // The share of the way to `to` at which a side is reached; the nearer side wins. For a 40
        // by 20 box and an offset of (100, 20), tx is 0.2 and ty 0.5, so the line leaves at (20,
        // 4) from the centre. 1e9 takes a direction without movement out of the choice.
        const double tx = dx == 0 ? 1e9 : (box.width() / 2) / std::abs(dx);
        const double ty = dy == 0 ? 1e9 : (box.height() / 2) / std::abs(dy);
        const double t = std::min(tx, ty);
        return QPointF(c.x() + dx * t, c.y() + dy * t);
    };
    for (const MechanismStep& st : m.steps) {
        // A step naming no existing box is dropped, and so is one from a species to itself, whose
        // length of zero would spoil the division below.
        if (st.from < 0 || st.to < 0 || st.from >= static_cast<int>(out.boxes.size()) ||
            st.to >= static_cast<int>(out.boxes.size()) || st.from == st.to)
            continue;
        const QRectF &a = out.boxes[st.from], &b = out.boxes[st.to];
        // A step whose reverse is drawn too runs on its own side of the axis.
        bool paired = false;
        for (const MechanismStep& o : m.steps)
            if (o.from == st.to && o.to == st.from) paired = true;
        QPointF d = b.center() - a.center();
        const double len = std::hypot(d.x(), d.y());
        // The normal turns round with the step, so a pair parts to opposite sides: with y growing
        // downwards, a step to the right has (0, 1), its reverse (0, -1).
        const QPointF normal(-d.y() / len, d.x() / len);
        const QPointF shift = paired ? normal * ArrowGap : QPointF();
        const QPointF tail = edgePoint(a, b.center()) + shift, head = edgePoint(b, a.center()) + shift;
        MechanismArrow arrow;
        arrow.line = QLineF(tail, head);
        arrow.label = st.label;
        const QPointF mid = (tail + head) / 2 + normal * (paired ? 11.0 : 8.0);
        arrow.labelBox = QRectF(mid.x() - 30, mid.y() - 6, 60, 12);
        out.arrows.push_back(arrow);
    }
    return out;
}

MechanismMapping MapMechanism(const MechanismLayout& layout, int width, int height) {
    MechanismMapping m;
    // At least 4 pixels stay free on each side, and small layouts grow to double size at most. A
    // 100 by 50 layout in a 158 by 108 image gets min(1.5, 2, 2) = 1.5, dx 4 and dy 16.5.
    m.scale = std::min({(width - 8) / layout.width, (height - 8) / layout.height, 2.0});
    m.dx = (width - layout.width * m.scale) / 2;
    m.dy = (height - layout.height * m.scale) / 2;
    return m;
}

QImage DrawMechanismPicture(const MechanismDescription& m, int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    const MechanismLayout layout = LayOutMechanism(m);
    const MechanismMapping map = MapMechanism(layout, width, height);
    QPainter p(&img);
    // Moving before scaling keeps dx and dy in image pixels; font and pen sizes below are in
    // layout units and grow with the scale.
    p.translate(map.dx, map.dy);
    p.scale(map.scale, map.scale);
    QFont font("Arial");
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRectF(0, 0, layout.width, TitleHeight), Qt::AlignCenter, QString::fromStdString(m.title));
    for (size_t i = 0; i < layout.boxes.size(); ++i) {
        p.setBrush(QColor(255, 255, 200));
        p.drawRect(layout.boxes[i]);
        p.drawText(layout.boxes[i], Qt::AlignCenter, QString::fromStdString(m.species[i].name));
    }
    p.setBrush(Qt::black);
    for (const MechanismArrow& a : layout.arrows) {
        p.drawLine(a.line);
        // Head: a small filled triangle at the line's end.
        const QPointF tip = a.line.p2();
        // Unit vector along the arrow, so the head is 6 long and 5 wide whatever the line's
        // length.
        const QPointF dir = (a.line.p2() - a.line.p1()) / a.line.length();
        const QPointF side(-dir.y(), dir.x());
        p.drawPolygon(QPolygonF({tip, tip - dir * 6 + side * 2.5, tip - dir * 6 - side * 2.5}));
        p.drawText(a.labelBox, Qt::AlignCenter, QString::fromStdString(a.label));
    }
    return img;
}

int WriteMechanismPictures(const std::string& folder) {
    // With an error code the call does not throw; a folder that could not be made shows up as
    // failed saves in the count returned.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int failed = 0;
    for (const MechanismDescription& m : ModelMechanisms())
        if (!DrawMechanismPicture(m).save(QString::fromStdString(dir + m.fileName), "BMP")) ++failed;
    return failed;
}

}  // namespace pellucor::circuitpics
