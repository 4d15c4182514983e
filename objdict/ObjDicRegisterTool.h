#pragma once
// The register tool (page 317): shows the content of any drive register through the drive's peek
// registers, once per button press or every 300 ms while the continuous box is ticked. Five clicks
// on a small static in its corner open its memory area, which reads 1 to 4 bytes of the drive's
// memory at a 32-bit address in the same way.
//
// Addresses are taken as hexadecimal digits only (a register address up to FFFF, a memory address
// up to FFFFFFFF) and the length as a decimal number 1 to 4; a text that is neither is refused with
// its message before anything is sent, and stops the area's reading. So does an address the drive
// did not take (its value would be another register's): the area shows -1.
#include "app/DrivePoll.h"
#include "app/PageBase.h"

constexpr int IDC_REGT_REGISTER_GROUP = 1322;
constexpr int IDC_REGT_ADDRESS = 1269;
constexpr int IDC_REGT_HEX = 1270;
constexpr int IDC_REGT_DECIMAL = 1271;
constexpr int IDC_REGT_READ = 1268;
constexpr int IDC_REGT_CONTINUOUS = 1272;
constexpr int IDC_REGT_RAM_GROUP = 1323;
constexpr int IDC_REGT_RAM_ADDRESS = 1273;
constexpr int IDC_REGT_RAM_LENGTH = 1278;
constexpr int IDC_REGT_RAM_HEX = 1274;
constexpr int IDC_REGT_RAM_DECIMAL = 1275;
constexpr int IDC_REGT_RAM_READ = 1276;
constexpr int IDC_REGT_RAM_CONTINUOUS = 1277;
constexpr int IDC_REGT_HIDDEN = 1217; // the static that opens the memory area

// The notification of a click on a static.
constexpr int STN_CLICKED = 0;

class CObjDicRegisterTool : public CMyDialogEx {
public:
    static constexpr int kPageId = 317;
    static constexpr int kTimerRegister = 1;
    static constexpr int kTimerRam = 2;
    static constexpr int kReadMs = 300;
    static constexpr int kSettleMs = 20; // between the address and the value
    static constexpr int kClicksToOpen = 5;

    CObjDicRegisterTool();
    int GetPageId() const override { return kPageId; }

    void OnHiddenClick();
    void ReadRegister();
    void ReadRam();

    // The heights (pixels) that show the register area alone and both areas.
    int RegisterAreaHeight() const;
    int FullHeight() const;

    int m_ClickCount = 0;

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    void OnClose() override;
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }

private:
    void SetPageHeight(int height);
    // Refuses a field: the area's timer stops, the focus goes to the field and its message shows.
    void Refuse(int timer, int id, int textId);
    // Starts an area's timer: its reads come at full pace again.
    void StartReading(int timer);

    // The reads of both areas, slower while the drive leaves them unanswered.
    CDrivePoll m_poll;
};
