// What the lists share: reading typed and written numbers, the character check of the PR list,
// the window that receives the posts and the right-click menu.
#include "app/lists/ListSupport.h"

#include "ListFixture.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <array>
#include <climits>
#include <functional>

namespace {

using listtest::OwnerWindow;

// Looks at single characters, not at the number as a whole: "x" and "1x5" pass here, and the empty
// text too. The misplaced sign in "5-" and the second point in "1.2.3" are refused.
TEST(ListNumbers, PrCharacterCheckAllowsXAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},      {"123", true},  {"-5", true},   {"+5", true},   {"0x1F", true}, {"1x5", true},
        {"x", true},     {"12X", true},  {"1.5", true},  {"aBcD", true}, {"5-", false},  {"1.2.3", false},
        {"0x1G", false}, {"1 2", false}, {"--1", false}, {"~", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(IsPrNumericText(text), ok) << text;
}

struct ReadCase {
    const char* text;
    NumberRead result;
    int value; // when Ok
};

// Runs one reader over a table of texts. Each failure names its text, and the remaining cases
// still run.
void ExpectReads(const std::function<NumberRead(const std::string&, int*)>& read,
                 std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        // A marker that is no case's expected value: after a refusal it must still be there, which
        // proves that the reader leaves the output alone unless it answers Ok.
        int value = 12345;
        EXPECT_EQ(read(c.text, &value), c.result) << '"' << c.text << '"';
        EXPECT_EQ(value, c.result == NumberRead::Ok ? c.value : 12345) << '"' << c.text << '"';
    }
}

// Decimals are cut off toward zero, so "12.7" gives 12 and "-12.7" gives -12. A whole digit must
// come before the point: "12." is read, ".5" is not. One step beyond INT_MAX or INT_MIN is
// OutOfRange, kept apart from NotANumber so that a caller can tell the two refusals apart.
TEST(ListNumbers, TypedDecimalIsWholeOrRefused) {
    ExpectReads(ReadTypedDecimal, {
                                      {"0", NumberRead::Ok, 0},
                                      {"42", NumberRead::Ok, 42},
                                      {"-5", NumberRead::Ok, -5},
                                      {"+7", NumberRead::Ok, 7},
                                      {"12.7", NumberRead::Ok, 12},
                                      {"-12.7", NumberRead::Ok, -12},
                                      {"12.", NumberRead::Ok, 12},
                                      {"2147483647", NumberRead::Ok, INT_MAX},
                                      {"-2147483648", NumberRead::Ok, INT_MIN},
                                      {"2147483648", NumberRead::OutOfRange, 0},
                                      {"-2147483649", NumberRead::OutOfRange, 0},
                                      {"99999999999999999999", NumberRead::OutOfRange, 0},
                                      {"", NumberRead::NotANumber, 0},
                                      {"-", NumberRead::NotANumber, 0},
                                      {".5", NumberRead::NotANumber, 0},
                                      {"0x1F", NumberRead::NotANumber, 0},
                                      {"1A", NumberRead::NotANumber, 0},
                                      {"A", NumberRead::NotANumber, 0},
                                      {"1.2.3", NumberRead::NotANumber, 0},
                                      {" 5", NumberRead::NotANumber, 0},
                                  });
}

