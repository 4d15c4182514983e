#pragma once
// What the object dictionary editor does without widgets: the blocks of objects and the plan of
// their transfers in chunks, the display formats, the tree's index ranges, the filters and the
// search, the watch keys, the state texts, the save and restore command words, and the object
// dictionary file.
#include "core/DriveRegisters.h"
#include "core/ParameterTable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Objects per request: 50 objects, 100 registers, 200 data bytes.
constexpr int OD_CHUNK_OBJECTS = 50;

// A block of objects on the drive: object n at base + 2n.
struct OdBlockDef {
    std::uint16_t base;
    int objects;
};
constexpr OdBlockDef OD_FIRST_BLOCK{PARAMETER_AREA_FIRST, OD_FIRST_BLOCK_OBJECTS};
constexpr OdBlockDef OD_BLOCK_A{OD_WINDOW_A, OD_WINDOW_A_OBJECTS};
constexpr OdBlockDef OD_BLOCK_B{OD_WINDOW_B, OD_WINDOW_B_OBJECTS};
// The value registers of the three blocks, in transfer order.
constexpr OdBlockDef OD_VALUE_BLOCKS[] = {OD_FIRST_BLOCK, OD_BLOCK_A, OD_BLOCK_B};

// One chunk of a block: chunk `chunk` of `chunks`, its first object's register (the block's base
// + 100·chunk) and its number of objects.
struct OdChunk {
    std::uint16_t first;
    int objects;
    int chunk;
    int chunks;
};
std::vector<OdChunk> OdChunkPlan(const OdBlockDef& block);

// What a read fills in the objects' records.
enum class OdPlane { Value, Maximum, Minimum, Default, Attribute };

// One request of an upload: `registers` registers from `reg` into plane `plane` of the objects
// from `objectReg` on. `progressAfter`: the chunk's last request, after which WM_PROGRESS
// (chunk + 1, chunks) goes to the page.
struct OdRead {
    std::uint16_t reg;
    std::uint16_t objectReg;
    int objects;
    OdPlane plane;
    int chunk;
    int chunks;
    bool progressAfter;
};
// The limits and attributes for the feature flags (REG_FEATURE_FLAGS as read, -1 when the read
// failed): nothing for 0 and -1; with bit 0 the first block's maximum, minimum and attribute
// planes; the attributes of both windows; with bit 2 window B's maximum, minimum and default planes.
std::vector<OdRead> OdDataUploadPlan(int flags);
// The values of the three blocks (24 requests).
std::vector<OdRead> OdValueUploadPlan();

// A read that came back: the values of its objects (empty when it failed).
struct OdReadResult {
    OdRead read;
    std::vector<std::int32_t> values;
};
// Big-endian 32-bit values of a read's data bytes.
std::vector<std::int32_t> OdValuesOfBytes(const unsigned char* bytes, int objects);
// Writes a complete read into the table (values are marked known); a failed one changes nothing.
void ApplyOdRead(CParameterTable& table, const OdReadResult& result);

// One write of the download: the chunk's registers and the values' bytes.
struct OdWrite {
    OdChunk chunk;
    std::vector<unsigned char> bytes; // 4 bytes per object, big-endian
};
// The download's writes: the chunks of the three blocks whose every value came from the drive, a
// file or an edit; the others are left out and listed in `skipped` (their place in the 24).
std::vector<OdWrite> OdDownloadPlan(const CParameterTable& table, std::vector<int>* skipped);

// The objects of a write whose value lies outside the minimum and maximum the table holds for them
// (objects the database names): why the drive may not have taken the write. Their registers.
std::vector<std::uint16_t> OdWriteBeyondLimits(const CParameterTable& table, const OdWrite& write);
// An object as a message names it: "6091h:02 Shaft revolutions".
std::string OdObjectName(const CParameterRecord& r);

// ---- Display ----

constexpr int OD_DISPLAY_DEC = 10;
constexpr int OD_DISPLAY_HEX = 16;
constexpr int OD_DISPLAY_TEXT4 = 2048;
// The display code of the display combo's text for an object's attribute.
int OdDisplayCode(const std::string& comboText, std::uint32_t attribute);
std::string FormatOdValue(std::int32_t value, int code);
std::string FormatOdRange(std::int32_t minimum, std::int32_t maximum, int code);

