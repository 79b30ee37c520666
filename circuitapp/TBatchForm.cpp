/*
 * Lets the user pair data files with circuit models, tick which pairs to compute, and save, reopen
 * or print that choice as a batch set-up. The list boxes and job boxes hold the choice while the
 * window is open; State() holds the folders, the set-up file names and the job matrix that the
 * rest of the program reads. Saving collects the ticks into the matrix, writes the set-up and its
 * companion files, then the job list. Opening runs the other way and ends in the same job list
 * step, which checks both lists again and passes the ticked pairs on as a project group.
 */
#include "circuitapp/TBatchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "circuitapp/PagePrinting.h"
#include "circuitapp/WindowParts.h"
#include "circuitapp/batch/BatchRun.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/CircuitCode.h"
#include "core/DataReader.h"
#include "core/FileWriting.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::circuitapp {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Items(const QListWidget* l) {
    std::vector<std::string> out;
    for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
    return out;
}

void Fill(QListWidget* l, const std::vector<std::string>& items) {
    l->clear();
    for (const std::string& s : items) l->addItem(Q(s));
}

// Each pair is the caption shown in the filter box and the file pattern behind it.
const char* const kFilters[][2] = {
    {"Text files (*.txt)", "*.txt"},   {"Data files (*.dat)", "*.dat"},     {"Gamry files (*.dta)", "*.dta"},
    {"ZView ASCII (*.z)", "*.z"},      {"ZView binary (*.z60)", "*.z60"},   {"Simulation (*.sim)", "*.sim"},
    {"Sequence (*.0**)", "*.0??"},     {"All files (*.*)", "*"},
};

}  // namespace

// Saving and opening share this request, so both start in the current batch folder and offer the
// same file type.
platform::FileDialogRequest TBatchForm::SetupDialog(const char* title) {
    return FileRequest(title, State().Folders.BatchFolder, "Configuration (*.cfg);;All files (*)", "cfg");
}

