// The drive information page: identification from DriverTable in both languages, the parameter
// table it names, the drive-type row, and the logo with a missing or lying file.
#include "BrellixFolder.h"

#include <QImage>

namespace {

using namespace brellix;
using testutil::BrellixFolder;

TEST(BrellixInformation, IdentifiesByDriveCodeAndProtocol) {
    struct Case {
        int language;
        std::int16_t code, protocol;
        const char *type, *table;
    } cases[] = {
        {LANGUAGE_ENGLISH, 0x101, 300, "ZEL3-0101", "ParameterTable101_EN"},
        {LANGUAGE_CHINESE, 0x101, 300, "ZEL3-0101", "ParameterTable101"},
        {LANGUAGE_ENGLISH, 0x100, 200, "ZEL2-0100", "ParameterTable_EN"},
        {LANGUAGE_CHINESE, 0x120, 200, "ZEL2-0120S", "ParameterTable120"},
    };
    for (const Case& c : cases) {
        BrellixFolder folder(c.language, "[Display]\r\nShowDriverType=true\r\n");
        CPlatformInfo page;
        page.Create(nullptr);
        g_ZelDriverCode = c.code;
        g_ProtocolVersion = c.protocol;
        page.IdentifyDrive();
        EXPECT_EQ(g_DriverTypeName, c.type);
        EXPECT_EQ(page.GetDlgItemText(1031), c.type);
        EXPECT_EQ(g_ParaTableName, c.table);
        EXPECT_EQ(page.GetDlgItemText(1032), "Ver 1.15");
        EXPECT_EQ(page.GetDlgItemText(1036), "Ver 1.00"); // offline: the register reads 0
        EXPECT_FALSE(page.GetDlgItem(1031)->isHidden());
        EXPECT_TRUE(folder.boxes.empty());
    }
}

TEST(BrellixInformation, WithoutARowNoParameterTableOfTheLastDriveStays) {
    BrellixFolder folder(LANGUAGE_ENGLISH); // no ShowDriverType: the row is hidden
    CPlatformInfo page;
    page.Create(nullptr);
    for (std::int16_t code : {0, 0x7777}) {
        // A drive with a row first, then one without: its table is not the first drive's.
        g_ZelDriverCode = 0x102;
        g_ProtocolVersion = 300;
        page.IdentifyDrive();
        EXPECT_EQ(g_ParaTableName, "ParameterTable102_EN");
        g_ZelDriverCode = code;
        page.IdentifyDrive();
        EXPECT_EQ(g_DriverTypeName, GetLangText(40506));
        EXPECT_EQ(g_ParaTableName, StartParaTableName());
    }
    EXPECT_TRUE(page.GetDlgItem(1031)->isHidden());
    EXPECT_TRUE(page.GetDlgItem(1029)->isHidden());
    EXPECT_TRUE(folder.boxes.empty());
}

TEST(BrellixInformation, DatabaseMissingIsReportedAndTheDriveTypeUnknown) {
    BrellixFolder folder(LANGUAGE_ENGLISH, "", false);
    CPlatformInfo page;
    page.Create(nullptr);
    folder.boxes.clear(); // the database's and the texts' warnings of the start
    g_ZelDriverCode = 0x101;
    page.IdentifyDrive();
    ASSERT_EQ(folder.boxes.size(), 1u);
    EXPECT_EQ(folder.boxes[0].text.rfind("Connect error:", 0), 0u);
    EXPECT_EQ(folder.boxes[0].caption, "Error reading DriverTable");
    EXPECT_EQ(g_ParaTableName, StartParaTableName());
}

TEST(BrellixInformation, LogoOnlyFromAWholeBitmap) {
    BrellixFolder folder(LANGUAGE_ENGLISH, "[Display]\r\nShowLogo=1\r\n");
    const std::string logo = folder.dir / "Pic/Logo.bmp";
    {
        // The shipped logo.
        CPlatformInfo page;
        page.Create(nullptr);
        EXPECT_TRUE(page.HasLogo());
        page.resize(600, 400);
        EXPECT_FALSE(page.grab().isNull());
    }
    EXPECT_TRUE(folder.boxes.empty());

    // A program folder of its own pictures: none, then one whose header promises more than it holds.
    std::filesystem::remove(folder.dir / "Pic");
    std::filesystem::create_directories(folder.dir / "Pic");
    const std::string whole = testutil::ReadBytes(std::string(QV_BRELLIX_DIR) + "/Pic/Logo.bmp");
    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        int text;
    } cases[] = {{"missing", "", 40603}, {"cut short", whole.substr(0, whole.size() / 2), 40604}};
    for (const Case& c : cases) {
        std::filesystem::remove(logo);
        if (!c.bytes.empty())
            testutil::WriteBytes(logo, c.bytes);
        folder.boxes.clear();
        CPlatformInfo page;
        page.Create(nullptr);
        ASSERT_EQ(folder.boxes.size(), 1u) << c.what;
        EXPECT_EQ(folder.boxes[0].text, GetLangText(c.text)) << c.what;
        EXPECT_FALSE(page.HasLogo()) << c.what;
        page.resize(600, 400);
        EXPECT_FALSE(page.grab().isNull()); // paints without a logo
    }
}

} // namespace
