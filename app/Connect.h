#pragma once
// The connection window: the online page chooses the COM port, opens it, probes and identifies
// the drive; the offline page is a picture chooser of drive series.
#include "app/PageBase.h"

#include <atomic>
#include <cstdint>

// Whether the station field of the online page is shown (Ctrl+Alt+D toggles it).
extern bool g_ShowStationField;

class COnlineMode : public platform::gui::CDialogBase {
public:
    COnlineMode();
    // Connects with the page's settings, or disconnects when connected; 1 when connected afterwards.
    int Connect();
    // Closes the link, whatever the page's fields hold.
    void Disconnect();
    // Reads and shows the drive's identity; 0 when the identification text could not be read
    // (after its message). At a connect it fills the drive-state globals; on a live connection
    // (`fillDriveState` false) it only shows what the drive answers now.
    int IdentifyDrive(bool fillDriveState = true);
    void OnRefreshPorts();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    bool PreTranslateKey(const QKeyEvent& key) override;
    void paintEvent(QPaintEvent* e) override;
    void OnCancel() override {}
    void OnOK() override {}

private:
    void FillConnectTypes();
    void ListSerialPorts();
    void LoadConnectSettings();
    void OnConnectTypeChanged();
    void ShowStationField(bool show);
    // While connected the page shows the link's port and station, which it cannot change.
    void ShowLinkSettings();
    void LockLinkSettings(bool locked);
};

class COfflineMode : public platform::gui::CDialogBase {
public:
    COfflineMode();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* e) override;
    void OnCancel() override {}
    void OnOK() override {}

private:
    void OnSelectSeries(int radio);
};

class CConnect : public CMyDialogEx {
public:
    static constexpr int kPageId = 132;
    CConnect();
    ~CConnect() override;
    int GetPageId() const override { return kPageId; }

    COnlineMode m_OnlinePage;
    COfflineMode m_OfflinePage;
    std::uint32_t m_dwConnectTick = 0;

    void OnConnect();
    void OnOfflineMode();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnClose() override;

private:
    void CreatePages();
};