// The limit is 32 bits, not the positive int range: "FFFFFFFF" is taken as a bit pattern and gives
// -1, while "100000000" needs a 33rd bit and is out of range. Leading zeros do not count toward
// it, so the twelve digits of "000000000001" give 1. A prefix without digits, a sign or a point
// makes the text no number.
TEST(ListNumbers, TypedHexIsDigitsWithOptionalPrefix) {
    ExpectReads(ReadTypedHex, {
                                  {"1F", NumberRead::Ok, 31},
                                  {"0x1F", NumberRead::Ok, 31},
                                  {"0X1f", NumberRead::Ok, 31},
                                  {"0", NumberRead::Ok, 0},
                                  {"FFFF", NumberRead::Ok, 0xFFFF},
                                  {"7FFFFFFF", NumberRead::Ok, INT_MAX},
                                  {"FFFFFFFF", NumberRead::Ok, -1},
                                  {"000000000001", NumberRead::Ok, 1},
                                  {"100000000", NumberRead::OutOfRange, 0},
                                  {"0x1FFFFFFFF", NumberRead::OutOfRange, 0},
                                  {"", NumberRead::NotANumber, 0},
                                  {"0x", NumberRead::NotANumber, 0},
                                  {"-5", NumberRead::NotANumber, 0},
                                  {"12.5", NumberRead::NotANumber, 0},
                                  {"1x5", NumberRead::NotANumber, 0},
                                  {"10x5", NumberRead::NotANumber, 0},
                                  {"G", NumberRead::NotANumber, 0},
                              });
}

// The lenient reader never refuses: it skips a leading blank, stops at the first foreign character
// and gives 0 when no digit was found, so "0x10" ends at the x with 0. Too large a number is held
// at the limit: "4294967296" is 2 to the 32nd and would become 0 if merely cut to 32 bits, but
// INT_MAX is expected.
TEST(ListNumbers, WrittenDecimalReadsTheLeadingNumber) {
    const std::pair<const char*, int> cases[] = {
        {"100", 100}, {"-100", -100}, {" 7", 7}, {"12abc", 12},           {"", 0},
        {"abc", 0},   {"0x10", 0},    {"+3", 3}, {"4294967296", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadDecimalPrefix(text), value) << text;
}

TEST(ListParent, NearestRegisteredWindowElseDirectParent) {
    // Parents are declared before their children, so the children are destroyed first; a parent
    // going first would delete widgets that live on the stack.
    OwnerWindow owner;
    QWidget client(&owner);
    QWidget list(&client);
    // The direct parent is passed over because it is not registered; the owner above it is.
    EXPECT_EQ(ListParentWindow(&list), platform::gui::HwndOf(&owner));

    QWidget plainTop;
    QWidget plainList(&plainTop);
    // With no registered window above the list, its direct parent is the answer, and without a
    // parent there is none.
    EXPECT_EQ(ListParentWindow(&plainList), platform::gui::HwndOf(&plainTop));

    QWidget alone;
    EXPECT_EQ(ListParentWindow(&alone), nullptr);
}

// Runs `answer` on the menu once it is up.
void AnswerPopup(std::function<void(QMenu*)> answer) {
    // Must be called before the menu opens: TrackListPopup does not return until the menu is
    // closed, so only a timer that fires in the menu's event loop can reach it. `answer` is
    // captured by copy, since this function has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves only this callback, not the test.
        ASSERT_NE(menu, nullptr);
        answer(menu);
    });
}

TEST(ListPopup, OffersCopyPasteDeleteAndReturnsTheChoice) {
    QWidget list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    for (int pick = 0; pick < 3; ++pick) {
        QStringList texts;
        AnswerPopup([&texts, pick](QMenu* menu) {
            // The texts are gathered while the menu is up and compared after it has closed;
            // `texts` may be captured by reference because the popup call ends within the same
            // pass.
            for (QAction* a : menu->actions())
                texts << a->text();
            menu->setActiveAction(menu->actions().at(pick));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const int chosen = TrackListPopup(&list, list.mapToGlobal(QPoint(20, 20)));
        EXPECT_EQ(texts, QStringList({"Copy", "Paste", "Delete"}));
        // Ties each position in the menu to its command: entry 0 must return ID_LIST_COPY, entry 2
        // ID_LIST_DELETE.
        EXPECT_EQ(chosen, (std::array{ID_LIST_COPY, ID_LIST_PASTE, ID_LIST_DELETE})[pick]);
    }
    AnswerPopup([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    // Escape closes the menu without a choice, which is reported as 0.
    EXPECT_EQ(TrackListPopup(&list, list.mapToGlobal(QPoint(20, 20))), 0);
}

} // namespace
