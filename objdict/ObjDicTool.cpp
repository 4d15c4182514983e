/*
 * Runs the object tool page from one table of control ids, with a key write followed by a value
 * transfer for each object. A write is carried out within its click, while a read button or a
 * ticked box only starts a timer whose ticks lead to ReadObject. Both paths parse their fields
 * first, send the key, and touch the value register only if the key went through. ToolRead32 and
 * ToolWrite32 return their outcome as a ToolTransfer, from which the error field and any message
 * box are filled.
 */
#include "objdict/ObjDicTool.h"

#include "app/widgets/ObjectAreas.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "core/TextFormat.h"
#include "objdict/ObjDicToolInput.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

#include <QLineEdit>

using platform::gui::BN_CLICKED;
using platform::gui::ControlDef;
using platform::gui::ControlKind;
using platform::gui::EN_CHANGE;

namespace {

constexpr int TEXT_TITLE = 43971;
// The error field's text for a refusal (the error and exception codes), and the boxes of a write the
// drive refused: its value (value, index, subindex) or the object (index, subindex).
constexpr int TEXT_TOOL_REFUSED_CODE = 97351, TEXT_TOOL_VALUE_REFUSED = 97352,
              TEXT_TOOL_OBJECT_REFUSED = 97353;
constexpr ObjectAreaLayout kLayout{1335, 10, 64}; // labels: three per column, one per area
// The order counts twice: OnInitDialog fills the first three edits of each area by position from
// kStart, and the areas stand as write, read 1, read 2. The write area has 0 where the others name
// their continuous box.
constexpr ObjectAreaSet kAreas = {
    {IDC_ODT_WRITE_GROUP,
     {IDC_ODT_WRITE_INDEX, IDC_ODT_WRITE_SUBINDEX, IDC_ODT_WRITE_LENGTH, IDC_ODT_WRITE_HEX,
      IDC_ODT_WRITE_DECIMAL, IDC_ODT_WRITE_ERROR},
     IDC_ODT_WRITE,
     0},
    {IDC_ODT_READ1_GROUP,
     {IDC_ODT_READ1_INDEX, IDC_ODT_READ1_SUBINDEX, IDC_ODT_READ1_LENGTH, IDC_ODT_READ1_HEX,
      IDC_ODT_READ1_DECIMAL, IDC_ODT_READ1_ERROR},
     IDC_ODT_READ1,
     IDC_ODT_READ1_CONTINUOUS},
    {IDC_ODT_READ2_GROUP,
     {IDC_ODT_READ2_INDEX, IDC_ODT_READ2_SUBINDEX, IDC_ODT_READ2_LENGTH, IDC_ODT_READ2_HEX,
      IDC_ODT_READ2_DECIMAL, IDC_ODT_READ2_ERROR},
     IDC_ODT_READ2,
     IDC_ODT_READ2_CONTINUOUS},
};
// The start values of index, subindex and length.
constexpr const char* kStart[3][3] = {{"6060", "00", "1"}, {"6041", "00", "2"}, {"6064", "00", "4"}};

} // namespace

// A result of -1 is ambiguous, since an object may really hold FFFFFFFF, so the link's error code
// decides. Online, -1 with error 0 is a good value; -1 with error 5 is a failure reported as 5;
// offline with error 0 is a failure reported as -1.
ToolTransfer ToolRead32(unsigned short reg) {
    ToolTransfer t;
    g_MultiConnect.CallInTurn<int>(REQUEST_PRIORITY_NORMAL, 0, [&](CQVCOM& link, unsigned char station) {
        t.value = link.ReadAddressValue32Bit(station, reg);
        // The codes are fetched inside the same turn as the transfer, because the link keeps only
        // its last ones and the next request may replace them.
        const unsigned short error = link.GetLastErrors();
        t.ok = link.GetCurrentUseMode() == USE_MODE_ONLINE && (t.value != -1 || error == 0);
        t.error = t.ok ? 0 : (error ? error : -1);
        t.refusal = link.GetLastException();
        return 0;
    });
    return t;
}

ToolTransfer ToolWrite32(unsigned short reg, std::int32_t value) {
    ToolTransfer t;
    g_MultiConnect.CallInTurn<int>(REQUEST_PRIORITY_NORMAL, 0, [&](CQVCOM& link, unsigned char station) {
        t.value = link.WriteAddressValue32Bit(station, reg, value);
        const unsigned short error = link.GetLastErrors();
        t.ok = link.GetCurrentUseMode() == USE_MODE_ONLINE && (t.value != -1 || error == 0);
        t.error = t.ok ? 0 : (error ? error : -1);
        t.refusal = link.GetLastException();
        // Only an echo equal to what was sent is noted. If 1000 is sent and 900 comes back, the
        // transfer still counts as ok but nothing is noted.
        if (t.ok && t.value == value)
            CMultiConnect::NoteWritten32(reg, value); // a parameter written here is the table's too
        return 0;
    });
    return t;
}

