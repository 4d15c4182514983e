/*
 * Plans the object dictionary's block transfers, turns records into display text and into a file
 * and back, and holds the editor's selection rules, without reaching for the drive or a widget. An
 * upload starts as a list of OdRead requests from one of the two upload plans; their answers pass
 * through OdValuesOfBytes and end in ApplyOdRead, which fills the CParameterTable. OdDownloadPlan
 * goes the other way and builds the bytes to write from the same table. The two directions are
 * tied by ValueKnown: ApplyOdRead sets it with a value, ParseObjDicLine with a file line, and
 * neither the download nor the file takes a record without it.
 */
#include "objdict/ObjDicModel.h"

#include "core/Helpers.h"
#include "core/TextFormat.h"
#include "params/ParameterFile.h"

#include <cctype>
#include <climits>

std::vector<OdChunk> OdChunkPlan(const OdBlockDef& block) {
    std::vector<OdChunk> plan;
    // Rounds up, so a remainder gets a chunk of its own: 120 objects give (120 + 49) / 50 = 3
    // chunks of 50, 50 and 20 objects, at base, base + 100 and base + 200. A block of no objects
    // gives an empty plan.
    const int chunks = (block.objects + OD_CHUNK_OBJECTS - 1) / OD_CHUNK_OBJECTS;
    for (int r = 0; r < chunks; ++r)
        plan.push_back({static_cast<std::uint16_t>(block.base + 2 * OD_CHUNK_OBJECTS * r),
                        std::min(OD_CHUNK_OBJECTS, block.objects - OD_CHUNK_OBJECTS * r), r, chunks});
    return plan;
}

namespace {
// The reads of one plane per chunk of a block, or several planes read one after the other per chunk.
void AddReads(std::vector<OdRead>& plan, const OdBlockDef& block,
              const std::vector<std::pair<std::uint16_t, OdPlane>>& planes) {
    // A plane keeps the order and spacing of its block, so the chunk's distance from the block's
    // base is added to the plane's own start: chunk 1 reads at plane + 100 while objectReg stays
    // base + 100. Just the last plane of a chunk sets progressAfter, so progress moves once per
    // chunk, however many planes are read.
    for (const OdChunk& c : OdChunkPlan(block))
        for (std::size_t p = 0; p < planes.size(); ++p)
            plan.push_back({static_cast<std::uint16_t>(planes[p].first + (c.first - block.base)), c.first,
                            c.objects, planes[p].second, c.chunk, c.chunks, p + 1 == planes.size()});
}
} // namespace

std::vector<OdRead> OdDataUploadPlan(int flags) {
    std::vector<OdRead> plan;
    // -1 must be caught before the bit tests: it has every bit set and would pass for a drive with
    // all features.
    if (flags == 0 || flags == -1)
        return plan;
    if (flags & FEATURE_PARAMETER_BLOCKS)
        AddReads(plan, OD_FIRST_BLOCK,
                 {{PLANE_MAXIMUM, OdPlane::Maximum},
                  {PLANE_MINIMUM, OdPlane::Minimum},
                  {PLANE_ATTRIBUTE, OdPlane::Attribute}});
    // Both windows' attributes are asked for whatever other bits the flags hold, even when neither
    // feature bit below or above is set.
    AddReads(plan, OD_BLOCK_A, {{OD_WINDOW_A_ATTRIBUTE, OdPlane::Attribute}});
    AddReads(plan, OD_BLOCK_B, {{OD_WINDOW_B_ATTRIBUTE, OdPlane::Attribute}});
    // Runs through window B's chunks a second time, so their progress starts again at chunk 1.
    // Window A has no such step: this plan leaves the limits of its records as they are.
    if (flags & FEATURE_OD_WINDOW_B_PLANES)
        AddReads(plan, OD_BLOCK_B,
                 {{OD_WINDOW_B_MAX, OdPlane::Maximum},
                  {OD_WINDOW_B_MIN, OdPlane::Minimum},
                  {OD_WINDOW_B_DEFAULT, OdPlane::Default}});
    return plan;
}

