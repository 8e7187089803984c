// The program. Without --report it opens its main window on the desktop. With
// --report it starts up without any display, prints what it loaded from the files
// beside it and ends; with a model file after --report it reports that file too.
// With a macro file (.VUV) as its first argument it runs the macro without any
// display and ends (`--log FILE` puts the macro log elsewhere than the program folder).
#include <cstdio>
#include <cstring>
#include "platform/FileNames.h"
#include "shell/StartupReport.h"
#include "shell/macros/HeadlessMacro.h"
#include "shell/ui/DesktopSession.h"

int main(int argc, char** argv) {
    // The report needs no window: no QApplication, which would need a display.
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) return qel::RunStartupReport(argc > 2 ? argv[2] : nullptr);
    if (argc > 1 && qel::platform::UpperExtension(argv[1]) == ".VUV") {
        if (argc == 2) return qel::RunMacroFromCommandLine(argv[1], "");
        if (argc == 4 && std::strcmp(argv[2], "--log") == 0) return qel::RunMacroFromCommandLine(argv[1], argv[3]);
        std::fputs("usage: qel MACRO.VUV [--log FILE]\n", stderr);
        return 2;
    }
    return qel::RunDesktop(argc, argv);
}
