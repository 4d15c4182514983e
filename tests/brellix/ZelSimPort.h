#pragma once
// A simulated ZEL drive on a pseudo-terminal behind COM3 of a brellix folder (station 1, answers
// without pacing), and the connect a user makes on the connection page.
#include "BrellixFolder.h"
#include "link/LinkFixture.h"
#include "sim/DriveSim.h"
#include "sim/ZelDrive.h"

#include <QComboBox>

#include <functional>
#include <memory>

namespace testutil {

// Starts a drive at `baud` in `drive` and `zel` (an old one goes first, its ZEL answers before
// it); `observer` sees each request the drive takes.
inline void StartZelDrive(const TempDir& dir, int baud, std::unique_ptr<sim::DriveSim>& drive,
                          std::unique_ptr<sim::ZelDrive>& zel, const sim::ZelIdentity& identity = {},
                          std::function<void(const qvcom::Bytes&)> observer = {}) {
    zel.reset();
    drive.reset();
    drive = std::make_unique<sim::DriveSim>(sim::LineFormat{baud}, std::uint8_t{1});
    zel = std::make_unique<sim::ZelDrive>(*drive, identity);
    drive->SetPacing(false);
    if (observer)
        drive->SetRequestObserver(std::move(observer));
    ASSERT_TRUE(drive->Start());
    MapComPort(dir, 3, drive->PortPath());
}

// Chooses port, baud rate and device on the connection page and presses Connect (Disconnect when
// connected).
inline void ConnectOnPage(brellix::CMainDlg& dlg, const char* port = "COM3", const char* baud = "38400",
                          const char* device = "1") {
    auto choose = [&](int combo, const char* text) {
        auto* box = dlg.m_Connect.Item<QComboBox>(combo);
        box->setCurrentIndex(box->findText(text));
    };
    choose(1006, port);
    choose(1007, baud);
    choose(1008, device);
    dlg.m_Connect.OnConnect();
    Pump();
}

} // namespace testutil
