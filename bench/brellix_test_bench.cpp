// brellix_test_bench: the test page's figures on the simulated ZEL drive.
//
// 1. A buffer acquisition of 4 channels x 512 points at 115200 baud, the drive paced at the wire
//    time of each byte, while the trapezoid page's live-position timer reads every 200 ms on the UI
//    thread: the acquisition's time against the wire time of its own reads (target: within 1.15 x).
// 2. A 4 x 512 frame handed over and drawn: from the worker's WM_SAMPLES_READY to the frame drawn
//    on the UI thread (target: under 10 ms), and the handler alone.
#include "BrellixBench.h"
#include "platform/Messages.h"
#include "brellix/MainDlg.h"
#include "brellix/ZelChannels.h"
#include "brellix/ZelRegisters.h"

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

// The wire time of the acquisition's block reads: request 8 bytes, answer 2L + 5, 10 bits a byte.
double ReadsWireMs(int channels, int points) {
    double bytes = 0;
    for (int offset = 0; offset < points; offset += ZEL_SAMPLE_BUFFER_BLOCK) {
        const int length = std::min<int>(ZEL_SAMPLE_BUFFER_BLOCK, points - offset);
        bytes += channels * (8.0 + 2 * length + 5);
    }
    return bench::WireMs(bytes, kBaud);
}

} // namespace

int main(int argc, char** argv) {
    bench::BrellixBench bench("brellix-test-bench", argc, argv, kBaud);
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
    std::vector<double> took;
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
        took.push_back(Ms(finished - start));
    }
    const double wire = ReadsWireMs(4, kPoints);
    const double ratio = Median(took) / wire;
    std::printf("buffer acquisition 4 x %d at %d baud, paced, live-position timer %s: median %.1f ms "
                "(min %.1f, max %.1f), wire time of its reads %.1f ms, ratio %.3f (target <= 1.15: %s)\n",
                kPoints, kBaud, timerOn ? "running" : "NOT running", Median(took),
                *std::min_element(took.begin(), took.end()), *std::max_element(took.begin(), took.end()),
                wire, ratio, ratio <= 1.15 ? "met" : "NOT met");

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
    std::printf(
        "4 x %d frame handed over and drawn (%zu frames): median %.2f ms, max %.2f ms (target < 10: %s); "
        "handler alone median %.2f ms\n",
        kPoints, handOver.size(), Median(handOver),
        handOver.empty() ? 0.0 : *std::max_element(handOver.begin(), handOver.end()),
        !handOver.empty() && Median(handOver) < 10 ? "met" : "NOT met", Median(handler));
    g_Link.CloseCom();
    return 0;
}