// Builds and wires the controls only. The lists stay empty here, because FormActivate fills in the
// folders and resets the rest when the window is shown.
TBatchForm::TBatchForm(QWidget* owner) : QDialog(owner) {
    setObjectName("BatchForm");
    setWindowTitle("Setup batch process and start ...");

    std::vector<std::pair<std::string, std::string>> filters;
    for (const auto& f : kFilters) filters.emplace_back(f[0], f[1]);
    Browser = new FolderBrowser(this, filters);
    // These members point at the browser's own widgets, so they can be placed in this window's
    // layout while the browser keeps working with them.
    DirectoryListBox1 = Browser->DirectoryListBox1;
    FileListBox1 = Browser->FileListBox1;
    DriveComboBox1 = Browser->DriveComboBox1;
    FilterComboBox1 = Browser->FilterComboBox1;
    FileEdit = Browser->FileEdit;
    Label4 = Browser->FolderLabel;
    Label4->setObjectName("Label4");
    ListBox1 = List(this, "ListBox1");
    ListBox2 = List(this, "ListBox2");
    ListBox3 = List(this, "ListBox3");
    AddButton1 = Button(this, "AddButton1", ">");
    RemoveButton2 = Button(this, "RemoveButton2", "<");
    ClearButton3 = Button(this, "ClearButton3", "<<");
    AddBtn6 = Button(this, "AddBtn6", "Add");
    RemoveBtn1 = Button(this, "RemoveBtn1", "Remove");
    ClearBtn2 = Button(this, "ClearBtn2", "Clear");
    OpenBtn = Button(this, "OpenBtn", "Open");
    SaveBitBtn = Button(this, "SaveBitBtn", "Save");
    PrintBitBtn = Button(this, "PrintBitBtn", "Print Setup");
    ChkBitBtn1 = Button(this, "ChkBitBtn1", "Check All");
    ClearBitBtn2 = Button(this, "ClearBitBtn2", "Clear All");
    OkBtn3 = Button(this, "OkBtn3", "OK");
    CancelBtn4 = Button(this, "CancelBtn4", "Cancel");
    HelpBtn5 = Button(this, "HelpBtn5", "Help");

    // Browser column.
    auto* browser = new QVBoxLayout;
    browser->addWidget(DriveComboBox1);
    browser->addWidget(Label4);
    browser->addWidget(DirectoryListBox1, 2);
    browser->addWidget(FileEdit);
    browser->addWidget(FileListBox1, 3);
    browser->addWidget(FilterComboBox1);

    auto* fileButtons = new QVBoxLayout;
    fileButtons->addStretch();
    for (QPushButton* b : {AddButton1, RemoveButton2, ClearButton3}) {
        b->setFixedWidth(36);
        fileButtons->addWidget(b);
    }
    fileButtons->addStretch();

    // File list, then the job boxes beside it: the row of a file's boxes
    // is the row of its name (list rows as high as a box, no spacing).
    const int rowHeight = QCheckBox(this).sizeHint().height();
    // Kept for SetFiles, which gives each file row this height. If the two heights differed, the
    // boxes would drift away from the file names further down the list.
    fileRowHeight_ = rowHeight;
    auto* boxes = new QWidget(this);
    auto* boxGrid = new QGridLayout(boxes);
    boxGrid->setSpacing(0);
    boxGrid->setContentsMargins(0, ListBox1->frameWidth(), 0, 0);
    for (int m = 0; m < MaxBatchModels; ++m)
        boxGrid->addWidget(new QLabel(QString::number(m + 1), boxes), 0, m, Qt::AlignHCenter);
    JobBoxes.resize(JobMatrixSize);
    // The boxes run model by model: k / MaxBatchFiles is the model and k % MaxBatchFiles the file.
    // With ten files to a model, k = 12 is CheckBox13, model 2, file 3, and stands in grid column
    // 1, row 3; grid row 0 holds the model numbers.
    for (int k = 0; k < JobMatrixSize; ++k) {
        auto* box = new QCheckBox(boxes);
        box->setObjectName(QString("CheckBox%1").arg(k + 1));
        box->setFixedHeight(rowHeight);
        box->setToolTip(QString("Model %1, file %2").arg(k / MaxBatchFiles + 1).arg(k % MaxBatchFiles + 1));
        JobBoxes[k] = box;
        boxGrid->addWidget(box, 1 + k % MaxBatchFiles, k / MaxBatchFiles, Qt::AlignHCenter);
    }
    for (int m = 0; m < MaxBatchModels; ++m) boxGrid->setColumnMinimumWidth(m, 34);
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(new QLabel("Data files", this));
    // Leaves room as high as a number label, the same height the header row of the box grid takes
    // up.
    fileColumn->addSpacing(QLabel("1", this).sizeHint().height());
    fileColumn->addWidget(ListBox1, 1);
    auto* boxColumn = new QVBoxLayout;
    boxColumn->setSpacing(0);
    boxColumn->addWidget(new QLabel("Model No.", this), 0, Qt::AlignHCenter);
    boxColumn->addWidget(boxes);
    boxColumn->addStretch();
    auto* filesAndJobs = new QHBoxLayout;
    filesAndJobs->addLayout(fileColumn, 1);
    filesAndJobs->addLayout(boxColumn);
    // The header row of the boxes ("1" .. "4") stands beside the list's
    // caption, so the first row of boxes meets the first file.
    fileColumn->setSpacing(0);
    ListBox1->setMinimumHeight(rowHeight * (MaxBatchFiles + 1));

    // Models, numbered beside the list.
    auto* numbers = new QVBoxLayout;
    numbers->setSpacing(0);
    for (int m = 1; m <= MaxBatchModels; ++m) numbers->addWidget(new QLabel(QString("%1.").arg(m), this));
    numbers->addStretch();
    auto* modelButtons = new QVBoxLayout;
    for (QPushButton* b : {AddBtn6, RemoveBtn1, ClearBtn2}) modelButtons->addWidget(b);
    modelButtons->addStretch();
    auto* models = new QHBoxLayout;
    models->addLayout(numbers);
    models->addWidget(ListBox2, 1);
    models->addLayout(modelButtons);
    ListBox2->setMaximumHeight(90);

    auto* pathLabels = new QVBoxLayout;
    pathLabels->setSpacing(0);
    for (const char* c : {"Models :", "Files :", "Input:", "Output:"}) pathLabels->addWidget(new QLabel(c, this));
    pathLabels->addStretch();
    auto* paths = new QHBoxLayout;
    paths->addLayout(pathLabels);
    paths->addWidget(ListBox3, 1);
    ListBox3->setMaximumHeight(90);

    auto* right = new QVBoxLayout;
    right->addLayout(filesAndJobs, 3);
    right->addWidget(new QLabel("Models", this));
    right->addLayout(models);
    right->addLayout(paths);

    auto* middle = new QHBoxLayout;
    middle->addLayout(browser, 2);
    middle->addLayout(fileButtons);
    middle->addLayout(right, 4);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OpenBtn, SaveBitBtn, PrintBitBtn, ChkBitBtn1, ClearBitBtn2}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {OkBtn3, CancelBtn4, HelpBtn5}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(middle, 1);
    top->addLayout(buttons);
    resize(860, 560);

    // Choosing a file in the browser takes the same path as the add button, so the same checks
    // apply.
    connect(Browser, &FolderBrowser::FileChosen, this, &TBatchForm::AddButton1Click);
    connect(AddButton1, &QPushButton::clicked, this, &TBatchForm::AddButton1Click);
    connect(RemoveButton2, &QPushButton::clicked, this, &TBatchForm::RemoveButton2Click);
    connect(ClearButton3, &QPushButton::clicked, this, &TBatchForm::ClearButton3Click);
    connect(AddBtn6, &QPushButton::clicked, this, &TBatchForm::AddBtn6Click);
    connect(RemoveBtn1, &QPushButton::clicked, this, &TBatchForm::RemoveBtn1Click);
    connect(ClearBtn2, &QPushButton::clicked, this, &TBatchForm::ClearBtn2Click);
    connect(ChkBitBtn1, &QPushButton::clicked, this, &TBatchForm::ChkBitBtn1Click);
    connect(ClearBitBtn2, &QPushButton::clicked, this, &TBatchForm::ClearBitBtn2Click);
    connect(OpenBtn, &QPushButton::clicked, this, &TBatchForm::OpenBtnClick);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TBatchForm::SaveBitBtnClick);
    connect(PrintBitBtn, &QPushButton::clicked, this, &TBatchForm::PrintBitBtnClick);
    connect(OkBtn3, &QPushButton::clicked, this, &TBatchForm::OkBtn3Click);
    connect(CancelBtn4, &QPushButton::clicked, this, &TBatchForm::CancelBtn4Click);
    connect(HelpBtn5, &QPushButton::clicked, this, &TBatchForm::HelpBtn5Click);
}

