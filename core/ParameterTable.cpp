/*
 * Finds a parameter's record from its register address, reads and stores single fields through it,
 * interprets its attribute bits, and keeps it in step with writes the drive accepted. Access by
 * address goes through GetParameterSlot and then RecordOf, which checks the slot against the
 * allocated records. Until Allocate has run there is no record: getters give 0 or empty text and
 * setters do nothing. Allocate and FreeRecords destroy the current records, so a pointer from
 * RecordOf must not be kept across either.
 */
#include "core/ParameterTable.h"

#include "core/DriveState.h"

#include <optional>

CParameterTable g_ParameterTable;

int GetParameterSlot(unsigned address) {
    // The shift drops the lowest bit, so both registers of a pair meet: 0x0010 and 0x0011 give
    // slot 8.
    if (address <= 0x03FF)
        return static_cast<int>((address >> 1) & 0x1FF);
    // 0xAF05 gives 5 / 2 + 512 = 514, a slot that only a table allocated with more than 514
    // records holds.
    if (address >= 0xAF00 && address <= 0xB3CD)
        return static_cast<int>((address - 0xAF00) / 2 + 512);
    return -1;
}

std::string AccessText(std::uint32_t attribute) {
    switch (attribute & PARA_ACCESS_MASK) {
    case PARA_ACCESS_RO:
        return "RO";
    case PARA_ACCESS_WO:
        return "WO";
    case PARA_ACCESS_RW:
        return "RW";
    default:
        return "UNK";
    }
}

std::string PdoText(std::uint32_t attribute) {
    switch (attribute & PARA_PDO_MASK) {
    case PARA_PDO_RPDO:
        return "RPDO";
    case PARA_PDO_TPDO:
        return "TPDO";
    case PARA_PDO_BOTH:
        return "R/TPDO";
    default:
        return "NO";
    }
}

bool MayWriteParameter(std::uint32_t attribute, ParameterWrite how) {
    const std::uint32_t access = attribute & PARA_ACCESS_MASK;
    if (access == PARA_ACCESS_RW)
        return true;
    if (how == ParameterWrite::Download)
        return access == PARA_ACCESS_WO;
    // Only an edit of a parameter that is not read and write gets here; -1 is the value that means
    // hidden mode is on.
    return g_HiddenParameterMode.load() == -1;
}

bool ReadGivesValue(std::uint32_t attribute) {
    // Missing access bits count as readable, so the parameter reader marks such a value known.
    return (attribute & PARA_ACCESS_MASK) != PARA_ACCESS_WO;
}

bool OutsideDriveLimits(const CParameterRecord& record, std::int32_t value) {
    if (!record.LimitsFromDrive)
        return false;
    // Each limit is loaded once, so the comparisons below agree even if the reader stores a new
    // one meanwhile.
    const std::int32_t low = record.MinValue, high = record.MaxValue;
    return low <= high && (value < low || value > high);
}

void CParameterTable::Allocate(short count) {
    m_records.reset(count > 0 ? new CParameterRecord[static_cast<std::size_t>(count)] : nullptr);
    m_count = count > 0 ? count : 0;
}

void CParameterTable::FreeRecords() {
    // Because m_count keeps its value, every lookup has to test m_records as well.
    m_records.reset();
}

void CParameterTable::ClearRecords() {
    if (!m_records)
        return;
    for (int i = 0; i < m_count; ++i)
        m_records[i] = CParameterRecord();
}

CParameterRecord* CParameterTable::RecordOf(unsigned address) {
    int slot = GetParameterSlot(address);
    return m_records && slot >= 0 && slot < m_count ? &m_records[slot] : nullptr;
}

const CParameterRecord* CParameterTable::RecordOf(unsigned address) const {
    return const_cast<CParameterTable*>(this)->RecordOf(address);
}

CParameterRecord CParameterTable::CopyRecordAt(int slot) const {
    if (!m_records || slot < 0 || slot >= m_count)
        return CParameterRecord();
    // Fields are copied one after another, so a copy taken during a drive reading can mix old and
    // new numbers.
    return m_records[slot];
}

namespace {
template <typename R, typename Get> R Read(const CParameterTable& t, unsigned address, Get get) {
    const CParameterRecord* r = t.RecordOf(address);
    return r ? static_cast<R>(get(*r)) : R{};
}
} // namespace

#define QV_GETTER(Type, Name, expr)                                                                          \
    Type CParameterTable::Name(unsigned address) const {                                                     \
        return Read<Type>(*this, address, [](const CParameterRecord& r) { return expr; });                   \
    }

