/*
 * Shows the drive's trigger and sampling settings in a dialog and writes them back. ReadFromDrive
 * fills the controls and remembers what each one showed; Apply compares against that to tell a
 * user's change from a setting that merely could not be read. Trigger word, level and interval go
 * to drive registers through CSettingValue objects, while the frame type and the multi-frame
 * interval go through the sample settings functions. ReadFromDrive therefore has to run before
 * Apply, and again whenever the drive's values should be shown afresh.
 */
#include "scope/ScopeSetting.h"

#include "app/PageBase.h"
#include "core/LanguageManager.h"
#include "core/MultiConnect.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "scope/ScopeRegisters.h"
#include "scope/ScopeSettingRules.h"

#include <QComboBox>
#include <QKeyEvent>

using namespace platform::gui;

namespace {

constexpr int kTextLevelNotNumber = 97140; // the trigger level is no 16-bit number
constexpr int kTextNoBasePeriod = 97141;   // no base period: the interval was not written
constexpr int kTextNotWritten = 97142;     // the drive did not take the settings

// Falls back to index 0 for a value without an entry, which is valid only in a list that has
// entries; ReadFromDrive checks the count before it uses the result.
int FindItemData(const QComboBox* combo, int value) {
    if (!combo)
        return 0;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == value)
            return i;
    return 0;
}

// The level as a whole number of 16 bits; nothing for any other text.
std::optional<short> ParseLevel(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == ' ')
        --end;
    std::string_view digits(text.data() + i, end - i);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // Six digits at most keep the sum below 1000000, far from overflowing an int. Leading zeros
    // count as digits: "000123" passes, "0000123" does not.
    if (digits.empty() || digits.size() > 6)
        return std::nullopt;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative)
        v = -v;
    // Tested after the sign is applied, so that -32768 passes while 32768 is refused.
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return static_cast<short>(v);
}

} // namespace

CScopeSetting::CScopeSetting(QWidget* parent) : CDialogBase(kDialogId, 190, 196, parent) {}

// The captions are empty here because OnInitDialog sets them from the language texts; a new
// control with a caption needs an entry in its table too.
std::vector<ControlDef> CScopeSetting::ControlTable() {
    return {
        {1399, ControlKind::GroupBox, "", 7, 5, 176, 72},
        {1401, ControlKind::Static, "", 15, 20, 60, 10},
        {IDC_SOURCE, ControlKind::ComboBox, "", 80, 18, 95, 80},
        {1402, ControlKind::Static, "", 15, 38, 60, 10},
        {IDC_MODE, ControlKind::ComboBox, "", 80, 36, 95, 60},
        {1403, ControlKind::Static, "", 15, 56, 60, 10},
        {IDC_LEVEL, ControlKind::Edit, "", 80, 54, 95, 13},
        {1400, ControlKind::GroupBox, "", 7, 82, 176, 88},
        {IDC_SINGLE_FRAME, ControlKind::RadioButton, "", 15, 95, 160, 10},
        {1404, ControlKind::Static, "", 25, 110, 70, 10},
        {IDC_INTERVAL, ControlKind::ComboBox, "", 100, 108, 75, 120},
        {IDC_MULTI_FRAME, ControlKind::RadioButton, "", 15, 125, 160, 10},
        {1405, ControlKind::Static, "", 25, 140, 70, 10},
        {IDC_MULTI_INTERVAL, ControlKind::ComboBox, "", 100, 138, 75, 120},
        {1406, ControlKind::Static, "", 25, 155, 70, 10, nullptr, false},
        {IDC_FURTHER, ControlKind::ComboBox, "", 100, 153, 75, 60, nullptr, false},
        {IDC_OK, ControlKind::DefPushButton, "", 70, 176, 50, 14},
        {IDC_CANCEL, ControlKind::PushButton, "", 130, 176, 50, 14},
    };
}

BOOL CScopeSetting::OnInitDialog() {
    CDialogBase::OnInitDialog();
    setWindowTitle(QString::fromStdString(GetLangText(41113)));
    const std::pair<int, int> texts[] = {{1399, 41114},   {1401, 41116},
                                         {1402, 41117},   {1403, 41118},
                                         {1400, 41115},   {IDC_SINGLE_FRAME, 41119},
                                         {1404, 41120},   {IDC_MULTI_FRAME, 41121},
                                         {1405, 41122},   {1406, 41123},
                                         {IDC_OK, 39010}, {IDC_CANCEL, 39011}};
    for (auto [id, text] : texts)
        SetDlgItemText(id, GetLangText(text));
    auto* sources = Item<QComboBox>(IDC_SOURCE);
    // A source without a text gets no entry, so an index may differ from the source's code. The
    // code is stored as item data, and lookups go by that.
    for (int s = 0; s < SCOPE_TRIGGER_SOURCES; ++s)
        if (const std::string text = GetLangText(SCOPE_SOURCE_TEXT + s); !text.empty())
            sources->addItem(QString::fromStdString(text), s);
    auto* modes = Item<QComboBox>(IDC_MODE);
    for (int m = 0; m < SCOPE_TRIGGER_MODES; ++m)
        if (const std::string text = GetLangText(SCOPE_MODE_TEXT + m); !text.empty())
            modes->addItem(QString::fromStdString(text), m);
    return TRUE;
}