// Showing the window empties it through FormActivate. A set-up loaded before that would lose its
// lists and ticks, so it has to be loaded once the window is visible.
void TBatchForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

// ---- lists ----

std::vector<std::string> TBatchForm::Models() const { return Items(ListBox2); }
std::vector<std::string> TBatchForm::Files() const { return Items(ListBox1); }
// The list is kept in caseless order, and a model's row number is its index in the job matrix.
void TBatchForm::SetModels(std::vector<std::string> models) {
    SortCaseless(models);
    Fill(ListBox2, models);
}
// Sorted like the models. Filling creates new list items, so the row height has to be set again
// each time to keep the names level with their boxes.
void TBatchForm::SetFiles(std::vector<std::string> files) {
    SortCaseless(files);
    Fill(ListBox1, files);
    for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setSizeHint(QSize(0, fileRowHeight_));
}
void TBatchForm::SetPathLines(const std::vector<std::string>& lines) { Fill(ListBox3, lines); }
std::vector<std::string> TBatchForm::PathLines() const { return Items(ListBox3); }

// Rewrites only the input and output lines, the third and fourth. The first two, for the model
// list and the file list, stay as they were, and a shorter list is padded to four lines first so
// that both indexes exist.
void TBatchForm::ShowFolderPaths() {
    const AppFolders& f = State().Folders;
    std::vector<std::string> lines = PathLines();
    lines.resize(4, "   ");
    lines[2] = StoredPath(f.AppFolder, f.DataFolder);
    lines[3] = StoredPath(f.AppFolder, f.ParFolder);
    SetPathLines(lines);
}

