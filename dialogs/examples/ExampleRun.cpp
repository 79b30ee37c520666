#include "dialogs/examples/ExampleRun.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "core/CircuitCode.h"
#include "core/NumberText.h"
#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "core/WindowHooks.h"
#include "dialogs/fit/TCDCForm.h"
#include "platform/Services.h"

namespace pellucor::dialogs {

bool ExampleRefusedWhileRunning(const std::string& window) { return Windows().Main->RefusedWhileRunning(window); }

void RunExampleCode(const std::string& code, const std::vector<std::string>& texts) {
    ProgramState& s = State();
    MainWindowHooks& main = *Windows().Main;
    s.Run.SimulateMode = true;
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
    std::string t = FormatGeneralText(v, 4);
    const std::size_t e = t.find('E');
    if (e != std::string::npos) {
        std::size_t digits = e + 1;
        if (digits < t.size() && (t[digits] == '-' || t[digits] == '+')) ++digits;
        std::string exponent = t.substr(digits);
        if (exponent.size() < 3) exponent = std::string(3 - exponent.size(), '0') + exponent;
        t = t.substr(0, digits) + exponent;
    }
    return PointToComma(State().Options.PeriodDecimal, t);
}

}  // namespace pellucor::dialogs
