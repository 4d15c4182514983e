// The message box of the GUI layer: whatever its text, the box fits the screen it is shown on, and
// a text too long for it shows its first lines, with the whole text under the box's details.
#include "platform/Dialogs.h"
#include "platform/gui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString text, details;
    int height = 0;       // the box as it opened
    int openHeight = 0;   // with its details open
    int screenHeight = 0; // the screen's room for windows
};

// Shows a box with `text` as the programs do and looks at it once it is up, its details opened.
SeenBox ShowAndLook(const std::string& text) {
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.height = box->frameGeometry().height();
        seen.screenHeight = box->screen()->availableGeometry().height();
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                button->click(); // "Show Details..."
        QApplication::processEvents();
        seen.openHeight = box->frameGeometry().height();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBoxExW(nullptr, text, "Download", MB_OK | MB_ICONWARNING, 0), IDOK);
    return seen;
}

TEST(MessageBox, EveryBoxFitsTheScreen) {
    platform::gui::Install();
    std::string names = "127 parameters could not be written to the drive:";
    for (int i = 1; i <= 127; ++i)
        names += "\n  P" + std::to_string(i) + " Position loop gain " + std::to_string(i);
    std::string paragraph;
    for (int i = 0; i < 3000; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    const struct {
        const char* what;
        std::string text;
        bool whole;
    } cases[] = {
        {"a short text", "The parameters are saved in the drive.", true},
        {"127 names", names, false},
        {"one long paragraph", paragraph, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SeenBox seen = ShowAndLook(c.text);
        ASSERT_GT(seen.screenHeight, 0);
        EXPECT_LE(seen.height, seen.screenHeight);
        EXPECT_LE(seen.openHeight, seen.screenHeight);
        const QString whole = QString::fromStdString(c.text);
        if (c.whole) {
            EXPECT_EQ(seen.text, whole);
            EXPECT_TRUE(seen.details.isEmpty());
            continue;
        }
        // The first lines as they stand, then an ellipsis; the whole text in the details.
        EXPECT_TRUE(seen.text.endsWith(QStringLiteral("\n\u2026"))) << seen.text.toStdString();
        const QString head = seen.text.chopped(2);
        EXPECT_GT(head.size(), 20);
        EXPECT_TRUE(whole.startsWith(head));
        EXPECT_EQ(seen.details, whole);
    }
}

} // namespace