// Starts a fresh set-up: lists and ticks are emptied and SetupReady drops, so printing is refused
// and OK goes through SaveSetup until a set-up is saved or opened. The folders in State() are kept
// and shown again.
void TBatchForm::FormActivate() {
    ProgramState& s = State();
    ListBox1->clear();
    ListBox2->clear();
    SetPathLines({"   ", "   ", "", ""});
    ShowFolderPaths();
    UncheckAllJobs();
    s.Batch.SetupReady = false;
    // Listed as the folder is now, not as it was when last shown.
    Browser->Refresh(s.Folders.DataFolder);
}

void TBatchForm::AddButton1Click() {
    ProgramState& s = State();
    const std::string name = Browser->SelectedFile();
    if (name.empty() || Browser->Folder().empty()) return;
    const std::string folder = Browser->Folder();
    const std::string path = folder + name;
    const std::vector<std::string> files = Files();
    // A set-up stores one input folder for all its files, and the list holds bare names. The first
    // file may therefore come from anywhere and fixes the folder; later ones must match it.
    // Emptying the list frees the choice again.
    if (!files.empty() && folder != WithTrailingBackslash(s.Folders.DataFolder)) {
        platform::ShowMessage(PathForDisplay(path), "Cannot add. File from different folder.");
        return;
    }
    if (std::find(files.begin(), files.end(), name) != files.end()) {
        platform::ShowMessage("Cannot have double entry.", "Error message");
        return;
    }
    if (static_cast<int>(files.size()) >= MaxBatchFiles) {
        platform::ShowMessage("A batch takes at most 10 data files.", "Cannot add.");
        return;
    }
    // The file is tested last, after the cheaper checks, so a file that would be refused anyway is
    // not opened.
    if (!DataFileReadable(path)) {
        platform::ShowMessage(PathForDisplay(path), "Invalid Data Format");
        return;
    }
    std::vector<std::string> now = files;
    now.push_back(name);
    SetFiles(now);
    // Changed only once the file is accepted. The parameter folder is derived from the data
    // folder, so the two must change together, before the path lines are redrawn.
    s.Folders.DataFolder = folder;
    s.Folders.ParFolder = ParFolderForData(s.Folders.AppFolder, folder);
    ShowFolderPaths();
}

// takeItem hands the item over to the caller, hence the delete. With no row selected it returns
// null, and deleting null does nothing.
void TBatchForm::RemoveButton2Click() { delete ListBox1->takeItem(ListBox1->currentRow()); }
void TBatchForm::ClearButton3Click() { ListBox1->clear(); }

void TBatchForm::AddBtn6Click() {
    // The model chooser is a callback set from outside. Without one the button does nothing, and
    // an empty answer leaves the list unchanged.
    if (!ChooseModel) return;
    const std::optional<std::string> code = ChooseModel();
    if (!code) return;
    const std::vector<std::string> models = Models();
    if (std::find(models.begin(), models.end(), *code) != models.end()) {
        platform::ShowMessage("Cannot have double entry.", "Error message");
        return;
    }
    // Only the length is tested here; whether the code is a valid circuit is decided by
    // CheckModelList when the set-up is saved or the job list is written.
    if (static_cast<int>(code->size()) > MaxCodeLength) {
        platform::ShowMessage(*code + "\nA circuit code has at most 39 characters.", "Invalid CDC format");
        return;
    }
    if (static_cast<int>(models.size()) >= MaxBatchModels) {
        platform::ShowMessage("A batch takes at most 4 models.", "Cannot add.");
        return;
    }
    std::vector<std::string> now = models;
    now.push_back(*code);
    SetModels(now);
}

