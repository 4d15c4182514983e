// The digital pins and the names of their functions: the pin lists of both drive families, names
// by map index and by value over the shipped texts in both languages, composing a value from the
// texts of a row, and texts whose brackets are misplaced.
#include "params/IoFunctions.h"
#include "common/LanguageTexts.h"
#include "common/TestDatabase.h"
#include "core/Database.h"
#include "core/DriveRegisters.h"
#include "core/LanguageManager.h"
#include "params/ParamAddress.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Texts = testutil::LanguageTexts;

using Strings = std::vector<std::string>;

// Checks how digital pins are listed and how a pin's value turns into a function name and back. A
// value holds the function code in bits 0-6 and the polarity in bit 7, and a function text carries
// its code as hex digits in brackets, which lets a row's texts be composed into the value again.
// The tests go from the pin lists to the shipped texts, run once per language, and end with
// hand-made texts and a damaged table. The code tables near the middle fix which text id belongs
// to which code, separately for the two drive families.
constexpr std::int16_t kCommonTypes[] = {DRIVE_TYPE_PQV, DRIVE_TYPE_PQW, DRIVE_TYPE_NRT, DRIVE_TYPE_ZEL,
                                         DRIVE_TYPE_NRF, DRIVE_TYPE_NRG, 0x0123,         -1};
// These two types share pin lists and function texts of their own; they have fewer inputs but more
// outputs than the common types.
constexpr std::int16_t kOwnTypes[] = {DRIVE_TYPE_XK, DRIVE_TYPE_YB};

// ---- Pin lists ----

TEST(IoPins, ListsOfBothFamiliesAppend) {
    struct Case {
        std::int16_t driveType;
        Strings firstInput, lastInput, firstOutput, lastOutput; // address, label
        int inputs, outputs;
    };
    std::vector<Case> cases;
    // The bare values 0x0123 and -1 in the list must yield the same pins as the named common
    // types, so the common lists also serve as the fallback.
    for (std::int16_t t : kCommonTypes)
        cases.push_back({t,
                         {"513", "Pr4.00 SI1"},
                         {"611", "Pr4.49 SI16"},
                         {"533", "Pr4.10 SO1"},
                         {"543", "Pr4.15 SO6"},
                         16,
                         6});
    for (std::int16_t t : kOwnTypes)
        cases.push_back({t,
                         {"325", "Pr4.02 SI1"},
                         {"341", "Pr4.10 SI9"},
                         {"343", "Pr4.11 SO1"},
                         {"357", "Pr4.18 SO8"},
                         9,
                         8});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driveType);
        // One entry stands in each list beforehand, so a function that cleared its lists or
        // returned only the number of added pins would fail. For a common type the inputs must
        // bring the total to 1 + 16 = 17.
        Strings addresses{"x"}, labels{"y"};
        ASSERT_EQ(GetInputPinList(addresses, labels, c.driveType), 1 + c.inputs);
        ASSERT_EQ(labels.size(), addresses.size());
        EXPECT_EQ((Strings{addresses[1], labels[1]}), c.firstInput);
        EXPECT_EQ((Strings{addresses.back(), labels.back()}), c.lastInput);
        // Appended to what the lists already hold, as the parameter manager fills one pair.
        ASSERT_EQ(GetOutputPinList(addresses, labels, c.driveType), 1 + c.inputs + c.outputs);
        EXPECT_EQ(addresses[0], "x");
        // The outputs begin right after the seed entry and the inputs: index 17 for a common type,
        // 10 for the other family.
        EXPECT_EQ((Strings{addresses[1 + c.inputs], labels[1 + c.inputs]}), c.firstOutput);
        EXPECT_EQ((Strings{addresses.back(), labels.back()}), c.lastOutput);
        // The same list twice holds every pin twice.
        Strings a, l;
        GetInputPinList(a, l, c.driveType);
        EXPECT_EQ(GetInputPinList(a, l, c.driveType), 2 * c.inputs);
        // Both halves must be equal, so the second call appends the same pins in the same order
        // and drops no duplicates.
        EXPECT_EQ(Strings(a.begin(), a.begin() + c.inputs), Strings(a.begin() + c.inputs, a.end()));
    }
}