// A value is read from the object's own register, so the plane starts at the block's base and reg
// equals objectReg in each request.
std::vector<OdRead> OdValueUploadPlan() {
    std::vector<OdRead> plan;
    for (const OdBlockDef& b : OD_VALUE_BLOCKS)
        AddReads(plan, b, {{b.base, OdPlane::Value}});
    return plan;
}

// The caller must hand over at least 4 * objects bytes, since the length is not passed in.
std::vector<std::int32_t> OdValuesOfBytes(const unsigned char* bytes, int objects) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(objects));
    for (int n = 0; n < objects; ++n) {
        const unsigned char* b = bytes + 4 * n;
        // Each byte that is shifted is widened to unsigned first, as shifting a byte of 0x80 or
        // more into the sign bit of an int is not portable. FF FF FF FE becomes 0xFFFFFFFE and so
        // -2.
        values[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(
            std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3]);
    }
    return values;
}

void ApplyOdRead(CParameterTable& table, const OdReadResult& result) {
    // A failed read has no values, so its count differs from the request's. The test comes before
    // the first record is touched: a chunk is applied whole or not at all.
    if (static_cast<int>(result.values.size()) != result.read.objects)
        return;
    for (int n = 0; n < result.read.objects; ++n) {
        // The record is found by objectReg, not reg, because for a limit or attribute plane reg
        // points into the plane instead of at the object.
        CParameterRecord* r = table.RecordOf(static_cast<unsigned>(result.read.objectReg + 2 * n));
        if (!r)
            continue;
        const std::int32_t v = result.values[static_cast<std::size_t>(n)];
        switch (result.read.plane) {
        case OdPlane::Value:
            r->Value = v;
            // Set for the value plane alone: reading limits or attributes does not make an object
            // fit for a download.
            r->ValueKnown = 1;
            break;
        case OdPlane::Maximum:
            r->MaxValue = v;
            break;
        case OdPlane::Minimum:
            r->MinValue = v;
            break;
        case OdPlane::Default:
            r->DefaultValue = v;
            break;
        case OdPlane::Attribute:
            r->Attribute = static_cast<std::uint32_t>(v);
            break;
        }
    }
}

std::vector<OdWrite> OdDownloadPlan(const CParameterTable& table, std::vector<int>* skipped) {
    std::vector<OdWrite> writes;
    // Counts the chunks through all three blocks, in the order of OdValueUploadPlan.
    int place = 0;
    for (const OdBlockDef& b : OD_VALUE_BLOCKS)
        for (const OdChunk& c : OdChunkPlan(b)) {
            OdWrite w{c, std::vector<unsigned char>(static_cast<std::size_t>(4 * c.objects), 0)};
            bool known = true;
            for (int n = 0; n < c.objects && known; ++n) {
                const CParameterRecord* r = table.RecordOf(static_cast<unsigned>(c.first + 2 * n));
                // One missing record or unknown value drops the whole chunk. A write covers
                // consecutive registers, so a gap could be filled only with the buffer's zeros,
                // which would replace the drive's value.
                known = r && r->ValueKnown == 1;
                if (!known)
                    break;
                // Goes through unsigned so that the shifts work on the plain bit pattern; k = 0
                // takes the top byte. 0x12345678 is stored as 12 34 56 78, the order that
                // OdValuesOfBytes reads.
                const auto v = static_cast<std::uint32_t>(r->Value.Get());
                for (int k = 0; k < 4; ++k)
                    w.bytes[static_cast<std::size_t>(4 * n + k)] =
                        static_cast<unsigned char>(v >> (24 - 8 * k));
            }
            if (known)
                writes.push_back(std::move(w));
            else if (skipped)
                skipped->push_back(place);
            // Advances for skipped chunks too, otherwise the places after a gap would name the
            // wrong chunks.
            ++place;
        }
    return writes;
}

