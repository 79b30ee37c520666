// The fit windows as a person reads them: every caption's text lies whole in
// its label and clear of other captions and controls, every window is wide
// enough for its title, and the run mode of the parameter window is one
// choice whatever flags the program state holds.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <vector>

#include "dialogs/fit/FitWindowTest.h"
#include "dialogs/fit/TCDCForm.h"
#include "dialogs/fit/TOptForm.h"
#include "dialogs/fit/TParForm.h"
#include "dialogs/fit/TProgressForm.h"
#include "dialogs/fit/TProsimForm.h"
#include "ShownWhole.h"
#include "core/TextHelpers.h"
#include "dialogs/input/SmallInputForms.h"
#include "dialogs/input/TCPEForm.h"
#include "platform/qt/Captions.h"

namespace pellucor::fitwin {
namespace {

using testing::FitWindowTest;
using testing::SaveScreenshot;

class ReadableWindows : public FitWindowTest {};

// Where a label's text is drawn in window coordinates (single-line plain
// text, placed by the label's alignment), and whether it fits the label.
struct TextBox {
    QRect rect;
    bool fits;
};

TextBox DrawnText(const QLabel& l, QWidget& window) {
    const QFontMetrics fm(l.font());
    QString text = l.text();
    if (l.textFormat() == Qt::RichText) text.remove(QRegularExpression("<[^>]*>"));
    const int w = fm.horizontalAdvance(text);
    const QRect inner = l.contentsRect();
    int x = inner.left();
    if (l.alignment() & Qt::AlignHCenter) x = inner.left() + (inner.width() - w) / 2;
    if (l.alignment() & Qt::AlignRight) x = inner.right() + 1 - w;
    const int h = fm.ascent() + fm.descent();
    const int y = inner.top() + (inner.height() - h) / 2;
    const QPoint at = l.mapTo(&window, QPoint(x, y));
    return {QRect(at, QSize(w, h)), w <= inner.width()};
}

// Controls a caption's text must not run into.
bool IsControl(QWidget* w) {
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractButton*>(w);
}

void ExpectCaptionsReadable(QWidget& window, const char* name) {
    window.show();
    QCoreApplication::processEvents();
    SaveScreenshot(window, name);
    std::vector<std::pair<std::string, QRect>> texts;
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&window) || l->text().trimmed().isEmpty() || l->wordWrap()) continue;
        TextBox t = DrawnText(*l, window);
        // Two texts that touch read as one word: keep two pixels either side.
        t.rect.adjust(-2, 0, 2, 0);
        const std::string what = std::string(name) + " \"" + l->text().toStdString() + "\"";
        EXPECT_TRUE(t.fits) << what << " is cut";
        for (const auto& [other, rect] : texts) EXPECT_FALSE(rect.intersects(t.rect)) << what << " runs into " << other;
        for (QWidget* c : window.findChildren<QWidget*>()) {
            if (!IsControl(c) || !c->isVisibleTo(&window) || c->isAncestorOf(l)) continue;
            const QRect r(c->mapTo(&window, QPoint(0, 0)), c->size());
            EXPECT_FALSE(r.intersects(t.rect)) << what << " runs into " << c->objectName().toStdString();
        }
        texts.emplace_back(what, t.rect);
    }
    // The title reads whole.
    EXPECT_GE(window.width(), platform::qt::CaptionWidth(window.windowTitle()))
        << name << " \"" << window.windowTitle().toStdString() << "\"";
    window.hide();
}

TEST_F(ReadableWindows, CaptionsOfTheFitWindowsReadWhole) {
    TParForm par(nullptr);
    ExpectCaptionsReadable(par, "ParForm");
    TOptForm opt(nullptr);
    ExpectCaptionsReadable(opt, "OptForm");
    TProsimForm prosim(nullptr);
    ExpectCaptionsReadable(prosim, "ProsimForm");
    TProgressForm progress(nullptr);
    ExpectCaptionsReadable(progress, "ProgressForm");
}