// Pin i of a list is labelled SIi+1 / SOi+1, and on the common types its address is the
// parameter its label names.
TEST(IoPins, LabelsNumberThePinsAndNameTheirParameters) {
    for (std::int16_t t : {DRIVE_TYPE_PQV, DRIVE_TYPE_XK, DRIVE_TYPE_YB})
        for (bool inputs : {true, false}) {
            Strings addresses, labels;
            inputs ? GetInputPinList(addresses, labels, t) : GetOutputPinList(addresses, labels, t);
            // A set drops repeats, so equal sizes prove that no two pins share an address.
            std::set<std::string> distinct(addresses.begin(), addresses.end());
            EXPECT_EQ(distinct.size(), addresses.size());
            for (std::size_t i = 0; i < labels.size(); ++i) {
                int group = -1, number = -1, pin = -1;
                char kind = 0;
                ASSERT_EQ(std::sscanf(labels[i].c_str(), "Pr%d.%d S%c%d", &group, &number, &kind, &pin), 4)
                    << labels[i];
                EXPECT_EQ(kind, inputs ? 'I' : 'O') << labels[i];
                EXPECT_EQ(pin, static_cast<int>(i) + 1) << labels[i];
                // The rule holds for the common family only. Pr4.49 gives 2 * (64 * 4 + 49) + 1 =
                // 611, the listed address, whereas in the other family Pr4.10 is listed at 341 and
                // the rule would give 533.
                if (t == DRIVE_TYPE_PQV) {
                    EXPECT_EQ(addresses[i], std::to_string(PARAM_ADDRESS_RULE(group, number))) << labels[i];
                }
            }
        }
}

// ---- Names over the shipped texts ----

// Function codes of the texts, in id order, as the drives number them.
struct TextRange {
    // The text of codes[k] has the id first + k, so the order of the codes matters and an inserted
    // code shifts the ids of those after it.
    int first;
    std::vector<int> codes;
};
std::vector<int> Iota(int first, int last) {
    std::vector<int> v;
    for (int c = first; c <= last; ++c)
        v.push_back(c);
    return v;
}
// The codes run without gaps: 0x00 to 0x2B are 44 texts, 90600 to 90643.
const TextRange kCommonInputTexts{90600, Iota(0x00, 0x2B)};
const TextRange kCommonOutputTexts{
    90800, [] {
        // Codes 0x00 to 0x12 take the ids 90800 to 90818. From there on the codes have gaps but
        // the ids do not: 0x14 is 90819, 0x20 is 90820 and 0x70 is 90832.
        std::vector<int> v = Iota(0x00, 0x12);
        for (int c : {0x14, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x30, 0x70})
            v.push_back(c);
        return v;
    }()};
// These codes are not in ascending order, so an id can't be computed from a code: 0x20 is 90851
// and 0x08, at position 14, is 90864.
const TextRange kOwnInputTexts{90850, {0x00, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A,
                                       0x2B, 0x09, 0x08, 0x07, 0x01, 0x02, 0x16, 0x14, 0x17, 0x18, 0x19}};
const TextRange kOwnOutputTexts{
    91000, {0x00, 0x06, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x01, 0x02, 0x03, 0x04, 0x05}};

// Writes the code as the shipped texts do, so 0x05 becomes "5" and 0x2A becomes "2A". The buffer
// is ample for the codes used here, which have at most two digits.
std::string HexUpper(int code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%X", code);
    return buffer;
}

// The parameter is the language id. The member loads the texts in that language before each test
// body runs and keeps them for as long as the test lasts.
class ShippedIoTexts : public testing::TestWithParam<int> {
protected:
    Texts texts{GetParam()};
};

