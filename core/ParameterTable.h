#pragma once
// The program's model of the drive's parameters (and of the object dictionary's objects): records
// found by register address. Worker threads write the numeric fields while the user-interface
// thread reads them; each numeric field is a single atomic value. Texts are written on the
// user-interface thread only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

constexpr int PARAMETER_TABLE_SLOTS = 512;
constexpr int OD_TABLE_SLOTS = 1127;

// Attribute bits.
constexpr std::uint32_t PARA_ATTR_HEX = 0x00001;     // shown and entered in hexadecimal
constexpr std::uint32_t PARA_ATTR_VISIBLE = 0x00040; // listed for ordinary users
constexpr std::uint32_t PARA_ATTR_TYPE_MASK = 0x00F00;
constexpr std::uint32_t PARA_TYPE_TEXT4 = 0x00800; // the value holds four characters
constexpr std::uint32_t PARA_ACCESS_MASK = 0x03000;
constexpr std::uint32_t PARA_ACCESS_RO = 0x01000;
constexpr std::uint32_t PARA_ACCESS_WO = 0x02000;
constexpr std::uint32_t PARA_ACCESS_RW = 0x03000;
constexpr std::uint32_t PARA_PDO_MASK = 0x30000;
constexpr std::uint32_t PARA_PDO_RPDO = 0x10000;
constexpr std::uint32_t PARA_PDO_TPDO = 0x20000;
constexpr std::uint32_t PARA_PDO_BOTH = 0x30000;

// The slot of a register address: 0x0000..0x03FF → 0..511 (the two registers of a pair share one),
// 0xAF00..0xB3CD → 512..1126; -1 for every other address.
int GetParameterSlot(unsigned address);

// A numeric field that one thread may write while another reads it.
template <typename T> class SharedField {
public:
    SharedField(T v = T{}) : m_v(v) {}
    SharedField(const SharedField& o) : m_v(o.Get()) {}
    SharedField& operator=(const SharedField& o) {
        Set(o.Get());
        return *this;
    }
    SharedField& operator=(T v) {
        Set(v);
        return *this;
    }
    operator T() const { return Get(); }
    T Get() const { return m_v.load(std::memory_order_relaxed); }
    void Set(T v) { m_v.store(v, std::memory_order_relaxed); }

private:
    std::atomic<T> m_v;
};

class CParameterRecord {
public:
    SharedField<std::uint16_t> Address;
    std::string Name;
    SharedField<std::int32_t> Value;
    SharedField<std::int32_t> DefaultValue;
    SharedField<std::int32_t> MinValue;
    SharedField<std::int32_t> MaxValue;
    SharedField<std::uint32_t> Attribute;
    SharedField<std::int16_t> ObjectIndex;
    SharedField<std::int16_t> SubIndex;
    std::string ObjectType;
    std::string DataType;
    std::string PageNumber;
    std::string Units;
    std::string Remark;
    SharedField<std::int32_t> Modified;
    // 1 once Value holds a value that came from the drive, a file or an edit; a value that was
    // never read (or whose read failed) is never written to the drive.
    SharedField<std::int32_t> ValueKnown;
    // 1 once MinValue and MaxValue are the limits the drive itself reported (its minimum and
    // maximum planes), 0 while they are the database's definition or nothing.
    SharedField<std::int32_t> LimitsFromDrive;

    std::string GetPageNumber() const { return PageNumber; }
    std::string GetName() const { return Name; }
    std::string GetUnits() const { return Units; }
    std::string GetRemark() const { return Remark; }
    std::string GetDataType() const { return DataType; }
    std::string GetObjectType() const { return ObjectType; }
    void SetObjectType(const std::string& s) { ObjectType = s; }
    void SetDataType(const std::string& s) { DataType = s; }
    void SetPageNumber(const std::string& s) { PageNumber = s; }
    void SetName(const std::string& s) { Name = s; }
    void SetUnits(const std::string& s) { Units = s; }
    void SetRemark(const std::string& s) { Remark = s; }
};

class CParameterTable {
public:
    CParameterTable() = default;
    CParameterTable(const CParameterTable&) = delete;
    CParameterTable& operator=(const CParameterTable&) = delete;

