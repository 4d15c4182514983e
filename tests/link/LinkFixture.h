#pragma once
// A link object on a simulated drive: a scratch program folder whose settings file maps COM7 to
// the drive's pseudo-terminal, and a catcher for the reports the link posts.
#include "common/TempDir.h"
#include "link/QVCOM.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "sim/DriveSim.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace testutil {

// Collects the WM_COM_REPORT codes posted to one window.
class ReportCatcher {
public:
    static HWND Window() { return reinterpret_cast<HWND>(0x7E57); }

    ReportCatcher() {
        platform::SetMessageSink(
            [this](platform::Delivery, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
                if (wnd == Window() && msg == WM_COM_REPORT && wParam == 0) {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_codes.push_back(static_cast<unsigned short>(lParam));
                }
                return LRESULT{0};
            });
    }
    ~ReportCatcher() { platform::SetMessageSink(nullptr); }

    std::vector<unsigned short> Take() {
        std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_codes, {});
    }

private:
    std::mutex m_lock;
    std::vector<unsigned short> m_codes;
};

// Makes `dir` the program folder and maps COMn to the device path.
inline void MapComPort(const TempDir& dir, int n, const std::string& path) {
    platform::OverrideExeDir(dir.Path());
    std::filesystem::create_directories(dir / "Init");
    ASSERT_TRUE(platform::WriteProfileString("SerialPorts", "COM" + std::to_string(n), path,
                                             platform::GetSettingsFilePath()));
}

class SimLinkTest : public testing::Test {
protected:
    static constexpr int kCom = 7;
    static constexpr unsigned char kStation = 1;

    void SetUp() override {
        drive.SetStablePath(dir / "ttySIM");
        ASSERT_TRUE(drive.Start());
        MapComPort(dir, kCom, drive.PortPath());
        link.SetReportHWND(ReportCatcher::Window());
        link.ConfigCom(kCom, static_cast<short>(38400));
        link.SetReceiveTimeOut(100);
        ASSERT_EQ(link.OpenCom(), 1);
    }
    void TearDown() override {
        link.CloseCom();
        platform::OverrideExeDir("");
    }

    TempDir dir;
    sim::DriveSim drive;
    ReportCatcher reports;
    CQVCOM link;
};

} // namespace testutil
