/*
 * Checks the helpers for hex and numeric text, code page 936, version text, the program folder and
 * picture drawing. The text tables run as parameterized tests: a struct carries input and expected
 * result, and its PrintTo names the input when a case fails. The other tests call a helper
 * directly and compare strings or pixels. The program folder is shared by the whole process, so a
 * test that changes it uses a guard object that ends the change with its scope.
 */
#include "core/Helpers.h"

#include "common/TempDir.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// ---- Text to number ----

struct HexCase {
    std::string text;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HexCase; without it a failing case would print as raw bytes.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class HexToIntCase : public testing::TestWithParam<HexCase> {};

TEST_P(HexToIntCase, Converts) {
    EXPECT_EQ(HexToInt(GetParam().text), GetParam().expected);
}

// A result of -1 has two meanings: text that is not hex, and FFFFFFFF, whose 32 set bits are -1 as
// a signed int. Empty text gives 0 instead.
INSTANTIATE_TEST_SUITE_P(Values, HexToIntCase,
                         testing::Values(HexCase{"", 0}, HexCase{"1a", 26}, HexCase{"0x1A", 26},
                                         HexCase{"FFFFFFFF", -1}, HexCase{"7fffffff", 0x7FFFFFFF},
                                         HexCase{"12G", -1},
                                         // "0X" anywhere drops the first two characters: "X5" is left.
                                         HexCase{"10X5", -1}, HexCase{" 1", -1},
                                         // Nine digits: the first wraps out of 32 bits.
                                         HexCase{"123456789", 0x23456789}));

struct NumericCase {
    std::string text;
    bool expected;
};

void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IsNumericTextCase : public testing::TestWithParam<NumericCase> {};

TEST_P(IsNumericTextCase, Checks) {
    EXPECT_EQ(IsNumericText(GetParam().text), GetParam().expected);
}

// True does not promise a number to convert: empty text passes, and so do hex digits without a
// prefix, as in 1A. A sign counts only in front, x needs its leading 0, and a second point or an
// inner space fails.
INSTANTIATE_TEST_SUITE_P(Values, IsNumericTextCase,
                         testing::Values(NumericCase{"-12.5", true}, NumericCase{"1-2", false},
                                         NumericCase{"0x1F", true}, NumericCase{"x1", false},
                                         NumericCase{"1.2.3", false}, NumericCase{"1A", true},
                                         NumericCase{"", true}, NumericCase{"+5", true},
                                         NumericCase{"5+", false}, NumericCase{"1 2", false}));

// ---- Code page 936 ----

const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";          // 中文
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // 中文
const std::string kReplacement = "\xEF\xBF\xBD";             // U+FFFD
const std::string kEmoji = "\xF0\x9F\x98\x80";               // U+1F600, not in GBK

// Despite the names both sides are std::string: AnsiToWide turns code page 936 into UTF-8 and
// WideToAnsi turns it back, so the compiler cannot catch a swapped call.
TEST(CodePage, ConvertsChineseBothWaysAndLeavesAsciiAlone) {
    EXPECT_EQ(AnsiToWide(kChineseGbk), kChineseUtf8);
    EXPECT_EQ(WideToAnsi(kChineseUtf8), kChineseGbk);
    const std::string ascii = "Speed=12.5 rpm; [Drive] ~!@#$%^&*()";
    EXPECT_EQ(AnsiToWide(ascii), ascii);
    EXPECT_EQ(WideToAnsi(ascii), ascii);
    EXPECT_EQ(AnsiToWide(""), "");
    EXPECT_EQ(WideToAnsi(""), "");
}

TEST(CodePage, InvalidCodePageBytesBecomeReplacementAndRestConverts) {
    // The first literal is split after \xFF because a hex escape swallows every hex digit that
    // follows, and B is one.
    struct {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"A\xFF"
         "B" +
             kChineseGbk,
         "A" + kReplacement + "B" + kChineseUtf8},
        {kChineseGbk + "\xFF", kChineseUtf8 + kReplacement},
        // A lead byte cut off at the end.
        {"A\xD6", "A" + kReplacement},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiToWide(c.gbk), c.utf8);
}

TEST(CodePage, CharacterMissingFromGbkBecomesQuestionMarkAndRestConverts) {
    EXPECT_EQ(WideToAnsi("a" + kEmoji + "b" + kChineseUtf8), "a?b" + kChineseGbk);
    // One mark per character: the emoji is four bytes in UTF-8 and two units in UTF-16, yet two of
    // them give two marks, not eight or four.
    EXPECT_EQ(WideToAnsi(kEmoji + kEmoji), "??");
}

TEST(CodePage, BrokenUtf8BecomesQuestionMarksAndRestConverts) {
    // A stray byte and a three-byte sequence cut short: whatever follows them still converts.
    const std::string tail = "bcd" + kChineseGbk;
    for (const std::string& broken : {std::string("\xFF"), std::string("\xE4\xB8")}) {
        std::string out = WideToAnsi("a" + broken + "bcd" + kChineseUtf8);
        const bool marked = out.size() >= 2 + tail.size() && out.starts_with("a?") && out.ends_with(tail) &&
                            out.find_first_not_of('?', 1) == out.size() - tail.size();
        EXPECT_TRUE(marked) << "input a" << testing::PrintToString(broken) << "bcd..., got "
                            << testing::PrintToString(out);
    }
}

