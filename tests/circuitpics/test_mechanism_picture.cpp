// Mechanism pictures: where the layout puts species and arrows, and the
// pixels of the drawn boxes and arrows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>

#include "OffscreenAppEnvironment.h"
#include "tools/circuitpics/MechanismPicture.h"

namespace pellucor::circuitpics {
namespace {

::testing::Environment* const kMechEnv = testing_support::AddOffscreenAppEnvironment<QGuiApplication>();

const MechanismDescription& Named(const std::string& file) {
    for (const MechanismDescription& m : ModelMechanisms())
        if (m.fileName == file) return m;
    throw std::runtime_error(file);
}

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

TEST(MechanismLayout, SpeciesInTheirCellsAndArrowsBetweenBoxEdges) {
    const MechanismDescription& m = Named("PassModel.BMP");
    const MechanismLayout l = LayOutMechanism(m);
    ASSERT_EQ(l.boxes.size(), 3u);
    ASSERT_EQ(l.arrows.size(), 3u);
    EXPECT_DOUBLE_EQ(l.width, 3 * CellWidth);
    EXPECT_DOUBLE_EQ(l.height, TitleHeight + 2 * CellHeight);
    EXPECT_DOUBLE_EQ(l.boxes[1].center().x(), 2.5 * CellWidth);
    // Step 1 (free -> M-A_ad) and its reverse run side by side, apart by 2 x the gap,
    // from the right edge of the first box to the left edge of the second.
    const QLineF& k1 = l.arrows[0].line;
    const QLineF& km1 = l.arrows[1].line;
    EXPECT_DOUBLE_EQ(k1.p1().x(), l.boxes[0].right());
    EXPECT_DOUBLE_EQ(k1.p2().x(), l.boxes[1].left());
    EXPECT_DOUBLE_EQ(km1.p1().x(), l.boxes[1].left());
    EXPECT_NEAR(std::abs(k1.p1().y() - km1.p2().y()), 2 * ArrowGap, 1e-12);
    // Step 2 goes straight down to the dissolved metal.
    const QLineF& k2 = l.arrows[2].line;
    EXPECT_DOUBLE_EQ(k2.p1().y(), l.boxes[0].bottom());
    EXPECT_DOUBLE_EQ(k2.p2().y(), l.boxes[2].top());
    EXPECT_EQ(l.arrows[2].label, "k2, -2e");
}

TEST(MechanismPicture, BoxesAndArrowsWhereTheLayoutPutsThem) {
    for (const MechanismDescription& m : ModelMechanisms()) {
        const QImage img = DrawMechanismPicture(m);
        ASSERT_EQ(img.size(), QSize(354, 194));
        img.save(QString::fromStdString(std::string(PELLUCOR_BUILD_DIR) + "/" + m.fileName + ".png"));
        const MechanismLayout l = LayOutMechanism(m);
        const MechanismMapping map = MapMechanism(l, img.width(), img.height());
        auto X = [&](double x) { return static_cast<int>(std::floor(map.dx + map.scale * x)); };
        auto Y = [&](double y) { return static_cast<int>(std::floor(map.dy + map.scale * y)); };
        for (const QRectF& b : l.boxes) {
            // The top edge is dark along the whole box, and so are the two sides.
            const int top = Y(b.top());
            int dark = 0;
            for (int x = X(b.left()) + 1; x < X(b.right()); ++x) dark += Dark(img, x, top) || Dark(img, x, top + 1);
            EXPECT_EQ(dark, X(b.right()) - X(b.left()) - 1) << m.fileName;
            const int midY = Y(b.top() + 2);
            EXPECT_TRUE(Dark(img, X(b.left()), midY) || Dark(img, X(b.left()) + 1, midY)) << m.fileName;
            // Outside the box, left of it: white.
            EXPECT_FALSE(Dark(img, X(b.left()) - 3, midY)) << m.fileName;
        }
        for (const MechanismArrow& a : l.arrows) {
            // A point a third of the way along each arrow is drawn.
            const QPointF p = a.line.pointAt(0.3);
            bool found = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) found = found || Dark(img, X(p.x()) + dx, Y(p.y()) + dy);
            EXPECT_TRUE(found) << m.fileName << " " << a.label;
        }
    }
}

TEST(MechanismPicture, FilesAreWritten) {
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/mechanismpics/";
    std::filesystem::remove_all(dir);
    EXPECT_EQ(WriteMechanismPictures(dir), 0);
    QImage back(QString::fromStdString(dir + "PassModel.BMP"));
    EXPECT_EQ(back.size(), QSize(354, 194));
    EXPECT_TRUE(std::filesystem::exists(dir + "FeModelAds.BMP"));
    EXPECT_EQ(QImage(QString::fromStdString(dir + "NiDepModel.BMP")).size(), QSize(354, 194));
}

// The nickel mechanism: NiOH+ to NiOH_ad (step 1) from the right edge of
// one box to the left edge of the next, then NiOH_ad straight down to the
// metal (step 3).
TEST(MechanismLayout, NickelStepsRunAcrossThenDown) {
    const MechanismDescription& m = Named("NiDepModel.BMP");
    const MechanismLayout l = LayOutMechanism(m);
    ASSERT_EQ(l.boxes.size(), 3u);
    ASSERT_EQ(l.arrows.size(), 2u);
    EXPECT_EQ(m.species[1].name, "NiOH_ad");
    EXPECT_DOUBLE_EQ(l.width, 2 * CellWidth);
    const QLineF& k1 = l.arrows[0].line;
    EXPECT_DOUBLE_EQ(k1.p1().x(), l.boxes[0].right());
    EXPECT_DOUBLE_EQ(k1.p2().x(), l.boxes[1].left());
    EXPECT_DOUBLE_EQ(k1.p1().y(), l.boxes[0].center().y());
    const QLineF& k3 = l.arrows[1].line;
    EXPECT_DOUBLE_EQ(k3.p1().y(), l.boxes[1].bottom());
    EXPECT_DOUBLE_EQ(k3.p2().y(), l.boxes[2].top());
    EXPECT_DOUBLE_EQ(k3.p1().x(), l.boxes[1].center().x());
    EXPECT_EQ(l.arrows[0].label, "k1, +e");
    EXPECT_EQ(l.arrows[1].label, "k3, +e");
}

}  // namespace
}  // namespace pellucor::circuitpics