std::vector<std::uint16_t> OdWriteBeyondLimits(const CParameterTable& table, const OdWrite& write) {
    std::vector<std::uint16_t> beyond;
    for (int n = 0; n < write.chunk.objects; ++n) {
        const auto reg = static_cast<std::uint16_t>(write.chunk.first + 2 * n);
        const CParameterRecord* r = table.RecordOf(reg);
        if (!r || r->Name.empty())
            continue;
        // Decoded from the bytes of the write, not taken from the record, so the answer still
        // concerns what was sent if the table has changed since.
        const std::int32_t value = OdValuesOfBytes(write.bytes.data() + 4 * n, 1).front();
        // A signed comparison in which both limits are allowed values: with 0 and 100, neither 0
        // nor 100 is reported, but -1 and 101 are.
        if (value < r->MinValue.Get() || value > r->MaxValue.Get())
            beyond.push_back(reg);
    }
    return beyond;
}

std::string OdObjectName(const CParameterRecord& r) {
    // The casts keep the index to four digits: one held as -32768 prints as 8000h and not with a
    // sign-extended FFFF in front.
    return Format("%04Xh:%02X ", static_cast<std::uint16_t>(r.ObjectIndex.Get()),
                  static_cast<std::uint16_t>(r.SubIndex.Get())) +
           r.Name;
}

// ---- Display ----

int OdDisplayCode(const std::string& comboText, std::uint32_t attribute) {
    // The choice ignores case. A text other than DEFAULT and HEX means decimal.
    std::string t = comboText;
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (t == "DEFAULT") {
        // The text type is tested before the hex flag, so a text object with that flag set still
        // shows as characters.
        if ((attribute & PARA_ATTR_TYPE_MASK) == PARA_TYPE_TEXT4)
            return OD_DISPLAY_TEXT4;
        return (attribute & PARA_ATTR_HEX) ? OD_DISPLAY_HEX : OD_DISPLAY_DEC;
    }
    return t == "HEX" ? OD_DISPLAY_HEX : OD_DISPLAY_DEC;
}

namespace {
// What a text object shows for a byte that is no character.
constexpr char kNoCharacter = '.';

// The four characters of a text object, low byte first, up to the first 0 (as a C text ends): printable ASCII
// and the double-byte characters of the files' code page as they are, the placeholder for every other byte (a
// range such as 0..0x7FFFFFFF holds bytes that no text has).
std::string Text4Of(std::int32_t value) {
    std::string bytes;
    const auto v = static_cast<std::uint32_t>(value);
    // 0x00434241 yields 41, 42, 43 and stops at the zero byte, which shows as "ABC". A zero in the
    // low byte gives an empty text.
    for (int k = 0; k < 4; ++k) {
        const char c = static_cast<char>((v >> (8 * k)) & 0xFF);
        if (c == 0)
            break;
        bytes += c;
    }
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x20 && b < 0x7F) {
            text += bytes[i++];
            continue;
        }
        // A byte in the lead range counts as half of a character only if another byte follows, so
        // one in the last place falls through to the placeholder.
        if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            const std::string character = AnsiToWide(bytes.substr(i, 2));
            // EF BF BD is the UTF-8 form of U+FFFD, the mark of a failed conversion. The size test
            // also turns away an empty or one-byte result.
            if (character.find("\xEF\xBF\xBD") == std::string::npos && character.size() > 1) {
                text += character;
                i += 2;
                continue;
            }
        }
        // Steps over one byte only, so the byte after a failed lead is judged by itself: if 81 31
        // does not convert, it shows as ".1".
        text += kNoCharacter;
        ++i;
    }
    return text;
}
} // namespace

std::string FormatOdValue(std::int32_t value, int code) {
    switch (code) {
    case OD_DISPLAY_HEX:
        // Printed as unsigned, so -1 appears as 0xFFFFFFFF.
        return Format("0x%X", static_cast<std::uint32_t>(value));
    case OD_DISPLAY_TEXT4:
        return Text4Of(value);
    default:
        return std::to_string(value);
    }
}

std::string FormatOdRange(std::int32_t minimum, std::int32_t maximum, int code) {
    return FormatOdValue(minimum, code) + "~" + FormatOdValue(maximum, code);
}

