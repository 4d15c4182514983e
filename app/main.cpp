// tarnwell: commissioning and diagnosis of the drives.
#include "app/App.h"
#include "platform/gui/Window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::gui::Install();
    theApp.InitInstance();
    return 0;
}
