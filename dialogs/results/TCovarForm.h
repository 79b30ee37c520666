#pragma once
// The confidence-region window (" Confidence regions in two parameters "):
// for the pair of parameters chosen in two columns of buttons, the joint
// confidence ellipse of each checked level in the plane of their relative
// errors (percent), from the normalized table of the covariance file; the
// one-parameter intervals as dotted lines, grid lines and equal scales on
// request, and a copy of the plot.
#include <QDialog>

#include <array>
#include <memory>

#include "chart/Series.h"
#include "dialogs/results/ConfidenceRegions.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pellucor::chart {
class TChartWidget;
}

namespace pellucor::results {

class TCovarForm : public QDialog {
    Q_OBJECT
public:
    explicit TCovarForm(QWidget* owner = nullptr);
    ~TCovarForm() override;

    void FormActivate();
    void ShowParameterNames();
    // False (after a message) when the table cannot be used.
    bool ReadNormalizedCovariance(int n);
    void ReadSelectedPair();
    int CheckedLevels();
    void ShowSelectedPair();
    void RedrawPair();
    void DrawConfidenceRegions();
    void SetAxisMargins();
    void EqualiseAxisScales();
    void CopyBitBtnClick();
    void HelpBitBtnClick();

    chart::TChartWidget* Chart1 = nullptr;
    // Series1..6 at [1..6].
    std::array<std::unique_ptr<chart::TPointSeries>, 7> Series;
    QLabel* Label16 = nullptr;
    std::array<QLabel*, 16> Label{};                // Label1..15
    std::array<QRadioButton*, 34> RadioButton{};    // RadioButton4..33
    std::array<QCheckBox*, 9> CheckBox{};           // CheckBox1..8
    QPushButton* OkBitBtn = nullptr;
    QPushButton* CopyBitBtn = nullptr;
    QPushButton* HelpBitBtn = nullptr;

    CovarianceTable NormCovariance{};
    int FirstParam = 1;
    int SecondParam = 2;
    std::array<int, 6> Levels{};
    int LevelCount = 0;
    // Whether the table read at the last activation may be drawn.
    bool CovarianceReadable = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClearPlot();
};

}  // namespace pellucor::results
