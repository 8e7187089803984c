/*
 * Turns the stored print choices into a device: OpenDevice settles which printer applies and hands
 * it over with the orientation and copies.
 */
#include "platform/qt/QtPrinters.h"

#include <QPrinterInfo>
#include <algorithm>
#include "platform/qt/QtPrintDevice.h"

namespace qel::platform {

std::vector<std::string> QtPrinters::Names() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
}

// The chosen printer counts only while the system still lists it; otherwise the system's default,
// then the first listed, and an empty name when there are none.
std::string QtPrinters::CurrentPrinter() {
    const std::vector<std::string> names = Names();
    if (std::find(names.begin(), names.end(), current_) != names.end()) return current_;
    const QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty()) return fallback.toStdString();
    return names.empty() ? std::string() : names.front();
}

std::unique_ptr<PrintDevice> QtPrinters::OpenDevice(const std::string& pdfFile) {
    return std::make_unique<QtPagedPrintDevice>(pdfFile.empty() ? CurrentPrinter() : std::string(), pdfFile, landscape_,
                                                copies_);
}

}  // namespace qel::platform
