#pragma once
// Runs the Qt event loop until a condition holds or the time is up (for window tests and tools).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace testutil {

inline bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Handles what the last events posted (a few rounds, since handlers post more).
inline void Pump() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Runs `act` on the next modal dialog once it is up.
inline void WhenModal(std::function<void(QDialog*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

} // namespace testutil
