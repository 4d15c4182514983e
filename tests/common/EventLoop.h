#pragma once
// Runs the Qt event loop until a condition holds or the time is up (for window tests and tools).
#include <QApplication>
#include <QElapsedTimer>

#include <functional>

namespace testutil {

inline bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace testutil
