#pragma once
// The connection window: the online page chooses the COM port, opens it, probes and identifies
// the drive; the offline page is a picture chooser of drive series.
#include "app/DriveIdentity.h"
#include "app/PageBase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;

// Whether the station field of the online page is shown (Ctrl+Alt+D toggles it).
extern bool g_ShowStationField;

class COnlineMode : public platform::gui::CDialogBase {
public:
    COnlineMode();
    // Connects, or disconnects when connected; 1 when connected afterwards.
    int Connect();
    // Reads and shows the drive's identity and fills the drive-state globals; 0 when the
    // identification text could not be read (after its message).
    int IdentifyDrive();
    void OnRefreshPorts();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void OnCancel() override {}
    void OnOK() override {}

private:
    void FillConnectTypes();
    void ListSerialPorts();
    void LoadConnectSettings();
    void OnConnectTypeChanged();
    void ShowStationField(bool show);
};

class COfflineMode : public platform::gui::CDialogBase {
public:
    COfflineMode();
    // The model chosen in the list of the chosen series; null when that list offers none.
    const DriveModel* ChosenModel() const;
    // Works with the chosen model without a drive: the link stays closed, in its offline use
    // mode, and the drive-state globals become those a drive of that model gives. 1 when a
    // model was chosen, 0 when none was or a drive is connected.
    int Connect();
    // Told whenever the chosen series or model changes.
    std::function<void()> m_onChoiceChanged;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* e) override;
    void OnCancel() override {}
    void OnOK() override {}

private:
    void OnSelectSeries(int radio);
    void FillModelLists();
    void FitModelNames(QComboBox* list);

    std::vector<DriveModel> m_models; // the models the lists offer; item data = index here
    int m_nSeriesRadio = 0;           // the radio of the chosen series
};

class CConnect : public CMyDialogEx {
public:
    static constexpr int kPageId = 132;
    CConnect();
    int GetPageId() const override { return kPageId; }

    COnlineMode m_OnlinePage;
    COfflineMode m_OfflinePage;
    std::uint32_t m_dwConnectTick = 0;

    void OnConnect();
    void OnOfflineMode();
    // Connect is offered on the offline page only while a model is chosen.
    void UpdateConnectButton();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnClose() override;

private:
    void CreatePages();
};