void TBatchForm::RemoveBtn1Click() { delete ListBox2->takeItem(ListBox2->currentRow()); }
void TBatchForm::ClearBtn2Click() { ListBox2->clear(); }

// ---- jobs ----

void TBatchForm::CheckJobs(int models, int files) {
    // Both counts are capped at the size of the box grid. CheckJobs(2, 3) ticks the first three
    // files of the first two models, six boxes; boxes beyond the lists are not touched.
    for (int m = 0; m < std::min(models, MaxBatchModels); ++m)
        for (int f = 0; f < std::min(files, MaxBatchFiles); ++f) JobBoxes[JobIndex(m, f)]->setChecked(true);
}
void TBatchForm::UncheckJobs(int models, int files) {
    // Clears only the rows and columns in use; UncheckAllJobs clears the whole grid.
    for (int m = 0; m < std::min(models, MaxBatchModels); ++m)
        for (int f = 0; f < std::min(files, MaxBatchFiles); ++f) JobBoxes[JobIndex(m, f)]->setChecked(false);
}
void TBatchForm::UncheckAllJobs() {
    for (QCheckBox* b : JobBoxes) b->setChecked(false);
}
void TBatchForm::ShowJobMatrix() {
    // Only the value 1 counts as ticked, the same test PassJobsToProjectGroup makes.
    for (int k = 0; k < JobMatrixSize; ++k) JobBoxes[k]->setChecked(State().Batch.JobMatrix[k] == 1);
}
// Copies every box into the shared matrix, even those beyond the listed models and files. The list
// sizes go into the count, which SaveSetup uses to refuse a set-up without jobs.
int TBatchForm::CollectCheckedJobs() {
    JobMatrix jobs{};
    for (int k = 0; k < JobMatrixSize; ++k) jobs[k] = JobBoxes[k]->isChecked() ? 1 : 0;
    std::copy(jobs.begin(), jobs.end(), State().Batch.JobMatrix);
    return CountSelectedJobs(jobs, ListBox2->count(), ListBox1->count());
}
void TBatchForm::ChkBitBtn1Click() { CheckJobs(ListBox2->count(), ListBox1->count()); }
void TBatchForm::ClearBitBtn2Click() { UncheckJobs(ListBox2->count(), ListBox1->count()); }

// ---- checks ----

bool TBatchForm::CheckModelList() {
    // Stops at the first model that fails, so the user sees one message per pass. SaveSetup and
    // WriteJobList rely on this check before anything is written.
    const std::vector<std::string> models = Models();
    if (models.empty()) return Refused("Cannot save the list.", "No model listed");
    if (static_cast<int>(models.size()) > MaxBatchModels)
        return Refused("A batch takes at most 4 models.", "Too many models");
    std::string code;
    for (const std::string& m : models) {
        // Checked on a copy: a code too long for the circuit is refused
        // before it could be stored in it.
        code = m;
        if (static_cast<int>(m.size()) > MaxCodeLength || !ValidateCdc(code))
            return Refused(ShortForDisplay(m), "Invalid CDC format");
    }
    return true;
}

bool TBatchForm::CheckFileList() {
    const std::vector<std::string> files = Files();
    if (files.empty()) return Refused("Cannot save the list.", "No file listed");
    if (static_cast<int>(files.size()) > MaxBatchFiles)
        return Refused("A batch takes at most 10 data files.", "Too many files");
    // The list holds names without a folder, so the files are looked for in the current data
    // folder. That folder must be set before this check runs, as AddButton1Click and LoadSetup do.
    const std::string input = WithTrailingBackslash(State().Folders.DataFolder);
    std::error_code ec;
    for (const std::string& name : files) {
        const std::string path = input + name;
        // With the error code argument a path that cannot be examined counts as missing instead of
        // throwing.
        if (!fs::is_regular_file(path, ec)) return Refused(PathForDisplay(path), "does not exist.");
        if (!DataFileReadable(path)) return Refused(PathForDisplay(path), "Invalid data format");
    }
    return true;
}

// ---- set-up files ----

