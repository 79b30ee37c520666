/*
 * Lets the user put together a project group, a list of parameter files with one parameter and one
 * data folder, and then gathers its members into one plot or prints them page by page. The window
 * is a working copy: FormActivate fills it from the shared program state, and ReadPrintSettings
 * and StoreCheckBoxes write the settings back. SaveGroup and LoadGroup keep a group as a member
 * list and a .fdr file with the folders. OK compares the list with the saved group, reloads it and
 * runs ProcessMembers. Folder changes reach the program state at once, so Cancel does not undo
 * them.
 */
#include "circuitapp/TManagerForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "circuitapp/PagePrinting.h"
#include "circuitapp/WindowParts.h"
#include "circuitapp/batch/BatchFiles.h"
#include "circuitapp/batch/BatchRun.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/FileWriting.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "platform/Services.h"

namespace pellucor::circuitapp {

namespace fs = std::filesystem;

// Codes stored in QuadrantItem, by position of the print item box. The two orders part at the
// fourth box: index 3 ("Re/Im") has code 6 and index 4 ("Y") has code 3. The captions in the
// constructor must keep this order.
const int TManagerForm::ItemCodes[8] = {0, 1, 2, 6, 3, 5, 7, 8};

namespace {

platform::FileDialogRequest GroupDialog(const char* title) {
    return FileRequest(title, State().Folders.ReportFolder, "Group files (*.grp);;All files (*)", "grp");
}

}  // namespace

TManagerForm::TManagerForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ManagerForm");
    setWindowTitle("Print project group ");
    Browser = new FolderBrowser(this, {{"Parameters (*.par)", "*.par"}});
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    // A hidden store: row 0 holds the data folder and row 1 the parameter folder of the group last
    // saved, loaded or taken from the batch.
    ListBox2->hide();
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    Label7 = new QLabel(this);
    Label7->setObjectName("Label7");
    AddButton1 = Button(this, "AddButton1", ">");
    RemoveButton2 = Button(this, "RemoveButton2", "<");
    ClearButton3 = Button(this, "ClearButton3", "<<");
    SaveBitBtn = Button(this, "SaveBitBtn", "Save");
    OpenBitBtn = Button(this, "OpenBitBtn", "Open");
    PrintBitBtn = Button(this, "PrintBitBtn", "Print List");
    OkBtn3 = Button(this, "OkBtn3", "OK");
    CancelBtn4 = Button(this, "CancelBtn4", "Cancel");
    HelpBtn5 = Button(this, "HelpBtn5", "Help");

