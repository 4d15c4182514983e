#pragma once
// Pages 6 and 7 of the main dialog, for direct access to the drive.
//
// CObjDictionary writes one object of the drive's object dictionary and reads two others, named by
// index and subindex, through the drive's object window (ZEL_REG_OD_WINDOW): index and subindex
// are written, then the value written in two halves or read 20 ms later. A read area reads once
// per press of its button, or every 300 ms while its continuous box is ticked; its reads stop when
// the box is unticked or the page hidden.
//
// CRegisterMonitor shows one drive register: its address goes to ZEL_REG_PEEK_ADDRESS, its content
// is read 20 ms later at ZEL_REG_PEEK_VALUE, once per press or every 300 ms likewise.
//
// Index and address are hexadecimal numbers of up to four digits, the subindex one of up to two, the
// value to write one of up to eight (see ObjectText.h), the length (not sent) none or 1 to 4 bytes;
// any other text is refused with its message before anything is sent, and a running read stops.
// While the user types a value in one of its two fields, the other follows the number typed, and
// a text that is no number leaves it as it was before the user began to type in this field. A drive that does
// not take the index and subindex gets no value and is not read: a running read stops. A value that was not
// read (no answer, or no link at all) shows as nothing, never as the FFFF a failed read returns; without a
// link the page says so.
#include "platform/gui/Dialog.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brellix {

// Object page: write area, read area 1, read area 2.
constexpr int IDC_OD_WRITE_GROUP = 1106, IDC_OD_READ1_GROUP = 1107, IDC_OD_READ2_GROUP = 1108;
constexpr int IDC_OD_WRITE_INDEX = 1074, IDC_OD_WRITE_SUBINDEX = 1075, IDC_OD_WRITE_LENGTH = 1076;
constexpr int IDC_OD_WRITE_HEX = 1077, IDC_OD_WRITE_DECIMAL = 1078, IDC_OD_WRITE_ERROR = 1079;
constexpr int IDC_OD_WRITE = 1080;
constexpr int IDC_OD_READ1_INDEX = 1082, IDC_OD_READ1_SUBINDEX = 1083, IDC_OD_READ1_LENGTH = 1084;
constexpr int IDC_OD_READ1_HEX = 1085, IDC_OD_READ1_DECIMAL = 1086, IDC_OD_READ1_ERROR = 1087;
constexpr int IDC_OD_READ1 = 1081, IDC_OD_READ1_CONTINUOUS = 1095;
constexpr int IDC_OD_READ2_INDEX = 1089, IDC_OD_READ2_SUBINDEX = 1090, IDC_OD_READ2_LENGTH = 1091;
constexpr int IDC_OD_READ2_HEX = 1092, IDC_OD_READ2_DECIMAL = 1093, IDC_OD_READ2_ERROR = 1094;
constexpr int IDC_OD_READ2 = 1088, IDC_OD_READ2_CONTINUOUS = 1096;

// Register monitor.
constexpr int IDC_REG_GROUP = 1127;
constexpr int IDC_REG_ADDRESS = 1096, IDC_REG_HEX = 1099, IDC_REG_DECIMAL = 1100;
constexpr int IDC_REG_READ = 1097, IDC_REG_CONTINUOUS = 1098;

// Messages of the two pages.
constexpr int TEXT_BAD_ADDRESS = 39103;
constexpr int TEXT_BAD_LENGTH = 39104;
constexpr int TEXT_BAD_VALUE = 39105;
constexpr int TEXT_BAD_INDEX = 39106;
constexpr int TEXT_BAD_SUBINDEX = 39107;

// What the two pages share: the read timers and the refusal of a field.
class CDriveAccessPage : public platform::gui::CDialogBase {
public:
    static constexpr int kReadMs = 300;
    static constexpr int kSettleMs = 20; // between the address and the value

public:
    // Hidden while whole: the focus leaves its edits before they go.
    ~CDriveAccessPage() override { hide(); }

protected:
    using CDialogBase::CDialogBase;
    // The focus goes to the field and its message shows.
    void Refuse(int id, int textId);
    // Without a link nothing can be read or written: the timer stops, the value fields `hex` and
    // `decimal` (when given) are emptied and the page says the drive is not connected.
    bool RefuseWithoutLink(int timer, int hex = 0, int decimal = 0);
    // Shows a value that was read, or nothing for one that was not.
    void ShowValue(int hex, int decimal, std::optional<std::int32_t> value);
    // A page inside the main dialog: Enter in a field would go on to the main dialog and end the
    // program.
    bool PreTranslateKey(const QKeyEvent& key) override;
    // A page of the main dialog: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}
};

class CObjDictionary : public CDriveAccessPage {
public:
    static constexpr int kDialogId = 167;
    static constexpr int kTimerRead1 = 1;
    static constexpr int kTimerRead2 = 2;
    CObjDictionary();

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

private:
    struct ReadArea {
        int timer, continuous, index, subIndex, length, hex, decimal;
        std::uint16_t keyRegister; // index; subindex next, then the value's high and low word
    };
    void ReadObject(const ReadArea& area);
    // The user changed the value field `field`: `other` follows while the text is a number, and
    // shows what it showed before this entry began while it is none.
    void FollowValueField(int field, int other);
    int m_nValueEntry = 0; // the value field the user typed in last (0: none yet)
    std::string m_strOtherBefore;
};

class CRegisterMonitor : public CDriveAccessPage {
public:
    static constexpr int kDialogId = 168;
    static constexpr int kTimerRead = 1;
    CRegisterMonitor();

    void ReadRegister();

protected:
    std::vector<platform::gui::ControlDef> ControlTable() override;
    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnTimer(int id) override;
};

} // namespace brellix