// ---- Tree, filters, search ----

// The index range [low, high) of a tree item's text; `commText` and `makerText` are the group
// items' texts (43901, 43902).
std::pair<std::uint16_t, std::uint16_t> OdTreeRange(const std::string& text, const std::string& commText,
                                                    const std::string& makerText);
// An entry is listed when it has a name and is visible (or hidden mode is on).
bool IsOdEntryListed(const CParameterRecord& r, bool hiddenMode);
// The filter combos' texts: "ALL" or the object type, data type, access text and PDO text
// ("RPDO/TPDO" for entries mapped both ways).
struct OdFilters {
    std::string objectType = "ALL", dataType = "ALL", access = "ALL", pdo = "ALL";
};
bool MatchesOdFilters(const CParameterRecord& r, const OdFilters& f);
// The search: the index text (hexadecimal) and the subindex combo ("ALL" or a decimal number).
bool MatchesOdSearch(const CParameterRecord& r, const std::string& indexText, const std::string& subText);
// The list's order: index, then subindex, both unsigned.
std::uint32_t OdSortKey(const CParameterRecord& r);

// ---- Watch ----

constexpr int OD_WATCH_MAX = 10;
// One row of the object list for the watch: its key (column 1) and its tick.
struct OdWatchRow {
    std::string key;
    bool ticked;
};
// Brings the watch keys up to the list's ticks, in list order: a ticked row's key is appended
// unless 10 are watched (then the row is returned, its tick to be cleared); an unticked row's key
// is removed. Keys of rows not in the list stay.
std::vector<int> SyncWatchKeys(std::vector<std::string>& keys, const std::vector<OdWatchRow>& rows);
// The sum of the ticked rows' addresses: the timer's test for a change of the ticks.
long long OdCheckSignature(const std::vector<OdWatchRow>& rows);

// The EtherCAT and power drive system state texts, "%d:Unknown State" for other values.
std::string EsmStateText(int state);
std::string PdsStateText(int state);
// The drive-state text id of a status word; `locked` true exactly for the 0x800 case.
int DriveStateTextId(std::uint16_t status, bool* locked);

// ---- Save and restore ----

struct OdGroups {
    bool comm = false, cia402 = false, maker = false;
    bool Any() const { return comm || cia402 || maker; }
};
std::uint16_t OdSaveCommandWord(const OdGroups& g);
std::uint16_t OdRestoreCommandWord(const OdGroups& g);

// ---- The object dictionary file ----

constexpr int OBJDIC_FILE_CLASS = 2000;
constexpr const char* OBJDIC_FILE_FILTER = "ObjDic Files(*.ObjDic);;All Files(*.*)";
// The address a slot's line names: the record's address, or for a slot no database row filled
// the slot's own first register.
std::uint16_t OdSlotAddress(const CParameterTable& table, int slot);
// The whole file: three header lines, then one line per slot, except the objects whose value was
// never read.
std::string FormatObjDicFile(const CParameterTable& table, std::int32_t driverCode,
                             const std::string& deviceType);
// One line (UTF-8, without CR LF) with its number from 0: 1 when taken, 0 when the file is to be
// rejected at it. Body lines set the value (marked known) and attribute of their address's entry;
// a line for a slot the database leaves empty is taken and changes nothing.
// Bad: fewer than 3 or more than 127 characters, no '=' or '=' first; line 2 not class 2000; from
// line 3 an address that is no decimal number of the first block or a window, no ':', a value that
// is no 32-bit decimal number, an attribute that is not 1 to 8 hexadecimal digits.
int ParseObjDicLine(CParameterTable& table, const std::string& line, int number);
struct ObjDicReadResult {
    int rejectedLine = -1; // the bad line that ended the reading; -1 none
    int linesTaken = 0;
};
// The lines of a file's bytes in turn, until the first bad one.
ObjDicReadResult ReadObjDicBytes(std::string_view bytes, CParameterTable& table);
