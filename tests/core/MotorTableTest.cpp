// The motor list of the database: how a motor number and a list item read, and the lookups of both
// languages' tables with bound values (exact models, the last row winning, the low byte of the motor
// number), with the warnings of a missing table and of a row that fails half-way.
#include "core/MotorTable.h"
#include "common/TempDir.h"
#include "common/TestDatabase.h"
#include "core/LanguageManager.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MotorNumberText, LowByteInTwoUpperCaseDigits) {
    const std::pair<int, const char*> cases[] = {{5, "0x05"},  {0x1A, "0x1A"}, {0x105, "0x05"},
                                                 {-1, "0xFF"}, {0, "0x00"},    {0x7FFFFFAB, "0xAB"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(MotorNumberText(number), text) << number;
}

TEST(MotorItem, SplitAtTheFirstColonWhenItIsNotFirst) {
    struct Case {
        const char* item;
        const char* num;
        const char* model;
    } cases[] = {
        {"0x13:QSM80-0750-30-M17", "0x13", "QSM80-0750-30-M17"},
        {"0x13:A:B", "0x13", "A:B"},
        {"0x13:", "0x13", ""},
        {":QSM80", "", ""},
        {"请选择电机", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const MotorItem item = SplitMotorItem(c.item);
        EXPECT_EQ(item.num, c.num) << c.item;
        EXPECT_EQ(item.model, c.model) << c.item;
        EXPECT_EQ(item.IsMotor(), *c.num != '\0') << c.item;
    }
    EXPECT_EQ(MotorItemText("0x05", "M'5"), "0x05:M'5");
}

struct Box {
    std::string text, caption;
};

class MotorLookups : public testing::Test {
protected:
    void SetUp() override {
        platform::OverrideExeDir(m_dir.Path());
        m_previous = platform::SetMessageBoxHandler(
            [this](HWND, const std::string& text, const std::string& caption, UINT, LANGID) {
                m_boxes.push_back({text, caption});
                return IDOK;
            });
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(m_previous);
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        platform::OverrideExeDir("");
    }

    // DATA.db with the language table and `sql`, opened on g_Ado in language `code`.
    void Open(int code, const std::string& sql) {
        g_Ado.CloseConnection();
        CLanguageManager::SetInstance(nullptr);
        std::filesystem::remove(m_dir / "DATA.db");
        testutil::WriteBytes(m_dir / "Init/EnvSetting.ini",
                             "[Language]\nLangCode=" + std::to_string(code) + "\n");
        testutil::MakeDatabase(
            m_dir / "DATA.db",
            "CREATE TABLE LanguageTable (LanId INTEGER PRIMARY KEY, CHINESE TEXT, ENGLISH TEXT);"
            "INSERT INTO LanguageTable VALUES (39000, '记录集未打开', 'No record set'), (39001, "
            "'数据库错误', "
            "'Database error'), (39005, '读取 %s 出错', 'Error reading %s'), (43500, '请选择电机', "
            "'Select');" +
                sql);
        g_Ado.OpenConnection(m_dir / "DATA.db");
        m_boxes.clear();
    }

    static std::string Table(const std::string& name) {
        return "CREATE TABLE " + name +
               " (NUM TEXT, MotorType TEXT, EncoderResolution TEXT, RatedPower REAL, RatedCurrent REAL, "
               "RatedSpeed REAL, RotorInertia REAL);";
    }

    testutil::TempDir m_dir;
    std::vector<Box> m_boxes;
    platform::MessageBoxHandler m_previous;
};

TEST_F(MotorLookups, EachLanguageReadsItsOwnTableWithBoundValues) {
    const std::string sql = Table("MotorTable") + Table("MotorTable_EN") +
                            "INSERT INTO MotorTable VALUES ('0x05', '电机甲', '2', 750, 480, 3000, 120),"
                            " ('0x05', 'O''Brien 60', '0', 200, 160, 3000, 18),"
                            // Same number and encoder as the first row: the later row's model is the motor's.
                            " ('0x05', '电机乙', '2', 400.5, 280, 3000, 34),"
                            " ('0x06', 'qsm', '2', 1, 1, 1, 1);"
                            "INSERT INTO MotorTable_EN VALUES ('0x05', 'Motor A', '2', 750, 480, 3000, 120),"
                            " ('0x06', 'QSM', '2', 100, 110, 3000, 5);";
    Open(LANGUAGE_CHINESE, sql);
    EXPECT_EQ(ReadMotorList(nullptr),
              (std::vector<std::string>{"0x05:电机甲", "0x05:O'Brien 60", "0x05:电机乙", "0x06:qsm"}));
    EXPECT_EQ(FindMotorModel(nullptr, 0x105, 2), "电机乙"); // low byte only, last row wins
    EXPECT_EQ(FindMotorModel(nullptr, 5, 0), "O'Brien 60");
    EXPECT_EQ(FindMotorModel(nullptr, 5, 3), std::nullopt);
    EXPECT_EQ(FindMotorModel(nullptr, -1, -1), std::nullopt);

    const MotorRatings quoted = ReadMotorRatings(nullptr, "0x05", "O'Brien 60");
    ASSERT_TRUE(quoted.found);
    EXPECT_EQ(quoted.ratedPower, "200.000000");
    EXPECT_EQ(quoted.encoderResolution, "0");
    EXPECT_EQ(ReadMotorRatings(nullptr, "0x05", "电机乙").ratedPower, "400.500000");
    // Models match exactly: case and the number both count.
    EXPECT_FALSE(ReadMotorRatings(nullptr, "0x06", "QSM").found);
    EXPECT_FALSE(ReadMotorRatings(nullptr, "0x05", "qsm").found);
    EXPECT_TRUE(m_boxes.empty());

    Open(LANGUAGE_ENGLISH, sql);
    EXPECT_EQ(ReadMotorList(nullptr), (std::vector<std::string>{"0x05:Motor A", "0x06:QSM"}));
    EXPECT_EQ(FindMotorModel(nullptr, 6, 2), "QSM");
    EXPECT_EQ(ReadMotorRatings(nullptr, "0x06", "QSM").rotorInertia, "5.000000");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MotorLookups, EmptyTableIsNoMotorWithoutWarning) {
    Open(LANGUAGE_ENGLISH, Table("MotorTable_EN"));
    TableRead read = TableRead::Failed;
    EXPECT_TRUE(ReadMotorList(nullptr, &read).empty());
    EXPECT_EQ(read, TableRead::Done);
    EXPECT_EQ(FindMotorModel(nullptr, 5, 2), std::nullopt);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MotorLookups, MissingTableOrFailingRowWarnsAndKeepsWhatWasRead) {
    // The language has no table of its own: the other language's is not used.
    Open(LANGUAGE_ENGLISH,
         Table("MotorTable") + "INSERT INTO MotorTable VALUES ('0x05', 'A', '2', 1, 1, 1, 1);");
    TableRead read = TableRead::Done;
    EXPECT_TRUE(ReadMotorList(nullptr, &read).empty());
    EXPECT_EQ(read, TableRead::Failed);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error reading MotorTable_EN");
    EXPECT_EQ(m_boxes[0].text.rfind("Connect error:", 0), 0u) << m_boxes[0].text;
    EXPECT_EQ(FindMotorModel(nullptr, 5, 2, &read), std::nullopt);
    EXPECT_EQ(read, TableRead::Failed);

    // The third row fails while it is read (an integer overflow in the view).
    Open(LANGUAGE_CHINESE,
         Table("M") +
             "INSERT INTO M VALUES ('0x01', 'A', '2', 1, 1, 1, 1), ('0x02', 'B', '2', 1, 1, 1, 1),"
             " ('0x03', 'C', '2', 1, 1, 1, 1), ('0x04', 'D', '2', 1, 1, 1, 1);"
             "CREATE VIEW MotorTable AS SELECT NUM, CASE WHEN NUM = '0x03' THEN abs(-9223372036854775807 - 1)"
             " ELSE MotorType END AS MotorType, EncoderResolution, RatedPower, RatedCurrent, RatedSpeed,"
             " RotorInertia FROM M;");
    EXPECT_EQ(ReadMotorList(nullptr, &read), (std::vector<std::string>{"0x01:A", "0x02:B"}));
    EXPECT_EQ(read, TableRead::Failed);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "读取 MotorTable 出错");
    // The index search goes on with the model read before the failure.
    EXPECT_EQ(FindMotorModel(nullptr, 2, 2, &read), "B");
    EXPECT_EQ(read, TableRead::Done);
}

} // namespace