    auto* layout = new QGroupBox("Page layout", this);
    auto* layoutBox = new QVBoxLayout(layout);
    RadioButton1 = new QRadioButton("Params + Current", layout);
    RadioButton2 = new QRadioButton("2, Left, Portrait", layout);
    RadioButton3 = new QRadioButton("4, All, Landscape", layout);
    int n = 1;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setObjectName(QString("RadioButton%1").arg(n++));
        layoutBox->addWidget(r);
    }
    RadioButton2->setChecked(true);

    auto* items = new QGroupBox("Print items", this);
    auto* itemGrid = new QGridLayout(items);
    const char* captions[8] = {"Params", "Z", "Bode", "Re/Im", "Y", "C", "Bode(Y)", "Re/Im(Y)"};
    // The index ties the caption, PrintItems and ItemCodes together. The first five boxes start
    // ticked, and the grid fills downwards, four to a column: i = 5 lands in row 1 of column 1.
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(captions[i], items);
        box->setObjectName(QString("CheckBox%1").arg(i + 1));
        box->setChecked(i < 5);
        PrintItems.push_back(box);
        itemGrid->addWidget(box, i % 4, i / 4);
    }
    SinglePlotBox = new QCheckBox("Single plot for all", this);
    SinglePlotBox->setObjectName("CheckBox9");
    SinglePlotBox->setChecked(true);
    IncludeCalcBox = new QCheckBox("Include calc. curves", this);
    IncludeCalcBox->setObjectName("CheckBox10");

    auto* browser = new QVBoxLayout;
    browser->addWidget(Browser->DriveComboBox1);
    browser->addWidget(Browser->FolderLabel);
    browser->addWidget(Browser->DirectoryListBox1, 2);
    browser->addWidget(Browser->FileEdit);
    browser->addWidget(Browser->FileListBox1, 3);
    browser->addWidget(Browser->FilterComboBox1);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {AddButton1, RemoveButton2, ClearButton3}) {
        b->setFixedWidth(36);
        moves->addWidget(b);
    }
    moves->addStretch();

    auto* labels = new QGridLayout;
    int row = 0;
    for (auto [caption, label] : {std::pair{"Par folder: ", Label3}, {"Data folder:", Label7}, {"Group:", Label5}}) {
        labels->addWidget(new QLabel(caption, this), row, 0);
        label->setWordWrap(true);
        labels->addWidget(label, row++, 1);
    }
    labels->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(layout);
    options->addWidget(items);
    auto* ticks = new QVBoxLayout;
    ticks->addWidget(SinglePlotBox);
    ticks->addWidget(IncludeCalcBox);
    ticks->addStretch();
    options->addLayout(ticks);

    auto* members = new QVBoxLayout;
    members->addWidget(new QLabel("Group members", this));
    members->addWidget(ListBox1, 1);
    members->addLayout(labels);
    members->addLayout(options);

    auto* middle = new QHBoxLayout;
    middle->addLayout(browser, 2);
    middle->addLayout(moves);
    middle->addLayout(members, 4);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SaveBitBtn, OpenBitBtn, PrintBitBtn}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkBtn3, CancelBtn4, HelpBtn5}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addLayout(middle, 1);
    top->addLayout(buttons);
    resize(820, 540);

    connect(Browser, &FolderBrowser::FileChosen, this, &TManagerForm::AddButton1Click);
    connect(AddButton1, &QPushButton::clicked, this, &TManagerForm::AddButton1Click);
    connect(RemoveButton2, &QPushButton::clicked, this, &TManagerForm::RemoveButton2Click);
    connect(ClearButton3, &QPushButton::clicked, this, &TManagerForm::ClearButton3Click);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TManagerForm::SaveBitBtnClick);
    connect(OpenBitBtn, &QPushButton::clicked, this, &TManagerForm::OpenBitBtnClick);
    connect(PrintBitBtn, &QPushButton::clicked, this, &TManagerForm::PrintBitBtnClick);
    connect(OkBtn3, &QPushButton::clicked, this, &TManagerForm::OkBtn3Click);
    connect(CancelBtn4, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn5, &QPushButton::clicked, this, &TManagerForm::HelpBtn5Click);

    // Creation: one plot for all, without calculated curves.
    GroupSpectra& g = State().Group;
    // FormActivate copies this flag and the next into the tick boxes at every show, so the program
    // state, not the setChecked calls above, decides what the window shows.
    g.ProjectGroupMode = true;
    g.IncludeCalcCurves = false;
    g.GroupPlotReady = false;
}

void TManagerForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

std::vector<std::string> TManagerForm::Members() const {
    std::vector<std::string> out;
    for (int i = 0; i < ListBox1->count(); ++i) out.push_back(ListBox1->item(i)->text().toStdString());
    return out;
}

// Whatever adds members goes through here, which keeps the list in caseless order;
// SavedMembersDiffer relies on that. The vector is a copy, so the caller's order does not change.
void TManagerForm::SetMembers(std::vector<std::string> members) {
    SortCaseless(members);
    ListBox1->clear();
    for (const std::string& m : members) ListBox1->addItem(Q(m));
}

void TManagerForm::ShowFolders() {
    const AppFolders& f = State().Folders;
    Label3->setText(Q(StoredPath(f.AppFolder, f.ParFolder)));
    Label7->setText(Q(StoredPath(f.AppFolder, f.DataFolder)));
}

// The label, not GroupFileName, names the group, because TakeBatchGroup sets only the label. It
// holds the form made by StoredPath, which RebasePath turns back into a path for file access.
std::string TManagerForm::GroupFromLabel() const {
    return RebasePath(State().Folders.AppFolder, Label5->text().toStdString());
}

// A group made by hand has the data folder that MapParFolder derives from its parameter folder;
// any other pairing counts as a batch group. SaveGroup sets the mapped folder, after which this is
// false.
bool TManagerForm::BatchFolders() const {
    const AppFolders& f = State().Folders;
    return f.DataFolder != MapParFolder(f.AppFolder, f.ParFolder);
}

