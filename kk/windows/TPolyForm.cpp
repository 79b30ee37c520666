/*
 * Builds the extrapolation dialog in code and carries choices between its widgets and the shared
 * state. When the dialog is shown, FormActivate loads the summary file, captions the five order
 * buttons from it or from the defaults, and selects the first. Choosing an order button writes the
 * degree to the state at once, while the frequency limit, the request and the edited degree are
 * written at OK; Cancel takes nothing back. OK reads the degree from the spin box, so whatever
 * changes the degree must update that box too. The Previous members outlive a closing of the
 * dialog and let OK tell whether the same request was made twice in a row.
 */
#include "kk/windows/TPolyForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ProgramState.h"
#include "core/ReadingKit.h"
#include "core/ResultFiles.h"
#include "kk/OrderScan.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "platform/qt/ModalDialogs.h"

namespace pellucor::kkwin {

namespace {

// Button order, the first being the one selected on opening. Each entry must stay one digit,
// because SelectOrderButton reads the first character of a caption: "10" would be taken as degree
// 1.
constexpr const char* kDefaultDegrees[] = {"6", "5", "7", "4", "8"};

}  // namespace

// The widgets get this dialog or one of its group boxes as parent, so Qt deletes them and the raw
// pointers need no cleanup.
TPolyForm::TPolyForm(QWidget* owner) : QDialog(owner) {
    setObjectName("PolyForm");
    setWindowTitle("Extrapolate using Kramers-Kronig relations");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono("Monospace");
    // Where no font of that name exists, the hint steers Qt to another typewriter face, which
    // keeps the columns of the summary aligned.
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);

    FrequencyLimitBox = new QGroupBox("Frequency limit", this);
    FrequencyLimitBox->setObjectName("FrequencyLimitBox");
    auto* limits = new QVBoxLayout(FrequencyLimitBox);
    // Radio buttons exclude one another among siblings of one parent. The three group boxes
    // therefore give three independent choices.
    RadioButton4 = new QRadioButton("wmin/10", FrequencyLimitBox);
    RadioButton5 = new QRadioButton("wmin/100", FrequencyLimitBox);
    RadioButton6 = new QRadioButton("wmin/1000", FrequencyLimitBox);
    RadioButton4->setObjectName("RadioButton4");
    RadioButton5->setObjectName("RadioButton5");
    RadioButton6->setObjectName("RadioButton6");
    for (QRadioButton* b : {RadioButton4, RadioButton5, RadioButton6}) limits->addWidget(b);
    // Agrees with the "DUO" captions set below and with the fallback in CheckedDivisor.
    RadioButton5->setChecked(true);

    OrderBox = new QGroupBox("Specifications", this);
    OrderBox->setObjectName("OrderBox");
    auto* orders = new QVBoxLayout(OrderBox);
    for (int k = 0; k < 5; ++k) {
        OrderButtons[k] = new QRadioButton(OrderBox);
        OrderButtons[k]->setObjectName(QString("RadioButton%1").arg(8 + k));
        // Without this the palette's Window colour would not be painted and the chosen button
        // would not show yellow.
        OrderButtons[k]->setAutoFillBackground(true);
        orders->addWidget(OrderButtons[k]);
        // The array counts from 0, SelectOrderButton from 1. Qt sends clicked for a person's click
        // but not for setChecked, so SelectOrderButton can check the button without calling itself
        // again.
        connect(OrderButtons[k], &QRadioButton::clicked, this, [this, k] { SelectOrderButton(k + 1); });
    }
    SetOrderCaptions("DUO");

    RequestBox = new QGroupBox("Next request?", this);
    RequestBox->setObjectName("RequestBox");
    RequestBox->setAutoFillBackground(true);
    QPalette white = RequestBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    RequestBox->setPalette(white);
    auto* requests = new QVBoxLayout(RequestBox);
    FindButton = new QRadioButton("Find", RequestBox);
    ViewButton = new QRadioButton("View", RequestBox);
    EvaluateButton = new QRadioButton("Evaluate", RequestBox);
    FindButton->setObjectName("FindButton");
    ViewButton->setObjectName("ViewButton");
    EvaluateButton->setObjectName("EvaluateButton");
    for (QRadioButton* b : {FindButton, ViewButton, EvaluateButton}) requests->addWidget(b);
    ViewButton->setChecked(true);

