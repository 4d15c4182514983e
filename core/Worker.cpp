/*
 * Runs a window's work on a thread and hands back the outcome. The thread fills m_outcome before
 * posting WM_WORK_DONE, and Finish joins before reading it, so no lock is needed.
 */
#include "core/Worker.h"

#include "core/AppMessages.h"
#include "core/MultiConnect.h"
#include "platform/Messages.h"

void CWorker::Stop() {
    RequestStop();
    // Must precede Join, which would otherwise last as long as the work's wait.
    g_MultiConnect.CancelWaits();
    Join();
}

bool CPageWorker::Start(HWND window, int kind, Body body) {
    if (m_busy)
        return false;
    m_thread.Join(); // a run that was stopped and never finished
    m_busy = true;   // set here, on the window's thread, before the work exists
    m_kind = kind;
    const LPARAM run = ++m_run;
    m_outcome = {};
    m_thread.Start([this, window, kind, run, body = std::move(body)](const std::atomic<bool>& stop) {
        WorkOutcome outcome;
        try {
            outcome = body(stop);
        } catch (...) {
            outcome.error = true;
        }
        outcome.stopped = outcome.stopped || stop;
        m_outcome = std::move(outcome);
        PostMessage(window, WM_WORK_DONE, static_cast<WPARAM>(kind), run);
    });
    return true;
}

bool CPageWorker::Finish(LPARAM run, WorkOutcome& outcome) {
    // A late message from an earlier run carries an older number and is refused.
    if (!m_busy || run != m_run)
        return false;
    m_thread.Join();
    outcome = std::move(m_outcome);
    m_busy = false;
    return true;
}