// Every function text of both families begins with its own code in brackets (upper case, no
// leading zeros), and the search by value finds it again.
TEST_P(ShippedIoTexts, EveryFunctionTextCarriesItsCode) {
    // Every lookup below depends on the active language, so the test stops here if the switch did
    // not take effect.
    ASSERT_EQ(CLanguageManager::GetInstance()->GetLanguage(), GetParam());
    // The function pointer lets input and output tables go through the same loop. The first family
    // is tried with one common type, the other with XK for inputs and YB for outputs.
    struct Range {
        const TextRange& range;
        std::int16_t driveType;
        std::string (*find)(std::int16_t, int);
    };
    const Range ranges[] = {{kCommonInputTexts, DRIVE_TYPE_PQV, FindInputFunctionName},
                            {kCommonOutputTexts, DRIVE_TYPE_PQV, FindOutputFunctionName},
                            {kOwnInputTexts, DRIVE_TYPE_XK, FindInputFunctionName},
                            {kOwnOutputTexts, DRIVE_TYPE_YB, FindOutputFunctionName}};
    for (const Range& r : ranges)
        for (std::size_t k = 0; k < r.range.codes.size(); ++k) {
            const int id = r.range.first + static_cast<int>(k), code = r.range.codes[k];
            const std::string text = GetLangText(id);
            const std::string prefix = "[" + HexUpper(code) + "]";
            EXPECT_EQ(text.substr(0, prefix.size()), prefix) << id << " " << text;
            // Something must follow the bracket, for a bare code would give the user no name.
            EXPECT_GT(text.size(), prefix.size()) << id;
            EXPECT_EQ(IoFunctionCode(text), code) << id;
            EXPECT_EQ(r.find(r.driveType, code), text) << id;
            // With bit 7 set the same text must come back, because the search looks at the code
            // alone and leaves out the polarity.
            EXPECT_EQ(r.find(r.driveType, code | 0x80), text) << id;
        }
    // The ranges end where the tables end.
    EXPECT_NE(GetLangText(90643), "");
    EXPECT_NE(GetLangText(90832), "");
    EXPECT_NE(GetLangText(90872), "");
    EXPECT_NE(GetLangText(91012), "");

    // The digit before the colon is what composing reads back as the polarity, so a translation
    // must keep it.
    EXPECT_EQ(GetLangText(TEXT_POLARITY_0).substr(0, 2), "0:");
    EXPECT_EQ(GetLangText(TEXT_POLARITY_1).substr(0, 2), "1:");
    const std::string unknown = GetLangText(TEXT_UNKNOWN_IO_FUNCTION);
    EXPECT_FALSE(unknown.empty());
    // Without brackets the unknown-function text yields no code, which is why composing a value
    // from it gives 0.
    EXPECT_EQ(unknown.find_first_of("[]"), std::string::npos);
}

