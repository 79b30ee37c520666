#pragma once
// The job monitor ("Batch processing job execution statistics "): one row per
// (model, data file) pair of a batch with its tick, start, completion and
// execution time. The batch driver fills the rows; the window writes them as
// the statistics file, reads such a file back and prints it. Created once by
// the main window and shown modally.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "circuitapp/batch/BatchFiles.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pellucor::circuitapp {

class TJobReqForm : public QDialog {
    Q_OBJECT
public:
    explicit TJobReqForm(QWidget* owner = nullptr);

    // The rows the lists show; ShowRows after changing them.
    std::vector<JobRow> Rows;
    void ShowRows();
    void ShowRow(int k);

    bool StatisticsAvailable = false;
    std::string InputFolderText, OutputFolderText;
    // Shows the instruction window (set by whoever creates this window).
    std::function<void()> ShowInstructions;

    // Writes the rows as a statistics file; false (after a message) when it
    // could not be written.
    bool SaveStatistics(const std::string& file);
    // Reads a statistics file into the rows; nothing happens when it does not
    // exist, and a damaged one is refused with a message (rows kept).
    bool LoadStatistics(const std::string& file);
    void OpenStatistics();

    QListWidget *CheckListBox1 = nullptr, *ListBox1 = nullptr, *ListBox2 = nullptr, *ListBox3 = nullptr;
    QLabel *Label8 = nullptr, *Label5 = nullptr, *pathlabel = nullptr;
    QPushButton *OpenBitBtn = nullptr, *SaveBitBtn = nullptr, *PrintBitBtn = nullptr,
                *HelpBitBtn2 = nullptr, *BitBtn1 = nullptr, *BitBtn3 = nullptr;

public slots:
    void FormActivate();
    void OpenBitBtnClick();
    void SaveBitBtnClick();
    void PrintBitBtnClick();
    void HelpBitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowFolders();
};

}  // namespace pellucor::circuitapp
