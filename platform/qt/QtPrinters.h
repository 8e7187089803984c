// The system's printers (through Qt's print support) and PDF files as print targets.
#pragma once
#include "platform/PrintDevice.h"

namespace qel::platform {

// Keeps the printer, orientation and copy count that the next OpenDevice uses; a device already
// open keeps what it was given. A printer name is stored unchecked and tested when asked for,
// while copies below 1 become 1.
class QtPrinters : public Printers {
public:
    std::vector<std::string> Names() override;
    std::string CurrentPrinter() override;
    void SetCurrentPrinter(const std::string& name) override { current_ = name; }
    bool LandscapeOrientation() override { return landscape_; }
    void SetLandscapeOrientation(bool landscape) override { landscape_ = landscape; }
    int32_t Copies() override { return copies_; }
    void SetCopies(int32_t copies) override { copies_ = copies < 1 ? 1 : copies; }
    std::unique_ptr<PrintDevice> OpenDevice(const std::string& pdfFile) override;

private:
    std::string current_;
    bool landscape_ = false;
    int32_t copies_ = 1;
};

}  // namespace qel::platform