// ---- Tree, filters, search ----

std::pair<std::uint16_t, std::uint16_t> OdTreeRange(const std::string& text, const std::string& commText,
                                                    const std::string& makerText) {
    static const std::pair<const char*, std::pair<std::uint16_t, std::uint16_t>> kItems[] = {
        {"1000h", {0x1000, 0x1600}}, {"1600h", {0x1600, 0x1A00}}, {"1A00h", {0x1A00, 0x1C00}},
        {"1C00h", {0x1C00, 0x2000}}, {"2000h", {0x2000, 0x2100}}, {"2100h", {0x2100, 0x2200}},
        {"2200h", {0x2200, 0x2300}}, {"2300h", {0x2300, 0x2400}}, {"2400h", {0x2400, 0x2500}},
        {"2500h", {0x2500, 0x2600}}, {"2600h", {0x2600, 0x3000}}, {"3000h", {0x3000, 0x3FFF}},
        {"4000h", {0x4000, 0x4FFF}}, {"5000h", {0x5000, 0x5FFF}}};
    // Exact item texts and the two group texts are tried before the search for "402", which would
    // match a text that merely contains those digits. A text nothing matches gets the range of the
    // communication group.
    for (const auto& [item, range] : kItems)
        if (text == item)
            return range;
    if (text == commText)
        return {0x1000, 0x1600};
    if (text == makerText)
        return {0x2000, 0x2100};
    if (text.find("402") != std::string::npos)
        return {0x6000, 0x6503};
    return {0x1000, 0x1600};
}

bool IsOdEntryListed(const CParameterRecord& r, bool hiddenMode) {
    // Hidden mode lifts the visibility test only; a slot without a name stays out in both modes.
    return !r.Name.empty() && ((r.Attribute.Get() & PARA_ATTR_VISIBLE) || hiddenMode);
}

bool MatchesOdFilters(const CParameterRecord& r, const OdFilters& f) {
    const std::uint32_t a = r.Attribute;
    auto pass = [](const std::string& chosen, const std::string& has) {
        return chosen == "ALL" || chosen == has;
    };
    // For the choice "RPDO/TPDO" the attribute bits decide: with both set, pdo becomes the chosen
    // text itself and passes, otherwise it is empty and fails. The other choices are compared with
    // PdoText.
    const std::string pdo =
        f.pdo == "RPDO/TPDO" ? ((a & PARA_PDO_MASK) == PARA_PDO_BOTH ? f.pdo : "") : PdoText(a);
    return pass(f.objectType, r.ObjectType) && pass(f.dataType, r.DataType) &&
           pass(f.access, AccessText(a)) && pass(f.pdo, pdo);
}

bool MatchesOdSearch(const CParameterRecord& r, const std::string& indexText, const std::string& subText) {
    if (HexToInt(indexText) != static_cast<std::uint16_t>(r.ObjectIndex.Get()))
        return false;
    // The subindex is decimal although the index is hexadecimal: "6091" with "10" finds 6091h:0Ah,
    // not 6091h:10h.
    return subText == "ALL" || ReadDecimalPrefix(subText) == static_cast<std::uint16_t>(r.SubIndex.Get());
}

std::uint32_t OdSortKey(const CParameterRecord& r) {
    // 6091h:02 gives 0x60910002. The 16-bit casts keep a negative subindex from spilling its sign
    // bits over the index.
    return std::uint32_t{static_cast<std::uint16_t>(r.ObjectIndex.Get())} << 16 |
           static_cast<std::uint16_t>(r.SubIndex.Get());
}

// ---- Watch ----

