// The object dictionary file and its lines.
//
// Input: the bytes of a file. Properties: reading stops at a line of the file or reads them all,
// and never touches an entry outside the first block and the two windows; what it read, written
// out and read into another table, gives back every slot's value and attribute with no bad line.
#include "FuzzCheck.h"
#include "objdict/ObjDicModel.h"
#include "params/ParameterFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every slot named, at its own first register, as after a database load.
void Named(CParameterTable& table) {
    table.Allocate(OD_TABLE_SLOTS);
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot) {
        const auto address = static_cast<std::uint16_t>(slot < 512 ? 2 * slot : OD_WINDOW_A + 2 * (slot - 512));
        CParameterRecord* r = table.RecordOf(address);
        r->Address = address;
        r->Name = "o";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = "file " + fuzz::Quoted(std::string(bytes));

    CParameterTable table;
    Named(table);
    const ObjDicReadResult result = ReadObjDicBytes(bytes, table);
    const std::size_t lines = SplitTextFileLines(bytes).size();
    FUZZ_CHECK(result.rejectedLine >= -1 && result.rejectedLine < static_cast<int>(lines), input);
    FUZZ_CHECK(result.rejectedLine >= 0 ? result.linesTaken == result.rejectedLine
                                        : result.linesTaken == static_cast<int>(lines),
               input);

    // Every slot is named here, so only the values the file gave have a line.
    std::size_t known = 0;
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot)
        known += table.CopyRecordAt(slot).ValueKnown.Get() == 1 ? 1u : 0u;
    const std::string written = FormatObjDicFile(table, 7, "M");
    FUZZ_CHECK(SplitTextFileLines(written).size() == 3u + known, input);
    CParameterTable again;
    Named(again);
    const ObjDicReadResult back = ReadObjDicBytes(written, again);
    FUZZ_CHECK(back.rejectedLine == -1, input + "\nwritten back as " + fuzz::Quoted(written));
    for (int slot = 0; slot < OD_TABLE_SLOTS; ++slot) {
        const CParameterRecord a = table.CopyRecordAt(slot), b = again.CopyRecordAt(slot);
        if (a.ValueKnown.Get() != 1) {
            FUZZ_CHECK(b.ValueKnown.Get() != 1, input + "\nslot " + std::to_string(slot));
            continue;
        }
        FUZZ_CHECK(a.Value.Get() == b.Value.Get() && a.Attribute.Get() == b.Attribute.Get(),
                   input + "\nslot " + std::to_string(slot));
    }
    return 0;
}