void TManagerForm::StoreCheckBoxes() {
    GroupSpectra& g = State().Group;
    g.ProjectGroupMode = SinglePlotBox->isChecked();
    g.IncludeCalcCurves = IncludeCalcBox->isChecked();
    g.GroupPlotReady = false;
}

// Shows a group the batch made without reading its files. Only the window changes: the next
// FormActivate clears the group label unless Batch.GroupDefined is set and redraws the folder
// labels from the program state, so the caller has to see to both.
void TManagerForm::TakeBatchGroup(const std::vector<std::string>& members, const std::string& dataFolder,
                                  const std::string& parFolder, const std::string& groupFile) {
    const std::string app = State().Folders.AppFolder;
    SetMembers(members);
    ListBox2->clear();
    ListBox2->addItem(Q(dataFolder));
    ListBox2->addItem(Q(parFolder));
    Label3->setText(Q(StoredPath(app, parFolder)));
    Label5->setText(Q(StoredPath(app, groupFile)));
    Label7->setText(Q(StoredPath(app, dataFolder)));
}

// The state goes to the boxes before StoreCheckBoxes writes the boxes back; the other way round,
// ticks left from the last show would overwrite the state. What StoreCheckBoxes adds here is that
// GroupPlotReady is cleared.
void TManagerForm::FormActivate() {
    ProgramState& s = State();
    s.Run.KineticData = false;
    s.Run.IterateMode = true;
    if (!s.Batch.GroupDefined) Label5->clear();
    SinglePlotBox->setChecked(s.Group.ProjectGroupMode);
    IncludeCalcBox->setChecked(s.Group.IncludeCalcCurves);
    // QuadrantItem counts from 1. With 2 plots per page and entry 1 equal to 6, the box at index 3
    // ("Re/Im") gets ticked. The loop only sets ticks, so boxes ticked earlier stay ticked.
    for (int i = 1; i <= s.Print.PlotsPerPage && i <= 8; ++i)
        for (int b = 0; b < 8; ++b)
            if (ItemCodes[b] == s.Print.QuadrantItem[i]) PrintItems[b]->setChecked(true);
    (s.Print.LayoutCode == 1 ? RadioButton1 : s.Print.LayoutCode == 3 ? RadioButton3 : RadioButton2)->setChecked(true);
    s.Run.BatchMode = BatchFolders();
    StoreCheckBoxes();
    ShowFolders();
    // Listed as the folder is now, not as it was when last shown.
    Browser->Refresh(s.Folders.ParFolder);
}

// A group has one parameter folder for all its members: it follows the browser here, and
// LocateMemberFiles joins it to each member name. It is set even when the name turns out to be a
// double entry.
void TManagerForm::AddButton1Click() {
    ProgramState& s = State();
    const std::string name = Browser->SelectedFile();
    if (name.empty()) return;
    s.Folders.ParFolder = Browser->Folder();
    const std::vector<std::string> members = Members();
    if (std::find(members.begin(), members.end(), name) != members.end()) {
        platform::ShowMessage("Cannot have double entry.", "Error message");
    } else {
        std::vector<std::string> now = members;
        now.push_back(name);
        SetMembers(now);
        Label3->setText(Q(StoredPath(s.Folders.AppFolder, s.Folders.ParFolder)));
        // Outside batch mode the data folder is derived from the new parameter folder; in batch
        // mode it is left as it was.
        if (!s.Run.BatchMode) {
            s.Folders.DataFolder = MapParFolder(s.Folders.AppFolder, s.Folders.ParFolder);
            Label7->setText(Q(StoredPath(s.Folders.AppFolder, s.Folders.DataFolder)));
        } else if (platform::ShowMessage("and create the list?", "Leave batch processing mode",
                                         platform::MsgButtons::YesNo) == platform::MsgResult::Yes) {
            s.Run.BatchMode = false;
            s.Run.IterateMode = true;
        }
    }
    s.Run.BatchMode = false;
}

