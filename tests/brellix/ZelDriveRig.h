#pragma once
// A brellix folder with g_Link open on a simulated ZEL drive over a pseudo-terminal (115200 baud,
// station 1, not paced), the drive state a connect would leave, and the requests the drive saw.
#include "ZelSimPort.h"
#include "brellix/ZelRegisters.h"
#include "brellix/ZelSampling.h"
#include "platform/Messages.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace testutil {

class ZelDriveRig : public testing::Test {
protected:
    void StartDrive(int protocol, int features = 7) {
        StartZelDrive(folder.dir, 115200, drive, zel,
                      {0x101, static_cast<std::int16_t>(protocol), static_cast<std::uint16_t>(features), 250},
                      [this](const qvcom::Bytes& request) {
                          std::lock_guard<std::mutex> lock(requestsLock);
                          requests.push_back(request);
                      });
        if (HasFatalFailure())
            return;
        using namespace brellix;
        g_Link.ConfigCom("COM3", "115200", "8", "NONE", "1");
        g_Link.SetReceiveTimeOut(kReceiveTimeOutMs);
        ASSERT_TRUE(g_Link.OpenCom());
        g_Link.SetCurrentUseMode(USE_MODE_ONLINE);
        g_StationAddress = 1;
        g_ZelDriverCode = 0x101;
        g_ProtocolVersion = static_cast<std::int16_t>(protocol < 300 ? 200 : protocol);
        g_FeatureMask = features;
        g_SamplePoints = 512;
        if (sinkInstalled)
            return;
        sinkInstalled = true;
        previousSink = platform::SetMessageSink(nullptr);
        platform::SetMessageSink(
            [this](platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
                if (msg == brellix::WM_SAMPLES_READY) {
                    std::lock_guard<std::mutex> lock(requestsLock);
                    posts.push_back({wParam, lParam});
                }
                return previousSink ? previousSink(how, wnd, msg, wParam, lParam) : 0;
            });
    }
    void TearDown() override {
        // The drive's thread reports every request to the log under its lock: it stops before
        // they go.
        brellix::g_Link.CloseCom();
        zel.reset();
        drive.reset();
        if (sinkInstalled)
            platform::SetMessageSink(previousSink);
    }
    // Register writes (function 0x06) to `reg` seen so far, with their values.
    std::vector<int> WritesTo(std::uint16_t reg) {
        std::lock_guard<std::mutex> lock(requestsLock);
        std::vector<int> values;
        for (const auto& r : requests)
            if (r.size() >= 6 && r[1] == 0x06 && ((r[2] << 8) | r[3]) == reg)
                values.push_back(static_cast<std::int16_t>((r[4] << 8) | r[5]));
        return values;
    }
    // Requests that write anything (functions 0x06 and 0x10).
    int Writes() {
        std::lock_guard<std::mutex> lock(requestsLock);
        int n = 0;
        for (const auto& r : requests)
            n += r.size() > 1 && (r[1] == 0x06 || r[1] == 0x10);
        return n;
    }
    // Block reads (function 0x03) from `reg`, with their register counts.
    std::vector<int> ReadsAt(std::uint16_t reg) {
        std::lock_guard<std::mutex> lock(requestsLock);
        std::vector<int> counts;
        for (const auto& r : requests)
            if (r.size() >= 6 && r[1] == 0x03 && ((r[2] << 8) | r[3]) == reg)
                counts.push_back((r[4] << 8) | r[5]);
        return counts;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(requestsLock);
        requests.clear();
        posts.clear();
    }
    std::vector<std::pair<WPARAM, LPARAM>> Posts() {
        std::lock_guard<std::mutex> lock(requestsLock);
        return posts;
    }
    void SetChannels(std::array<std::uint16_t, 4> codes) {
        for (int k = 0; k < 4; ++k)
            brellix::g_Link.WriteAddressValue(1, static_cast<unsigned short>(ZEL_REG_SCOPE_CHANNEL + k),
                                              static_cast<short>(codes[k]));
    }

    BrellixFolder folder{LANGUAGE_ENGLISH};
    std::unique_ptr<sim::DriveSim> drive;
    std::unique_ptr<sim::ZelDrive> zel;
    std::mutex requestsLock;
    std::vector<qvcom::Bytes> requests;
    std::vector<std::pair<WPARAM, LPARAM>> posts;
    platform::MessageSink previousSink;
    bool sinkInstalled = false;
};

} // namespace testutil
