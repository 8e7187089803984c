// A stand-in for the system's printers: names, the current printer, orientation and
// copies as set; every device opened records what is drawn on it and leaves its texts
// and whether its job ended here when it goes. A PDF file's device makes the file of
// its texts (RecordingPrintDevice::TakeOutput).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/PrintDevice.h"
#include "support/RecordingPrintDevice.h"

namespace qel::test {

class StandInPrinters : public platform::Printers {
public:
    std::vector<std::string> names;
    std::string current;
    bool landscape = false;
    int32_t copies = 1;
    std::vector<std::string> opened;       // the PDF file of each device (empty: the printer)
    std::vector<PrintedText> texts;        // of the last device, once it is gone
    bool ended = false;

    std::vector<std::string> Names() override { return names; }
    std::string CurrentPrinter() override { return current; }
    void SetCurrentPrinter(const std::string& name) override { current = name; }
    bool LandscapeOrientation() override { return landscape; }
    void SetLandscapeOrientation(bool l) override { landscape = l; }
    int32_t Copies() override { return copies; }
    void SetCopies(int32_t c) override { copies = c; }
    std::unique_ptr<platform::PrintDevice> OpenDevice(const std::string& pdf) override {
        opened.push_back(pdf);
        auto device = std::make_unique<RecordingPrintDevice>();
        device->outputFile = pdf;
        device->keepTexts = &texts;
        device->keepEnded = &ended;
        return device;
    }
};

}  // namespace qel::test
