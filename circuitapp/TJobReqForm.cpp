/*
 * Shows the jobs of a batch as four parallel lists and moves them between the Rows vector, the
 * lists and a statistics file. Rows is the source: ShowRows rebuilds the lists from it, ShowRow
 * refreshes one line, SaveStatistics writes it and LoadStatistics replaces it. Each show of the
 * window runs FormActivate, which derives the statistics file name from the batch set-up in the
 * shared program state and tries to load that file. The Open and Save buttons can change that
 * shared name, and printing then uses it.
 */
#include "circuitapp/TJobReqForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <filesystem>

#include "circuitapp/PagePrinting.h"
#include "circuitapp/WindowParts.h"
#include "circuitapp/batch/ResultPaths.h"
#include "core/FileWriting.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "platform/Services.h"

namespace pellucor::circuitapp {


TJobReqForm::TJobReqForm(QWidget* owner) : QDialog(owner) {
    setObjectName("JobReqForm");
    setWindowTitle("Batch processing job execution statistics ");
    CheckListBox1 = List(this, "CheckListBox1");
    ListBox1 = List(this, "ListBox1");
    ListBox2 = List(this, "ListBox2");
    ListBox3 = List(this, "ListBox3");
    Label8 = new QLabel(this);
    Label8->setObjectName("Label8");
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    pathlabel = new QLabel(this);
    pathlabel->setObjectName("pathlabel");
    OpenBitBtn = Button(this, "OpenBitBtn", "Open");
    SaveBitBtn = Button(this, "SaveBitBtn", "Save");
    PrintBitBtn = Button(this, "PrintBitBtn", "Print");
    HelpBitBtn2 = Button(this, "HelpBitBtn2", "Help");
    BitBtn1 = Button(this, "BitBtn1", "OK");
    BitBtn3 = Button(this, "BitBtn3", "Cancel");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Job Description", this), 0, 0);
    grid->addWidget(new QLabel("Started", this), 0, 1);
    grid->addWidget(new QLabel("Completed", this), 0, 2);
    grid->addWidget(new QLabel("Execution time\nmm:ss:zzz", this), 0, 3);
    grid->addWidget(CheckListBox1, 1, 0);
    grid->addWidget(ListBox1, 1, 1);
    grid->addWidget(ListBox2, 1, 2);
    grid->addWidget(ListBox3, 1, 3);
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(3, 2);
    // The four lists are one table: they scroll together.
    for (QListWidget* l : {ListBox1, ListBox2, ListBox3})
        connect(CheckListBox1->verticalScrollBar(), &QScrollBar::valueChanged, l->verticalScrollBar(),
                &QScrollBar::setValue);

    auto* labels = new QGridLayout;
    int row = 0;
    for (auto [caption, label] : {std::pair{"Statistics: ", Label8}, {"Input :", Label5}, {"Output:", pathlabel}}) {
        labels->addWidget(new QLabel(caption, this), row, 0);
        labels->addWidget(label, row++, 1);
    }
    labels->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OpenBitBtn, SaveBitBtn, PrintBitBtn}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {HelpBitBtn2, BitBtn1, BitBtn3}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(labels);
    top->addLayout(buttons);
    resize(760, 420);

