#include "platform/PrintDevice.h"

namespace qel::platform {

namespace {
Printers* installed = nullptr;
}

Printers* CurrentPrinters() { return installed; }
void InstallPrinters(Printers* printers) { installed = printers; }

}  // namespace qel::platform
