// Confidence regions against closed forms: the ellipse of a 2 x 2
// covariance for every level (half-axes, tilt, and every one of its 180
// points on the region's boundary), the refusals that keep NaN off the
// chart, the reciprocal flags, and the window drawn from a covariance file.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <set>

#include "ModalPerson.h"
#include "OutputTest.h"
#include "chart/widget/ChartWidget.h"
#include "core/ElementKinds.h"
#include "dialogs/results/ConfidenceRegions.h"
#include "dialogs/results/TCovarForm.h"
#include "dialogs/results/TSeeVaryForm.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtServices.h"

namespace pellucor::results {
namespace {

using output::testing::OutputTest;

TEST(ConfidenceEllipse, HalfAxesTiltAndPointsForEveryLevel) {
    struct Case {
        const char* name;
        double sa, sb, rho;  // percent standard errors, correlation
        double tiltDeg;      // direction of the longer half-axis
    } cases[] = {
        {"uncorrelated, x longer", 5, 2, 0, 0},      {"uncorrelated, y longer", 2, 5, 0, 90},
        {"rho +0.5", 5, 3, 0.5, NAN},                {"rho -0.5", 5, 3, -0.5, NAN},
        {"rho +0.99", 4, 1, 0.99, NAN},              {"rho -0.99", 4, 1, -0.99, NAN},
        {"equal variance, rho +0.5", 5, 5, 0.5, 45}, {"equal variance, rho -0.5", 5, 5, -0.5, -45},
        {"tiny correlation", 5, 2, 1e-9, 0},
    };
    for (const auto& c : cases) {
        const double A = std::pow(c.sa / 100, 2), B = std::pow(c.sb / 100, 2);
        const double K = c.rho * std::sqrt(A * B);
        const double D = A * B - K * K;
        // Closed forms: the eigenvalues of [A K; K B].
        const double lmax = (A + B) / 2 + std::sqrt(std::pow((A - B) / 2, 2) + K * K);
        const double lmin = (A + B) / 2 - std::sqrt(std::pow((A - B) / 2, 2) + K * K);
        for (int level = 1; level <= 5; ++level) {
            const double q = Level(level).chiSquare;
            Ellipse e;
            ASSERT_EQ(EllipseOf(A, B, K, q, e), EllipseStatus::Drawn) << c.name;
            EXPECT_NEAR(e.h1, 100 * std::sqrt(q * lmax), 1e-9 * e.h1) << c.name;
            EXPECT_NEAR(e.h2, 100 * std::sqrt(q * lmin), 1e-6 * e.h1) << c.name;
            if (!std::isnan(c.tiltDeg)) {
                EXPECT_NEAR(e.tilt * 180 / M_PI, c.tiltDeg, 1e-6) << c.name;
            }
            const auto pts = EllipsePoints(e);
            ASSERT_EQ(pts.size(), 180u);
            // Every point on x' C^-1 x = q (in fractions, not percent).
            for (const auto& [x, y] : pts) {
                const double u = x / 100, v = y / 100;
                const double form = (B * u * u - 2 * K * u * v + A * v * v) / D;
                ASSERT_NEAR(form, q, 1e-6 * q) << c.name << " level " << level;
            }
            // The first point is the end of the longer half-axis, in the tilt's direction.
            EXPECT_NEAR(std::hypot(pts[0].first, pts[0].second), e.h1, 1e-9 * e.h1) << c.name;
            // Points 2 degrees apart, half the way round at point 90.
            EXPECT_NEAR(pts[90].first, -pts[0].first, 1e-9 * e.h1) << c.name;
        }
    }
}

TEST(ConfidenceEllipse, HandWorkedEqualVariances) {
    // sa = sb = 5 %, rho = 0.5: A = B = 0.0025, K = 0.00125; eigenvalues
    // 0.00375 and 0.00125; at 68.3 % (q = 2.3) the half-axes are
    // 100 sqrt(0.008625) = 9.28709 and 100 sqrt(0.002875) = 5.36190, at 45 degrees.
    Ellipse e;
    ASSERT_EQ(EllipseOf(0.0025, 0.0025, 0.00125, 2.3, e), EllipseStatus::Drawn);
    EXPECT_NEAR(e.h1, 9.28709, 1e-5);
    EXPECT_NEAR(e.h2, 5.36190, 1e-5);
    EXPECT_NEAR(e.tilt, M_PI / 4, 1e-12);
    // Zero correlation: the axis-aligned ellipse sqrt(q A), sqrt(q B).
    ASSERT_EQ(EllipseOf(0.0004, 0.0025, 0.0, 6.17, e), EllipseStatus::Drawn);
    EXPECT_NEAR(e.h1, 100 * std::sqrt(6.17 * 0.0025), 1e-12);
    EXPECT_NEAR(e.h2, 100 * std::sqrt(6.17 * 0.0004), 1e-12);
    EXPECT_NEAR(std::fabs(e.tilt), M_PI / 2, 1e-12);
}

TEST(ConfidenceEllipse, RefusedTablesDrawNothing) {
    struct Case {
        const char* name;
        double A, B, K;
        EllipseStatus status;
    } cases[] = {
        {"perfect correlation", 0.0025, 0.0025, 0.0025, EllipseStatus::NotPositive},
        {"correlation above one", 0.0025, 0.0004, 0.0012, EllipseStatus::NotPositive},
        {"negative variance", -0.0025, -0.0004, 0.0, EllipseStatus::NotPositive},
        {"not a number", NAN, 0.0004, 0.0, EllipseStatus::NotFinite},
        {"infinite covariance", 0.0025, 0.0004, INFINITY, EllipseStatus::NotFinite},
        {"vanishing variance", 1e-40, 0.0004, 0.0, EllipseStatus::Empty},
    };
    for (const auto& c : cases) {
        Ellipse e;
        EXPECT_EQ(EllipseOf(c.A, c.B, c.K, 2.3, e), c.status) << c.name;
    }
}

TEST(ReciprocalFlags, ByLetterAndLevel) {
    struct Case {
        const char* code;
        std::vector<bool> flags;
    } cases[] = {
        {"R(CR)", {false, false, true}},          {"CR", {true, false}},
        {"R(Q(RW))", {false, false, false, false, true}},
        {"QL", {true, false, false}},             {"P(R)", {false, false, true}},
        {"(L)", {true}},                          {"F", {true, false, false, false, false, false}},
        {"Y", {false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        ParamSet p;
        for (int i = 1; i <= MaxParams; ++i) p.Reciprocal[i] = true;
        SetReciprocalFlags(c.code, p);
        for (size_t i = 0; i < c.flags.size(); ++i)
            EXPECT_EQ(p.Reciprocal[static_cast<int>(i) + 1], c.flags[i]) << c.code << " parameter " << i + 1;
        for (int i = static_cast<int>(c.flags.size()) + 1; i <= MaxParams; ++i)
            EXPECT_FALSE(p.Reciprocal[i]) << c.code << " beyond " << i;
    }
}

// A covariance file of R(CR) whose normalized table holds relative
// standard errors 2 %, 5 % and 3 % with correlation `rho12` of the first two.
class CovarFormTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        ProgramState& s = State();
        s.Circuit.Code = "R(CR)";
        s.Files.DataFileName = Path("cell7.txt");
        s.Files.ResultsFileName = s.Folders.ParFolder + "cell7, R(CR).par";
        var = s.Folders.CovarsFolder + "cell7, R(CR).var";
    }
    void WriteTable(double rho12, const std::string& entry = "") {
        const double se[4] = {0, 0.02, 0.05, 0.03};
        std::ofstream out(var);
        out << "12/11/2026, 10:00:00\ncell7.txt\npar\ncovars\nWith units, Cij \n";
        for (int i = 1; i <= 3; ++i) out << "    " << i << "  1.0e+00  0.0e+00  0.0e+00\n";
        out << "Normalized, Cij \n";
        for (int i = 1; i <= 3; ++i) {
            out << "    " << i;
            for (int j = 1; j <= 3; ++j) {
                double c = i == j ? se[i] * se[i] : 0.0;
                if ((i == 1 && j == 2) || (i == 2 && j == 1)) c = rho12 * se[1] * se[2];
                if (i == 1 && j == 1 && !entry.empty())
                    out << "  " << entry;
                else
                    out << "  " << std::scientific << c;
            }
            out << "\n";
        }
    }
    std::string var;
};

TEST_F(CovarFormTest, DrawsTheCheckedLevelsAndIntervalsFromTheFile) {
    WriteTable(0.5);
    TCovarForm form;
    form.FormActivate();
    EXPECT_TRUE(services.messages.transcript().empty());
    EXPECT_EQ(form.Label16->text(), "R(CR)");
    EXPECT_EQ(form.Label[2]->text().toStdString(), ElementKindTable(2).ShortName);
    // Levels 1, 3, 5 checked: their ellipses in Series1..3, 180 points each.
    const double A = 0.0004, B = 0.0025, K = 0.5 * 0.02 * 0.05, D = A * B - K * K;
    const int levels[3] = {1, 3, 5};
    for (int k = 1; k <= 3; ++k) {
        const auto& s = *form.Series[k];
        EXPECT_TRUE(s.Active);
        EXPECT_EQ(s.Title, Level(levels[k - 1]).title);
        ASSERT_EQ(s.Count(), 180);
        const double q = Level(levels[k - 1]).chiSquare;
        for (int i = 0; i < 180; ++i) {
            const double u = s.GetxValue(i) / 100, v = s.GetyValue(i) / 100;
            ASSERT_NEAR((B * u * u - 2 * K * u * v + A * v * v) / D, q, 1e-6 * q);
        }
    }
    EXPECT_FALSE(form.Series[4]->Active);
    // Interval lines at x = 0, +-1, +-2, +-3 times 2 % and y = 0, +-1, +-2, +-3 times 5 %.
    const auto& iv = *form.Series[6];
    EXPECT_EQ(iv.Title, "Intervals");
    std::set<double> xs, ys;
    for (int i = 0; i < iv.Count(); ++i) {
        xs.insert(std::round(iv.GetxValue(i) * 1e6) / 1e6);
        ys.insert(std::round(iv.GetyValue(i) * 1e6) / 1e6);
    }
    for (double z : {0.0, 2.0, -2.0, 4.0, -4.0, 6.0, -6.0}) EXPECT_TRUE(xs.count(z)) << "x = " << z;
    for (double z : {0.0, 5.0, -5.0, 10.0, -10.0, 15.0, -15.0}) EXPECT_TRUE(ys.count(z)) << "y = " << z;
    EXPECT_EQ(iv.Count(), (1 + 2 * 3) * 2 * 201);  // the axes, then two lines each way per level
    EXPECT_EQ(form.Chart1->BottomAxis->Title->Caption, std::string(ElementKindTable(1).ShortName) + ", % error");
    // The axes span the ellipses with 20 % margins.
    const double h = 100 * std::sqrt(11.8 * A);
    EXPECT_LT(form.Chart1->BottomAxis->Minimum(), -h);
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/";
    form.show();
    form.grab().save(QString::fromStdString(dir + "CovarForm.png"));
}

TEST_F(CovarFormTest, EqualAspectGivesOnePercentOneLength) {
    WriteTable(0.0);
    TCovarForm form;
    form.CheckBox[8]->setChecked(true);
    form.FormActivate();
    auto* c = form.Chart1;
    const double W = c->ChartRect.Right - c->ChartRect.Left, H = c->ChartRect.Bottom - c->ChartRect.Top;
    const double ux = (c->BottomAxis->Maximum() - c->BottomAxis->Minimum()) / W;
    const double uy = (c->LeftAxis->Maximum() - c->LeftAxis->Minimum()) / H;
    EXPECT_LE(std::fabs((ux - uy) / (ux + uy)), 0.001);
}

TEST_F(CovarFormTest, ReciprocalParameterTitlesAndPairMessages) {
    WriteTable(0.0);
    TCovarForm form;
    form.RadioButton[19 + 1]->setChecked(true);  // first: C (index 2)
    form.RadioButton[3 + 3]->setChecked(true);   // second: R (index 3), at a parallel level: 1/R
    form.FormActivate();
    EXPECT_EQ(form.Chart1->LeftAxis->Title->Caption, "1/ " + std::string(ElementKindTable(1).ShortName) + ", % error");
    struct Case {
        int first, second;
        bool fixed2;
        const char* message;
    } cases[] = {
        {2, 2, false, "Needs different parameters | Cannot do..."},
        {1, 5, false, "Needs two parameters | Cannot do..."},
        {1, 2, true, "Either parameter is fixed | Cannot do..."},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        State().Params.Fixed[2] = c.fixed2;
        form.RadioButton[18 + c.first]->setChecked(true);
        form.RadioButton[3 + c.second]->setChecked(true);
        form.ShowSelectedPair();
        ASSERT_EQ(Boxes().size(), 1u) << c.message;
        EXPECT_EQ(Boxes()[0], c.message);
    }
    State().Params.Fixed[2] = false;
    services.messages.clear();
    for (int k = 1; k <= 5; ++k) form.CheckBox[k]->setChecked(false);
    form.RadioButton[19]->setChecked(true);
    form.RadioButton[5]->setChecked(true);
    form.RedrawPair();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Select confidence levels. | Nothing to display!!!");
}

TEST_F(CovarFormTest, ADamagedOrMissingTableGivesAMessageAndNoPoints) {
    struct Case {
        const char* name;
        double rho;
        const char* entry;  // replaces the first variance ("" keeps it)
        bool write;
    } cases[] = {
        {"missing file", 0.5, "", false},
        {"damaged entry", 0.5, "1.2x-03", true},
        {"not a number", 0.5, "nan", true},
        {"determinant not positive", 1.5, "", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(var);
        if (c.write) WriteTable(c.rho, c.entry);
        services.messages.clear();
        TCovarForm form;
        form.FormActivate();
        EXPECT_FALSE(services.messages.transcript().empty()) << c.name;
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(form.Series[k]->Count(), 0) << c.name << " series " << k;
        }
    }
}

TEST_F(CovarFormTest, CopyNeedsTheResultsFile) {
    WriteTable(0.2);
    TCovarForm form;
    form.FormActivate();
    form.Chart1->SetColor(chart::clBtnFace);
    services.messages.clear();
    form.CopyBitBtnClick();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Cannot copy plot to clipboard. | No results saved...");
    std::ofstream(State().Files.ResultsFileName) << "par\n";
    services.messages.clear();
    form.CopyBitBtnClick();
    EXPECT_EQ(Boxes()[0], "Copied plot to clipboard. | Ready to paste!!!");
    EXPECT_EQ(clipboard.Data(platform::kMimeEmf).substr(40, 4), " EMF");
    EXPECT_EQ(form.Chart1->Color, chart::clBtnFace);
}

}  // namespace
}  // namespace pellucor::results

