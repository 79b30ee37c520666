/*
 * Shows one number from the program state in a small window, beside the data file's name and the
 * selected spectrum. The constructor leaves those three labels blank; showing the window fills
 * them, so a window shown again displays current values. FourDigitGeneral formats the number with
 * a point and swaps in the system's separator last.
 */
#include "dialogs/output/TZrvalueForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "core/ProgramState.h"
#include "core/TextHelpers.h"

namespace pellucor::output {

std::string FourDigitGeneral(double value, char decimalSeparator) {
    std::string text;
    const double a = std::fabs(value);
    char buf[64];
    if (value == 0) {
        text = "0";
    } else if (!std::isfinite(value)) {
        // Infinity must be caught before the next branch: its text has no exponent, and std::stoi
        // would throw on "INF".
        text = std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    } else if (a >= 9999.5 || a < 0.0001) {
        // From 9999.5 on, four digits would round up to 10000. The exponent loses its plus sign
        // and leading zeros through std::stoi: 20000 gives "2.000E+04", then "2" and 4, so "2E4";
        // 0.00005 gives "5E-5".
        std::snprintf(buf, sizeof buf, "%.3E", value);
        std::string s = buf;  // d.dddE+xx
        const size_t e = s.find('E');
        std::string mant = s.substr(0, e);
        int exp = std::stoi(s.substr(e + 1));
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
        text = mant + "E" + std::to_string(exp);
    } else {
        std::snprintf(buf, sizeof buf, "%.4G", value);
        text = buf;
        // Zeros are trimmed only after a point, so 1200 keeps its own.
        if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
    }
    // Comes last because the trimming above looks for '.'.
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

TZrvalueForm::TZrvalueForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ZrvalueForm");
    setWindowTitle("Z ' at infinite frequency");
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QGroupBox(this);
    panel->setObjectName("Panel1");
    auto* g = new QGridLayout(panel);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        return l;
    };
    Label6 = label("Label6", "");
    Label1 = label("Label1", "Specification :");
    Label3 = label("Label3", "");
    Label2 = label("Label2", "Z ' (inf) + correction :");
    Label4 = label("Label4", "");
    Label5 = label("Label5", "Ohms");
    g->addWidget(Label6, 0, 0, 1, 3);
    g->addWidget(Label1, 1, 0);
    g->addWidget(Label3, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(Label4, 2, 1);
    g->addWidget(Label5, 2, 2);
    outer->addWidget(panel);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    outer->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { accept(); });
    setMinimumWidth(320);
}

void TZrvalueForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TZrvalueForm::FormActivate() {
    const ProgramState& s = State();
    Label6->setText(QString::fromStdString(FileNameOfPath(s.Files.DataFileName)));
    Label3->setText(QString::fromStdString(s.Files.SelectedSpecName));
    const QString dec = QLocale::system().decimalPoint();
    // A point stands in when the system locale names no separator.
    Label4->setText(QString::fromStdString(FourDigitGeneral(s.Extrap.ZRealAt1, dec.isEmpty() ? '.' : dec[0].toLatin1())));
}

}  // namespace pellucor::output