TEST_P(ShippedIoTexts, NamesByMapIndex) {
    struct Case {
        std::int16_t driveType;
        bool input;
        int index;
        int textId; // 0: empty
        const char* fixed = nullptr;
    };
    // In the common family the index is the code itself: 32 is 0x20 and gives 90632. An index
    // without a text, such as 24 or -1, falls back to the text of code 0. Output index 49 is an
    // exception, as it gives 90832, the text of code 0x70. In the other family the index is the
    // position in the text range, so input 22 gives 90850 + 22 = 90872 and 23, past the end, gives
    // an empty name.
    const Case cases[] = {
        {DRIVE_TYPE_PQV, true, 0, 90600},
        {DRIVE_TYPE_PQV, true, 3, 90603},
        {DRIVE_TYPE_PQV, true, 23, 90623},
        {DRIVE_TYPE_PQV, true, 24, 90600},
        {DRIVE_TYPE_PQV, true, 30, 90600},
        {DRIVE_TYPE_PQV, true, 31, 90600},
        {DRIVE_TYPE_NRG, true, 32, 90632},
        {DRIVE_TYPE_PQV, true, 43, 90643},
        {DRIVE_TYPE_PQV, true, 44, 90600},
        {DRIVE_TYPE_PQV, true, 95, 90600},
        {DRIVE_TYPE_PQV, true, 200, 90600},
        {DRIVE_TYPE_PQV, true, -1, 90600},
        {DRIVE_TYPE_XK, true, 0, 90850},
        {DRIVE_TYPE_YB, true, 22, 90872},
        {DRIVE_TYPE_XK, true, 23, 0},
        {DRIVE_TYPE_XK, true, -1, 0},
        {DRIVE_TYPE_PQV, false, 18, 90818},
        {DRIVE_TYPE_PQV, false, 19, 90800},
        {DRIVE_TYPE_PQV, false, 20, 90819},
        {DRIVE_TYPE_PQV, false, 21, 90800},
        {DRIVE_TYPE_PQV, false, 32, 90820},
        {DRIVE_TYPE_PQV, false, 34, 90822},
        {DRIVE_TYPE_PQV, false, 35, 0, "[23]SD0"},
        {DRIVE_TYPE_ZEL, false, 41, 0, "[29]SD6"},
        {DRIVE_TYPE_PQV, false, 42, 90830},
        {DRIVE_TYPE_PQV, false, 43, 90800},
        {DRIVE_TYPE_PQV, false, 48, 90831},
        {DRIVE_TYPE_PQV, false, 49, 90832},
        {DRIVE_TYPE_PQV, false, 50, 90800},
        {DRIVE_TYPE_PQV, false, -5, 90800},
        {DRIVE_TYPE_XK, false, 12, 91012},
        {DRIVE_TYPE_XK, false, 13, 0},
        {DRIVE_TYPE_YB, false, 8, 91008},
    };
    for (const Case& c : cases) {
        const std::string name = c.input ? GetInputFunctionNameByIndex(c.index, c.driveType)
                                         : GetOutputFunctionNameByIndex(c.index, c.driveType);
        // A fixed name goes first, then the text id; with neither, the name must be empty.
        const std::string expected = c.fixed ? c.fixed : c.textId ? GetLangText(c.textId) : "";
        EXPECT_EQ(name, expected) << c.driveType << (c.input ? " input " : " output ") << c.index;
        // If the text were lacking in the database, both sides above would be empty and compare
        // equal; this check catches that.
        if (c.textId) {
            EXPECT_FALSE(name.empty());
        }
    }
    // Every bit of a map names a function whose text the search by its code finds again.
    for (std::int16_t t : {DRIVE_TYPE_PQV, DRIVE_TYPE_XK})
        for (int index = 0; index < 96; ++index) {
            for (bool input : {true, false}) {
                const std::string name =
                    input ? GetInputFunctionNameByIndex(index, t) : GetOutputFunctionNameByIndex(index, t);
                // The other family has fewer texts than the 96 indices tried, so its later indices
                // are empty and have nothing to search for.
                if (name.empty())
                    continue;
                // The code is taken from the name and not from the index, since the two can
                // differ: output index 49 of the common family carries code 0x70.
                const int code = IoFunctionCode(name);
                ASSERT_GE(code, 0) << name;
                // This also binds the fixed output names to the database: the shipped text for
                // code 0x23 must read exactly "[23]SD0" in both languages.
                EXPECT_EQ(input ? FindInputFunctionName(t, code) : FindOutputFunctionName(t, code), name);
            }
        }
}