    // `count` fresh records (every field 0 or empty) in place of the current ones.
    void Allocate(short count);
    // Drops the records; the count stays.
    void FreeRecords();
    // Every record back to fresh (a new drive's definitions and values replace the old ones).
    void ClearRecords();
    short GetCount() const { return m_count; }

    // The record of an address, or null when the address is outside this table.
    CParameterRecord* RecordOf(unsigned address);
    const CParameterRecord* RecordOf(unsigned address) const;
    // A copy of the record in a slot (0 .. count - 1); a fresh record for any other slot.
    CParameterRecord CopyRecordAt(int slot) const;

    // Accessors by address; an address outside the table reads as 0 or "" and is not written.
    std::string GetPageNumber(unsigned address) const;
    std::string GetName(unsigned address) const;
    int GetValue(unsigned address) const;
    int GetMinValue(unsigned address) const;
    int GetMaxValue(unsigned address) const;
    int GetDefaultValue(unsigned address) const;
    std::string GetUnits(unsigned address) const;
    std::uint32_t GetAttribute(unsigned address) const;
    std::string GetRemark(unsigned address) const;
    int IsVisible(unsigned address) const;
    int IsHex(unsigned address) const;
    int IsTextValue(unsigned address) const;
    int IsModified(unsigned address) const;
    std::string GetAccessText(unsigned address) const;
    std::string GetPdoText(unsigned address) const;
    std::string GetDataType(unsigned address) const;
    std::string GetObjectType(unsigned address) const;

    void SetObjectIndex(unsigned address, std::int16_t v);
    void SetSubIndex(unsigned address, std::int16_t v);
    void SetObjectType(unsigned address, const std::string& v);
    void SetDataType(unsigned address, const std::string& v);
    void SetPageNumber(unsigned address, const std::string& v);
    void SetName(unsigned address, const std::string& v);
    void SetValue(unsigned address, int v);
    void SetMaxValue(unsigned address, int v);
    void SetUnits(unsigned address, const std::string& v);
    void SetAttribute(unsigned address, int v);
    void SetRemark(unsigned address, const std::string& v);
    void SetModified(unsigned address, int v);

    // A write the drive took: `count` registers from `first`, as big-endian words in `bytes`. Every
    // parameter the write covered takes the value the drive now holds: both words written give
    // it whole; one word changes that half of a known value, and leaves a value that was not
    // known unknown. A value that changed, or was not known before, is marked modified: it was
    // edited since the last download. Registers outside the parameter area are not the table's.
    void TakeWrittenRegisters(unsigned first, const unsigned char* bytes, unsigned count);

private:
    std::unique_ptr<CParameterRecord[]> m_records;
    short m_count = 0;
};

// Access and mapping texts of attribute bits.
std::string AccessText(std::uint32_t attribute);
std::string PdoText(std::uint32_t attribute);

// Who asks to write a parameter's value to the drive.
enum class ParameterWrite {
    Edit,    // the user typed one value into a list
    Download // the whole table goes to the drive
};
// Whether a parameter with these attribute bits may be written to the drive: the one rule that
// the lists' edits and the download share. A parameter whose access is read and write may be
// written; a download also writes a write-only one (its value known only from a file or a write,
// ReadGivesValue). In hidden mode an edit may write any parameter, since the user chose that very
// value; a download never writes a read-only one (or one without access bits), since it would copy
// the ratings, versions and serial number of whatever drive the table's values came from (a
// parameter file of another drive, say).
// The attribute is the record's: the drive's own attribute plane once the parameter reading
// brought it in, the database's definition before that or when the drive has no planes.
bool MayWriteParameter(std::uint32_t attribute, ParameterWrite how);
// Whether a value read from the drive is the parameter's value: not for a write-only parameter,
// whose read tells nothing of what was written (such a value is known only from a file or a write).
bool ReadGivesValue(std::uint32_t attribute);
// Whether `value` lies outside the limits the drive reported for the record (limits that say
// nothing, a minimum above the maximum, or limits not from the drive, hold any value).
bool OutsideDriveLimits(const CParameterRecord& record, std::int32_t value);

// The program's parameter table (512 slots once the main window allocated it).
extern CParameterTable g_ParameterTable;
