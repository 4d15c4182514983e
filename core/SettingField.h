#pragma once
// The values of the settings pages. A page shows what it read as the drive reported it (-1 after a
// failed read, no selection for a value no list item stands for), but it writes only what the drive
// reported or what the user entered: never the -1 of a failed read, nor a default item, radio button
// or check box that merely stands in for a value that could not be read.
#include "core/TypedNumbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text an edit shows for a value.
std::string EditText(int value);

// What writing a set of values did.
struct FieldWriteResult {
    int written = 0; // sent and acknowledged by the drive
    int failed = 0;  // sent, but the drive did not acknowledge it (refused included)
    int refused = 0; // of those, refused by the drive (an exception answer): it keeps its value
    int unread = 0;  // not sent: the read failed and the user entered nothing
    int invalid = 0; // not sent: the user's entry is no number
    // The registers of the values the drive did not take (and of those it refused) and of the
    // entries that are no number, in the order they came, so that a message can name them.
    std::vector<unsigned short> failedAt;
    std::vector<unsigned short> refusedAt;
    std::vector<unsigned short> invalidAt;
    // A read of what the drive holds, after a write it did not take, failed as well: the drive is
    // silent, and the later writes of the same go are not followed by reads that would fail too.
    bool silent = false;

    // A value the drive did not take: refused (`refused`), else not answered or not sent.
    void Failed(unsigned short address, bool refused = false) {
        ++failed;
        failedAt.push_back(address);
        if (refused) {
            ++this->refused;
            refusedAt.push_back(address);
        }
    }
    void Invalid(unsigned short address) {
        ++invalid;
        invalidAt.push_back(address);
    }
    bool AllWritten() const { return failed == 0 && invalid == 0; }
    FieldWriteResult& operator+=(const FieldWriteResult& other);
};

// One value of a settings page: whether its read succeeded and whether the user changed it.
class CSettingValue {
public:
    // The outcome of a read: the value the drive reported, or a failed read (which forgets the
    // value of any earlier read and any entry of the user).
    void SetRead(int value);
    void SetReadFailed();
    // The user entered or picked `value`.
    void SetUserValue(int value);
    // The user's entry cannot be read as a value: nothing is written until the user enters one.
    void SetUserInvalid();
    // The value went to the drive: from now on it is what the drive holds.
    void SetWritten();
    // Neither read nor changed, as before the first load.
    void Reset();

    bool IsRead() const { return m_read; }
    bool IsChanged() const { return m_changed; }
    bool IsInvalid() const { return m_invalid; }
    // What the page shows: the user's value, else the value read, else -1.
    int Shown() const;
    // What a write sends: the user's value, else the value read; nothing when the read failed and
    // the user entered nothing, or when the user's entry is no number.
    std::optional<int> ToWrite() const;

private:
    bool m_read = false;
    bool m_changed = false;
    bool m_invalid = false;
    int m_readValue = -1;
    int m_userValue = -1;
};

// Counts a write the calling thread just made through the arbiter that did not go through: as
// refused when the drive refused it (CMultiConnect::LastExceptionOnThisThread), else as not taken.
void CountFailedWrite(FieldWriteResult& result, unsigned short address);

// What a settings page says once its confirm has written its values: nothing, and the save
// question follows, when the drive took what there was to write; otherwise one warning instead of
// the save question, which would store in the EEPROM what the page shows as if the drive held it.
struct ConfirmWarning {
    int text = 0;    // 0: no warning
    int caption = 0; // 0: the page's title
    // The registers of the entries that are no number, of the values the drive did not answer for
    // (or that were not sent) and of those it refused, for the message to name them all, whichever
    // comes first.
    std::vector<unsigned short> notNumbers;
    std::vector<unsigned short> notTaken;
    std::vector<unsigned short> refused;
};
// An entry that is no number ("The text entered is not a valid number.", "Invalid input") comes
// first; then writes the drive did not take, or nothing written at all because no value could be
// read ("The drive did not take every value.", under the page's title).
ConfirmWarning ConfirmWarningFor(const FieldWriteResult& result);

// Counts a value that `value` may not send (ToWrite gave nothing): an entry that is no number,
// named by its register, or a value that could not be read.
void CountUnsent(const CSettingValue& value, unsigned short address, FieldWriteResult& result);

// One 32-bit parameter read (priority 10 through the arbiter) into `value`; true when it succeeded.
bool ReadSettingValue(CSettingValue& value, unsigned short address);
// After a write the drive did not take: what the drive holds, read (priority 10) so that it can
// take the place of the entry it refused. None when the read fails too (the user's entry is then
// not lost to a silent link), and once a read of `result` failed no further one is made: the
// drive is silent, and each would wait out its time-outs for nothing.
std::optional<int> ReadHeldValue(unsigned short address, FieldWriteResult& result);
// Writes what `value` may send to the 32-bit parameter at `address` and counts the outcome.
void WriteSettingValue(CSettingValue& value, unsigned short address, FieldWriteResult& result);