// takeItem passes ownership to the caller, hence the delete; without a current row it returns
// null, and deleting null does nothing.
void TManagerForm::RemoveButton2Click() { delete ListBox1->takeItem(ListBox1->currentRow()); }
void TManagerForm::ClearButton3Click() { ListBox1->clear(); }

// Writes the member list to the chosen file and the two folders to a file of the same name with
// .fdr, for example cells.grp and cells.fdr. The window takes over the new names only when both
// writes succeeded; the data folder and batch mode in the program state change before that.
void TManagerForm::SaveGroup(int count) {
    ProgramState& s = State();
    if (count == 0) {
        platform::ShowMessage("Include report names before saving...", "No reports!");
        return;
    }
    const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(GroupDialog("Save a group"));
    // A cancelled dialog saves nothing, not even to the group file of before.
    if (!chosen) return;
    AppFolders& f = s.Folders;
    s.Run.BatchMode = false;
    // Must come before the .fdr is written, since that file records this folder for the next
    // LoadGroup.
    f.DataFolder = MapParFolder(f.AppFolder, f.ParFolder);
    const std::string fdr = StripExtension(*chosen) + ".fdr";
    if (!SaveTextFile(*chosen, ListFileText(Members())) ||
        !SaveTextFile(fdr, GroupFolderText(WithTrailingBackslash(f.DataFolder), WithTrailingBackslash(f.ParFolder))))
        return;
    GroupFileName = *chosen;
    GroupFolderFileName = fdr;
    ListBox2->clear();
    ListBox2->addItem(Q(f.DataFolder));
    ListBox2->addItem(Q(f.ParFolder));
    ShowFolders();
    Label5->setText(Q(StoredPath(f.AppFolder, GroupFileName)));
    s.Batch.GroupDefined = true;
}

// All reading and checking is done before the first change, so a refused group leaves the list,
// the labels and the shared folders as they were. Whether the members' data files exist is tested
// later, in LocateMemberFiles.
bool TManagerForm::LoadGroup(const std::string& path) {
    ProgramState& s = State();
    const std::string fdr = StripExtension(path) + ".fdr";
    std::string members, folders, why;
    // A group file of another kind would fill the list with garbage and,
    // through its folder file, the program-wide folders too.
    if (!ReadTextFile(path, members, why)) {
        platform::ShowMessage(PathForDisplay(path) + "\n" + why, "Cannot read the group file");
        return false;
    }
    if (!ReadTextFile(fdr, folders, why)) {
        platform::ShowMessage(PathForDisplay(fdr) + "\n" + why, "Cannot read the group's folders");
        return false;
    }
    if (ListFileItems(folders).size() < 2) {
        platform::ShowMessage(PathForDisplay(fdr) + "\nIt names the data folder and the parameter folder on two "
                                                     "lines; this one has fewer.",
                              "Cannot read the group's folders");
        return false;
    }
    const std::vector<std::string> folderLines = ListFileItems(folders);
    GroupFileName = path;
    GroupFolderFileName = fdr;
    SetMembers(ListFileItems(members));
    ListBox2->clear();
    ListBox2->addItem(Q(folderLines[0]));
    ListBox2->addItem(Q(folderLines[1]));
    // Data folder first, parameter folder second: the order in which SaveGroup passes them to
    // GroupFolderText.
    s.Folders.DataFolder = folderLines[0];
    s.Folders.ParFolder = folderLines[1];
    ShowFolders();
    Label5->setText(Q(StoredPath(s.Folders.AppFolder, GroupFileName)));
    s.Batch.GroupDefined = true;
    return true;
}

void TManagerForm::OpenGroup() {
    const std::optional<std::string> chosen = platform::services().fileDialogs->OpenFile(GroupDialog("Open a group"));
    if (!chosen) return;
    // The tick is set only when a group is opened by hand; the reload in OkBtn3Click calls
    // LoadGroup directly and so keeps the user's choice. It reaches the program state when OK
    // stores the boxes.
    if (LoadGroup(*chosen)) IncludeCalcBox->setChecked(true);
}

void TManagerForm::SaveBitBtnClick() { SaveGroup(ListBox1->count()); }
void TManagerForm::OpenBitBtnClick() { OpenGroup(); }

