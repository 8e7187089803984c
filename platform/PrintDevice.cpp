#include "platform/PrintDevice.h"

#include "platform/PrintFrameSurface.h"

namespace qel::platform {

namespace {
Printers* installed = nullptr;
}

std::unique_ptr<DrawingSurface> PrintDevice::FrameSurface(const SurfaceFrame& frame) {
    return std::make_unique<PrintFrameSurface>(*this, frame);
}

Printers* CurrentPrinters() { return installed; }
void InstallPrinters(Printers* printers) { installed = printers; }

}  // namespace qel::platform
