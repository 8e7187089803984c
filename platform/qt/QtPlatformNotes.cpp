#include "platform/qt/QtPlatformNotes.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace qel::platform {

namespace {

QtMessageHandler previousHandler = nullptr;

// A note, not an error: what a platform cannot do for a window, the missing runtime
// folder, and a platform that could not be loaded while another is tried next (when
// none can be, Qt ends the program with a fatal message, which goes on).
bool PlatformNote(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) return false;
    const QLatin1StringView category = context.category ? QLatin1StringView(context.category) : QLatin1StringView();
    return text.startsWith(QStringLiteral("This plugin does not support")) ||
           text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
           category == QLatin1StringView("qt.qpa.xcb") || category == QLatin1StringView("qt.qpa.plugin") ||
           category == QLatin1StringView("qt.qpa.wayland");
}

void DropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (PlatformNote(type, context, text)) return;
    // Qt hands back its own handler when none was installed before.
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

bool QtPlatformWithoutDisplay() {
    const QString name = QGuiApplication::platformName();
    return name == QStringLiteral("offscreen") || name == QStringLiteral("minimal");
}

void QuietQtPlatformNotes() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(DropPlatformNotes);
}

}  // namespace qel::platform