// The order of the arguments matters: after a failed key the value transfer was never made and
// still holds its default failure, so the key has to come first for its code to be the one shown.
std::string ToolErrorText(const ToolTransfer& first, const ToolTransfer& second) {
    for (const ToolTransfer* t : {&first, &second}) {
        if (t->ok)
            continue;
        if (t->refusal)
            return Format(GetLangText(TEXT_TOOL_REFUSED_CODE), t->error, t->refusal);
        return std::to_string(t->error);
    }
    return {};
}

CObjDicTool::CObjDicTool() : CMyDialogEx(kPageId, 484, 3 * ObjectAreaLayout::kAreaHeight + 10) {}

std::vector<ControlDef> CObjDicTool::ControlTable() {
    return ObjectAreaControlTable(kAreas, kLayout);
}

BOOL CObjDicTool::OnInitDialog() {
    setWindowTitle(QString::fromStdString(GetLangText(TEXT_TITLE)));
    InitObjectAreas(*this, kAreas, kLayout);
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
            SetDlgItemText(kAreas[a].edits[c], kStart[a][c]);
    PlaceOnPageArea();
    return TRUE;
}

// Edits are handled before clicks, and only the two value fields of the write area react to
// typing. A read area's fields are looked at when its next read runs.
void CObjDicTool::OnCommand(int id, int code) {
    if (code == EN_CHANGE) {
        if (id == IDC_ODT_WRITE_HEX)
            OnHexValueChanged();
        else if (id == IDC_ODT_WRITE_DECIMAL)
            OnDecValueChanged();
        return;
    }
    if (code != BN_CLICKED)
        return;
    switch (id) {
    case IDC_ODT_WRITE:
        OnWrite();
        break;
    case IDC_ODT_READ1:
        StartReading(kTimerRead1);
        break;
    case IDC_ODT_READ2:
        StartReading(kTimerRead2);
        break;
    case IDC_ODT_READ1_CONTINUOUS:
    case IDC_ODT_READ2_CONTINUOUS:
        // Clearing the box does nothing here. The next ReadObject finds it clear, kills the timer
        // and still completes that one read.
        if (IsDlgButtonChecked(id) == platform::gui::BST_CHECKED)
            StartReading(id == IDC_ODT_READ1_CONTINUOUS ? kTimerRead1 : kTimerRead2);
        break;
    default:
        break;
    }
}

// A tick on a hidden page ends its timer instead of keeping the link busy; StartReading is what
// sets it again.
void CObjDicTool::OnTimer(int id) {
    if (!isVisible()) {
        KillTimer(id);
        return;
    }
    // Both timers share one poller, so its pace is common to the two areas, and StartReading
    // resumes it for both.
    if (id == kTimerRead1)
        m_poll.Poll([this] { ReadArea1(); });
    else if (id == kTimerRead2)
        m_poll.Poll([this] { ReadArea2(); });
}

void CObjDicTool::StartReading(int timer) {
    m_poll.Resume();
    SetTimer(timer, kReadMs);
}

void CObjDicTool::Refuse(int id, int textId) {
    if (QWidget* edit = GetDlgItem(id))
        edit->setFocus();
    Box(GetLangText(textId), "", MB_ICONWARNING);
}

void CObjDicTool::OnWrite() {
    const KeyInput key =
        ParseObjectKey(GetDlgItemText(IDC_ODT_WRITE_INDEX), GetDlgItemText(IDC_ODT_WRITE_SUBINDEX));
    // The refusal number doubles as the choice of field: a bad index puts the focus on the index,
    // and the only other refusal is the subindex.
    if (!key.key)
        return Refuse(key.refusal == TEXT_TOOL_BAD_INDEX ? IDC_ODT_WRITE_INDEX : IDC_ODT_WRITE_SUBINDEX,
                      key.refusal);
    // The value is taken from the decimal field alone; a number typed as hexadecimal gets here
    // through OnHexValueChanged. It is parsed before the key is sent, so a bad value leaves the
    // drive's key untouched.
    const auto value = ParseDecimalValue(GetDlgItemText(IDC_ODT_WRITE_DECIMAL));
    if (!value)
        return Refuse(IDC_ODT_WRITE_DECIMAL, TEXT_TOOL_BAD_VALUE);
    // A value goes only to the object whose key the drive took, never to the one keyed before.
    const ToolTransfer keyWrite = ToolWrite32(REG_OD_WRITE_KEY, *key.key);
    // Stays at its defaults when the key fails: not ok, but with no refusal, so the second box
    // below cannot appear for a value that was never sent.
    ToolTransfer valueWrite;
    if (keyWrite.ok) {
        Sleep(kKeySettleMs);
        valueWrite = ToolWrite32(REG_OD_WRITE_VALUE, *value);
    }
    // Success gives an empty text, which also clears the code of an earlier failure.
    SetDlgItemText(IDC_ODT_WRITE_ERROR, ToolErrorText(keyWrite, valueWrite));
    // A refusal is told as such: the drive answered, and keeps what it held.
    const std::string index = GetDlgItemText(IDC_ODT_WRITE_INDEX);
    const std::string subIndex = GetDlgItemText(IDC_ODT_WRITE_SUBINDEX);
    // At most one box appears. A failure without an exception code, such as a missing answer, is
    // told by the error field alone.
    if (keyWrite.refusal)
        Box(Format(GetLangText(TEXT_TOOL_OBJECT_REFUSED), index, subIndex), "", MB_ICONWARNING);
    else if (valueWrite.refusal)
        Box(Format(GetLangText(TEXT_TOOL_VALUE_REFUSED), GetDlgItemText(IDC_ODT_WRITE_DECIMAL), index,
                   subIndex),
            "", MB_ICONWARNING);
}