// The reverse of FormActivate. Ticked boxes are packed from entry 1 on: with Params, Bode and Y
// ticked, boxes 0, 2 and 4, entries 1 to 3 become 0, 2 and 3. Eight boxes fill at most entry 8.
void TManagerForm::ReadPrintSettings() {
    ProgramState& s = State();
    int entry = 1;
    for (int b = 0; b < 8; ++b)
        if (PrintItems[b]->isChecked()) s.Print.QuadrantItem[entry++] = ItemCodes[b];
    s.Print.LayoutCode = RadioButton1->isChecked() ? 1 : RadioButton3->isChecked() ? 3 : 2;
    s.Print.PlotsPerPage = s.Print.LayoutCode == 3 ? 4 : 2;
    s.Run.BatchMode = BatchFolders();
    StoreCheckBoxes();
}

// Turns a member name into the shared file names and circuit code that loading and printing use.
// The tests come before these assignments, so a refused member leaves the three as they were; the
// parameter folder may already have changed to the simulation folder. why may be null when the
// caller wants no reason.
bool TManagerForm::LocateMemberFiles(const std::string& member, std::string* why) {
    ProgramState& s = State();
    AppFolders& f = s.Folders;
    if (s.Run.SimulateMode) f.ParFolder = f.SimParFolder;
    f.ParFolder = WithTrailingBackslash(f.ParFolder);
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    MemberParts parts;
    if (!SplitMemberName(member, parts))
        return refuse("The name has no \", \" followed by a circuit code, so neither its data file nor its circuit "
                      "can be told from it.");
    if (static_cast<int>(parts.code.size()) > MaxCodeLength)
        return refuse("Its circuit code has " + std::to_string(parts.code.size()) +
                      " characters; a circuit code has at most " + std::to_string(MaxCodeLength) + ".");
    const std::string data = FindMemberDataFile(f.DataFolder, parts.dataBase);
    if (data.empty())
        return refuse("No data file of this member was found in " +
                      PathForDisplay(f.DataFolder) + ".");
    s.Files.ResultsFileName = f.ParFolder + member;
    s.Circuit.Code = parts.code;
    s.Files.DataFileName = data;
    return true;
}

// Stores the loaded spectrum as set k. The rows are grouped by quantity with seven sets each: set
// 3 of quantity 4 (ZImag) goes to row 7 * 4 + 3 = 31. k must stay within 1 to 7; 8 would give row
// 8, which is quantity 1 of set 1.
void TManagerForm::CopyIntoGroupRows(int k) {
    ProgramState& s = State();
    const SpectrumBlock& sp = s.Spectrum;
    GroupSpectra& g = s.Group;
    g.GroupPointCount[k] = sp.PointCount;
    // The null entry marks quantity 2, which is filled with zeros. Points count from 1 and only
    // PointCount of them are written, so a reader must stop at GroupPointCount.
    const PointRow* rows[7] = {&sp.Frequency, &sp.Omega, nullptr, &sp.ZReal, &sp.ZImag, &sp.ZRealCalc, &sp.ZImagCalc};
    for (int q = 0; q < 7; ++q)
        for (int i = 1; i <= sp.PointCount; ++i) g.GroupRows[7 * q + k][i] = rows[q] ? (*rows[q])[i] : 0.0;
}

namespace {

// The page of one member, as its layout prints it.
PagePrint PrintMemberPage(const std::string& stem) {
    const ProgramState& s = State();
    const PrintLayout& p = s.Print;
    PageContent page{s.Files.PrintTitle, s.Files.DataFileName, {}, {}};
    const bool listed = !s.Run.SimulateMode && !s.Run.KKView && FileLines(s.Files.ResultsFileName, page.lines);
    if (p.LayoutCode == 1) {
        // Layout 1 cannot do without the listing. The result is Cancelled, not Failed, so
        // ProcessMembers goes on with the next member.
        if (!listed) {
            ShowMessageCode(35);
            return PagePrint::Cancelled;
        }
        page.charts = {0};
    } else {
        const int wanted = p.PlotsPerPage > 2 ? 4 : 2;
        // Code 0, the Params box, is passed over here. With four plots and entries 0, 1, 2 and 6
        // the page gets the charts 1, 2 and 6.
        for (int i = 1; i <= p.PlotsPerPage && i <= 8 && static_cast<int>(page.charts.size()) < wanted; ++i)
            if (p.QuadrantItem[i] != 0) page.charts.push_back(p.QuadrantItem[i]);
    }
    return PrintPage(page, stem, false);
}

}  // namespace

