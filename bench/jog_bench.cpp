// jog_bench: a jog button held on the test-run window and on the inertia page at 38400 baud, with
// the status poll (200 ms) and the position refresh running: the period and jitter of the jog
// commands as the drive receives them, and how late the last command comes after a release and
// after a lost release (the button losing the focus while held).
//
//   jog_bench [seconds held, default 30]
#include "PageBench.h"

#include "testrun/InertiaTest.h"
#include "testrun/RunTest.h"

#include "platform/Messages.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {

using bench::Clock;

struct Figures {
    std::size_t commands = 0;
    double meanPeriod = 0, p99Jitter = 0, maxJitter = 0;
    double afterRelease = 0, afterLostRelease = 0; // ms from the release to the last command after it
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1,
                      static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())) - 1))];
}

// The last command at or after `from`, in ms after it (0 when none came).
double LastAfter(const std::vector<Clock::time_point>& times, Clock::time_point from) {
    double last = 0;
    for (Clock::time_point t : times)
        if (t >= from)
            last = std::max(last, bench::Ms(t - from));
    return last;
}

bool Measure(bench::PageBench& b, int pageId, int seconds, int period, Figures& f) {
    b.window->OpenPage(pageId);
    CMyDialogEx* page = b.window->FindPage(pageId);
    if (!page)
        return false;
    platform::gui::CDialogBase* dialog = page;
    if (auto* run = dynamic_cast<CRunTest*>(page))
        dialog = &run->Page();
    QWidget* button = dialog->GetDlgItem(IDC_TEST_JOG_CW);
    static_cast<QAbstractButton*>(dialog->GetDlgItem(IDC_TEST_SERVO))->click();
    if (!b.main->Test().Active())
        return false;

    // Hold for `seconds`, then release.
    const std::size_t before = b.main->Test().JogTimes().size();
    QTest::mousePress(button, Qt::LeftButton);
    testutil::WaitFor([] { return false; }, seconds * 1000);
    const Clock::time_point released = Clock::now();
    QTest::mouseRelease(button, Qt::LeftButton);
    testutil::WaitFor([] { return false; }, 3 * period + 200);
    std::vector<Clock::time_point> times = b.main->Test().JogTimes();
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(before));
    f.afterRelease = LastAfter(times, released);
    std::vector<double> intervals, jitter;
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i] > released)
            break;
        intervals.push_back(bench::Ms(times[i] - times[i - 1]));
        jitter.push_back(std::abs(intervals.back() - period));
    }
    f.commands = intervals.size() + 1;
    for (double d : intervals)
        f.meanPeriod += d / static_cast<double>(intervals.size());
    f.p99Jitter = Percentile(jitter, 0.99);
    f.maxJitter = Percentile(jitter, 1.0);

    // A lost release: the button loses the focus while held.
    QTest::mousePress(button, Qt::LeftButton);
    testutil::WaitFor([] { return false; }, 20 * period);
    const Clock::time_point lost = Clock::now();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(button, &out);
    testutil::WaitFor([] { return false; }, 3 * period + 200);
    f.afterLostRelease = LastAfter(b.main->Test().JogTimes(), lost);
    QTest::mouseRelease(button, Qt::LeftButton);

    PostMessage(page->GetSafeHwnd(), platform::gui::WM_CLOSE, 0, 0);
    testutil::WaitFor([&] { return b.window->FindPage(pageId) == nullptr; }, 3000);
    return true;
}

// The same cadence without the page: a bare timer on the UI thread writing the jog command
// through the arbiter, with the same status poll. What the machine itself adds to the jitter.
double BareJitter(bench::PageBench& b, int seconds, int period) {
    g_MultiConnect.WriteAddressValue(REG_TEST_COMMAND, static_cast<short>(TEST_ENTER));
    const std::size_t before = b.main->Test().JogTimes().size();
    QTimer jog;
    jog.setTimerType(Qt::PreciseTimer);
    QObject::connect(&jog, &QTimer::timeout, [] {
        g_MultiConnect.WriteAddressValue(REG_TEST_COMMAND, static_cast<short>(TEST_JOG_CW));
    });
    jog.start(period);
    testutil::WaitFor([] { return false; }, seconds * 1000);
    jog.stop();
    g_MultiConnect.WriteAddressValue(REG_TEST_COMMAND, static_cast<short>(TEST_LEAVE));
    const std::vector<Clock::time_point> times = b.main->Test().JogTimes();
    std::vector<double> jitter;
    for (std::size_t i = before + 1; i < times.size(); ++i)
        jitter.push_back(std::abs(bench::Ms(times[i] - times[i - 1]) - period));
    return Percentile(jitter, 0.99);
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::PageBench b("jog_bench", argc, argv);
    if (!b.Ok())
        return bench::Figures::kFailed;
    b.main->EnableTestMode();
    sim::ParameterPlanes speed = b.main->Parameter(6 * 64 + 4);
    speed.value = 300;
    b.main->SetParameter(6 * 64 + 4, speed);
    // The main window's status poll: status word and alarm every 200 ms at the poll's priority.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        g_StatusWord = static_cast<std::uint16_t>(
            g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_POLL, REG_STATUS_WORD));
        g_AlarmCode = static_cast<std::int16_t>(
            g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_POLL, REG_ALARM_CODE));
    });
    poll.start(200);

    bench::Figures figures;
    const struct {
        const char* name;
        int pageId, period;
    } pages[] = {{"test run", CRunTest::kPageId, 50}, {"inertia", CInertiaTest::kPageId, 100}};
    for (const auto& p : pages) {
        Figures f;
        if (!Measure(b, p.pageId, seconds, p.period, f))
            return b.Fail(std::string("the ") + p.name + " page did not jog");
        const double bare = BareJitter(b, seconds, p.period);
        std::printf(
            "jog_bench %-9s held %d s: %zu commands, mean period %.2f ms (of %d), jitter p99 %.2f ms, max "
            "%.2f ms; a bare timer at the same period: jitter p99 %.2f ms\n",
            p.name, seconds, f.commands, f.meanPeriod, p.period, f.p99Jitter, f.maxJitter, bare);
        const std::string name = std::string("jog on the ") + p.name + " page";
        figures.Below(name + ": jitter p99 of the commands at the drive", f.p99Jitter, 10, "ms", 2);
        figures.AtMost(name + ": last command after a release", f.afterRelease, p.period, "ms", 1);
        figures.AtMost(name + ": last command after a lost release", f.afterLostRelease, p.period, "ms", 1);
    }
    return figures.ExitCode();
}
