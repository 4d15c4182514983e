/*
 * Tracks for each settings value what was read and what the user entered, and tallies what
 * happened when values were sent. A read fills a CSettingValue, a user entry lies over it, and
 * ToWrite decides what may go out. WriteSettingValue sends that through g_MultiConnect and adds
 * the outcome to a FieldWriteResult. ConfirmWarningFor then turns the counts into at most one
 * warning.
 */
#include "core/SettingField.h"

#include "core/Helpers.h"
#include "core/MultiConnect.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int TEXT_ENTRY_NOT_A_NUMBER = 39141, TEXT_INVALID_INPUT = 39128, TEXT_VALUES_NOT_WRITTEN = 97106;
} // namespace

namespace {
// The values not taken that the drive did not refuse.
std::vector<unsigned short> NotRefused(const FieldWriteResult& result) {
    std::vector<unsigned short> notTaken;
    // A working copy from which each match is erased once, so repeated addresses are paired by
    // count: failedAt 5, 5, 7 with refusedAt 5 gives 5, 7.
    std::vector<unsigned short> refused = result.refusedAt;
    for (unsigned short address : result.failedAt) {
        const auto it = std::ranges::find(refused, address);
        if (it != refused.end())
            refused.erase(it);
        else
            notTaken.push_back(address);
    }
    return notTaken;
}
} // namespace

ConfirmWarning ConfirmWarningFor(const FieldWriteResult& result) {
    if (result.invalid > 0)
        return {TEXT_ENTRY_NOT_A_NUMBER, TEXT_INVALID_INPUT, result.invalidAt, NotRefused(result),
                result.refusedAt};
    // Unread values alone warn only if nothing was written: 3 written and 1 unread passes
    // silently, 0 written and 4 unread warns.
    if (result.failed > 0 || (result.written == 0 && result.unread > 0))
        return {TEXT_VALUES_NOT_WRITTEN, 0, {}, NotRefused(result), result.refusedAt};
    return {};
}

void CountFailedWrite(FieldWriteResult& result, unsigned short address) {
    result.Failed(address, CMultiConnect::LastExceptionOnThisThread() != 0);
}

std::string EditText(int value) {
    return std::to_string(value);
}

FieldWriteResult& FieldWriteResult::operator+=(const FieldWriteResult& other) {
    written += other.written;
    failed += other.failed;
    refused += other.refused;
    unread += other.unread;
    invalid += other.invalid;
    failedAt.insert(failedAt.end(), other.failedAt.begin(), other.failedAt.end());
    refusedAt.insert(refusedAt.end(), other.refusedAt.begin(), other.refusedAt.end());
    invalidAt.insert(invalidAt.end(), other.invalidAt.begin(), other.invalidAt.end());
    silent = silent || other.silent;
    return *this;
}

void CSettingValue::SetRead(int value) {
    m_read = true;
    m_readValue = value;
    m_changed = m_invalid = false;
}

void CSettingValue::SetReadFailed() {
    Reset();
}

void CSettingValue::SetUserValue(int value) {
    m_changed = true;
    m_invalid = false;
    m_userValue = value;
}

void CSettingValue::SetUserInvalid() {
    // m_userValue keeps its older number, which Shown and ToWrite pass over while m_invalid is
    // set.
    m_changed = true;
    m_invalid = true;
}

void CSettingValue::SetWritten() {
    // Fetched before SetRead clears the flags; with nothing to send, the state stays as it is.
    if (const std::optional<int> value = ToWrite())
        SetRead(*value);
}

void CSettingValue::Reset() {
    m_read = m_changed = m_invalid = false;
    m_readValue = m_userValue = -1;
}

int CSettingValue::Shown() const {
    // An invalid entry falls back to the value read: after reading 50, Shown gives 50 while
    // ToWrite gives nothing.
    if (m_changed && !m_invalid)
        return m_userValue;
    return m_read ? m_readValue : -1;
}

std::optional<int> CSettingValue::ToWrite() const {
    if (m_invalid)
        return std::nullopt;
    if (m_changed)
        return m_userValue;
    if (m_read)
        return m_readValue;
    return std::nullopt;
}

bool ReadSettingValue(CSettingValue& value, unsigned short address) {
    int read = -1;
    if (g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, read)) {
        value.SetRead(read);
        return true;
    }
    value.SetReadFailed();
    return false;
}

std::optional<int> ReadHeldValue(unsigned short address, FieldWriteResult& result) {
    int read = -1;
    // Once silent is set, the && skips the read altogether.
    if (!result.silent && g_MultiConnect.ReadAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, read))
        return read;
    result.silent = true;
    return std::nullopt;
}

void CountUnsent(const CSettingValue& value, unsigned short address, FieldWriteResult& result) {
    // ToWrite gives nothing in two cases only, an invalid entry or neither read nor changed, so
    // the else branch is the unread one.
    if (value.IsInvalid())
        result.Invalid(address);
    else
        ++result.unread;
}

void WriteSettingValue(CSettingValue& value, unsigned short address, FieldWriteResult& result) {
    const std::optional<int> toWrite = value.ToWrite();
    if (!toWrite)
        return CountUnsent(value, address, result);
    int echoed = 0;
    if (g_MultiConnect.WriteAddressValue32Bit(REQUEST_PRIORITY_NORMAL, address, *toWrite, echoed)) {
        value.SetWritten();
        ++result.written;
    } else {
        // The value itself is left alone, so the user's entry is still there to be sent again.
        CountFailedWrite(result, address);
    }
}
