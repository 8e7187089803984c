/*
 * Keeps the pointer to the printers in use, without owning them, and supplies the default frame
 * surface.
 */
#include "platform/PrintDevice.h"

#include "platform/PrintFrameSurface.h"

namespace qel::platform {

namespace {
Printers* installedPrinters = nullptr;
}

// The surface refers to this device and must not outlive it.
std::unique_ptr<DrawingSurface> PrintDevice::FrameSurface(const SurfaceFrame& frame) {
    return std::make_unique<PrintFrameSurface>(*this, frame);
}

Printers* CurrentPrinters() { return installedPrinters; }
void InstallPrinters(Printers* printers) { installedPrinters = printers; }

}  // namespace qel::platform
