/*
 * Scripts the answers to the save dialog and to the modal windows, then starts the batch command
 * and lets one callback play the person in each window that opens. The callback tells the windows
 * apart by their dynamic type, and the windows nest: adding a model in the set-up window opens the
 * circuit code window, which enters the same callback again. Answers and callback must therefore
 * be in place before the command starts, and both are cleared after it so that later windows in
 * the same test begin unscripted. The message transcript is read afterwards.
 */
#pragma once
// A Lumarest program folder with three R(CR) data files and the batch set-up
// window filled and run as a person would (shared by the batch and project
// group tests).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/LumarestCommands.h"
#include "circuitapp/PagePrinting.h"
#include "circuitapp/TBatchForm.h"
#include "circuitapp/TJobReqForm.h"
#include "circuitapp/TManagerForm.h"
#include "circuitapp/batch/BatchFiles.h"
#include "mainwindow/MainRoadFixture.h"
#include "platform/gfx/PrintServices.h"
#include "platform/testing/GfxDoubles.h"

namespace pellucor::testing_support {

using circuitapp::TBatchForm;
using circuitapp::TJobReqForm;
using circuitapp::TManagerForm;

// Matches part of a single TextOut call, so a text drawn in two calls is not found.
inline bool Printed(platform::testing::RecordingPrinter& p, const std::string& text) {
    for (const std::string& t : p.device.CallsStartingWith("TextOut "))
        if (t.find(text) != std::string::npos) return true;
    return false;
}

// Cells and file names pair up by index: the second cell goes to b.txt.
inline const Rcr kCells[] = {{8.0, 1.0e-5, 250.0}, {30.0, 2.0e-6, 900.0}, {2.0, 5.0e-4, 40.0}};
inline const char* const kFiles[] = {"a.txt", "b.txt", "c.txt"};
inline const char* const kModels[] = {"R(CR)", "R(C(RL))"};

class BatchWindowsTest : public MainRoadTest {
protected:
    void TearDown() override {
        platform::ResetPrintServices();
        MainRoadTest::TearDown();
    }

    void WriteCells() {
        for (int i = 0; i < 3; ++i) WriteRcrData(kCells[i], kFiles[i]);
    }

    // Call these three only while the window exists, since the cast result is dereferenced
    // unchecked.
    TBatchForm& Batch() { return *dynamic_cast<TBatchForm*>(form->FindWindow("BatchForm")); }
    TJobReqForm& Monitor() { return *dynamic_cast<TJobReqForm*>(form->FindWindow("JobReqForm")); }
    TManagerForm& Manager() { return *dynamic_cast<TManagerForm*>(form->FindWindow("ManagerForm")); }

    struct Setup {
        std::vector<std::string> models, files;
        std::vector<int> boxes;            // 1-based job boxes ticked
        std::optional<std::string> saveAs;  // the save dialog's answer
        std::function<void(TBatchForm&)> more;
    };

    // "Setup & Process": the set-up window filled as a person fills it,
    // closed with OK; the job monitor at the end is closed with OK after its
    // activation. `monitorSeen` receives the monitor's rows as it showed them.
    void RunBatch(TMainForm& f, const Setup& setup, std::vector<circuitapp::JobRow>* monitorSeen = nullptr) {
        if (setup.saveAs) services.fileDialogs.AnswerSave(*setup.saveAs);
        else services.fileDialogs.AnswerSave(std::nullopt);
        // More than a usual run needs: two models make one set-up window, two code windows and one
        // monitor, four in all. The rest are cleared below.
        for (int i = 0; i < 8; ++i) modal.runner.answers.push_back(true);
        const fs::path data = root / "data";
        modal.runner.whileOpen = [&, data](QDialog& d) {
            if (auto* cdc = dynamic_cast<fitwin::TCDCForm*>(&d)) {
                cdc->SetCodeText(pendingModel_);
                cdc->OkBitBtn1Click();
            } else if (auto* b = dynamic_cast<TBatchForm*>(&d)) {
                b->FormActivate();
                b->Browser->ChangeFolder(data.string());
                for (const std::string& file : setup.files) {
                    // A failed ASSERT leaves only this callback, not the test, so OK is then never
                    // pressed.
                    ASSERT_TRUE(b->Browser->SelectFile(file)) << file;
                    b->AddButton1Click();
                }
                for (const std::string& m : setup.models) {
                    // Must be set before the click, because the code window opens inside it and
                    // reads this member.
                    pendingModel_ = m;
                    b->AddBtn6Click();
                }
                for (int box : setup.boxes) b->CheckBox(box)->setChecked(true);
                // Runs last before OK, so it can inspect or override what was filled in above.
                if (setup.more) setup.more(*b);
                b->OkBtn3Click();
            } else if (auto* m = dynamic_cast<TJobReqForm*>(&d)) {
                m->FormActivate();
                if (monitorSeen) *monitorSeen = m->Rows;
            }
        };
        apps::LumarestCommands::Of(f)->Batchmode1Click();
        modal.runner.whileOpen = nullptr;
        modal.runner.answers.clear();
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : services.messages.transcript()) out.push_back(m.caption + " | " + m.text);
        return out;
    }
    // Compares the whole text and ignores the caption, unlike Printed, which accepts a part.
    bool Said(const std::string& text) const {
        for (const auto& m : services.messages.transcript())
            if (m.text == text) return true;
        return false;
    }

    std::string pendingModel_;
};


}  // namespace pellucor::testing_support
