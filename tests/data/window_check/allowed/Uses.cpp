// Drawing with Qt and the Qt-free batch library: allowed where only windows are refused.
#include <QImage>
#include "chart/Chart.h"
#include "circuitapp/batch/BatchRun.h"