// Every edit the program fills with a number shows the longest number it
// can hold whole, sign, first digit and exponent included: a number cut at
// either end reads as another number.
TEST_F(ReadableWindows, TheLongestNumbersReadWhole) {
    // Parameters lie between 1e-32 and 1e32 in magnitude, with a sign;
    // errors, noise levels and the area are any non-negative number.
    const QString parameter = QString::fromStdString(FormatGeneral(-8.888e-32, 4));
    const QString any = QString::fromStdString(FormatGeneral(8.888e-308, 4));
    TParForm par(nullptr);
    TProsimForm prosim(nullptr);
    TOptForm opt(nullptr);
    dialogs::TSAreaForm area(nullptr);
    struct Case {
        std::string name;
        QLineEdit* edit;
        QString text;
    };
    std::vector<Case> cases;
    for (QLineEdit* e : prosim.findChildren<QLineEdit*>())
        cases.push_back({"ProsimForm " + e->objectName().toStdString(), e, parameter});
    for (QLineEdit* e : par.findChildren<QLineEdit*>()) cases.push_back({"ParForm " + e->objectName().toStdString(), e, parameter});
    for (QLineEdit* e : par.findChildren<QLineEdit*>()) cases.push_back({"ParForm " + e->objectName().toStdString(), e, any});
    for (const char* n : {"Edit1", "Edit2"}) cases.push_back({std::string("OptForm ") + n, opt.findChild<QLineEdit*>(n), any});
    cases.push_back({"SAreaForm Edit1", area.findChild<QLineEdit*>("Edit1"), any});
    ASSERT_EQ(cases.size(), 15u + 45u + 45u + 2u + 1u);
    for (const Case& c : cases) {
        ASSERT_NE(c.edit, nullptr) << c.name;
        c.edit->setText(c.text);
        EXPECT_TRUE(testing_support::ShowsWholeText(*c.edit)) << c.name << " \"" << c.text.toStdString() << "\"";
    }
    // The wider edits leave every caption whole and clear of the controls.
    ExpectCaptionsReadable(prosim, "ProsimForm wide");
    ExpectCaptionsReadable(opt, "OptForm wide");
}

