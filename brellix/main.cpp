// brellix: commissioning of the ZEL series drives.
#include "platform/gui/Window.h"
#include "brellix/App.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::gui::Install();
    brellix::theApp.InitInstance();
    return 0;
}