TEST_P(ShippedIoTexts, NamesByValue) {
    struct Case {
        std::int16_t driveType;
        bool input;
        int value;
        int textId;
        int polarityId;
    };
    // Only the low byte counts. 0x185 is cut to 0x85, which is code 5 with polarity 1, hence the
    // texts 91012 and 43011. A value of -1 has the low byte 0xFF and so gives code 0x7F, which has
    // no text, and polarity 1.
    const Case cases[] = {
        {DRIVE_TYPE_PQV, true, 0x83, 90603, 43011},
        {DRIVE_TYPE_PQV, true, 0x103, 90603, 43010}, // bits above 7 are ignored
        {DRIVE_TYPE_NRF, true, 0x7FFF0003, 90603, 43010},
        {DRIVE_TYPE_PQV, true, 0x20, 90632, 43010},
        {DRIVE_TYPE_XK, true, 0x20, 90851, 43010}, // the family numbers its functions on its own
        {DRIVE_TYPE_YB, true, 0xA0, 90851, 43011},
        {DRIVE_TYPE_XK, true, 0x08, 90864, 43010},
        {DRIVE_TYPE_XK, true, 0x03, 43804, 43010}, // a code the family has no text for
        {DRIVE_TYPE_PQV, true, 0x2C, 43804, 43010},
        {DRIVE_TYPE_PQV, true, -1, 43804, 43011}, // a failed read: code 0x7F
        {DRIVE_TYPE_PQV, false, 0x14, 90819, 43010},
        {DRIVE_TYPE_PQV, false, 0x13, 43804, 43010},
        {DRIVE_TYPE_PQV, false, 0xF0, 90832, 43011},
        {DRIVE_TYPE_XK, false, 0x06, 91001, 43010},
        {DRIVE_TYPE_YB, false, 0x07, 43804, 43010},
        {DRIVE_TYPE_YB, false, 0x185, 91012, 43011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driveType << (c.input ? " input " : " output ") << c.value);
        const std::string name = c.input ? FindInputFunctionName(c.driveType, c.value)
                                         : FindOutputFunctionName(c.driveType, c.value);
        EXPECT_EQ(name, GetLangText(c.textId));
        EXPECT_EQ(GetPolarityText(c.value), GetLangText(c.polarityId));
        // The row's two texts compose the value's low byte again; a code no text names gives 0.
        EXPECT_EQ(ComposeIoFunctionValue(name, GetPolarityText(c.value)),
                  c.textId == TEXT_UNKNOWN_IO_FUNCTION ? 0 : (c.value & 0xFF));
    }
}

// Each TEST_P above runs once in Chinese and once in English.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedIoTexts, testing::Values(LANGUAGE_CHINESE, LANGUAGE_ENGLISH));

// ---- Texts as a row holds them ----

