// Program entry: start-up, event loop and shutdown live in the application
// library; the main window registers itself there first.
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char** argv) {
    kfmain::InstallMainWindow();
    return kfapp::RunProgram(argc, argv);
}