std::vector<int> SyncWatchKeys(std::vector<std::string>& keys, const std::vector<OdWatchRow>& rows) {
    std::vector<int> untick;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Looked up afresh for each row, since earlier rows may have changed the keys. A ticked
        // key already present takes neither branch, so it is not added twice.
        auto at = std::find(keys.begin(), keys.end(), rows[i].key);
        if (rows[i].ticked && at == keys.end()) {
            // Rows are settled strictly in order: with 10 keys watched, a new tick in row 3 is
            // refused even if row 7 is unticked in the same pass, which then leaves 9.
            if (static_cast<int>(keys.size()) >= OD_WATCH_MAX)
                untick.push_back(static_cast<int>(i));
            else
                keys.push_back(rows[i].key);
        } else if (!rows[i].ticked && at != keys.end()) {
            keys.erase(at);
        }
    }
    return untick;
}

long long OdCheckSignature(const std::vector<OdWatchRow>& rows) {
    // Adding makes the result independent of the row order, so sorting the list does not look like
    // a change of the ticks.
    long long sum = 0;
    for (const OdWatchRow& r : rows)
        if (r.ticked)
            sum += ReadDecimalPrefix(r.key);
    return sum;
}

std::string EsmStateText(int state) {
    // The number is compared whole, not bit by bit: 18 matches no case and shows as "18:Unknown
    // State".
    switch (state) {
    case 1:
        return "1:Init";
    case 2:
        return "2:Per-OP";
    case 3:
        return "3:Boot";
    case 4:
        return "4:Safe-OP";
    case 8:
        return "8:OP";
    case 16:
        return "16:Error";
    default:
        return std::to_string(state) + ":Unknown State";
    }
}

std::string PdsStateText(int state) {
    static const char* const kTexts[] = {
        "0:Start",     "1:Not Ready To Switch On", "2:Switch On Disable", "3:Ready To Switch On",
        "4:Switch On", "5:Operation Enable",       "6:Quick Stop Active", "7:Fault Reaction Active",
        "8:Fault"};
    // The state is the index into kTexts, so both bounds are checked before the access and the
    // texts must stay in numeric order.
    if (state >= 0 && state <= 8)
        return kTexts[state];
    return std::to_string(state) + ":Unknown State";
}

int DriveStateTextId(std::uint16_t status, bool* locked) {
    // Cleared before the first return, so the caller's flag is defined on each path. A null
    // pointer is accepted.
    if (locked)
        *locked = false;
    // The first set bit in this order wins: status 0x900 gives 43913 with locked false, because
    // 0x100 is tested before 0x800.
    if (status & 0x100)
        return 43913;
    if (status & 0x200)
        return 43914;
    if (status & 0x800) {
        if (locked)
            *locked = true;
        return 43915;
    }
    return (status & 0x1000) ? 43916 : 43917;
}

// ---- Save and restore ----

std::uint16_t OdSaveCommandWord(const OdGroups& g) {
    std::uint16_t w = 0;
    if (g.comm)
        w |= CMD_SAVE_COMM_OBJECTS;
    if (g.cia402)
        w |= CMD_SAVE_CIA402_OBJECTS;
    if (g.maker)
        w |= CMD_SAVE_PARAMETERS;
    return w;
}

std::uint16_t OdRestoreCommandWord(const OdGroups& g) {
    std::uint16_t w = 0;
    if (g.comm)
        w |= CMD_RESTORE_COMM_OBJECTS;
    if (g.cia402)
        w |= CMD_RESTORE_CIA402_OBJECTS;
    // Restoring the maker group sets two command bits, the motor parameters having one of their
    // own, where OdSaveCommandWord sets a single bit for the group.
    if (g.maker)
        w |= CMD_RESTORE_PARAMETERS | CMD_RESTORE_MOTOR_PARAMETERS;
    return w;
}

// ---- The object dictionary file ----

std::uint16_t OdSlotAddress(const CParameterTable& table, int slot) {
    const CParameterRecord r = table.CopyRecordAt(slot);
    if (!r.Name.empty())
        return r.Address;
    // Slots past the first block are counted on from OD_WINDOW_A, two registers each: the fourth
    // of them gives OD_WINDOW_A + 6.
    return static_cast<std::uint16_t>(
        slot < OD_FIRST_BLOCK_OBJECTS ? 2 * slot : OD_WINDOW_A + 2 * (slot - OD_FIRST_BLOCK_OBJECTS));
}

