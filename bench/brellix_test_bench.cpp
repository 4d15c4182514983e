// brellix_test_bench: the test page's figures on the simulated ZEL drive.
//
// 1. A buffer acquisition of 4 channels x 512 points at 115200 baud, the drive paced at the wire
//    time of each byte, while the trapezoid page's live-position timer reads every 200 ms on the UI
//    thread: the acquisition's time against the wire time of its plan and of the timer's reads
//    beside it (target: within 1.15 x), and what it sent against the plan.
// 2. A 4 x 512 frame handed over and drawn: from the worker's WM_SAMPLES_READY to the frame drawn
//    on the UI thread (target: under 5 ms), and the handler alone.
#include "BrellixBench.h"
#include "brellix/MainDlg.h"
#include "brellix/ZelChannels.h"
#include "brellix/ZelRegisters.h"
#include "platform/Messages.h"

#include <QComboBox>

#include <atomic>
#include <thread>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
constexpr int kBaud = 115200;
constexpr int kPoints = 512;
constexpr int kRuns = 7;

// Each channel's buffer in block reads of at most ZEL_SAMPLE_BUFFER_BLOCK registers.
bench::WirePlan AcquisitionPlan(int channels, int points) {
    bench::WirePlan plan;
    for (int offset = 0; offset < points; offset += ZEL_SAMPLE_BUFFER_BLOCK)
        plan.Read(std::min<int>(ZEL_SAMPLE_BUFFER_BLOCK, points - offset), channels);
    return plan;
}

} // namespace

int main(int argc, char** argv) {
    // The trapezoid page's live positions, read every 200 ms beside the acquisition.
    bench::BrellixBench bench("brellix-test-bench", argc, argv, kBaud, {},
                              {{ZEL_REG_LIVE_POSITIONS}, 200, bench::WirePlan{}.Read(4)});
    if (!bench.Start())
        return 1;
    using namespace brellix;
    CMainDlg dlg;
    dlg.Create(nullptr);
    dlg.resize(1200, 700);
    dlg.show();
    QApplication::processEvents();
    if (!bench.OpenLink())
        return 1;
    g_ProtocolVersion = 300;
    g_FeatureMask = 7;
    dlg.ShowPage(MAIN_PAGE_RUN_TEST);
    CRunTest& page = dlg.m_RunTest;
    const std::array<std::uint16_t, 4> codes{0x0001, 0x0002, 0x0004, 0x0008};
    for (int k = 0; k < 4; ++k)
        g_Link.WriteAddressValue(1, static_cast<unsigned short>(ZEL_REG_SCOPE_CHANNEL + k),
                                 static_cast<short>(codes[k]));

    // 1. Acquisition beside the live-position timer.
    const bool timerOn = page.m_TWaveMode.HasTimer(TIMER_LIVE_POSITION);
    bench::PlannedRuns acquisition(AcquisitionPlan(4, kPoints), kBaud);
    for (int run = 0; run < kRuns; ++run) {
        SamplingRequest r;
        r.link = &g_Link;
        r.station = 1;
        r.codes = codes;
        r.samplePoints = kPoints;
        r.waitRecording = false; // the reads alone
        std::atomic<int> wanted{1};
        std::atomic<bool> stop{false};
        SampleMailbox mailbox;
        std::atomic<bool> done{false};
        SamplingEnd end{};
        bench.tally.Take();
        const auto start = Clock::now();
        Clock::time_point finished;
        std::thread worker([&] {
            end = RunSampling(r, wanted, true, stop, mailbox);
            finished = Clock::now();
            done = true;
        });
        while (!done) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.join();
        if (end != SamplingEnd::Done) {
            std::fprintf(stderr, "acquisition failed (%d)\n", static_cast<int>(end));
            return 1;
        }
        acquisition.Add(Ms(finished - start), bench.tally.Take());
    }
    std::printf(
        "buffer acquisition 4 x %d at %d baud, paced, live-position timer %s: median %.1f ms, wire time "
        "of its plan %.1f ms\n",
        kPoints, kBaud, timerOn ? "running" : "NOT running", acquisition.MedianMs(),
        acquisition.Plan().WireMs(kBaud));
    bench::Figures figures;
    figures.Row("brellix live-position timer running beside the acquisition", timerOn ? "yes" : "no", "yes",
                timerOn);
    acquisition.Report(figures, "brellix acquisition 4 x 512", 1.15);

    // 2. Hand-over and drawing: waveform mode, cyclic, unpaced so frames come quickly.
    bench.drive.SetPacing(false);
    std::atomic<long long> postedAt{0};
    platform::MessageSink previous = platform::SetMessageSink(nullptr);
    platform::SetMessageSink([&](platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_SAMPLES_READY && lParam == 0)
            postedAt = Clock::now().time_since_epoch().count();
        return previous(how, wnd, msg, wParam, lParam);
    });
    page.SelectMode(RUN_MODE_WAVEFORM);
    g_SamplePoints = kPoints;
    for (int k = 0; k < 4; ++k) {
        auto* list = page.Item<QComboBox>(CRunTest::kChannelLists[k]);
        list->setEnabled(true);
        list->setCurrentIndex(list->findText(QString::fromStdString(ChannelCodeToText(codes[k]))));
    }
    page.CheckRadioButton(1064, 1065, 1065);
    page.OnStartStop();
    std::vector<double> handOver, handler;
    int shown = page.m_nFramesShown;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (handOver.size() < 20 && Clock::now() < until) {
        const auto before = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents);
        const auto after = Clock::now();
        if (page.m_nFramesShown != shown) {
            shown = page.m_nFramesShown;
            handOver.push_back(Ms(after - Clock::time_point(Clock::duration(postedAt.load()))));
            handler.push_back(Ms(after - before));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    page.OnStartStop();
    platform::SetMessageSink(previous);
    if (handOver.empty())
        return 1;
    std::printf("4 x %d frame handed over and drawn (%zu frames): median %.2f ms, max %.2f ms; handler alone "
                "median %.2f ms\n",
                kPoints, handOver.size(), Median(handOver),
                *std::max_element(handOver.begin(), handOver.end()), Median(handler));
    figures.Below("brellix 4 x 512 frame handed over and drawn", Median(handOver), 5, "ms", 2);
    g_Link.CloseCom();
    return figures.ExitCode();
}
