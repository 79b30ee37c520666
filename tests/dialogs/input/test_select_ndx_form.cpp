// The data-set choice: which number each radio gives, that the choice
// survives reopening, and that the close box changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "OffscreenAppEnvironment.h"
#include "dialogs/input/TSelectNdxForm.h"
#include "platform/testing/ModalDoubles.h"

using namespace pellucor;
using namespace pellucor::dialogs;

namespace {

::testing::Environment* const kEnv = testing_support::AddOffscreenAppEnvironment<QApplication>();

// Presses the given radio (0 = none) and OK while the dialog is open.
void PressWhileOpen(platform::testing::ScopedModalRunner& modal, int radio) {
    modal.runner.whileOpen = [radio](QDialog& d) {
        auto& f = dynamic_cast<TSelectNdxForm&>(d);
        if (radio > 0) f.Radios()[radio - 1]->click();  // as a click on the radio does
        f.OkBitBtn->click();
    };
}

}  // namespace

TEST(SelectNdxForm, CaptionSizeAndControls) {
    TSelectNdxForm f;
    EXPECT_EQ(f.objectName(), "SelectNdxForm");
    EXPECT_EQ(f.windowTitle(), "Select a data set");
    EXPECT_EQ(f.size(), QSize(179, 151));
    EXPECT_EQ(f.GroupBox1->title(), "Overpotential");
    EXPECT_EQ(f.Label1->text(), "Ecorr = -1.15 V");
    const char* captions[7] = {"-0.05", "0", "0.05", "0.15", "0.20", "0.25", "0.30"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.Radios()[i]->text(), captions[i]);
        EXPECT_EQ(f.Radios()[i]->objectName(), QString("RadioButton%1").arg(i + 1));
        EXPECT_EQ(f.Radios()[i]->isChecked(), i == 4) << captions[i];
    }
    EXPECT_EQ(f.DataSetIndex, 0);
    f.show();
    // Every radio lies whole inside its group and the group inside the window.
    for (QRadioButton* r : f.Radios()) EXPECT_TRUE(f.GroupBox1->rect().contains(r->geometry())) << r->text().toStdString();
    EXPECT_TRUE(f.rect().contains(f.GroupBox1->geometry()));
    EXPECT_TRUE(f.rect().contains(f.OkBitBtn->geometry()));
    std::filesystem::create_directories(PELLUCOR_TEST_OUTPUT_DIR);
    f.grab().save(QString(PELLUCOR_TEST_OUTPUT_DIR) + "/SelectNdxForm.png");
}

TEST(SelectNdxForm, EachRadioGivesItsNumber) {
    for (int radio = 0; radio <= 7; ++radio) {
        platform::testing::ScopedModalRunner modal;
        TSelectNdxForm f;
        PressWhileOpen(modal, radio);
        modal.runner.answers = {true};
        // OK without touching the radios takes the one checked by design.
        const int expected = radio == 0 ? 5 : radio;
        EXPECT_EQ(f.Choose(), expected) << radio;
        EXPECT_EQ(f.DataSetIndex, expected) << radio;
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
}

TEST(SelectNdxForm, ChoiceSurvivesReopeningAndCancelKeepsIt) {
    platform::testing::ScopedModalRunner modal;
    TSelectNdxForm& f = SelectNdxForm();
    EXPECT_EQ(&f, &SelectNdxForm());
    PressWhileOpen(modal, 7);
    modal.runner.answers = {true};
    ASSERT_EQ(f.Choose(), 7);
    ASSERT_EQ(modal.runner.shown.size(), 1u);
    EXPECT_EQ(modal.runner.shown[0].caption, "Select a data set");

    // Reopened: "0.30" is still checked; the close box (Cancel) leaves 7.
    modal.runner.whileOpen = [](QDialog& d) {
        auto& g = dynamic_cast<TSelectNdxForm&>(d);
        EXPECT_TRUE(g.RadioButton7->isChecked());
        EXPECT_FALSE(g.RadioButton5->isChecked());
        g.RadioButton2->setChecked(true);
        g.reject();
    };
    modal.runner.answers = {false};
    EXPECT_EQ(f.Choose(), 0);
    EXPECT_EQ(f.DataSetIndex, 7);
}