    Label1 = new QLabel("Poly. order ", this);
    Label1->setObjectName("Label1");
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    Edit1 = new QSpinBox(this);
    Edit1->setObjectName("Edit1");
    // The largest degree, 10, needs 2 * 10 + 2 = 22 coefficients, which fits the 30 unknowns of
    // the tail solver's matrix.
    Edit1->setRange(1, 10);
    Edit1->setValue(2);

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    OkBitBtn1 = button("OkBitBtn1", "OK");
    CancelBitBtn2 = button("CancelBitBtn2", "Cancel");
    HelpBtn = button("HelpBtn", "Help");
    PrintPlusBtn = button("PrintPlusBtn", "Print ");
    CopyBtn = button("CopyBtn", "Copy");
    OkBitBtn1->setDefault(true);

    auto* order = new QHBoxLayout;
    order->addWidget(Label1);
    order->addWidget(Edit1);
    order->addStretch(1);
    auto* middle = new QGridLayout;
    middle->addWidget(FrequencyLimitBox, 0, 0);
    middle->addWidget(OrderBox, 0, 1, 2, 1);
    middle->addWidget(RequestBox, 0, 2);
    middle->addLayout(order, 1, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OkBitBtn1, CancelBitBtn2, HelpBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(PrintPlusBtn);
    buttons->addWidget(CopyBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resize(640, 470);

    // These handlers also hang on clicked, so code that checks a limit button must call its
    // handler itself, as FormActivate does.
    connect(RadioButton4, &QRadioButton::clicked, this, &TPolyForm::RadioButton4Click);
    connect(RadioButton5, &QRadioButton::clicked, this, &TPolyForm::RadioButton5Click);
    connect(RadioButton6, &QRadioButton::clicked, this, &TPolyForm::RadioButton6Click);
    connect(OkBitBtn1, &QPushButton::clicked, this, &TPolyForm::OkBitBtn1Click);
    // reject leaves the Previous members alone, so a cancelled dialog does not count as the last
    // selection.
    connect(CancelBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TPolyForm::HelpBtnClick);
    connect(PrintPlusBtn, &QPushButton::clicked, this, &TPolyForm::PrintPlusBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TPolyForm::CopyBtnClick);
}

void TPolyForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the choices made so far.
    if (!event->spontaneous()) FormActivate();
}

void TPolyForm::SetOrderCaptions(const char* suffix) {
    // Gives captions such as "6DUO" and "5DUO", degree first. The checked button and the stored
    // degree stay as they are.
    for (int k = 0; k < 5; ++k) OrderButtons[k]->setText(QString(kDefaultDegrees[k]) + suffix);
}

void TPolyForm::SetOrderButtonColour(int k, bool chosen) {
    QRadioButton* b = OrderButtons[k - 1];
    QPalette p = b->palette();
    // An unchosen button takes the dialog's own button colour, not that of its current palette,
    // which may still be yellow.
    p.setColor(QPalette::Window, chosen ? QColor(Qt::yellow) : palette().color(QPalette::Button));
    b->setPalette(p);
}

void TPolyForm::SelectOrderButton(int k) {
    if (k < 1 || k > 5) return;
    // All five are cleared first, so no earlier choice stays yellow, whichever button it was.
    for (int i = 1; i <= 5; ++i) SetOrderButtonColour(i, false);
    SetOrderButtonColour(k, true);
    OrderButtons[k - 1]->setChecked(true);
    const QString caption = OrderButtons[k - 1]->text();
    // digitValue gives -1 for a character that is no digit, and an empty caption counts as 0; both
    // leave the degree unchanged. "6DUO" gives 6.
    const int degree = caption.isEmpty() ? 0 : caption[0].digitValue();
    if (degree > 0) {
        State().Extrap.ExtrapolationOrder = degree;
        // OK takes the degree from this box, so without this line the button's choice would be
        // lost there.
        Edit1->setValue(degree);
    }
}

void TPolyForm::RadioButton4Click() { SetOrderCaptions("UNO"); }
void TPolyForm::RadioButton5Click() { SetOrderCaptions("DUO"); }
void TPolyForm::RadioButton6Click() { SetOrderCaptions("TRIO"); }

int TPolyForm::CheckedDivisor() const {
    if (RadioButton4->isChecked()) return 10;
    if (RadioButton6->isChecked()) return 1000;
    // Covers the wmin/100 button as well as the case of none being checked.
    return 100;
}

// The labels are gathered in a local array and copied once all five are read, so a malformed file
// leaves the earlier labels whole.
bool TPolyForm::ReadSummaryLabels() {
    std::vector<std::string> lines;
    if (!ReadFileLines(State().Files.SummaryFileName, ResultFileByteLimit, lines)) return false;
    if (lines.size() < 10) return false;
    std::array<std::string, 5> labels;
    for (int i = 0; i < 5; ++i) {
        // At most 255 characters of a line count, as the reader's buffer took.
        const std::string line = lines[5 + i].substr(0, 255);
        // A number, then the order's label: its first word, to 15 characters.
        int number = 0;
        size_t at = 0;
        if (!LeadingCount(line, IntMin, IntMax, number, &at)) return false;
        const size_t word = line.find_first_not_of(" \t\n\v\f\r", at);
        if (word == std::string::npos) return false;
        // If no blank follows the word, find_first_of returns npos and the difference is huge; min
        // then cuts it to 15, and substr stops at the line's end. From "1 6DUO 0.02" the label is
        // "6DUO".
        labels[i] = line.substr(word, std::min<size_t>(15, line.find_first_of(" \t\n\v\f\r", word) - word));
    }
    // OrderLabels counts from 1, the local array from 0.
    for (int i = 1; i <= 5; ++i) State().Extrap.OrderLabels[i] = labels[i - 1];
    return true;
}

// A missing, irregular or malformed file is no error here: the memo stays empty and SummaryLoaded
// is false, which FormActivate uses to choose the captions.
void TPolyForm::LoadSummary() {
    Memo1->clear();
    std::error_code ec;
    const std::string& file = State().Files.SummaryFileName;
    // The error_code form of is_regular_file reports failure by returning false instead of
    // throwing. The tests run left to right, so the file is parsed only after it is known to
    // exist.
    SummaryLoaded = !file.empty() && std::filesystem::is_regular_file(file, ec) && ReadSummaryLabels();
    if (!SummaryLoaded) return;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string t = text.str();
    // One closing newline is dropped, as the memo would show it as an empty last line.
    if (!t.empty() && t.back() == '\n') t.pop_back();
    Memo1->setPlainText(QString::fromStdString(t));
}

void TPolyForm::FormActivate() {
    ProgramState& s = State();
    s.Files.PrintTitle = "Extrapolation Results";
    // Must come before the captions are set, since it fills OrderLabels and SummaryLoaded.
    LoadSummary();
    // 2 is the number OkBitBtn1Click gives to View, the button checked next.
    s.Extrap.ExtrapolationRequest = 2;
    ViewButton->setChecked(true);
    // After a scan in this run the labels are in memory, so they serve even when the summary file
    // cannot be read.
    if (SummaryLoaded || s.Extrap.OrderScanDone) {
        for (int k = 0; k < 5; ++k) OrderButtons[k]->setText(QString::fromStdString(s.Extrap.OrderLabels[k + 1]));
        // Opening the dialog thus replaces the stored degree by that of the first button, 6 in the
        // default list, provided its caption begins with a digit above 0.
        SelectOrderButton(1);
    } else {
        SetOrderCaptions("DUO");
        SelectOrderButton(1);
    }
    // The limit in use is shown; choosing another button relabels the orders.
    QRadioButton* limit = s.Extrap.ExtrapDivisor == 10     ? RadioButton4
                          : s.Extrap.ExtrapDivisor == 100  ? RadioButton5
                          : s.Extrap.ExtrapDivisor == 1000 ? RadioButton6
                                                           : nullptr;
    // For a divisor other than 10, 100 or 1000 the buttons stay as they were. Otherwise the
    // handler replaces the captions set above by the default ones, while the degree already
    // selected remains.
    if (limit && !limit->isChecked()) {
        limit->setChecked(true);
        if (limit == RadioButton4) RadioButton4Click();
        if (limit == RadioButton5) RadioButton5Click();
        if (limit == RadioButton6) RadioButton6Click();
    }
    // Comes last because SelectOrderButton may have changed the degree.
    s.Files.SelectedSpecName = kk::ExtrapolationOrderLabel(s.Extrap.ExtrapolationOrder);
}

void TPolyForm::OkBitBtn1Click() {
    ProgramState& s = State();
    ExtrapolationState& ex = s.Extrap;
    s.Files.PrintTitle = "Extrapolation Results";
    // Request numbers: 1 Find, 2 View, 3 Evaluate; View is also the fallback.
    ex.ExtrapolationRequest = FindButton->isChecked() ? 1 : EvaluateButton->isChecked() ? 3 : 2;
    // Typed text counts as the person left it, held inside the box's range.
    Edit1->interpretText();
    ex.ExtrapolationOrder = Edit1->value();
    ex.ExtrapDivisor = CheckedDivisor();
    s.Files.SelectedSpecName = kk::ExtrapolationOrderLabel(ex.ExtrapolationOrder);
    // Must be worked out before the Previous members are overwritten below. PreviousOrder starts
    // at 0 and the box yields at least 1, so the first OK never counts as a repeat.
    ex.SameAsPreviousSelection = ex.ZrInfSearchOn == PreviousSearch && ex.ExtrapolationOrder == PreviousOrder &&
                                 ex.ExtrapolationRequest == PreviousRequest &&
                                 ex.OrderCriterion == PreviousCriterion;
    PreviousSearch = ex.ZrInfSearchOn;
    PreviousOrder = ex.ExtrapolationOrder;
    PreviousRequest = ex.ExtrapolationRequest;
    PreviousCriterion = ex.OrderCriterion;
    accept();
}

void TPolyForm::PrintPlusBtnClick() {
    const std::string& file = State().Files.SummaryFileName;
    std::error_code ec;
    // The file is tested again because it may have been removed since it was loaded, and printing
    // works from the file's name, not from the memo.
    if (Memo1->toPlainText().isEmpty() || !std::filesystem::is_regular_file(file, ec)) {
        platform::ShowMessage("Cannot print", "Nothing to print...");
        return;
    }
    State().Files.PrintTitle = "Extrapolation Results";
    // Calling an empty std::function would throw, hence the test.
    if (PrintResultPage)
        PrintResultPage(file);
    else
        platform::ShowMessage("Printing of results is not available yet.", "Not available yet");
}

void TPolyForm::CopyBtnClick() {
    // The selection is just visible feedback; the text copied is the memo's whole content.
    Memo1->selectAll();
    if (!platform::Clipboard().SetText(Memo1->toPlainText().toStdString())) {
        platform::ShowMessage("Cannot open clipboard", "Copy", platform::MsgButtons::Ok,
                              platform::MsgIcon::Error);
        return;
    }
    platform::ShowMessage("Copied parameters to clipboard.", "Ready to paste!!!");
}

void TPolyForm::HelpBtnClick() {
    QWidget* owner = parentWidget();
    // The help window is looked up by object name among the owner's direct children. A dialog
    // without an owner, or an owner without that window, makes the button do nothing.
    QWidget* help = owner ? owner->findChild<QWidget*>("HelpKKForm", Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) return;
    help->show();
    platform::qt::KeepUsableBesideModal(*help);
    help->raise();
}

}  // namespace pellucor::kkwin
