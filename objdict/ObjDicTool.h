#pragma once
// The object tool (page 316): writes one object of the drive's object dictionary, named by its
// index and subindex, and reads two others, once per button press or every 300 ms while an area's
// continuous box is ticked. The objects are reached through the drive's object access registers:
// the key is written, then the value written or read 20 ms later.
//
// Index and subindex are taken as hexadecimal digits only and the value as a decimal number; a
// text that is neither is refused with its message before anything is sent. A read area whose key
// the drive did not take stops its continuous reading. The error-code field
// of an area shows the link's error code when one of its transfers failed, and is empty when they
// went through.
#include "app/DrivePoll.h"
#include "app/PageBase.h"

#include <cstdint>
#include <string>

// Controls: write area, read area 1, read area 2 (group, index, subindex, length, value hex,
// value decimal, error code, button, continuous box).
constexpr int IDC_ODT_WRITE_GROUP = 1332;
constexpr int IDC_ODT_WRITE_INDEX = 1246;
constexpr int IDC_ODT_WRITE_SUBINDEX = 1247;
constexpr int IDC_ODT_WRITE_LENGTH = 1248;
constexpr int IDC_ODT_WRITE_HEX = 1249;
constexpr int IDC_ODT_WRITE_DECIMAL = 1265;
constexpr int IDC_ODT_WRITE_ERROR = 1266;
constexpr int IDC_ODT_WRITE = 1177;
constexpr int IDC_ODT_READ1_GROUP = 1333;
constexpr int IDC_ODT_READ1_INDEX = 1250;
constexpr int IDC_ODT_READ1_SUBINDEX = 1251;
constexpr int IDC_ODT_READ1_LENGTH = 1252;
constexpr int IDC_ODT_READ1_HEX = 1253;
constexpr int IDC_ODT_READ1_DECIMAL = 1254;
constexpr int IDC_ODT_READ1_ERROR = 1255;
constexpr int IDC_ODT_READ1 = 1267;
constexpr int IDC_ODT_READ1_CONTINUOUS = 1263;
constexpr int IDC_ODT_READ2_GROUP = 1334;
constexpr int IDC_ODT_READ2_INDEX = 1257;
constexpr int IDC_ODT_READ2_SUBINDEX = 1258;
constexpr int IDC_ODT_READ2_LENGTH = 1259;
constexpr int IDC_ODT_READ2_HEX = 1260;
constexpr int IDC_ODT_READ2_DECIMAL = 1261;
constexpr int IDC_ODT_READ2_ERROR = 1262;
constexpr int IDC_ODT_READ2 = 1256;
constexpr int IDC_ODT_READ2_CONTINUOUS = 1264;

// One 32-bit transfer of a tool in its turn of the request queue: the value read or echoed, and
// the link's error code when it did not go through (-1 when no transaction could be made), with
// the exception code when the drive refused it.
struct ToolTransfer {
    bool ok = false;
    std::int32_t value = -1;
    int error = -1;
    unsigned char refusal = 0;
};
ToolTransfer ToolRead32(unsigned short reg);
ToolTransfer ToolWrite32(unsigned short reg, std::int32_t value);
// What an error-code field shows after transfers: empty when all went through; the error code of
// the first that did not, and that the drive refused it when it did.
std::string ToolErrorText(const ToolTransfer& first, const ToolTransfer& second);

class CObjDicTool : public CMyDialogEx {
public:
    static constexpr int kPageId = 316;
    static constexpr int kTimerRead1 = 1;
    static constexpr int kTimerRead2 = 2;
    static constexpr int kReadMs = 300;
    static constexpr int kKeySettleMs = 20; // between the key and the value

    CObjDicTool();
    int GetPageId() const override { return kPageId; }

    void OnWrite();
    void ReadArea1();
    void ReadArea2();
    void OnHexValueChanged();
    void OnDecValueChanged();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
    bool PreTranslateKey(const QKeyEvent& key) override { return SwallowEnterKey(key); }

private:
    struct ReadArea {
        int timer, continuous, index, subIndex, hex, decimal, error;
        unsigned short keyRegister, valueRegister;
    };
    void ReadObject(const ReadArea& area);
    // Refuses a field: the focus goes to it and its message shows.
    void Refuse(int id, int textId);
    // Starts a read area's timer: its reads come at full pace again.
    void StartReading(int timer);

    // The reads of both areas, slower while the drive leaves them unanswered.
    CDrivePoll m_poll;
};
