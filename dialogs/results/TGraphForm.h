#pragma once
// The iteration-history graphs ("Changes of start points and local minima
// with iteration"): chi-squared at each iteration's minimum, the parameter
// values at the minima, at the start points, or both, on a logarithmic value
// axis, from the iteration-matrix files of the current data file and code.
// The plot is printed below the text of its matrix file, copied, saved as a
// picture; "Values" opens the values viewer on the same files.
#include <QDialog>

#include <array>
#include <memory>
#include <string>

#include "chart/Series.h"

class QPushButton;
class QRadioButton;

namespace pellucor::chart {
class TChartWidget;
}

namespace pellucor::results {

class TGraphForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphForm(QWidget* owner = nullptr);
    ~TGraphForm() override;

    void FormActivate();
    void ChiSqBtnClick();
    void ParamBtnClick();
    void StartBtnClick();
    void BothBtnClick();
    void PrintBitBtnClick();
    void CopyBitBtnClick();
    void SaveBtnClick();
    void ValueBtnClick();
    void HelpBitBtnClick();

    void HideAllSeries();
    void ShowParameterSeries(int n);
    void PlotHistory(int mode, int n);
    // Prints the chart below the lines of `file`; false when cancelled.
    bool PrintHistoryPage(const std::string& file);
    // The proposed picture name (the current mode replotted first).
    std::string PlotFileName(const std::string& folder);

    chart::TChartWidget* Chart1 = nullptr;
    std::array<std::unique_ptr<chart::TLineSeries>, 16> Series;  // Series1..15
    QRadioButton* ChiSqBtn = nullptr;
    QRadioButton* ParamBtn = nullptr;
    QRadioButton* StartBtn = nullptr;
    QRadioButton* BothBtn = nullptr;
    QPushButton* ValueBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* PrintBitBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* OkBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;

    std::string MatFileName;
    std::string Ma2FileName;
    int ParameterCount = 0;
    int PlotMode = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartPointMode(int mode);
};

}  // namespace pellucor::results
