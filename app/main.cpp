// The program. Without --report it opens its main window on the desktop. With
// --report it starts up without any display, prints what it loaded from the files
// beside it and ends; with a model file after --report it reports that file too.
#include <cstring>
#include "shell/StartupReport.h"
#include "shell/ui/DesktopSession.h"

int main(int argc, char** argv) {
    // The report needs no window: no QApplication, which would need a display.
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) return qel::RunStartupReport(argc > 2 ? argv[2] : nullptr);
    return qel::RunDesktop(argc, argv);
}