// Expects GroupCount from the caller; 0 means that there is nothing to load and the main window is
// only redrawn. True also covers a print run the user declined; false means that a member failed
// and the sets or pages are incomplete.
bool TManagerForm::ProcessMembers() {
    ProgramState& s = State();
    GroupSpectra& g = s.Group;
    s.Folders.ParFolder = RebasePath(s.Folders.AppFolder, Label3->text().toStdString());
    if (g.GroupCount == 0) {
        Windows().Main->Replot();
        return true;
    }
    if (!g.ProjectGroupMode &&
        platform::ShowMessage(Label5->text().toStdString() + " ?", " Do you want to print the ",
                              platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
        platform::ShowMessage("Leaving now...", " Cancelled printing and ");
        return true;
    }
    const std::vector<std::string> members = Members();
    g.GroupCount = static_cast<int>(members.size());
    // Layout 1 overwrites entry 2 with the current plot kind for each member; every exit from the
    // loop reaches the line that puts it back.
    const int keepItem2 = s.Print.QuadrantItem[2];
    bool complete = true;
    for (int k = 1; k <= g.GroupCount; ++k) {
        const std::string& m = members[k - 1];
        // A member that cannot be loaded stops the load: its set must not
        // show the data of the member before it under its number.
        std::string why;
        if (!LocateMemberFiles(m, &why)) {
            platform::ShowMessage(ShortForDisplay(m) + "\n" + why, "Cannot load the group");
            complete = false;
            break;
        }
        // The plot kind is put back after each load, also on the failing exits, so all members are
        // handled with the same one.
        const int kind = s.Run.PlotKind;
        if (s.Print.LayoutCode == 1) {
            s.Print.QuadrantItem[1] = 0;
            s.Print.QuadrantItem[2] = kind;
        }
        const bool loaded = g.IncludeCalcCurves
                                ? LoadDataAndParFiles(s.Files.DataFileName, s.Files.ResultsFileName) == PairLoad::Loaded
                                : LoadDataFileByName(s.Files.DataFileName);
        if (!loaded) {
            platform::ShowMessage(ShortForDisplay(m), "Cannot load the group");
            complete = false;
            s.Run.PlotKind = kind;
            break;
        }
        // Single plot mode only gathers the sets here and draws once at the end; otherwise each
        // page goes out before the next member is loaded into the same shared spectrum.
        if (g.ProjectGroupMode) {
            CopyIntoGroupRows(k);
        } else if (PrintMemberPage(BaseNameOfPath(m)) == PagePrint::Failed) {
            // A printer failure ends the run; the members after it are not printed.
            complete = false;
            s.Run.PlotKind = kind;
            break;
        }
        s.Run.PlotKind = kind;
    }
    s.Print.QuadrantItem[2] = keepItem2;
    if (g.ProjectGroupMode && complete) Windows().Main->Replot();
    return complete;
}

bool TManagerForm::WriteMemberListFile(const std::string& path) {
    const ProgramState& s = State();
    MemberListContent c{DateTimeLine(s.Options.PeriodDecimal), GroupFileName, s.Folders.DataFolder,
                        s.Folders.ParFolder, Members()};
    return SaveTextFile(path, MemberListText(c));
}

std::string TManagerForm::WriteMemberList() {
    ProgramState& s = State();
    s.Files.PrintTitle = "List of Group Members ";
    s.Folders.ReportFolder = WithTrailingBackslash(s.Folders.ReportFolder);
    if (!s.Batch.GroupDefined) return {};
    const std::string name = s.Folders.ReportFolder + BaseNameOfPath(GroupFromLabel()) + ".prj";
    return WriteMemberListFile(name) ? name : std::string();
}

void TManagerForm::PrintBitBtnClick() {
    ProgramState& s = State();
    if (!s.Batch.GroupDefined) {
        s.Files.PrintTitle = "List of Group Members ";
        platform::ShowMessage("Get the list of files first", "Cannot print ...");
        return;
    }
    // The group the window shows names the list, also one the batch made.
    const std::string name = WriteMemberList();
    if (name.empty()) return;
    // The page is made from the file just written, read back here, so paper and file show the same
    // list.
    std::vector<std::string> lines;
    if (s.Run.SimulateMode || s.Run.KKView || !FileLines(name, lines)) {
        ShowMessageCode(35);
        return;
    }
    if (PrintPage({s.Files.PrintTitle, name, lines, {}}, BaseNameOfPath(name), false) == PagePrint::Printed)
        platform::ShowMessage(StoredPath(s.Folders.AppFolder, name), "Completed printing ...");
}

void TManagerForm::OkBtn3Click() {
    ProgramState& s = State();
    GroupSpectra& g = s.Group;
    // Cleared first, so every early return leaves it false; a caller can then tell an empty group,
    // which also closes with accept, from a loaded one.
    MembersLoaded = false;
    const int count = ListBox1->count();
    // The limit concerns only the single plot, whose rows have seven places per quantity; page by
    // page printing has no such bound.
    if (SinglePlotBox->isChecked() && count > MaxGroupSets) {
        platform::ShowMessage("One plot takes at most 7 data sets; the group has " + std::to_string(count) + ".",
                              "Too many members");
        return;
    }
    const std::string p = GroupFromLabel();
    std::error_code ec;
    const bool named = !Label5->text().isEmpty() && fs::is_regular_file(p, ec);
    // A named group is printed as saved, under its name; members changed
    // since (cleared, added, removed) are kept in the window, and the person
    // is asked to save them first rather than have them replaced unseen.
    if (named && count > 0 && SavedMembersDiffer(p)) {
        platform::ShowMessage("The members shown are not those saved in the group " + Label5->text().toStdString() +
                                  ". Save the group to print the members shown, or open it again to print the "
                                  "saved ones.",
                              "Save the group first");
        return;
    }
    g.GroupMode = true;
    g.GroupCount = count;
    ReadPrintSettings();
    // An empty list passes the comparison above, and this reload then fills it from the saved
    // group; the count is therefore taken again.
    if (named) {
        s.Batch.SetupFileName = WithTrailingBackslash(s.Folders.BatchFolder) + BaseNameOfPath(p) + ".cfg";
        LoadGroup(p);
        g.GroupCount = ListBox1->count();
    }
    s.Files.PrintTitle = s.Batch.GroupDefined ? "Group Name : " + Label5->text().toStdString() : "Project group results";
    if (ListBox1->count() == 0) {
        platform::ShowMessage("Nothing to print!", " Cannot print...");
        accept();
        return;
    }
    s.Files.ModelTitle = BaseNameOfPath(p);
    // The group plot is titled with the group's name.
    g.GroupFileSet = !Label5->text().isEmpty();
    s.Model.ChartTitle1 = "Comparison of Results";
    s.Model.ChartTitle2 = s.Files.ModelTitle;
    StoreCheckBoxes();
    if (!ProcessMembers()) {
        // The sets are not all filled: no group plot is drawn from them.
        g.GroupMode = false;
        reject();
        return;
    }
    MembersLoaded = true;
    if (g.ProjectGroupMode) {
        // ProcessMembers left the results file name at the last member; the single plot belongs to
        // the whole group, so the group's .prj name takes its place.
        s.Files.ResultsFileName = WithTrailingBackslash(s.Folders.ReportFolder) + BaseNameOfPath(p) + ".prj";
        s.Batch.SetupFileName = WithTrailingBackslash(s.Folders.BatchFolder) + BaseNameOfPath(p) + ".cfg";
    }
    accept();
}

bool TManagerForm::SavedMembersDiffer(const std::string& groupFile) const {
    std::string text, why;
    // A file that cannot be read is said by the load that follows.
    if (!ReadTextFile(groupFile, text, why)) return false;
    // Sorted the way SetMembers sorted the shown list, so another order in the file is no
    // difference; letter case and the number of entries still count.
    std::vector<std::string> saved = ListFileItems(text);
    SortCaseless(saved);
    return saved != Members();
}

void TManagerForm::HelpBtn5Click() {
    if (ShowInstructions) ShowInstructions();
}

}  // namespace pellucor::circuitapp