bool TBatchForm::SaveSetup() {
    ProgramState& s = State();
    AppFolders& f = s.Folders;
    f.BatchFolder = WithTrailingBackslash(f.BatchFolder);
    // Both checks run before either result is looked at, so a bad model list does not hide a bad
    // file list. All refusals come before the file dialog, and nothing is on disk yet.
    ModelListOk = CheckModelList();
    FileListOk = CheckFileList();
    if (CollectCheckedJobs() == 0) return Refused("Include jobs first before saving...", "No jobs requested!");
    if (!ModelListOk || !FileListOk)
        return Refused("Cannot save setup", ModelListOk ? "File list is not ready!" : "Model list is not ready!");
    platform::FileDialogRequest req = TBatchForm::SetupDialog("Save batch processing setup. ");
    const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(req);
    // Cancelling the dialog ends the save quietly, with the set-up names in State() unchanged.
    if (!chosen) return false;
    BatchSetupState& b = s.Batch;
    const std::string setup = *chosen;
    // The model list and file list take their names from the chosen set-up file, as do the job
    // check file and job list further down. LoadSetup finds the last two by name alone, so they
    // have to stay beside it.
    const std::string mdl = SetupCompanion(setup, ".mdl"), lst = SetupCompanion(setup, ".lst");
    if (!SaveTextFile(mdl, ListFileText(Models())) || !SaveTextFile(lst, ListFileText(Files()))) return false;
    const SetupPaths paths{mdl, lst, WithTrailingBackslash(f.DataFolder), WithTrailingBackslash(f.ParFolder)};
    // WriteJobList later reads the input and output lines back from this list box, so they have to
    // be in place before it is called.
    SetPathLines({StoredPath(f.AppFolder, mdl), StoredPath(f.AppFolder, lst), StoredPath(f.AppFolder, paths.inputFolder),
                  StoredPath(f.AppFolder, paths.outputFolder)});
    // The set-up file names the two lists, so it is written after them: if a list cannot be saved,
    // no new set-up file points to it.
    if (!SaveTextFile(setup, SetupFileText(f.AppFolder, paths))) return false;
    // Set before WriteJobList, which puts this name into the job list and takes the project
    // group's file names from it.
    b.SetupFileName = setup;
    b.ModelListFileName = mdl;
    b.DataListFileName = lst;
    CollectCheckedJobs();
    JobMatrix jobs;
    std::copy(b.JobMatrix, b.JobMatrix + JobMatrixSize, jobs.begin());
    if (!SaveTextFile(SetupCompanion(setup, ".chk"), JobCheckText(jobs))) return false;
    if (!WriteJobList(SetupCompanion(setup, ".tmp"))) return false;
    b.SetupReady = true;
    // The next dialog starts here, and PrintBitBtnClick builds the path of the job list from this
    // folder.
    f.BatchFolder = FolderOfPath(setup);
    return true;
}

// Loading and writing are separate steps. A set-up whose data files have since gone still fills
// the window, but WriteJobList then refuses it and the result is false.
bool TBatchForm::OpenSetup(const std::string& setupFile) {
    return LoadSetup(setupFile) && WriteJobList(SetupCompanion(setupFile, ".tmp"));
}

