#pragma once
// Plays the person while a real modal window runs: every 20 ms `step` gets
// the window that is modal now (null when none is). A window that ignores
// the person fails the test after 5 s instead of hanging it: the modal
// window is then rejected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace pellucor::testing_support {

class ModalPerson {
public:
    explicit ModalPerson(std::function<void(QWidget* modal)> step) : step_(std::move(step)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (++ticks_ > 250) {
                ADD_FAILURE() << "the modal window did not end";
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                return;
            }
            step_(modal);
        });
        timer_.start();
    }
    ModalPerson(const ModalPerson&) = delete;
    ModalPerson& operator=(const ModalPerson&) = delete;

private:
    std::function<void(QWidget*)> step_;
    QTimer timer_;
    int ticks_ = 0;
};

}  // namespace pellucor::testing_support
