#pragma once
// The batch set-up window ("Setup batch process and start ..."): a file
// browser over the real folder tree, the file list (data files of one input
// folder), the model list (circuit codes), the path list and the 4 x 10 job
// boxes; it saves a set-up as its .cfg, .mdl, .lst, .chk and .tmp files,
// opens one again, prints the job list and hands the ticked jobs to the
// project-group window as a group. Created once by the program entry; the
// batch command shows it modally.
//
// A set-up holds at most four models of at most 39 characters and ten data
// files: the job boxes cover no more, and a longer code fits no circuit.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "circuitapp/FolderBrowser.h"
#include "circuitapp/batch/BatchFiles.h"
#include "platform/Dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pellucor::circuitapp {

class TBatchForm : public QDialog {
    Q_OBJECT
public:
    explicit TBatchForm(QWidget* owner = nullptr);

    // The open and save dialogs of set-ups, in the batch folder.
    static platform::FileDialogRequest SetupDialog(const char* title);

    // ---- links to the windows around it (set by the main window) ----
    // Runs the model dialog; the chosen code, or nothing when cancelled.
    std::function<std::optional<std::string>()> ChooseModel;
    // The ticked jobs became a project group: its member list, data and
    // parameter folders and group file (the project-group window shows them).
    std::function<void(const std::vector<std::string>& members, const std::string& dataFolder,
                       const std::string& parFolder, const std::string& groupFile)>
        GroupMade;
    std::function<void()> ShowInstructions;

    // ---- the file browser over the real folder tree ----
    FolderBrowser* Browser = nullptr;

    // ---- the lists ----
    std::vector<std::string> Models() const;
    std::vector<std::string> Files() const;
    void SetModels(std::vector<std::string> models);
    void SetFiles(std::vector<std::string> files);
    void SetPathLines(const std::vector<std::string>& lines);
    std::vector<std::string> PathLines() const;

    bool ModelListOk = false;
    bool FileListOk = false;

    // ---- operations ----
    void CheckJobs(int models, int files);
    void UncheckJobs(int models, int files);
    void UncheckAllJobs();
    void ShowJobMatrix();
    int CollectCheckedJobs();
    bool CheckModelList();
    bool CheckFileList();
    // True when the set-up was written (false: refused or cancelled).
    bool SaveSetup();
    // Reads a set-up into the lists, path list and job boxes; false (after a
    // message) when one of its files cannot be read.
    bool LoadSetup(const std::string& setupFile);
    // LoadSetup, then the job list beside it.
    bool OpenSetup(const std::string& setupFile);
    bool WriteJobList(const std::string& file);
    void PassJobsToProjectGroup();

    // Controls (objectName = member name).
    QListWidget *DirectoryListBox1 = nullptr, *FileListBox1 = nullptr, *ListBox1 = nullptr,
                *ListBox2 = nullptr, *ListBox3 = nullptr;
    QComboBox *DriveComboBox1 = nullptr, *FilterComboBox1 = nullptr;
    QLineEdit* FileEdit = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton *AddButton1 = nullptr, *RemoveButton2 = nullptr, *ClearButton3 = nullptr,
                *AddBtn6 = nullptr, *RemoveBtn1 = nullptr, *ClearBtn2 = nullptr, *OpenBtn = nullptr,
                *SaveBitBtn = nullptr, *PrintBitBtn = nullptr, *ChkBitBtn1 = nullptr,
                *ClearBitBtn2 = nullptr, *OkBtn3 = nullptr, *CancelBtn4 = nullptr, *HelpBtn5 = nullptr;
    std::vector<QCheckBox*> JobBoxes;  // CheckBox1..CheckBox40
    QCheckBox* CheckBox(int n) const { return JobBoxes.at(n - 1); }

public slots:
    void FormActivate();
    void AddButton1Click();
    void RemoveButton2Click();
    void ClearButton3Click();
    void AddBtn6Click();
    void RemoveBtn1Click();
    void ClearBtn2Click();
    void ChkBitBtn1Click();
    void ClearBitBtn2Click();
    void OpenBtnClick();
    void SaveBitBtnClick();
    void PrintBitBtnClick();
    void OkBtn3Click();
    void CancelBtn4Click();
    void HelpBtn5Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowFolderPaths();
    int fileRowHeight_ = 16;  // a job box's height: the file list's rows line up with the boxes
};

}  // namespace pellucor::circuitapp
