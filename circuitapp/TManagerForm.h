#pragma once
// The project-group window ("Print project group "): parameter files of one
// folder picked as members, saved and opened as a group (.grp with its .fdr),
// the page layout and print items, and on OK every member loaded and either
// copied into the group data sets for one plot or printed on a page of its
// own. Created once by the main window and shown modally by "Print Project
// Group"; the batch set-up also fills it with the jobs of a batch.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "circuitapp/FolderBrowser.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pellucor::circuitapp {

class TManagerForm : public QDialog {
    Q_OBJECT
public:
    explicit TManagerForm(QWidget* owner = nullptr);

    std::string GroupFileName;
    std::string GroupFolderFileName;
    std::function<void()> ShowInstructions;
    // The last OK loaded every member (the group may be drawn from them).
    bool MembersLoaded = false;

    std::vector<std::string> Members() const;
    void SetMembers(std::vector<std::string> members);
    // The lists and labels of a group the batch set-up made.
    void TakeBatchGroup(const std::vector<std::string>& members, const std::string& dataFolder,
                        const std::string& parFolder, const std::string& groupFile);

    void ReadPrintSettings();
    void SaveGroup(int count);
    void OpenGroup();
    // Reads a group and its folder file; false (after a message, lists and
    // names unchanged) when either cannot be read.
    bool LoadGroup(const std::string& path);
    // The data file of a member in DataFolder; sets ResultsFileName and Code.
    // False, with the reason in `why`, when the name cannot be split into a
    // data file and a circuit code or no data file was found.
    bool LocateMemberFiles(const std::string& member, std::string* why = nullptr);
    // False when the load stopped at a member (said in a message).
    bool ProcessMembers();
    void CopyIntoGroupRows(int k);
    bool WriteMemberListFile(const std::string& path);
    // The member list file of the group named by the "Group:" label; empty
    // when no group is defined or it could not be written.
    std::string WriteMemberList();

    FolderBrowser* Browser = nullptr;
    QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr;
    QLabel *Label3 = nullptr, *Label5 = nullptr, *Label7 = nullptr;  // par folder, group, data folder
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    std::vector<QCheckBox*> PrintItems;  // "Params", "Z", "Bode", "Re/Im", "Y", "C", "Bode(Y)", "Re/Im(Y)"
    QCheckBox *SinglePlotBox = nullptr, *IncludeCalcBox = nullptr;
    QPushButton *AddButton1 = nullptr, *RemoveButton2 = nullptr, *ClearButton3 = nullptr,
                *SaveBitBtn = nullptr, *OpenBitBtn = nullptr, *PrintBitBtn = nullptr, *OkBtn3 = nullptr,
                *CancelBtn4 = nullptr, *HelpBtn5 = nullptr;
    // The plot kind of each print item, in the order of the boxes.
    static const int ItemCodes[8];

public slots:
    void FormActivate();
    void AddButton1Click();
    void RemoveButton2Click();
    void ClearButton3Click();
    void SaveBitBtnClick();
    void OpenBitBtnClick();
    void PrintBitBtnClick();
    void OkBtn3Click();
    void HelpBtn5Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void StoreCheckBoxes();
    void ShowFolders();
    bool BatchFolders() const;
    std::string GroupFromLabel() const;
    // The saved group file lists other members than the window shows.
    bool SavedMembersDiffer(const std::string& groupFile) const;
};

}  // namespace pellucor::circuitapp
