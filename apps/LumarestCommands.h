#pragma once
// The main-window commands only Lumarest has: batch processing and its
// results, project-group printing, the document window, the Kramers-Kronig
// extrapolation, the ninth plot kind and technical support. Its profile
// makes them with the main window and puts them into its menus, popup menu
// and tool bar (LumarestShell.cpp); the shared main window knows none of
// them, so the other program links none of their windows.
#include <QObject>

namespace pellucor::mainwindow {
class TMainForm;
}

namespace pellucor::apps {

class LumarestCommands : public QObject {
    Q_OBJECT
public:
    // Made by the profile as a child of the main window, whose life it shares.
    explicit LumarestCommands(mainwindow::TMainForm& form);
    // The commands of a main window of Lumarest; null for another program.
    static LumarestCommands* Of(const mainwindow::TMainForm& form);

    // ---- batch results ----
    // 1-based positions of the model and data file last loaded by the batch
    // navigation, and whether it has started.
    int BatchModelIndex = 1;
    int BatchFileIndex = 1;
    bool BatchNavigationStarted = false;
    void LocateBatchResults();
    void GoToFirstBatchResult();
    void GoToNextBatchResult();
    void LoadBatchResult(int model, int file);

public slots:
    // Batch
    void Batchmode1Click();
    void Examinebatchresults1Click();
    void BeginBtnClick();
    void NextBtnClick();
    void CheckStatusClick();
    // Output: project-group printing and the document window.
    void PrintMangerClick();
    void InterfaceswithMSWord1Click();
    // Extrapolate
    void Extrapolate1Click();
    void Addpoints1Click();
    void Removepoints1Click();
    void Recalc1Click();
    void Saveasdata1Click();
    // Help
    void TechSupportClick();
    // The ninth plot kind (slopes against 1/sqrt(w)); the only way to it.
    void ZvsSqrtwClick();

private:
    // Links the batch, job-monitor and project-group windows to the main
    // window (model dialog, instruction windows, the chart on printed pages).
    void WireCircuitWindows();

    mainwindow::TMainForm& form_;
};

}  // namespace pellucor::apps
