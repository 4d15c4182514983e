// The database the build puts next to the program: every table the program reads, in both
// languages, with parameter definitions for every slot of each drive family.
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "platform/Paths.h"
#include "sim/MainDrive.h"

#include <gtest/gtest.h>

namespace {

class ShippedDatabase : public testing::Test {
protected:
    void SetUp() override {
        platform::OverrideExeDir(QV_TARNWELL_DIR);
        ASSERT_NO_THROW(g_Ado.OpenConnection(GetDatabasePath()));
    }
    void TearDown() override {
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }
    long Count(const std::string& sql) {
        CADORecordset& rs = g_Ado.OpenRecordset(sql);
        long n = std::stol(VariantToString(rs.Collect("n")));
        rs.Close();
        return n;
    }
};

TEST_F(ShippedDatabase, EveryTableInBothLanguages) {
    for (const char* base : {"NavigateTreeTable", "ParameterTable", "ParameterTableXK", "AlarmTable",
                             "MotorTable", "DBExtNameTable", "ParameterClassTable"})
        for (const char* suffix : {"", "_EN"}) {
            std::string table = std::string(base) + suffix;
            ASSERT_TRUE(g_Ado.TableExists(table)) << table;
            EXPECT_GT(Count("Select count(*) AS n From " + table), 0) << table;
        }
    // Every text has both languages.
    EXPECT_EQ(Count("Select count(*) AS n From LanguageTable Where CHINESE = '' Or ENGLISH = ''"), 0);
}

TEST_F(ShippedDatabase, ParameterDefinitionsCoverEverySlot) {
    for (const char* ext : {"", "XK"})
        for (const char* suffix : {"", "_EN"}) {
            std::string table = std::string("ParameterTable") + ext + suffix;
            EXPECT_EQ(Count("Select count(DISTINCT Address) AS n From " + table +
                            " Where Address % 2 = 1 And Address Between 1 And 1023"),
                      512)
                << table;
        }
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    EXPECT_EQ(LoadParameterDefinitions(table, "", nullptr), 512);
    EXPECT_EQ(table.GetPageNumber(927), "Pr7.15");
    EXPECT_EQ(table.GetMaxValue(3), 10); // control mode 0..10
    EXPECT_EQ(table.IsVisible(3), 1);
    for (unsigned address = 1; address < 1024; address += 2)
        EXPECT_LE(table.GetMinValue(address), table.GetMaxValue(address)) << address;
}

TEST_F(ShippedDatabase, TextsTheProgramShowsOnDatabaseFailures) {
    for (int id : {39000, 39001, 39002, 39003, 39004, 39005})
        EXPECT_FALSE(GetLangText(id).empty()) << id;
}

// The simulated drives answer the attribute planes their family's definitions give: the access,
// visibility and format the program reads from a drive are those a user would meet on a real one.
TEST_F(ShippedDatabase, SimulatedDrivesCarryTheAttributesOfTheirDefinitions) {
    const struct {
        const char* ext;
        std::int16_t driveType;
    } families[] = {{"", DRIVE_TYPE_PQV}, {"XK", DRIVE_TYPE_XK}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.ext);
        CParameterTable table;
        table.Allocate(PARAMETER_TABLE_SLOTS);
        ASSERT_EQ(LoadParameterDefinitions(table, family.ext, nullptr), 512);
        int readOnly = 0;
        for (int i = 0; i < PARAMETER_TABLE_SLOTS; ++i) {
            const unsigned address = static_cast<unsigned>(2 * i + 1);
            EXPECT_EQ(sim::MainDrive::DefaultAttribute(i, family.driveType), table.GetAttribute(address))
                << table.GetPageNumber(address);
            readOnly += table.GetAccessText(address) == "RO";
        }
        EXPECT_GT(readOnly, 0);
    }
}

} // namespace
