/*
 * Runs a fit on the calling thread under a small window and tells the caller whether it was
 * stopped. The window and the run share only StopRequested in the run state: closeEvent sets it,
 * and RunInsideProgressWindow clears it first and reads it last. Timer ticks and clicks arrive
 * only while messages are pumped, so the bar stands still whenever the run pumps none.
 */
#include "dialogs/fit/TProgressForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

#include <memory>

#include "platform/qt/Captions.h"
#include "core/ProgramState.h"
#include "platform/Services.h"

namespace pellucor::fitwin {

TProgressForm::TProgressForm(QWidget* owner) : QDialog(owner) {
    setObjectName("ProgressForm");
    setWindowTitle("Please wait");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(167, 50);
    // Must come before the bar is placed, whose width is taken from the window: 167 gives 153.
    platform::qt::WidenToCaption(*this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(7, 6, width() - 14, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel("Click x to stop.", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(7, 28, 153, 16);
    Label1->setStyleSheet("color: red;");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    ProgressBar1->setFocus();
}

void TProgressForm::Timer1Timer() {
    // It shows only that the program is alive: 10, 20, ..., 100, then 10.
    int pos = ProgressBar1->value();
    if (pos >= 100) pos = 0;
    ProgressBar1->setValue(pos + 10);
}

void TProgressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Timer1Timer();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    State().Run.StopRequested = true;
    event->accept();
}

bool RunInsideProgressWindow(QWidget* owner, const std::function<void()>& run) {
    RunState& r = State().Run;
    // Cleared before the window exists, so an old stop cannot cancel this run and a new one is not
    // lost.
    r.StopRequested = false;
    {
        auto window = std::make_unique<TProgressForm>(owner);
        window->show();
        platform::PumpOneMessage();
        if (!r.StopRequested) run();
        // A close still waiting when the run ends can be taken in here, and then the result is
        // false although the run finished.
        platform::PumpOneMessage();
    }
    return !r.StopRequested;
}

}  // namespace pellucor::fitwin
