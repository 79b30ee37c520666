// The print-layout window (its choice stored on OK, kept on Cancel,
// written by Save after its question) and the Z'(inf) value window.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "OutputTest.h"
#include "core/OptionFiles.h"
#include "dialogs/output/TPlotOptForm.h"
#include "dialogs/output/TZrvalueForm.h"

namespace pellucor::output::testing {
namespace {

namespace fs = std::filesystem;

class PlotOptFormTest : public OutputTest {
protected:
    // The common set-up comes first, then the window set is read, changed in one place and
    // installed again, so the other windows stay as they were.
    void SetUp() override {
        OutputTest::SetUp();
        WindowSet set = Windows();
        set.PlotOpt = &form;
        InstallWindows(set);
    }
    // The four quadrants and the layout as stored.
    static std::vector<int> Stored() {
        const PrintLayout& p = State().Print;
        // Quadrants are counted from 1, so element 0 is left out. The tests compare against this
        // order: four plot kinds, the layout, the plots per page.
        return {p.QuadrantItem[1], p.QuadrantItem[2], p.QuadrantItem[3], p.QuadrantItem[4], p.LayoutCode,
                p.PlotsPerPage};
    }
    TPlotOptForm form;
};

TEST_F(PlotOptFormTest, OkStoresTheChoiceAndEachButtonsValue) {
    form.FormActivate();
    form.OkBitBtnClick();
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 2, 6, 1, 2}));
    // Every button of a quadrant stands for its plot kind.
    const int values[8] = {0, 1, 2, 6, 3, 5, 7, 8};
    for (int q = 1; q <= 4; ++q)
        for (int k = 0; k < 8; ++k) {
            // Buttons count from 1, eight to a quadrant: quadrant 2 with k = 4 is button 1 + 8 + 4
            // = 13 and stands for kind 3. The kinds are not in button order and 4 has no button,
            // hence the table.
            form.RadioButton[1 + 8 * (q - 1) + k]->setChecked(true);
            form.ReadPrintItems();
            EXPECT_EQ(State().Print.QuadrantItem[q], values[k]) << "quadrant " << q << " button " << k;
        }
    // Buttons 33 to 35 choose the layout. The plots per page have no buttons of their own and
    // follow from it at OK: 2, 2 and 4.
    struct Case {
        int button, layout, perPage;
    } layouts[] = {{33, 1, 2}, {34, 2, 2}, {35, 3, 4}};
    for (const auto& c : layouts) {
        form.RadioButton[c.button]->setChecked(true);
        form.OkBitBtnClick();
        EXPECT_EQ(State().Print.LayoutCode, c.layout);
        EXPECT_EQ(State().Print.PlotsPerPage, c.perPage);
    }
    EXPECT_EQ(form.RadioButton[34]->text(), "2, Left, Portrait ");
    EXPECT_EQ(form.RadioButton[35]->text(), "4, All, Landsacpe");
    EXPECT_EQ(form.windowTitle(), "Print item selection");
}

TEST_F(PlotOptFormTest, CancelChangesNothingAndTheNextShowingShowsTheStoredLayout) {
    form.FormActivate();
    form.RadioButton[35]->setChecked(true);
    // Button 12 is quadrant 2 with k = 3, kind 6. After Cancel the next showing must be back at
    // button 10, which stands for the stored kind 1, and at button 33 for layout 1.
    form.RadioButton[12]->setChecked(true);
    form.reject();
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 2, 6, 1, 2}));
    form.FormActivate();
    EXPECT_TRUE(form.RadioButton[33]->isChecked());
    EXPECT_TRUE(form.RadioButton[10]->isChecked());
}

TEST_F(PlotOptFormTest, AStoredValueNoButtonStandsForKeepsThePreviousSelection) {
    State().Print.QuadrantItem[2] = 4;  // errors: not offered
    // Checked before the window is activated: with no button for kind 4, activation leaves this
    // one down, and OK then stores its kind 3 over the 4.
    form.RadioButton[13]->setChecked(true);
    form.FormActivate();
    EXPECT_TRUE(form.RadioButton[13]->isChecked());
    form.OkBitBtnClick();
    EXPECT_EQ(State().Print.QuadrantItem[2], 3);
}

