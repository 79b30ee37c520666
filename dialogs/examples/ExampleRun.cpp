#include "dialogs/examples/ExampleRun.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "core/CircuitCode.h"
#include "core/ElementKinds.h"
#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "dialogs/fit/TCDCForm.h"
#include "platform/Services.h"

namespace pellucor::dialogs {

bool ExampleRefusedWhileRunning(const std::string& window) { return Windows().Main->RefusedWhileRunning(window); }

void EnterExampleMode() {
    ProgramState& s = State();
    s.Run.ResetParamWindow = false;
    s.Run.ResultsComputed = false;
    s.Model.CustomTitles = true;
    s.Files.ModelTitle = "Simulate mode run results";
    s.Model.ChartTitle1 = s.Files.ModelTitle;
    s.Run.KineticData = false;
    s.Run.SimulateMode = true;
    s.Group.GroupMode = false;
}

QString ParameterLabel(int row, bool letterOnly) {
    const ParamSet& p = State().Params;
    const int kind = row <= p.ParamCount ? p.Kind[row] : 0;
    if (kind == 0) return letterOnly ? QString(" ") : QString("  ");
    const ElementKind& e = ElementKindTable(kind);
    return letterOnly ? QString(QChar(e.Symbol)) : QString::fromStdString(e.ShortName);
}

void RunExampleEdits(const std::string& code, const std::vector<QLineEdit*>& edits) {
    std::vector<std::string> texts;
    for (const QLineEdit* e : edits) texts.push_back(e->text().toStdString());
    RunExampleCode(code, texts);
}

void RunExampleCode(const std::string& code, const std::vector<std::string>& texts) {
    ProgramState& s = State();
    MainWindowHooks& main = *Windows().Main;
    // The main window may have changed the mode since the window was shown
    // (a fit, a group, a kinetic spectrum): every run is an example run, with
    // its titles and without the group or kinetic flags of before.
    EnterExampleMode();
    main.SetModelComboText(code);
    s.Circuit.Code = code.substr(0, MaxCodeLength);
    // The quick simulator names the code it simulates.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "ProsimForm" && w->isWindow())
            if (auto* label = w->findChild<QLabel*>("Label1")) label->setText(QString::fromStdString(code));
    s.Params.ParamCount = ParseCircuitCode(s.Circuit.Code);
    s.Model.ChartTitle2 = s.Circuit.Code;
    ParamWindow& par = *Windows().Par;
    for (std::size_t i = 0; i < texts.size() && i < static_cast<std::size_t>(MaxParams); ++i)
        par.SetStartText(static_cast<int>(i) + 1, texts[i]);
    // The signs follow the values just read: a sign left negative by an
    // earlier example would check the box of a positive value.
    for (int k = 1; k <= s.Params.ParamCount; ++k) s.Params.Sign[k] = s.Params.Value[k] < 0 ? -1 : 1;
    par.ShowSignBoxes();
    s.Run.ModelValid = s.Run.ParamsValid = true;
    main.SimulateCurrentModel(true);
}

void ReadExampleValues(const std::vector<QString>& texts) {
    ParamSet& p = State().Params;
    for (std::size_t i = 0; i < texts.size() && i < static_cast<std::size_t>(MaxParams); ++i)
        p.Value[static_cast<int>(i) + 1] = ReadTypedNumber(CommaToPoint(texts[i].toStdString()));
}

bool ShowExamplePicture(QLabel& image, const std::string& code, bool keepAspect) {
    const std::string path = fitwin::TCDCForm::PicturePath(code);
    QPixmap pic;
    if (!pic.load(QString::fromStdString(path)) || pic.isNull()) {
        // Without the picture the example still runs.
        image.clear();
        platform::ReportError("Circuit picture not found: " + path);
        return false;
    }
    if (keepAspect && pic.width() > 0)
        image.resize(image.width(), pic.height() * image.width() / pic.width());
    image.setPixmap(pic);
    return true;
}

std::string ExampleValueText(double v) {
    return PointToComma(State().Options.PeriodDecimal, FormatGeneralText(v, 15));
}

std::string ExampleShownValue(double v) {
    return PointToComma(State().Options.PeriodDecimal, FormatGeneralText(v, 4, 3));
}

}  // namespace pellucor::dialogs