bool TBatchForm::LoadSetup(const std::string& setupFile) {
    ProgramState& s = State();
    AppFolders& f = s.Folders;
    BatchSetupState& b = s.Batch;
    std::string text, why;
    std::vector<std::string> lines;
    // Everything that can be refused is read and tested before the first change to State() or the
    // window. Up to the last size check, a failure leaves the previous set-up in place.
    if (!ReadTextFile(setupFile, text, why)) return Refused(PathForDisplay(setupFile) + "\n" + why, "Cannot read the batch set-up");
    if (!ParseSetupText(text, lines))
        return Refused(PathForDisplay(setupFile) + "\nA set-up file has four lines (model list, data file list, input "
                                                    "and output folders); this one has fewer.",
                       "Cannot read the batch set-up");
    std::string models, files;
    // The stored paths are resolved against the present program folder.
    const std::string mdl = RebasePath(f.AppFolder, lines[0]), lst = RebasePath(f.AppFolder, lines[1]);
    if (!ReadTextFile(mdl, models, why)) return Refused(PathForDisplay(mdl) + "\n" + why, "Cannot read the model list");
    if (!ReadTextFile(lst, files, why)) return Refused(PathForDisplay(lst) + "\n" + why, "Cannot read the data file list");
    const std::vector<std::string> modelItems = ListFileItems(models), fileItems = ListFileItems(files);
    // The job matrix has no entries for models or files beyond these limits, so a longer list is
    // refused whole and not cut short.
    if (static_cast<int>(modelItems.size()) > MaxBatchModels)
        return Refused(PathForDisplay(mdl) + "\nThe list holds " + std::to_string(modelItems.size()) +
                           " models; a batch takes at most 4.",
                       "Cannot open the set-up");
    if (static_cast<int>(fileItems.size()) > MaxBatchFiles)
        return Refused(PathForDisplay(lst) + "\nThe list holds " + std::to_string(fileItems.size()) +
                           " data files; a batch takes at most 10.",
                       "Cannot open the set-up");
    b.SetupFileName = setupFile;
    SetPathLines(lines);
    b.ModelListFileName = mdl;
    b.DataListFileName = lst;
    // Set before the job list is written, because CheckFileList looks for the files in this
    // folder.
    f.DataFolder = WithTrailingBackslash(RebasePath(f.AppFolder, lines[2]));
    f.ParFolder = WithTrailingBackslash(RebasePath(f.AppFolder, lines[3]));
    // Without a job check file the ticks stay as they are; a damaged one
    // ticks nothing: the ticks of another set-up must never run as this one's.
    const std::string chk = SetupCompanion(setupFile, ".chk");
    std::string check;
    JobMatrix jobs{};
    std::error_code ec;
    if (fs::exists(chk, ec)) {
        if (!ReadTextFile(chk, check, why) || !ParseJobCheckText(check, jobs)) {
            // Parsing may have filled part of the array before it failed, so it is cleared again.
            jobs.fill(0);
            platform::ShowMessage(PathForDisplay(chk) + "\n" + (why.empty() ? "It does not hold 40 job entries." : why) +
                                      "\nNo job is ticked.",
                                  "Damaged job check file");
        }
        std::copy(jobs.begin(), jobs.end(), b.JobMatrix);
    }
    ShowJobMatrix();
    // SaveSetup writes the lists in their sorted order, so sorting them again here keeps each row
    // on the matrix entry it was saved with.
    SetModels(modelItems);
    SetFiles(fileItems);
    return true;
}

// Takes the ticks from the matrix in State(), not from the boxes, so the caller has to bring the
// matrix up to date first: SaveSetup collects it and LoadSetup reads it from the job check file.
// Lists and folder lines come from the window. Once the file is written, the project group follows
// and the set-up counts as ready.
bool TBatchForm::WriteJobList(const std::string& file) {
    ProgramState& s = State();
    s.Folders.BatchFolder = WithTrailingBackslash(s.Folders.BatchFolder);
    ModelListOk = CheckModelList();
    FileListOk = CheckFileList();
    if (!ModelListOk || !FileListOk)
        return Refused("Cannot save setup", ModelListOk ? "File list is not ready!" : "Model list is not ready!");
    JobListContent c;
    c.dateLine = DateTimeLine(s.Options.PeriodDecimal);
    c.setupFile = s.Batch.SetupFileName;
    c.models = Models();
    c.files = Files();
    const std::vector<std::string> paths = PathLines();
    // The path lines are models, files, input and output in that order; a missing line becomes
    // empty text.
    c.inputLine = paths.size() > 2 ? paths[2] : "";
    c.outputLine = paths.size() > 3 ? paths[3] : "";
    std::copy(s.Batch.JobMatrix, s.Batch.JobMatrix + JobMatrixSize, c.jobs.begin());
    if (!SaveTextFile(file, JobListText(c))) return false;
    PassJobsToProjectGroup();
    s.Batch.GroupDefined = true;
    s.Batch.SetupReady = true;
    return true;
}