TEST_F(PlotOptFormTest, SaveAsksThenWritesTheFileThatIsReadBack) {
    const std::string file = PrintOptionFilePath();
    fs::remove(file);
    form.FormActivate();
    form.RadioButton[14]->setChecked(true);   // left-bottom C
    form.RadioButton[32]->setChecked(true);   // right-bottom Re/Im(Y)
    form.RadioButton[35]->setChecked(true);
    services.messages.Answer(platform::MsgResult::No);
    form.SaveBitBtnClick();
    EXPECT_FALSE(fs::exists(file));
    // Answering No leaves the stored layout alone too, not just the file.
    EXPECT_EQ(Stored(), (std::vector<int>{0, 1, 2, 6, 1, 2}));
    services.messages.Answer(platform::MsgResult::Yes);
    form.SaveBitBtnClick();
    ASSERT_EQ(services.messages.transcript().size(), 2u);
    EXPECT_EQ(services.messages.transcript()[1].text, "Save as default option?");
    EXPECT_EQ(services.messages.transcript()[1].caption, "Confirm...");
    ASSERT_TRUE(fs::exists(file));
    // Stored and written even when the window is then cancelled.
    form.reject();
    // Button 14 gave quadrant 2 kind 5, button 32 gave quadrant 4 kind 8, and button 35 gave
    // layout 3 with four plots. Save stored them at once, so the later Cancel has nothing to take
    // back.
    EXPECT_EQ(Stored(), (std::vector<int>{0, 5, 2, 8, 3, 4}));
    // Back to the defaults first, so the values found next can have come from the file alone.
    State().Print = PrintLayout();
    ASSERT_TRUE(ReadPrintOptionFile());
    // The file keeps quadrants and layout; the pages per layout follow at OK.
    EXPECT_EQ(Stored(), (std::vector<int>{0, 5, 2, 8, 3, 2}));
    EXPECT_TRUE(form.RadioButton[14]->isChecked());
}

// Four significant digits, trailing zeros dropped: 12.3456 becomes 12.35 and -2.5 stays. From
// 10000 up, and for very small values such as 0.00005, an exponent is used, without plus sign or
// leading zeros: 123456 gives 1.235E5, while 0.0012 is still written out. The separator is the one
// passed in.
TEST(FourDigitGeneral, Values) {
    struct Case {
        double v;
        char sep;
        const char* text;
    } cases[] = {{12.3456, '.', "12.35"}, {123456, '.', "1.235E5"}, {12.3456, ',', "12,35"}, {0, '.', "0"},
                 {-2.5, '.', "-2.5"},     {1234, '.', "1234"},      {0.00005, '.', "5E-5"}, {0.0012, '.', "0.0012"},
                 {10000, '.', "1E4"}};
    for (const auto& c : cases) EXPECT_EQ(FourDigitGeneral(c.v, c.sep), c.text) << c.v;
}

TEST_F(OutputTest, ZrvalueFormShowsFileSpectrumAndValue) {
    State().Files.DataFileName = Path("data/cell7.txt");
    State().Files.SelectedSpecName = "Z' + Z''";
    State().Extrap.ZRealAt1 = 12.3456;
    TZrvalueForm z;
    z.show();
    EXPECT_EQ(z.windowTitle(), "Z ' at infinite frequency");
    // The data file is shown by its name alone, without the folder set above.
    EXPECT_EQ(z.Label6->text(), "cell7.txt");
    EXPECT_EQ(z.Label3->text(), "Z' + Z''");
    // Either separator passes, because the window does not get it from this test.
    EXPECT_TRUE(z.Label4->text() == "12.35" || z.Label4->text() == "12,35");
    EXPECT_EQ(z.Label2->text(), "Z ' (inf) + correction :");
    EXPECT_EQ(z.Label5->text(), "Ohms");
    EXPECT_EQ(z.Label1->text(), "Specification :");
    // Each caption and value shown whole, not cut by its cell.
    for (QLabel* l : {z.Label1, z.Label2, z.Label3, z.Label4, z.Label5, z.Label6})
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
    // The pictures are kept for looking at; no check depends on them.
    const std::string dir = std::string(PELLUCOR_TEST_OUTPUT_DIR) + "/";
    z.grab().save(QString::fromStdString(dir + "ZrvalueForm.png"));
    TPlotOptForm p;
    p.show();
    p.grab().save(QString::fromStdString(dir + "PlotOptForm.png"));
    z.BitBtn1->click();
    EXPECT_FALSE(z.isVisible());
}

}  // namespace
}  // namespace pellucor::output::testing
