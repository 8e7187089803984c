// The program. Without --report it opens its main window on the desktop. With
// --report it starts up without showing a window, prints what it loaded from the
// files beside it and ends; with a model file after --report it reports that file too.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindowState.h"
#include "shell/StartupReport.h"
#include "shell/ui/DesktopSession.h"
#include "solver/ui/ProgressDialog.h"

int main(int argc, char** argv) {
    if (!(argc > 1 && std::strcmp(argv[1], "--report") == 0)) return qel::RunDesktop(argc, argv);
    QApplication app(argc, argv);
    qel::platform::QtPlatform platform;
    qel::platform::Install(platform.AsServices());
    qel::InstallQtProgressWindows();
    if (!qel::CreateMainWindowState()) return 1;  // the message has been shown
    qel::ShowStartupMessages();
    bool report = argc > 1 && std::strcmp(argv[1], "--report") == 0;
    if (report) {
        std::fputs(qel::DescribeLoadedData().c_str(), stdout);
        if (argc > 2) {
            std::ifstream in(argv[2], std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "Cannot open %s\n", argv[2]);
                qel::DestroyMainWindowState();
                return 1;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::printf("Model %s: %zu characters\n", argv[2], text.str().size());
        }
    }
    qel::DestroyMainWindowState();
    return 0;
}