// Turns the ticked pairs into the result file names of a project group and writes two files to the
// report folder, both named after the set-up: for a set-up called run1 these are run1.grp with the
// members and run1.fdr with the two folders.
void TBatchForm::PassJobsToProjectGroup() {
    ProgramState& s = State();
    AppFolders& f = s.Folders;
    const std::string base = BaseNameOfPath(s.Batch.SetupFileName);
    const std::vector<std::string> models = Models(), files = Files();
    std::vector<std::string> members;
    // With two models and two files, and only the entry for model 1, file 0 set, the group gets a
    // single member, made from files[0] and models[1]. The bounds keep the index inside the
    // matrix.
    for (size_t m = 0; m < models.size() && m < MaxBatchModels; ++m)
        for (size_t i = 0; i < files.size() && i < MaxBatchFiles; ++i)
            if (s.Batch.JobMatrix[JobIndex(static_cast<int>(m), static_cast<int>(i))] == 1)
                members.push_back(ParFileNameFor(files[i], models[m]));
    const std::string report = WithTrailingBackslash(f.ReportFolder);
    const std::string grp = report + base + ".grp";
    const std::string data = WithTrailingBackslash(f.DataFolder), par = WithTrailingBackslash(f.ParFolder);
    std::vector<std::string> sorted = members;
    SortCaseless(sorted);
    // If either file cannot be written the method ends early, so GroupMade only hears of groups
    // that are on disk.
    if (!SaveTextFile(grp, ListFileText(sorted))) return;
    if (!SaveTextFile(report + base + ".fdr", GroupFolderText(data, par))) return;
    if (GroupMade) GroupMade(sorted, data, par, grp);
}

// ---- buttons ----

void TBatchForm::OpenBtnClick() {
    const std::optional<std::string> chosen =
        platform::services().fileDialogs->OpenFile(TBatchForm::SetupDialog("Open batch configuration"));
    // The result is not needed here: the steps of OpenSetup show their own messages, and a
    // cancelled dialog changes nothing.
    if (chosen) OpenSetup(*chosen);
}

void TBatchForm::SaveBitBtnClick() { SaveSetup(); }

void TBatchForm::PrintBitBtnClick() {
    ProgramState& s = State();
    s.Files.PrintTitle = "Processed Batch Job List";
    s.Folders.BatchFolder = WithTrailingBackslash(s.Folders.BatchFolder);
    const std::string name = s.Folders.BatchFolder + BaseNameOfPath(s.Batch.SetupFileName) + ".tmp";
    // Before a set-up is ready there is no dependable set-up name from which to form the job
    // list's name.
    if (!s.Batch.SetupReady) {
        platform::ShowMessage("Save setup first", "Cannot print ...");
        return;
    }
    std::vector<std::string> lines;
    // The job list is written anew and then read back, so the page shows exactly what the file
    // holds, with the current date line.
    if (!WriteJobList(name) || !FileLines(name, lines)) return;
    // No charts are asked for, so the page is portrait. As the print dialog comes first, the base
    // name passed here does not set a PDF file name.
    PrintPage({s.Files.PrintTitle, name, lines, {}}, BaseNameOfPath(name), true);
}

void TBatchForm::OkBtn3Click() {
    // SaveSetup may turn SetupReady on, which is why the flag is read again on the next line. The
    // window closes either way, so a caller learns from SetupReady, not from the dialog result,
    // whether there is a batch to run.
    if (!State().Batch.SetupReady) SaveSetup();
    if (State().Batch.SetupReady) PassJobsToProjectGroup();
    accept();
}

void TBatchForm::CancelBtn4Click() {
    // Cancelling withdraws only this flag; folders, matrix and set-up names in State() keep the
    // values they have by now.
    State().Run.BatchResultLoaded = false;
    reject();
}

void TBatchForm::HelpBtn5Click() {
    // The help window is reached through a callback; without one the button does nothing.
    if (ShowInstructions) ShowInstructions();
}

}  // namespace pellucor::circuitapp
