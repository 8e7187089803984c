// The program. Without --report it opens its main window on the desktop. With
// --report it starts up without any display, prints what it loaded from the files
// beside it and ends; with a model file after --report it reports that file too.
// With a macro file (.VUV) as its first argument it runs the macro and ends with the
// macro's status (`--log FILE` puts the macro log elsewhere than the program folder):
// minimised on the desktop when there is a display, else drawn offscreen, so that a
// macro's PRINT writes the same PDF pages on a machine without any display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/FileNames.h"
#include "shell/StartupReport.h"
#include "shell/ui/DesktopSession.h"

namespace {

// A display the widgets can open on: an X or Wayland server, or a platform chosen
// for Qt (such as offscreen).
bool DisplayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// A macro run is unattended: without a display its windows are drawn offscreen, and
// when the display named in the environment cannot be reached, Qt falls back to
// drawing offscreen instead of ending the program.
void AllowOffscreenFallback() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) return;
    if (!DisplayAvailable()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", wayland && *wayland ? "wayland;xcb;offscreen" : "xcb;offscreen", 1);
}

}  // namespace

int main(int argc, char** argv) {
    // The report needs no window: no QApplication, which would need a display.
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) return qel::RunStartupReport(argc > 2 ? argv[2] : nullptr);
    if (argc > 1 && qel::platform::UpperExtension(argv[1]) == ".VUV") {
        const bool withLog = argc == 4 && std::strcmp(argv[2], "--log") == 0;
        if (argc != 2 && !withLog) {
            std::fputs("usage: qel MACRO.VUV [--log FILE]\n", stderr);
            return 2;
        }
        const std::string log = withLog ? argv[3] : "";
        AllowOffscreenFallback();
        // The desktop program sees the macro file alone; the log is no document.
        int macroArgc = 2;
        return qel::RunDesktop(macroArgc, argv, log);
    }
    return qel::RunDesktop(argc, argv);
}