std::string FormatObjDicFile(const CParameterTable& table, std::int32_t driverCode,
                             const std::string& deviceType) {
    std::string bytes;
    AppendTextFileLine(bytes, Format("DriverCode=%d", driverCode));
    AppendTextFileLine(bytes, DEVICE_TYPE_KEY + DeviceTypeForLine(deviceType));
    // Must remain the third line, because ParseObjDicLine looks for the class at number 2.
    AppendTextFileLine(bytes, Format("ParameterClass=%d", OBJDIC_FILE_CLASS));
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot) {
        const CParameterRecord r = table.CopyRecordAt(slot);
        const bool filled = !r.Name.empty();
        // An object whose value was never read (or whose read-back failed) has no line: read back,
        // the line would pass for a value from the drive and reach it with the next download.
        if (filled && r.ValueKnown.Get() != 1)
            continue;
        // Address and value are decimal and the attribute is hexadecimal, as in "100=-5:1F". An
        // unnamed slot is written with 0 for both.
        AppendTextFileLine(bytes, Format("%d=%d:%X", OdSlotAddress(table, slot), filled ? r.Value.Get() : 0,
                                         filled ? r.Attribute.Get() : 0u));
    }
    return bytes;
}

int ParseObjDicLine(CParameterTable& table, const std::string& line, int number) {
    const std::size_t eq = line.find('=');
    if (line.size() < 3 || eq == std::string::npos || eq < 1 || TextCharCount(line) > TEXT_LINE_MAX_CHARS)
        return 0;
    // The first two header lines are checked for their shape only; the driver code and device type
    // are not compared here.
    if (number < 2)
        return 1;
    const std::string_view rest = std::string_view(line).substr(eq + 1);
    if (number == 2)
        return ReadDecimalPrefix(rest) == OBJDIC_FILE_CLASS ? 1 : 0;
    const std::size_t colon = rest.find(':');
    std::int64_t address = 0, value = 0;
    if (colon == std::string_view::npos ||
        !ParseWholeDecimal(std::string_view(line).substr(0, eq), 0, 0xFFFF, &address) ||
        GetParameterSlot(static_cast<unsigned>(address)) < 0 ||
        !ParseWholeDecimal(rest.substr(0, colon), INT32_MIN, INT32_MAX, &value))
        return 0;
    std::string hex(rest.substr(colon + 1));
    // "0x1F" is cut to "1F" before the digits are counted. A bare "0x" is left as it is, since no
    // digit would remain.
    if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
        hex = hex.substr(2);
    std::uint32_t attribute = 0;
    if (hex.empty() || hex.size() > 8 || !ParseHex(hex, &attribute))
        return 0;
    CParameterRecord* r = table.RecordOf(static_cast<unsigned>(address));
    if (!r)
        return 0;
    // A slot no object of the database fills keeps what the drive gave it: the file holds 0 there,
    // which the next download would otherwise write over the drive's value.
    if (r->Name.empty())
        return 1;
    // The first change to the table: all checks come earlier, so a rejected line leaves its record
    // untouched.
    r->Value = static_cast<std::int32_t>(value);
    r->ValueKnown = 1;
    r->Attribute = attribute;
    return 1;
}

ObjDicReadResult ReadObjDicBytes(std::string_view bytes, CParameterTable& table) {
    ObjDicReadResult result;
    int number = 0;
    ForEachTextFileLine(bytes, [&](std::string_view ansi) {
        // The raw length is checked before the conversion, so an overlong line is refused without
        // being converted.
        if (ansi.size() > TEXT_LINE_MAX_BYTES ||
            !ParseObjDicLine(table, AnsiToWide(std::string(ansi)), number)) {
            // Returning false ends the reading, but the lines before this one have already changed
            // the table. A caller must look at rejectedLine before relying on it. A wrong class
            // gives rejectedLine 2 and linesTaken 2.
            result.rejectedLine = number;
            return false;
        }
        ++result.linesTaken;
        ++number;
        return true;
    });
    return result;
}