    connect(OpenBitBtn, &QPushButton::clicked, this, &TJobReqForm::OpenBitBtnClick);
    connect(SaveBitBtn, &QPushButton::clicked, this, &TJobReqForm::SaveBitBtnClick);
    connect(PrintBitBtn, &QPushButton::clicked, this, &TJobReqForm::PrintBitBtnClick);
    connect(HelpBitBtn2, &QPushButton::clicked, this, &TJobReqForm::HelpBitBtn2Click);
    // OK and Cancel only close the dialog with a different result: neither writes the rows to a
    // file nor takes back a loaded one.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TJobReqForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

// Each pass appends one item to all four lists before it calls ShowRow. ShowRow falls back to
// ShowRows for an index beyond the list, so asking for a row before its items exist would recurse;
// with k = 2 the lists already hold 3 items and the fallback is not taken.
void TJobReqForm::ShowRows() {
    for (QListWidget* l : {CheckListBox1, ListBox1, ListBox2, ListBox3}) l->clear();
    for (size_t k = 0; k < Rows.size(); ++k) {
        auto* item = new QListWidgetItem(CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        ListBox1->addItem(QString());
        ListBox2->addItem(QString());
        ListBox3->addItem(QString());
        ShowRow(static_cast<int>(k));
    }
}

// Updates one line in place. An index outside Rows, or one the lists do not hold yet because Rows
// has grown, redraws everything instead. Only CheckListBox1 is measured, as ShowRows keeps the
// four lists equally long.
void TJobReqForm::ShowRow(int k) {
    if (k < 0 || k >= static_cast<int>(Rows.size()) || k >= CheckListBox1->count()) {
        ShowRows();
        return;
    }
    const JobRow& r = Rows[k];
    QListWidgetItem* d = CheckListBox1->item(k);
    d->setText(Q(r.description));
    d->setCheckState(r.ticked ? Qt::Checked : Qt::Unchecked);
    ListBox1->item(k)->setText(Q(r.started));
    ListBox2->item(k)->setText(Q(r.completed));
    ListBox3->item(k)->setText(Q(r.elapsed));
    if (r.failed) ListBox2->item(k)->setForeground(Qt::red);
}

void TJobReqForm::ShowFolders() {
    const AppFolders& f = State().Folders;
    Label5->setText(Q(StoredPath(f.AppFolder, f.DataFolder)));
    pathlabel->setText(Q(StoredPath(f.AppFolder, f.ParFolder)));
}

// The order matters: LoadStatistics fills the labels from what the file says about itself, and the
// lines after it put the name in use and the program's current folders there. The file's own
// folder lines remain in InputFolderText and OutputFolderText. When the file is missing or
// refused, Rows keeps its former contents.
void TJobReqForm::FormActivate() {
    ProgramState& s = State();
    AppFolders& f = s.Folders;
    BatchSetupState& b = s.Batch;
    if (b.SetupReady) {
        f.BatchFolder = WithTrailingBackslash(f.BatchFolder);
        // The statistics carry the name of the set-up: run1.cfg gives run1.sta in the batch
        // folder. The closing backslash is ensured first because the name is joined without a
        // separator.
        b.StatisticsFileName = f.BatchFolder + BaseNameOfPath(b.SetupFileName) + ".sta";
        // This says that a file name is set, not that the file exists; PrintBitBtnClick therefore
        // also tries to read it.
        StatisticsAvailable = true;
        LoadStatistics(b.StatisticsFileName);
        Label8->setText(Q(StoredPath(f.AppFolder, b.StatisticsFileName)));
    } else {
        // SaveBitBtnClick compares with this exact text, the closing space included, to tell that
        // there is no file name; change both together.
        b.StatisticsFileName = "Nothing to show ... ";
        StatisticsAvailable = false;
        Label8->setText(Q(b.StatisticsFileName));
    }
    ShowFolders();
}

// The folder lines come from the program state at the time of saving, not from the folders a
// loaded file named.
bool TJobReqForm::SaveStatistics(const std::string& file) {
    const AppFolders& f = State().Folders;
    StatisticsContent c;
    c.dateLine = DateTimeLine(State().Options.PeriodDecimal);
    c.fileLine = file;
    c.inputLine = StoredPath(f.AppFolder, f.DataFolder);
    c.outputLine = StoredPath(f.AppFolder, f.ParFolder);
    c.rows = Rows;
    if (!SaveTextFile(file, StatisticsText(c))) return false;
    StatisticsAvailable = true;
    return true;
}

// The text is parsed into a local object, and members and labels are touched only after both steps
// succeeded. The parser runs only when the reading worked, so why belongs to the step that failed.
bool TJobReqForm::LoadStatistics(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::string text, why;
    StatisticsContent c;
    if (!ReadTextFile(file, text, why) || !ParseStatisticsText(text, c, why)) {
        platform::ShowMessage(PathForDisplay(file) + "\n" + why, "Cannot read the statistics file");
        return false;
    }
    // This is the name recorded inside the file, which can differ from the present one after a
    // copy or rename; FormActivate and OpenStatistics replace it by the name they used.
    Label8->setText(Q(StoredPath(State().Folders.AppFolder, RebasePath(State().Folders.AppFolder, c.fileLine))));
    InputFolderText = c.inputLine;
    OutputFolderText = c.outputLine;
    Label5->setText(Q(InputFolderText));
    pathlabel->setText(Q(OutputFolderText));
    Rows = c.rows;
    ShowRows();
    StatisticsAvailable = true;
    return true;
}

void TJobReqForm::OpenStatistics() {
    ProgramState& s = State();
    const std::optional<std::string> chosen = platform::services().fileDialogs->OpenFile(FileRequest(
        "View statistics", s.Folders.BatchFolder, "Statistic (*.sta);;Text Files (*.txt);;All files (*)", "sta"));
    if (!chosen) return;
    std::error_code ec;
    // LoadStatistics is silent about a missing file, so the message for it is given here.
    if (!std::filesystem::is_regular_file(*chosen, ec)) {
        platform::ShowMessage(*chosen, "does not exist.");
        return;
    }
    if (!LoadStatistics(*chosen)) return;
    s.Batch.StatisticsFileName = *chosen;
    Label8->setText(Q(StoredPath(s.Folders.AppFolder, *chosen)));
    StatisticsAvailable = true;
    // The opened file now stands for a set-up: run1.sta gives the set-up name run1.cfg in the
    // batch folder, from which the next FormActivate derives the statistics name.
    s.Batch.SetupReady = true;
    s.Batch.SetupFileName = WithTrailingBackslash(s.Folders.BatchFolder) + BaseNameOfPath(*chosen) + ".cfg";
}

void TJobReqForm::OpenBitBtnClick() { OpenStatistics(); }

void TJobReqForm::SaveBitBtnClick() {
    ProgramState& s = State();
    if (Rows.empty()) {
        platform::ShowMessage("Nothing to save", "Cannot save ...");
        return;
    }
    std::string file = s.Batch.StatisticsFileName;
    // Without a statistics file of a set-up there is no name to propose: ask.
    const bool named = file != "Nothing to show ... " && !file.empty();
    // A known name is offered first, and any answer but Yes leads to the file dialog; without a
    // name the question is skipped.
    if (!named || platform::ShowMessage(StoredPath(s.Folders.AppFolder, file), "Save statistics to ... ",
                                        platform::MsgButtons::YesNo) != platform::MsgResult::Yes) {
        const std::optional<std::string> chosen = platform::services().fileDialogs->SaveFile(FileRequest(
            "Save statistics", s.Folders.BatchFolder, "Statistics file (*.sta);;Text files (*.txt);;All files (*)", "sta"));
        if (!chosen) return;
        file = *chosen;
    }
    if (!SaveStatistics(file)) return;
    // The shared name changes only after a successful write, so a failed save leaves printing on
    // the former file.
    s.Batch.StatisticsFileName = file;
    Label8->setText(Q(StoredPath(s.Folders.AppFolder, file)));
}

// Prints the file on disk, not Rows: the lines are read back from the statistics file in use, so
// rows changed since it was saved are not on the page.
void TJobReqForm::PrintBitBtnClick() {
    ProgramState& s = State();
    s.Files.PrintTitle = "Bach Process Job Execution Statistics";
    std::vector<std::string> lines;
    if (!StatisticsAvailable || !FileLines(s.Batch.StatisticsFileName, lines)) {
        platform::ShowMessage("Cannot print ...", "Save data first");
        return;
    }
    PrintPage({s.Files.PrintTitle, s.Batch.StatisticsFileName, lines, {}},
              BaseNameOfPath(s.Batch.StatisticsFileName), true);
}

void TJobReqForm::HelpBitBtn2Click() {
    if (ShowInstructions) ShowInstructions();
}

}  // namespace pellucor::circuitapp