// A number typed longer than its edit is shown from its first character
// once the person leaves the edit, in every window where numbers are typed:
// its end alone ("00123456E-5" of "2.00123456E-5") reads as another number.
// So is a long text the program writes into an edit the person is not in.
TEST_F(ReadableWindows, TypedNumbersLongerThanTheirEditShowTheirStartOnceLeft) {
    TParForm par(nullptr);
    TProsimForm prosim(nullptr);
    TOptForm opt(nullptr);
    dialogs::TSAreaForm area(nullptr);
    dialogs::TCPEForm cpe(nullptr);
    struct Case {
        std::string name;
        QWidget* window;
        QLineEdit* edit;
    };
    std::vector<Case> cases;
    for (int r : {1, 2, 11, 15}) cases.push_back({"ProsimForm row " + std::to_string(r), &prosim, prosim.Edits[r]});
    for (int r : {1, 15}) cases.push_back({"ParForm start " + std::to_string(r), &par, par.StartEdits[r]});
    for (const char* n : {"Edit1", "Edit2"}) cases.push_back({std::string("OptForm ") + n, &opt, opt.findChild<QLineEdit*>(n)});
    cases.push_back({"SAreaForm Edit1", &area, area.Edit1});
    for (QLineEdit* e : {cpe.Edit1, cpe.Edit2, cpe.Edit3}) cases.push_back({"CPEForm " + e->objectName().toStdString(), &cpe, e});
    const QString texts[] = {"2.00123456E-5", "12.3456789", "-0.000123456789012345678901234567890"};
    QWidget* shown = nullptr;
    for (const Case& c : cases) {
        ASSERT_NE(c.edit, nullptr) << c.name;
        if (shown != c.window) {
            if (shown) shown->hide();
            shown = c.window;
            c.window->show();
            c.window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(c.window)) << c.name;
        }
        for (const QString& text : texts) {
            const std::string what = c.name + " \"" + text.toStdString() + "\"";
            c.edit->setFocus();
            ASSERT_TRUE(c.edit->hasFocus()) << what;
            c.edit->clear();
            QTest::keyClicks(c.edit, text);
            ASSERT_EQ(c.edit->text(), text) << what;
            // The longest text scrolls while it is typed: its start is out of view.
            if (text == texts[2]) {
                EXPECT_FALSE(testing_support::ShowsFromFirstCharacter(*c.edit)) << what;
            }
            QTest::keyClick(c.edit, Qt::Key_Tab);
            ASSERT_FALSE(c.edit->hasFocus()) << what;
            EXPECT_EQ(c.edit->text(), text) << what;
            EXPECT_TRUE(testing_support::ShowsFromFirstCharacter(*c.edit)) << what;
        }
    }
    shown->hide();
    // Written by the program into edits the person is not in, a new text or
    // the one they hold: the quick simulator takes the parameter window's
    // texts as they are.
    for (const QString& text : {QString("9.87654321098765432109876543210E-5"), texts[2]}) {
        par.StartEdits[1]->setText(text);
        par.StartEdits[2]->setText(text);
        InstallWindows({&par, nullptr, nullptr, nullptr});
        prosim.LoadFromParameterForm();
        InstallWindows({});
        for (QLineEdit* e : {par.StartEdits[1], par.StartEdits[2], prosim.Edits[1], prosim.Edits[2]}) {
            EXPECT_EQ(e->text(), text);
            EXPECT_TRUE(testing_support::ShowsFromFirstCharacter(*e)) << e->objectName().toStdString();
        }
    }
}

// Whatever run-mode flags the state holds when the window shows them, one
// button is checked, and OK reads back exactly that one mode.
TEST_F(ReadableWindows, TheRunModeIsOneChoice) {
    struct Case {
        const char* name;
        bool iterate, monitor, simulate;
        QRadioButton* TParForm::*shown;
    } cases[] = {
        // "Select Model" with no data forces simulate mode while monitor mode stays.
        {"monitor and simulate", false, true, true, &TParForm::ReviewRadioBtn},
        {"iterate and simulate", true, false, true, &TParForm::IternRadioBtn},
        {"all three", true, true, true, &TParForm::ReviewRadioBtn},
        {"simulate alone", false, false, true, &TParForm::SimnRadioBtn},
        {"iterate alone", true, false, false, &TParForm::IternRadioBtn},
    };
    for (const Case& c : cases) {
        TParForm f(nullptr);
        InstallWindows({&f, nullptr, nullptr, nullptr});
        ProgramState& s = State();
        s.Run.IterateMode = c.iterate;
        s.Run.MonitorMode = c.monitor;
        s.Run.SimulateMode = c.simulate;
        s.Run.BatchMode = false;
        f.ShowModelInfo(s.Files.DataFileName);
        f.FormActivate();
        int checked = 0;
        for (QRadioButton* b : {f.BatchRadioBtn, f.IternRadioBtn, f.ReviewRadioBtn, f.SimnRadioBtn})
            checked += b->isChecked();
        EXPECT_EQ(checked, 1) << c.name;
        EXPECT_TRUE((f.*c.shown)->isChecked()) << c.name;
        f.ReadRunMode();
        EXPECT_EQ(s.Run.IterateMode + s.Run.MonitorMode + s.Run.SimulateMode + s.Run.BatchMode, 1) << c.name;
        EXPECT_EQ(s.Run.SimulateMode, c.shown == &TParForm::SimnRadioBtn) << c.name;
        InstallWindows({});
    }
}

}  // namespace
}  // namespace pellucor::fitwin
