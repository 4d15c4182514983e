#pragma once
// An arbiter whose link is open on a simulated drive of the main series.
#include "core/MultiConnect.h"
#include "link/LinkFixture.h"
#include "sim/MainDrive.h"

namespace testutil {

// Opens the arbiter's link on `drive` as COMn of a scratch program folder, serial type, station 1,
// in online use: the link outlives a test, and a test before may have left it offline (the main
// window's start does).
inline void OpenArbiter(CMultiConnect& arbiter, const TempDir& dir, sim::DriveSim& drive, int com = 7) {
    drive.SetStablePath(dir / "ttySIM");
    ASSERT_TRUE(drive.Start());
    MapComPort(dir, com, drive.PortPath());
    g_StationAddress = 1;
    arbiter.m_ConnectType = CONNECT_RS232;
    arbiter.m_pLink->ConfigCom(static_cast<unsigned char>(com), static_cast<short>(38400));
    arbiter.m_pLink->SetReceiveTimeOut(100);
    arbiter.m_pLink->SetCurrentUseMode(USE_MODE_ONLINE);
    ASSERT_EQ(arbiter.m_pLink->OpenCom(), 1);
}

inline void CloseArbiter(CMultiConnect& arbiter) {
    arbiter.m_pLink->CloseCom();
    arbiter.ResetQueue();
    platform::OverrideExeDir("");
}

} // namespace testutil
