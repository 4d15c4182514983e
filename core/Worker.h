#pragma once
// Long drive work on a thread of its own, with a clear life: started (busy from that moment on),
// stoppable, joined by its owner before the owner goes.
#include "platform/Types.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// A thread of work and its stop flag: busy from Start until the work has returned; the owner asks
// it to stop and joins it before the owner goes.
class CWorkerThread {
public:
    CWorkerThread() = default;
    ~CWorkerThread() {
        RequestStop();
        Join();
    }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts `work` (it receives the stop flag) unless work is under way; false then.
    bool Start(std::function<void(const std::atomic<bool>& stop)> work);
    // Asks the work to stop at its next step.
    void RequestStop() { m_stop = true; }
    // Waits for the work to end.
    void Join();
    // From Start until the work has returned.
    bool IsBusy() const { return m_busy; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_busy{false};
};

// The main program's drive work: a stop also ends the work's wait for its turn at the drive.
class CWorker : public CWorkerThread {
public:
    CWorker() = default;
    ~CWorker() { Stop(); }

    // Asks the work to stop at its next step and waits for it.
    void Stop();
};

// How a piece of drive work ended.
struct WorkOutcome {
    std::vector<int> failedSteps; // steps (transfer blocks, registers...) that did not go through
    bool stopped = false;         // its owner stopped it
    bool error = false;           // it ended with an exception
    bool commandDone = false;     // the drive reported the command it was sent as done

    bool Complete() const { return failedSteps.empty() && !stopped && !error; }
};

// The worker of a window (a page): drive work started from the window's thread, which posts its
// progress itself and, once it has ended, one WM_WORK_DONE (wParam the work's kind, lParam the
// run) to the window. The worker stays busy from Start until the window has handled that message
// and taken the outcome with Finish, so no second piece of work can slip in between the end of the
// first and the window's handling of it. Start, Finish, IsBusy and Kind belong to the window's
// thread.
class CPageWorker {
public:
    using Body = std::function<WorkOutcome(const std::atomic<bool>& stop)>;

    CPageWorker() = default;
    ~CPageWorker() { Stop(); }
    CPageWorker(const CPageWorker&) = delete;
    CPageWorker& operator=(const CPageWorker&) = delete;

    // Starts `body` as work `kind` (any number of the window's own) for `window`; an exception out
    // of it ends the work with outcome.error. False, starting nothing, while busy.
    bool Start(HWND window, int kind, Body body);
    bool IsBusy() const { return m_busy; }
    // The kind of the work now under way; 0 when none.
    int Kind() const { return m_busy ? m_kind : 0; }
    // For the WM_WORK_DONE of the run under way: waits for its thread (which has ended or is
    // ending), hands over its outcome, and the worker is free. False for any other message.
    bool Finish(LPARAM run, WorkOutcome& outcome);
    // Asks the work to stop at its next step and waits for its thread. Its WM_WORK_DONE still
    // comes (outcome.stopped); the worker is busy until then, unless its window goes first.
    void Stop() { m_thread.Stop(); }

private:
    CWorker m_thread;
    WorkOutcome m_outcome; // written by the thread before it posts WM_WORK_DONE
    bool m_busy = false;
    int m_kind = 0;
    LPARAM m_run = 0;
};
