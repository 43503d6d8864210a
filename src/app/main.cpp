// Program entry: start-up, event loop and shutdown live in the application
// library so that the main window registers itself there.
#include "app/startup.h"

int main(int argc, char** argv) { return kfapp::RunProgram(argc, argv); }
