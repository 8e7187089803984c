// One print job: whoever prints (the Print dialog, its preview, a macro's PRINT, a
// window's Print button or Print Selection) makes one, opens it on a device and hands
// it to the windows' print routines, which draw on its device line by line. The job
// breaks the pages and puts the header on each (the document's file, date, time and
// page number). The device is a printer, a PDF file or the preview; the print
// routines do not know which.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include "platform/PrintDevice.h"

namespace qel {

class TPrintJob {
public:
    TPrintJob() = default;
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Set by whoever opens the job, before BeginPrintJob.
    // What the header names: "File:" + the document's path, or in a distributable
    // program the program file and its model.
    std::string PrintDocumentFile;
    uint8_t PrintPreviewMode = 0;  // 1: the job goes to the preview
    // Asked between lines of long texts and at every page break: true when the user
    // stopped the print (the progress box's Abort or a key). Empty: never.
    std::function<bool()> PrintAbortPoll;

    // The job's state, read and written by the windows' print routines.
    uint8_t PrintJobOpen = 0;
    // 0 printing, 1 the preview's Next was pressed, 2 or more stopped by the user: page
    // breaks do nothing and print loops stop.
    int32_t PrintAbortState = 0;
    std::string PrintTitle;
    int32_t PrintCopies = 1;
    platform::PrintDevice* PrintCanvas = nullptr;  // where the routines draw while the job is open
    int32_t PrintPageWidth = 0, PrintPageHeight = 0;
    int32_t PrintDotsPerInch = 0, PrintLayoutDPI = 0;
    int32_t PrintLeftMargin = 0, PrintRightMargin = 0;
    int32_t PrintLineHeight = 0, PrintTextHeight = 0, PrintCharWidth = 0, PrintCharsPerLine = 0;
    int32_t PrintLinesPerPage = 0;  // 0 until the page is set up
    int32_t PrintLine = 1;          // 1-based; a line's top is PrintLine * PrintLineHeight
    int32_t PrintPageNumber = 0;
    // The six print fonts, indexed by TPrintFontIndex.
    std::array<platform::PrintFontDesc, 6> PrintFonts;
    bool PrintPreviewLastPage = false;  // the preview's last page offers only Done

    // Opens the job on the device; false (after "Printer initialization failed") when it
    // cannot be opened. The caller sets Printing and, for a preview, PrintPreviewMode.
    bool BeginPrintJob(platform::PrintDevice& device, const std::string& title, int32_t copies);
    // Measures the device and sets the page state.
    void SetupPrintPage();
    // The header at the current line; it always takes three lines (empty with Alt held).
    void PrintPageHeader();
    // Ends the page and starts the next with its header.
    void NewPrintPage();
    // Moves n lines on, breaking the page when the block reaches within three lines of
    // its end (the block then starts n lines below the new page's header).
    void AdvancePrintLines(int32_t n);
    // Closes the job; false when the device could not finish it (a PDF not written).
    bool EndPrintJob(bool stopped = false);

    // The y of the current line's top.
    int32_t PrintLineY() const { return PrintLine * PrintLineHeight; }
    // True when the user stopped the print; asks the abort poll first, and a yes sets
    // PrintAbortState to 2.
    bool PrintStopped();
    // Selects print font index (TPrintFontIndex) on the job's device.
    void SelectPrintFont(int32_t index);
    // A distance in pixels of a 96-dpi screen on the printer.
    int32_t PrintScaled(int32_t screenPixels) const;
};

}  // namespace qel
