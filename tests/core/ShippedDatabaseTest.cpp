// The database and the pictures the build puts next to the program: every table the program reads,
// in both languages, with parameter definitions for every slot of each drive family.
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "core/ParameterTable.h"
#include "core/TableLoaders.h"
#include "platform/Paths.h"
#include "sim/MainDrive.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// The texts of the pin function tabs, the wizard's I/O stage and the digital I/O page: each in
// both languages and in its own language's column, shown as they stand (no directive a formatter
// would expand), and texts that stand side by side on one page tell their items apart.
TEST_F(ShippedDatabase, TextsOfTheDigitalIoPages) {
    const int ids[] = {39010, 39023, 39024, 43000, 43001, 43002, 43003, 43004, 43010, 43011,
                       43050, 43051, 43738, 43739, 43800, 43801, 43802, 43803, 43804, 97106};
    std::map<int, std::pair<std::string, std::string>> texts;
    for (int id : ids) {
        CADORecordset& rs = g_Ado.OpenRecordset("Select CHINESE, ENGLISH From LanguageTable Where LanId = " +
                                                std::to_string(id));
        if (rs.IsEOF()) {
            rs.Close();
            ADD_FAILURE() << "no text " << id;
            continue;
        }
        const std::string chinese = VariantToString(rs.Collect("CHINESE"));
        const std::string english = VariantToString(rs.Collect("ENGLISH"));
        rs.Close();
        texts[id] = {chinese, english};
        // Chinese characters are three bytes in UTF-8 with a lead byte of 0xE3..0xE9.
        const auto hasChinese = [](const std::string& s) {
            return std::any_of(s.begin(), s.end(), [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b >= 0xE3 && b <= 0xE9;
            });
        };
        EXPECT_TRUE(hasChinese(chinese)) << id << " " << chinese;
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            << id << " " << english;
        EXPECT_EQ(chinese.find('%'), std::string::npos) << id;
        EXPECT_EQ(english.find('%'), std::string::npos) << id;
    }
    const std::vector<std::vector<int>> sideBySide = {
        {43000, 43001, 43002, 43004}, // columns of an assignment tab
        {43000, 43001, 43002, 43003}, // columns of a state page
        {43010, 43011},               // polarity chooser
        {39023, 39024},               // wizard stage buttons
        {43738, 43739},               // outer tabs of the page
        {43801, 43803},               // inner tabs of the input side
        {43802, 43803},               // inner tabs of the output side
    };
    for (const auto& group : sideBySide)
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t k = i + 1; k < group.size(); ++k) {
                EXPECT_NE(texts[group[i]].first, texts[group[k]].first) << group[i] << " " << group[k];
                EXPECT_NE(texts[group[i]].second, texts[group[k]].second) << group[i] << " " << group[k];
            }
}

// The picture of the wizard's I/O stage lies in both language folders and decodes.
TEST(ShippedPictures, WizardIoStage) {
    for (const char* lang : {"CN", "EN"}) {
        const QImage picture(QString::fromUtf8(QV_TARNWELL_DIR) + "/Pic/" + lang + "/IOPic.PNG");
        EXPECT_FALSE(picture.isNull()) << lang;
        EXPECT_GT(picture.width(), 100) << lang;
    }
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

// The limits the simulated drive reports for the parameters the pages write, as drive-sim sets it
// up, are those the definitions list: the program refuses before writing and the drive refuses
// alike. Parameters the pages do not write keep the drive's plain limits 0 .. 1000 + i.
TEST_F(ShippedDatabase, SimulatedDrivesKeepTheLimitsOfTheirDefinitions) {
    CParameterTable table;
    table.Allocate(PARAMETER_TABLE_SLOTS);
    ASSERT_EQ(LoadParameterDefinitions(table, "", nullptr), 512);
    sim::DriveSim drive;
    sim::MainDrive main(drive);
    main.SetCommandInputValues();
    main.SetLimitAndBrakeValues();
    main.SetGainValues();
    main.SetAlarmThresholdValues();
    main.SetTestRunValues();
    int set = 0;
    for (int i = 0; i < PARAMETER_TABLE_SLOTS; ++i) {
        const sim::ParameterPlanes p = main.Parameter(i);
        if (p.minimum == 0 && p.maximum == 1000 + i)
            continue;
        ++set;
        const unsigned address = static_cast<unsigned>(2 * i + 1);
        EXPECT_EQ(p.minimum, table.GetMinValue(address)) << table.GetPageNumber(address);
        EXPECT_EQ(p.maximum, table.GetMaxValue(address)) << table.GetPageNumber(address);
    }
    EXPECT_GT(set, 80);
}

// The texts that name what a drive or a page refused: in both languages, with the arguments they
// take (the parameter's name and limits in 97302, the value and the object in 97352 and 97353, the
// error and the exception code in 97351).
TEST_F(ShippedDatabase, TextsOfTheRefusals) {
    const std::map<int, std::pair<std::size_t, std::size_t>> arguments = {
        {97302, {3, 0}}, {97351, {0, 2}}, {97352, {3, 0}}, {97353, {2, 0}}};
    for (int id : {97106, 97300, 97301, 97302, 97350, 97351, 97352, 97353}) {
        CADORecordset& rs = g_Ado.OpenRecordset("Select CHINESE, ENGLISH From LanguageTable Where LanId = " +
                                                std::to_string(id));
        ASSERT_FALSE(rs.IsEOF()) << id;
        const std::string chinese = VariantToString(rs.Collect("CHINESE"));
        const std::string english = VariantToString(rs.Collect("ENGLISH"));
        rs.Close();
        EXPECT_FALSE(chinese.empty()) << id;
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_NE(chinese, english) << id;
        const auto count = [](const std::string& s, const char* argument) {
            std::size_t n = 0;
            for (std::size_t at = s.find(argument); at != std::string::npos; at = s.find(argument, at + 2))
                ++n;
            return n;
        };
        const auto expected =
            arguments.contains(id) ? arguments.at(id) : std::pair<std::size_t, std::size_t>{};
        for (const std::string& text : {chinese, english}) {
            EXPECT_EQ(count(text, "%s"), expected.first) << id;
            EXPECT_EQ(count(text, "%d"), expected.second) << id;
        }
    }
}

} // namespace