namespace pellucor::results {
namespace {

// The window as a person opens it (a real modal dialog, real message
// boxes): what its geometry is once every box is answered, and whether any
// two of its controls overlap.
struct Opened {
    QSize size;
    std::vector<std::string> overlaps;
    std::vector<std::string> boxes;
};

// Controls that must not overlap each other: the chart, the parameter and
// option boxes and the buttons, in window coordinates.
std::vector<std::string> Overlaps(QWidget& window) {
    std::vector<std::pair<std::string, QRect>> parts;
    for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow()) continue;
        parts.emplace_back(w->objectName().toStdString(), QRect(w->pos(), w->size()));
    }
    std::vector<std::string> found;
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (parts[i].second.intersects(parts[j].second)) found.push_back(parts[i].first + " / " + parts[j].first);
    return found;
}

Opened OpenAsAPersonWould(QDialog& window, const std::string& shot) {
    Opened o;
    platform::qt::QtMessageBox boxes;
    platform::Services s = platform::services();
    s.messages = &boxes;
    platform::InstallServices(s);
    testing_support::ModalPerson person([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            o.boxes.push_back(box->text().toStdString());
            box->accept();
        } else if (modal == &window && window.isVisible()) {
            QApplication::processEvents();
            o.size = window.size();
            o.overlaps = Overlaps(window);
            window.grab().save(QString::fromStdString(std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/" + shot + ".png"));
            window.accept();
        }
    });
    platform::qt::RunModal(window);
    return o;
}

// Opened with a message (a fixed parameter in the pair, a missing covariance
// file) the window lays itself out as it does without one: the chart, the
// parameter columns and the options side by side, none over another.
TEST_F(CovarFormTest, OpenedWithAMessageTheWindowIsLaidOutWhole) {
    WriteTable(0.5);
    Opened plain;
    {
        TCovarForm form;
        plain = OpenAsAPersonWould(form, "CovarFormPlain");
    }
    EXPECT_TRUE(plain.boxes.empty());
    EXPECT_TRUE(plain.overlaps.empty()) << plain.overlaps.front();
    struct Case {
        const char* name;
        bool fixed;
        bool file;
        const char* box;
    } cases[] = {
        {"a fixed parameter", true, true, "Either parameter is fixed"},
        {"no covariance file", false, false, nullptr},
    };
    for (const Case& c : cases) {
        State().Params.Fixed[1] = c.fixed;
        if (!c.file) std::filesystem::remove(var);
        TCovarForm form;
        const Opened o = OpenAsAPersonWould(form, std::string("CovarForm ") + c.name);
        ASSERT_FALSE(o.boxes.empty()) << c.name;
        if (c.box) {
            EXPECT_EQ(o.boxes[0], c.box) << c.name;
        }
        EXPECT_EQ(o.size, plain.size) << c.name;
        EXPECT_TRUE(o.overlaps.empty()) << c.name << ": " << o.overlaps.front();
    }
}

// The values viewer with no matrix file: the memo and the buttons beside
// it, as wide as without a message.
TEST_F(CovarFormTest, TheValuesViewerOpenedWithAMessageIsLaidOutWhole) {
    State().Run.ResultsComputed = true;
    std::ofstream(State().Folders.TempFolder + "cell7, R(CR).mat") << "matrix\n";
    Opened plain;
    {
        TSeeVaryForm viewer;
        plain = OpenAsAPersonWould(viewer, "SeeVaryFormPlain");
    }
    EXPECT_TRUE(plain.boxes.empty());
    std::filesystem::remove(State().Folders.TempFolder + "cell7, R(CR).mat");
    TSeeVaryForm viewer;
    const Opened o = OpenAsAPersonWould(viewer, "SeeVaryForm no file");
    ASSERT_EQ(o.boxes.size(), 1u);
    EXPECT_EQ(o.boxes[0], "No saved parameters!");
    EXPECT_EQ(o.size, plain.size);
    EXPECT_TRUE(o.overlaps.empty()) << o.overlaps.front();
    EXPECT_GE(viewer.Memo1->width(), 521);
}

}  // namespace
}  // namespace pellucor::results