QV_GETTER(std::string, GetPageNumber, r.PageNumber)
QV_GETTER(std::string, GetName, r.Name)
QV_GETTER(int, GetValue, r.Value.Get())
QV_GETTER(int, GetMinValue, r.MinValue.Get())
QV_GETTER(int, GetMaxValue, r.MaxValue.Get())
QV_GETTER(int, GetDefaultValue, r.DefaultValue.Get())
QV_GETTER(std::string, GetUnits, r.Units)
QV_GETTER(std::uint32_t, GetAttribute, r.Attribute.Get())
QV_GETTER(std::string, GetRemark, r.Remark)
QV_GETTER(int, IsVisible, (r.Attribute & PARA_ATTR_VISIBLE) ? 1 : 0)
QV_GETTER(int, IsHex, (r.Attribute & PARA_ATTR_HEX) ? 1 : 0)
QV_GETTER(int, IsTextValue, (r.Attribute & PARA_ATTR_TYPE_MASK) == PARA_TYPE_TEXT4 ? 1 : 0)
QV_GETTER(int, IsModified, r.Modified.Get())
QV_GETTER(std::string, GetDataType, r.DataType)
QV_GETTER(std::string, GetObjectType, r.ObjectType)
#undef QV_GETTER

// An address outside the table has no access and no mapping.
std::string CParameterTable::GetAccessText(unsigned address) const {
    const CParameterRecord* r = RecordOf(address);
    // Attribute 0 matches no access case, so an unknown address reads "UNK".
    return AccessText(r ? r->Attribute.Get() : 0);
}

std::string CParameterTable::GetPdoText(unsigned address) const {
    const CParameterRecord* r = RecordOf(address);
    return PdoText(r ? r->Attribute.Get() : 0);
}

// Each setter stores its one field: SetValue leaves Modified and ValueKnown as they were.
#define QV_SETTER(Name, Type, stmt)                                                                          \
    void CParameterTable::Name(unsigned address, Type v) {                                                   \
        if (CParameterRecord* r = RecordOf(address))                                                         \
            stmt;                                                                                            \
    }

QV_SETTER(SetObjectIndex, std::int16_t, r->ObjectIndex = v)
QV_SETTER(SetSubIndex, std::int16_t, r->SubIndex = v)
QV_SETTER(SetObjectType, const std::string&, r->ObjectType = v)
QV_SETTER(SetDataType, const std::string&, r->DataType = v)
QV_SETTER(SetPageNumber, const std::string&, r->PageNumber = v)
QV_SETTER(SetName, const std::string&, r->Name = v)
QV_SETTER(SetValue, int, r->Value = v)
QV_SETTER(SetMaxValue, int, r->MaxValue = v)
QV_SETTER(SetUnits, const std::string&, r->Units = v)
QV_SETTER(SetAttribute, int, r->Attribute = static_cast<std::uint32_t>(v))
QV_SETTER(SetRemark, const std::string&, r->Remark = v)
QV_SETTER(SetModified, int, r->Modified = v)
#undef QV_SETTER

void CParameterTable::TakeWrittenRegisters(unsigned first, const unsigned char* bytes, unsigned count) {
    constexpr unsigned kLastParameterRegister = 2 * PARAMETER_TABLE_SLOTS - 1;
    for (unsigned i = 0; i < count;) {
        const unsigned reg = first + i;
        if (reg > kLastParameterRegister)
            return;
        CParameterRecord* r = RecordOf(reg);
        // The pair of this parameter: high word at the even register, low word at the odd one.
        const bool high = (reg & 1u) == 0;
        // A write may start or end in mid-pair: three registers from 0x0011 give the low half of
        // slot 8, then slot 9 whole.
        const bool whole = high && i + 1 < count;
        const auto word = [&](unsigned k) {
            return static_cast<std::uint32_t>((bytes[2 * k] << 8) | bytes[2 * k + 1]);
        };
        const unsigned taken = whole ? 2 : 1;
        if (r) {
            std::optional<std::uint32_t> now;
            // The old value is read here and stored back below in separate steps, so the caller
            // must still hold its link turn, as the reader does when it stores values.
            const auto before = static_cast<std::uint32_t>(r->Value.Get());
            if (whole)
                now = (word(i) << 16) | word(i + 1);
            else if (r->ValueKnown)
                now = high ? (word(i) << 16) | (before & 0xFFFFu) : (before & 0xFFFF0000u) | word(i);
            // Still empty when half a pair arrived for an unknown value. With 0x00010002 known, a
            // high word of 5 gives 0x00050002.
            if (now) {
                // Rewriting the same known value leaves Modified untouched.
                if (!r->ValueKnown || *now != before)
                    r->Modified = 1;
                r->Value = static_cast<std::int32_t>(*now);
                r->ValueKnown = 1;
            }
        }
        i += taken;
    }
}
