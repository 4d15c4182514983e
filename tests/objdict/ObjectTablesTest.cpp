// The shipped object tables describe the simulated drive's objects: every window object has its
// row at its register in both languages, with the drive's index, subindex, types, limits and
// attribute, and no row lies outside the first block and the two windows.
#include "core/Database.h"
#include "core/Helpers.h"
#include "core/ParameterTable.h"
#include "sim/OdObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// For each of the two object tables, loads the rows into a map keyed by register address, then
// compares that map with the window objects the simulated drive holds. The loading loop checks
// each address on its own and rejects duplicates, so the later steps can rely on one row per
// register. Since the window row count must equal the object count and each object must be found
// at its register, a surplus row in the windows fails as surely as a lacking one.
TEST(ObjectTables, DescribeTheDrivesObjects) {
    CADO db;
    ASSERT_TRUE(db.OpenConnection(std::string(QV_TARNWELL_DIR) + "/DATA.db"));
    for (const std::string table : {"ObjectDictionaryTableEC", "ObjectDictionaryTableEC_EN"}) {
        SCOPED_TRACE(table);
        struct Row {
            int index, sub;
            std::string objectType, dataType;
            int min, max;
            std::uint32_t attribute;
        };
        std::map<int, Row> rows;
        CADORecordset& rs = db.OpenRecordset("Select * From " + db.CheckedTable(table));
        while (!rs.IsEOF()) {
            auto text = [&](const char* c) { return VariantToString(rs.Collect(c)); };
            const int address = ReadDecimalPrefix(text("Address"));
            // A negative slot means that the address lies in no known area.
            EXPECT_GE(GetParameterSlot(static_cast<unsigned>(address)), 0) << address;
            EXPECT_EQ(address % 2, 0) << address;
            // emplace leaves an existing entry alone and returns false in second, so a repeated
            // address fails here instead of silently replacing the earlier row.
            EXPECT_TRUE(
                rows.emplace(address,
                             Row{HexToInt(text("Index_Hex")), ReadDecimalPrefix(text("SubIndex")),
                                 text("ObjectType"), text("DataType"), ReadDecimalPrefix(text("MinValue")),
                                 ReadDecimalPrefix(text("MaxValue")),
                                 static_cast<std::uint32_t>(HexToInt(text("Attribute_Hex")))})
                    .second)
                << address;
            rs.MoveNext();
        }
        rs.Close();
        std::size_t windowRows = 0;
        // Each comparison adds 0 or 1, which splits the rows into those above the first block and
        // the rest.
        for (const auto& [address, row] : rows)
            windowRows += address > PARAMETER_AREA_LAST;
        EXPECT_EQ(windowRows, sim::OdObjects::WindowObjects().size());
        EXPECT_EQ(rows.size() - windowRows, 512u);
        for (const sim::OdObject& o : sim::OdObjects::WindowObjects()) {
            auto at = rows.find(o.Register());
            // This has to be an ASSERT, because the next line dereferences the iterator.
            ASSERT_NE(at, rows.end()) << std::hex << o.index << "/" << o.sub;
            const Row& r = at->second;
            EXPECT_EQ(r.index, o.index);
            EXPECT_EQ(r.sub, o.sub);
            EXPECT_EQ(r.objectType, o.objectType);
            EXPECT_EQ(r.dataType, o.dataType);
            EXPECT_EQ(r.min, o.minimum) << std::hex << o.index;
            EXPECT_EQ(r.max, o.maximum) << std::hex << o.index;
            EXPECT_EQ(r.attribute, o.attribute) << std::hex << o.index;
        }
        // The objects the issue names are there: 6041h, 6060h, 6064h.
        for (int index : {0x6041, 0x6060, 0x6064})
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [&](const auto& r) { return r.second.index == index; }));
    }
}

} // namespace