TEST(CodePage, MixedTextSurvivesRoundTripAlsoWhenLong) {
    const std::string mixed = "Drive 1: " + kChineseUtf8 + " =42, \xE9\x80\x9F\xE5\xBA\xA6 ok.";
    EXPECT_EQ(AnsiToWide(WideToAnsi(mixed)), mixed);
    // Longer than any single conversion step, with characters of different sizes.
    std::string longText;
    for (int i = 0; i < 2000; ++i)
        longText += i % 3 == 0 ? std::string("x") : kChineseUtf8;
    EXPECT_EQ(AnsiToWide(WideToAnsi(longText)), longText);
}

// ---- Version and program folder ----

TEST(FileVersion, IsProjectVersionWholeOrWithoutLastPart) {
    // The version of the top-level project.
    EXPECT_EQ(GetFileVersionText(true), "1.0.0.1");
    EXPECT_EQ(GetFileVersionText(false), "1.0.0");
}

class ExeDirOverride {
public:
    explicit ExeDirOverride(const std::string& dir) { platform::OverrideExeDir(dir); }
    ~ExeDirOverride() { platform::OverrideExeDir(""); }
};

TEST(ExeDir, IsPlatformFolderWithoutTrailingSlash) {
    // The platform function ends its folder with a slash and the helper of the same name cuts it
    // off, so a caller of the helper adds its own. The emptiness check comes first because back()
    // on an empty string is undefined.
    std::string platformDir = platform::GetExeDir();
    ASSERT_FALSE(platformDir.empty());
    ASSERT_EQ(platformDir.back(), '/');
    EXPECT_EQ(GetExeDir(), platformDir.substr(0, platformDir.size() - 1));
}

TEST(ExeDir, FollowsOverride) {
    TempDir dir;
    const std::string own = GetExeDir();
    {
        ExeDirOverride override(dir.Path());
        EXPECT_EQ(GetExeDir(), dir.Path());
    }
    {
        ExeDirOverride override(dir.Path() + "/");
        EXPECT_EQ(GetExeDir(), dir.Path());
    }
    EXPECT_EQ(GetExeDir(), own);
}

// ---- Pictures ----

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgba(255, 0, 0, 255);
const QRgb kHalfBlue = qRgba(0, 0, 255, 128);
const QRgb kClear = qRgba(0, 0, 0, 0);

// A 4x4 picture with opaque red, half-transparent blue and fully transparent pixels.
QRgb PicturePixel(int x, int y) {
    // Colours run in diagonal stripes, (0,0) red, (1,0) blue, (2,0) clear, so a drawing off by one
    // pixel across or down does not match.
    switch ((x + y) % 3) {
    case 0:
        return kRed;
    case 1:
        return kHalfBlue;
    default:
        return kClear;
    }
}

QImage WhiteTarget() {
    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(kWhite);
    return target;
}

// The painter ends when this returns, so drawing is complete before the caller reads pixels from
// the target.
int Draw(QImage& target, const std::string& path, int x, int y) {
    QPainter painter(&target);
    return DrawPng(&painter, path, x, y);
}

TEST(DrawPngTest, BlendsPictureByAlphaAtPosition) {
    TempDir dir;
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, PicturePixel(x, y));

    // The name in UTF-8 as settings files give it.
    for (const std::string name : {"picture.png", "\xE5\x9B\xBE\xE7\x89\x87.png"}) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));

        QImage target = WhiteTarget();
        EXPECT_EQ(Draw(target, path, 2, 3), 1);
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                const QRgb got = target.pixel(x, y);
                const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
                // Pixels outside count as clear, which sends them to the white check below: the
                // loop thus also catches paint beyond the 4x4 area. Inside, target (3,3) is
                // picture (1,0), half blue.
                const QRgb source = inside ? PicturePixel(x - 2, y - 3) : kClear;
                if (source == kRed) {
                    EXPECT_EQ(got, kRed);
                } else if (source == kHalfBlue) {
                    // About half of each: (127, 127, 255).
                    EXPECT_NEAR(qRed(got), 127, 4);
                    EXPECT_NEAR(qGreen(got), 127, 4);
                    // Blue is full in both layers and stays near 255, while red and green fall to
                    // 255 * (1 - 128/255) = 127. The margins absorb rounding.
                    EXPECT_GE(qBlue(got), 252);
                    EXPECT_EQ(qAlpha(got), 255);
                } else {
                    EXPECT_EQ(got, kWhite);
                }
            }
        }
    }
}

TEST(DrawPngTest, PictureWithoutAlphaIsCopied) {
    TempDir dir;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 200, 0));
    const std::string path = dir / "green.bmp";
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));

    QImage target = WhiteTarget();
    EXPECT_EQ(Draw(target, path, 0, 0), 1);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 200, 0));
    EXPECT_EQ(target.pixel(2, 2), kWhite);
}

TEST(DrawPngTest, UnloadablePictureOrNoPainterDrawsNothing) {
    TempDir dir;
    WriteBytes(dir / "text.png", "this is not a picture\n");
    WriteBytes(dir / "empty.png", "");
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(kRed);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir / "good.png"), "PNG"));

    const QImage white = WhiteTarget();
    for (const std::string name : {"missing.png", "text.png", "empty.png"}) {
        // QImage shares its data until written, so painting on this copy detaches it and white
        // stays a valid reference.
        QImage target = white;
        EXPECT_EQ(Draw(target, dir / name, 0, 0), 0) << name;
        EXPECT_EQ(target, white) << name;
    }
    // The file is loadable here, so the 0 comes from the missing painter alone.
    EXPECT_EQ(DrawPng(nullptr, dir / "good.png", 0, 0), 0);
}

} // namespace
