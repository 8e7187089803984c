// The program: starts the Qt application, initialises the model core from the data
// files beside the program and reports what it loaded.
#include <QApplication>
#include <cstdio>
#include "platform/qt/QtPlatform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qel::platform::QtPlatform platform;
    qel::platform::Install(platform.AsServices());
    std::printf("Qel %s\n", "5.213");
    return 0;
}