bool CScopeSetting::PreTranslateKey(const QKeyEvent& key) {
    return SwallowEnterKey(key);
}

int CScopeSetting::FindSourceIndex(int value) const {
    return FindItemData(Item<QComboBox>(IDC_SOURCE), value);
}

int CScopeSetting::FindModeIndex(int value) const {
    return FindItemData(Item<QComboBox>(IDC_MODE), value);
}

// Can be called repeatedly: the source and interval lists are cleared and built again, since their
// contents depend on what the drive reports. The mode list stays as OnInitDialog filled it.
void CScopeSetting::ReadFromDrive() {
    auto mask = static_cast<std::uint16_t>(
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_SOURCE_MASK));
    if (mask == 0)
        mask = 0xFFFF;
    auto* sources = Item<QComboBox>(IDC_SOURCE);
    sources->clear();
    for (int s = 0; s < SCOPE_TRIGGER_SOURCES; ++s)
        if (const std::string text = GetLangText(SCOPE_SOURCE_TEXT + s);
            !text.empty() && ScopeSourceOffered(mask, s))
            sources->addItem(QString::fromStdString(text), s);

    // A trigger word or level that could not be read is shown as such and is not written back.
    short word = -1, level = -1;
    const bool wordRead = g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_TRIGGER, word);
    const bool levelRead =
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_TRIGGER_LEVEL, level);
    auto* modes = Item<QComboBox>(IDC_MODE);
    // A word of 0x0203 selects source 3 and mode 2. The mask after the shift also removes the sign
    // bits that a negative short brings in.
    sources->setCurrentIndex(wordRead && sources->count() ? FindSourceIndex(word & 0xFF) : -1);
    modes->setCurrentIndex(wordRead && modes->count() ? FindModeIndex((word >> 8) & 0xF) : -1);
    m_nShownSource = sources->currentIndex();
    m_nShownMode = modes->currentIndex();
    // The value kept as read is built from the two selected entries, not taken from the raw
    // register. Source and mode share one word, so if either has no selection the whole word
    // counts as unread.
    if (m_nShownSource >= 0 && m_nShownMode >= 0)
        m_Trigger.SetRead(ScopeTriggerWord(modes->currentData().toInt(), sources->currentData().toInt()));
    else
        m_Trigger.SetReadFailed();
    if (levelRead)
        m_Level.SetRead(level);
    else
        m_Level.SetReadFailed();
    m_strShownLevel = EditText(m_Level.Shown());
    SetDlgItemText(IDC_LEVEL, m_strShownLevel);

    FillIntervalList();

    const ScopeSampleSettings settings = ReadScopeSampleSettings();
    CheckRadioButton(IDC_SINGLE_FRAME, IDC_MULTI_FRAME,
                     settings.singleFrame ? IDC_SINGLE_FRAME : IDC_MULTI_FRAME);
    auto* multi = Item<QComboBox>(IDC_MULTI_INTERVAL);
    multi->clear();
    for (const std::string& entry : MultiFrameIntervalEntries())
        multi->addItem(QString::fromStdString(entry));
    multi->setCurrentIndex(FindMultiFrameIntervalEntry(settings.intervalText));
}

// The interval register holds a multiple of the base period: a base of 250 microseconds and an
// interval of 4 mean 1 ms. Both registers are needed to pick the entry.
void CScopeSetting::FillIntervalList() {
    short base = -1, interval = -1;
    const bool baseRead =
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_BASE_PERIOD, base);
    const bool intervalRead =
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_SCOPE_INTERVAL, interval);
    // Kept for Apply, which must convert the chosen entry with the same base the list was built
    // from.
    m_nBasePeriod = base;
    const std::vector<std::string> entries = ScopeIntervalEntries(m_nBasePeriod);
    auto* list = Item<QComboBox>(IDC_INTERVAL);
    list->clear();
    for (const std::string& entry : entries)
        list->addItem(QString::fromStdString(entry));
    // Without both registers no entry stands for the drive's interval.
    const bool read = baseRead && intervalRead;
    list->setCurrentIndex(read ? FindScopeIntervalEntry(entries, m_nBasePeriod, interval) : -1);
    m_nShownInterval = list->currentIndex();
    if (read)
        m_Interval.SetRead(interval);
    else
        m_Interval.SetReadFailed();
}