void CObjDicTool::ReadArea1() {
    // ReadArea is filled by position: seven ints, then the key and value registers. Two swapped
    // control ids would still compile and send a text to the wrong field.
    ReadObject({kTimerRead1, IDC_ODT_READ1_CONTINUOUS, IDC_ODT_READ1_INDEX, IDC_ODT_READ1_SUBINDEX,
                IDC_ODT_READ1_HEX, IDC_ODT_READ1_DECIMAL, IDC_ODT_READ1_ERROR, REG_OD_READ1_KEY,
                REG_OD_READ1_VALUE});
}

void CObjDicTool::ReadArea2() {
    ReadObject({kTimerRead2, IDC_ODT_READ2_CONTINUOUS, IDC_ODT_READ2_INDEX, IDC_ODT_READ2_SUBINDEX,
                IDC_ODT_READ2_HEX, IDC_ODT_READ2_DECIMAL, IDC_ODT_READ2_ERROR, REG_OD_READ2_KEY,
                REG_OD_READ2_VALUE});
}

// One complete read, run from a tick. The key is parsed and written anew each time, so an index
// changed during continuous reading takes effect at the next read.
void CObjDicTool::ReadObject(const ReadArea& area) {
    // Without the continuous box a press reads once.
    if (IsDlgButtonChecked(area.continuous) != platform::gui::BST_CHECKED)
        KillTimer(area.timer);
    const KeyInput key = ParseObjectKey(GetDlgItemText(area.index), GetDlgItemText(area.subIndex));
    if (!key.key) {
        // The timer has to stop before the message shows, or a ticked box would bring the same
        // refusal back at every tick.
        KillTimer(area.timer);
        return Refuse(key.refusal == TEXT_TOOL_BAD_INDEX ? area.index : area.subIndex, key.refusal);
    }
    // Without its key the value would be another object's: it is read only once the key was taken.
    const ToolTransfer keyWrite = ToolWrite32(area.keyRegister, *key.key);
    // The default value of -1 is what the fields show when the key fails: FFFFFFFF and -1, never
    // the number of the previous read.
    ToolTransfer valueRead;
    if (keyWrite.ok) {
        Sleep(kKeySettleMs);
        valueRead = ToolRead32(area.valueRegister);
    } else {
        // A drive that does not take the key would hold every later tick in its time-outs.
        KillTimer(area.timer);
    }
    // A failed read shows -1, as the link reports it; the error code tells it apart.
    SetDlgItemText(area.hex, HexValueText(valueRead.value));
    SetDlgItemText(area.decimal, DecimalValueText(valueRead.value));
    SetDlgItemText(area.error, ToolErrorText(keyWrite, valueRead));
}

// Typing FF here puts 255 in the decimal field. Should that raise a change of its own, the
// opposite mirror finds both fields in agreement and returns nothing, which ends the exchange.
void CObjDicTool::OnHexValueChanged() {
    if (auto text =
            MirrorHexToDecimal(GetDlgItemText(IDC_ODT_WRITE_HEX), GetDlgItemText(IDC_ODT_WRITE_DECIMAL)))
        SetDlgItemText(IDC_ODT_WRITE_DECIMAL, *text);
}

void CObjDicTool::OnDecValueChanged() {
    if (auto text =
            MirrorDecimalToHex(GetDlgItemText(IDC_ODT_WRITE_DECIMAL), GetDlgItemText(IDC_ODT_WRITE_HEX)))
        SetDlgItemText(IDC_ODT_WRITE_HEX, *text);
}