TEST(IoFunctionTexts, CodeComesOnlyFromTheBracketPart) {
    struct Case {
        const char* text;
        int code;
    };
    // The code is what stands between the first "[" and the first "]", and it must consist of hex
    // digits alone, in either case, with a value up to 0x7F. Blanks and a 0x prefix are refused,
    // and "[FFFFFFFF2A]" must not be cut down to 0x2A. The result -1 stands for no code, which
    // keeps it apart from the valid code 0.
    const Case cases[] = {
        {"[2A]Path address bit 2", 0x2A},
        {"[0]No function", 0},
        {"[7F]", 0x7F},
        {"[2a]lower case", 0x2A},
        {"text [3] then [4]", 3},
        {"[3]]", 3},
        {"[12]SD6 [", 0x12},
        {"", -1},
        {"Undefined function", -1},
        {"[2A without a closing bracket", -1},
        {"2A] without an opening bracket", -1},
        {"]2A[ brackets reversed", -1},
        {"]x[2A]", -1}, // the first "]" stands before the first "["
        {"[]empty", -1},
        {"[ 2A]", -1},
        {"[0x2A]", -1},
        {"[XY]", -1},
        {"[80]beyond bits 0-6", -1},
        {"[FFFFFFFF2A]", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IoFunctionCode(c.text), c.code) << c.text;
}

TEST(IoFunctionTexts, ComposeFromFunctionAndPolarityTexts) {
    struct Case {
        const char* function;
        const char* polarity;
        int value;
    };
    // The value is the code plus 0x80 for polarity 1, so 0x2A with "1:" gives 0x2A + 0x80 = 0xAA.
    // A polarity text without a number before a colon counts as 0, but a number other than 0 or 1
    // makes the whole value 0. Without a valid code the result is 0 even when the polarity is 1.
    const Case cases[] = {
        {"[2A]ADD2", "1:Normally closed", 0xAA},
        {"[2A]ADD2", "0:Normally open", 0x2A},
        {"[2A]ADD2", "2:Other", 0},
        {"[2A]ADD2", "-1:", 0},
        {"[0]No function", "1:x", 0x80},
        {"[7F]", "1:", 0xFF},
        {"[2A]", "01:", 0xAA},
        {"[2A]", " 1:", 0xAA},
        {"[2A]", "1", 0x2A},  // no ":": polarity 0
        {"[2A]", ":1", 0x2A}, // ":" first: polarity 0
        {"[2A]", "", 0x2A},
        {"[2A]", "x:", 0x2A}, // no digits: polarity 0
        {"[2A", "1:", 0},     // no code: no function whatever the polarity
        {"2A]", "1:", 0},
        {"]2A[", "1:", 0},
        {"[XY]", "0:", 0},
        {"[80]", "0:", 0},
        {"Undefined function", "1:", 0},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeIoFunctionValue(c.function, c.polarity), c.value)
            << c.function << " / " << c.polarity;
    EXPECT_EQ(NumberBeforeColon("1:ON"), 1);
    EXPECT_EQ(NumberBeforeColon("0:OFF"), 0);
}

// A damaged language table: texts with misplaced brackets carry no code, empty texts are no names.
TEST(IoFunctionTexts, SearchSkipsTextsWithoutACode) {
    // The given SQL supplies the language table for this test, so only the ids inserted here have
    // a text.
    Texts texts(LANGUAGE_ENGLISH,
                "CREATE TABLE LanguageTable (LanId INTEGER PRIMARY KEY, CHINESE TEXT NOT NULL, ENGLISH TEXT "
                "NOT NULL);"
                "INSERT INTO LanguageTable VALUES"
                " (90850, ']0[ reversed', ']0[ reversed'), (90851, '[21 open', '[21 open'),"
                " (90852, '21] closed', '21] closed'), (90853, '[21]Homing', '[21]Homing'),"
                " (90854, '', ''), (90855, '[XY]bad digits', '[XY]bad digits'),"
                " (91000, '[0]None', '[0]None'),"
                " (43804, 'Undefined', 'Undefined'), (43010, '0:NO', '0:NO'), (43011, '1:NC', '1:NC');");
    // The search has to pass 90851 and 90852, which contain 21 but lack one bracket, and reach
    // 90853. The second lookup does the same with the polarity bit set, as 0xA1 is 0x21 + 0x80.
    EXPECT_EQ(FindInputFunctionName(DRIVE_TYPE_XK, 0x21), "[21]Homing");
    EXPECT_EQ(FindInputFunctionName(DRIVE_TYPE_XK, 0xA1), "[21]Homing");
    // The text at 90850, the usual place of code 0, has its brackets reversed and so carries no
    // code. The search must then give the unknown-function text and not pick that entry by its
    // position.
    EXPECT_EQ(FindInputFunctionName(DRIVE_TYPE_XK, 0), "Undefined");
    EXPECT_EQ(FindInputFunctionName(DRIVE_TYPE_XK, 0x7F), "Undefined");
    // 0x80 is code 0 with polarity 1, so it finds the text of code 0.
    EXPECT_EQ(FindOutputFunctionName(DRIVE_TYPE_YB, 0x80), "[0]None");
    // Texts missing from the table: by index empty, by value the unknown-function text.
    EXPECT_EQ(GetInputFunctionNameByIndex(4, DRIVE_TYPE_XK), "");
    // Index 4 above leads to 90854, which is present but empty; index 20 leads to 90870, which is
    // not in the table. Both give the same empty name.
    EXPECT_EQ(GetInputFunctionNameByIndex(20, DRIVE_TYPE_XK), "");
    EXPECT_EQ(GetInputFunctionNameByIndex(3, DRIVE_TYPE_PQV), "");
    EXPECT_EQ(FindOutputFunctionName(DRIVE_TYPE_PQV, 0), "Undefined");
    // This name does not come from the language table, so it is there even though the table has no
    // common output texts.
    EXPECT_EQ(GetOutputFunctionNameByIndex(35, DRIVE_TYPE_PQV), "[23]SD0");
    // Bit 7 alone decides: it is set in -1 and clear in 0x7F, although all seven code bits are set
    // in both.
    EXPECT_EQ(GetPolarityText(-1), "1:NC");
    EXPECT_EQ(GetPolarityText(0x7F), "0:NO");
}

} // namespace