// The -1 for no selection is also what an unread setting is remembered as, so one the user left
// alone compares as unchanged.
int CScopeSetting::Selected(int id) const {
    const auto* combo = Item<QComboBox>(id);
    return combo ? combo->currentIndex() : -1;
}

int CScopeSetting::Box(const std::string& text) {
    return MessageBoxExW(GetSafeHwnd(), text, "", MB_ICONWARNING, GetLangId());
}

// Trigger and level are checked before the first write, so a refused entry leaves the drive and
// the sample settings as they were. A false result after that point is different: some registers
// and the sample settings may already be written.
bool CScopeSetting::Apply() {
    auto* sources = Item<QComboBox>(IDC_SOURCE);
    auto* modes = Item<QComboBox>(IDC_MODE);
    // What the user set since the read, and what the drive reported, is written; a setting that
    // could not be read and that the user left as it showed stays as the drive has it.
    const bool triggerSet = Selected(IDC_SOURCE) != m_nShownSource || Selected(IDC_MODE) != m_nShownMode;
    // Changing one of the two lists requires a selection in both, since they are written as one
    // word. After a failed read, picking only a source ends at the mode message.
    if (m_Trigger.IsRead() || triggerSet) {
        if (sources->currentIndex() < 0) {
            MessageBoxExW(GetSafeHwnd(), "Select Trigger Source Error!", "", MB_OK, GetLangId());
            return false;
        }
        if (modes->currentIndex() < 0) {
            MessageBoxExW(GetSafeHwnd(), "Select Trigger Mode Error!", "", MB_OK, GetLangId());
            return false;
        }
        m_Trigger.SetUserValue(
            ScopeTriggerWord(modes->currentData().toInt(), sources->currentData().toInt()));
    }
    const std::string levelText = GetDlgItemText(IDC_LEVEL);
    if (m_Level.IsRead() || levelText != m_strShownLevel) {
        const std::optional<short> level = ParseLevel(levelText);
        if (!level) {
            Box(GetLangText(kTextLevelNotNumber));
            return false;
        }
        m_Level.SetUserValue(*level);
    }
    // Stays empty when the interval is not to be written and when the entry cannot be converted;
    // intervalWanted tells the two apart at the end.
    std::optional<std::uint16_t> interval;
    const bool intervalWanted = m_Interval.IsRead() || Selected(IDC_INTERVAL) != m_nShownInterval;
    if (intervalWanted) {
        interval = ScopeIntervalRegisterValue(Item<QComboBox>(IDC_INTERVAL)->currentText().toStdString(),
                                              m_nBasePeriod);
        if (interval)
            m_Interval.SetUserValue(*interval);
    }
    bool taken = true;
    // A failed write only clears the taken flag, so the remaining registers are still tried.
    // SetWritten is reached only when the link reports success and the echo matches.
    const auto write = [&](std::uint16_t reg, CSettingValue& setting) {
        const std::optional<int> value = setting.ToWrite();
        if (!value)
            return;
        // Success is told by the link's error, not by the echo: a level of -1 echoes as a
        // failed write returns.
        const auto v = static_cast<short>(*value);
        // Value and echo are compared as the same signed type, so a register value above 32767
        // still matches: 40000 becomes -25536 on both sides.
        short echoed = 0;
        if (g_MultiConnect.WriteAddressValue(reg, v, echoed) && echoed == v)
            setting.SetWritten();
        else
            taken = false;
    };
    write(REG_SCOPE_TRIGGER, m_Trigger);
    write(REG_SCOPE_TRIGGER_LEVEL, m_Level);
    // Without a base period no entry converts to a register value: nothing is written.
    if (interval)
        write(REG_SCOPE_INTERVAL, m_Interval);
    // Runs whether or not the drive took the registers, as these settings do not depend on the
    // writes above.
    WriteScopeSampleSettings(IsDlgButtonChecked(IDC_SINGLE_FRAME) == BST_CHECKED,
                             Item<QComboBox>(IDC_MULTI_INTERVAL)->currentText().toStdString());
    // Comes before the test for failed writes, so one message at most is shown, and this one wins
    // when both apply.
    if (intervalWanted && !interval) {
        Box(GetLangText(kTextNoBasePeriod));
        return false;
    }
    if (!taken) {
        Box(GetLangText(kTextNotWritten));
        return false;
    }
    return true;
}

// The message is posted after Apply has returned, so the page handles it once the writes have been
// attempted.
void CScopeSetting::OnOK() {
    Apply();
    hide();
    PostMessage(Owner() ? Owner()->GetSafeHwnd() : nullptr, WM_SCOPE_SETTINGS_APPLIED, 0, 0);
}
