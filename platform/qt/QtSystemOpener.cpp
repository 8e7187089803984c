#include "platform/qt/QtSystemOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include "platform/SystemOpener.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

void InstallQtSystemOpener() {
    InstallSystemOpener([](const std::string& target) {
        const QString text = FromWindows1252(target);
        // An address keeps its scheme; anything else is a file of this machine.
        const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
        return url.isValid() && QDesktopServices::openUrl(url);
    });
}

}  // namespace qel::platform
