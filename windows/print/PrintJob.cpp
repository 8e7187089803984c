/*
 * Runs a print job from opening the device to writing its file, keeping a line counter that
 * decides where pages end. BeginPrintJob resets the state, opens the device, measures the page and
 * prints the first header. Print routines then call AdvancePrintLines before drawing, which breaks
 * the page through NewPrintPage when needed. EndPrintJob shows a preview's last page, closes the
 * device and saves output held in memory. PrintAbortState links these steps: from 2 up, no further
 * page is started.
 */
#include "windows/print/PrintJob.h"

#include <cmath>
#include <ctime>
#include "core/base/DrawingHelpers.h"
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/DistributableHeader.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/DateTimeText.h"
#include "platform/Platform.h"
#include "windows/print/PrintFonts.h"

namespace qel {

namespace {

// The file a device made in memory, written as every save writes; false (the reason
// noted on the device) when it could not be.
bool WriteOutputFile(platform::PrintDevice& device) {
    // An empty name means there is no file to write, which counts as success.
    const std::string file = device.OutputFile();
    if (file.empty()) return true;
    // A printout is never read back: its size is the printer's concern.
    const int code = WriteFileAtomically(file, device.TakeOutput(), NoReadLimit);
    if (code != 0) device.NoteFailure(FileWriteErrorText(file, code));
    return code == 0;
}

// The date and time in the locale's short form.
std::string NowText() { return LocalDateTimeText(std::time(nullptr)); }

}  // namespace

void TPrintJob::SetupPrintPage() {
    platform::PrintDevice& device = *PrintCanvas;
    // Pixels per inch along the page's long side.
    const double inches = device.LongSideMillimetres() / 25.4;
    const int32_t longSide = device.Landscape() ? device.PageWidth() : device.PageHeight();
    // A long side of 3300 pixels on 279.4 mm is 11 inches, so 300 dots per inch; a device that
    // reports no length also gets 300.
    PrintDotsPerInch = inches > 0 ? static_cast<int32_t>(std::lround(longSide / inches)) : 300;
    if (PrintDotsPerInch <= 0) PrintDotsPerInch = 300;
    PrintLayoutDPI = PrintDotsPerInch;
    PrintFonts = MakePrintFonts(PrintDotsPerInch);
    device.SetFont(PrintFonts[pfNormal]);
    // Zero lines per page marks the first setup of a job, since BeginPrintJob clears the count; a
    // later call keeps the page size and margins.
    if (PrintLinesPerPage <= 0) {
        PrintPageWidth = device.PageWidth();
        PrintPageHeight = device.PageHeight();
        PrintLeftMargin = static_cast<int32_t>(std::lround(PrintDotsPerInch * 0.5));
        PrintRightMargin = PrintLeftMargin;
    }
    const platform::PrintFontMetrics m = device.Metrics();
    // For a height of 40 and a leading of 5 the three spacings give 54, 60 and 80 pixels. Another
    // setting keeps the previous line height, and the fallback below makes it positive before the
    // page height is divided by it.
    switch (Preferences.PrintLineSpacing) {
        case 0: PrintLineHeight = static_cast<int32_t>(std::lround((m.Height + m.ExternalLeading) * 1.2)); break;
        case 1: PrintLineHeight = m.Height + m.Height / 2; break;
        case 2: PrintLineHeight = 2 * m.Height; break;
        default: break;
    }
    PrintTextHeight = m.Height + m.ExternalLeading;
    PrintCharWidth = m.AverageCharWidth > 0 ? m.AverageCharWidth : 1;
    if (PrintLinesPerPage <= 0) PrintCharsPerLine = PrintPageWidth / PrintCharWidth;
    if (PrintLineHeight <= 0) PrintLineHeight = ScreenLineHeight > 0 ? ScreenLineHeight : 1;
    if (Printing || PrintLinesPerPage <= 0) PrintLinesPerPage = std::max(PrintPageHeight / PrintLineHeight, 5);
    PrintLine = 1;
}

bool TPrintJob::BeginPrintJob(platform::PrintDevice& device, const std::string& title, int32_t copies) {
    PrintTitle = title;
    PrintCopies = copies;
    PrintLinesPerPage = 0;
    PrintAbortState = 0;
    PrintPreviewLastPage = false;
    PrintCanvas = &device;
    bool open = false;
    // A file the job's pages cannot go to is refused before anything is printed.
    const std::string file = device.OutputFile();
    if (const int refused = file.empty() ? 0 : CheckSaveTarget(file)) {
        device.NoteFailure(FileWriteErrorText(file, refused));
    } else {
        try {
            open = device.Begin(title, copies);
        } catch (...) {
            // Printing stays set on this path, so the caller that catches the exception must clear
            // it.
            PrintCanvas = nullptr;
            throw;  // the caller reports the printer's failure
        }
    }
    if (open) {
        PrintJobOpen = 1;
        device.SetColor(RGBBlack);
        SetupPrintPage();
        // The header raises the number before printing it, so the first page shows 1.
        PrintPageNumber = 0;
        PrintPageHeader();
        return true;
    }
    ThrottledBeep();
    std::string text = "Printer initialization failed";
    const std::string why = device.FailureText();
    if (!why.empty()) text += "\n\n" + why;
    platform::MessageBoxRequest box;
    box.text = text;
    box.caption = "Error";
    box.icon = platform::MessageIcon::Warning;
    platform::Messages().ShowMessageBox(box);
    PrintCanvas = nullptr;
    PrintJobOpen = 0;
    Printing = 0;
    return false;
}

void TPrintJob::PrintPageHeader() {
    // The header's own lines never break the page (a page of 5 lines would start
    // a new one for ever).
    if (AltKeyHeld()) {
        // Takes the same three lines as a printed header, so the text starts at the same height,
        // but the page is not counted.
        PrintLine += 3;
        return;
    }
    platform::PrintDevice& device = *PrintCanvas;
    device.SetFont(PrintFonts[pfNormal]);
    device.SetColor(RGBBlack);
    PrintLine += 1;
    // A distributable program names itself and the number of the model it runs.
    const std::string file = Distributable ? "File: " + platform::Location().ProgramFile() + " (" +
                                                 std::to_string(DistributableModel) + ")"
                                           : "File:" + (PrintDocumentFile.empty() ? "(Untitled)" : PrintDocumentFile);
    device.DrawText(PrintLeftMargin, PrintLineY(), file);
    ++PrintPageNumber;
    const std::string right = NowText() + "  Page " + std::to_string(PrintPageNumber);
    device.DrawText(PrintPageWidth - PrintRightMargin - device.TextWidth(right), PrintLineY(), right);
    PrintLine += 2;
}

void TPrintJob::NewPrintPage() {
    if (PrintAbortState > 1) return;
    // Clears the 1 left by the preview's Next before the poll is asked.
    PrintAbortState = 0;
    // Every printer breaks its pages here: an Abort ends the job within the page.
    if (PrintStopped()) return;
    if (!PrintJobOpen || !PrintCanvas) return;
    if (PrintCanvas->IsPreview()) {
        // The result replaces the abort state, so a stop chosen in the preview also ends the print
        // loops.
        PrintAbortState = PrintCanvas->EndPage(PrintPreviewLastPage);
        PrintLine = 1;
        if (PrintPreviewLastPage || PrintAbortState > 1) return;
        PrintPageHeader();
        AdvancePrintLines(1);
        return;
    }
    PrintCanvas->EndPage(false);
    PrintLine = 1;
    PrintPageHeader();
    AdvancePrintLines(1);
}

void TPrintJob::AdvancePrintLines(int32_t n) {
    PrintLine += n;
    if (PrintJobOpen && PrintLine > PrintLinesPerPage - 3) {
        NewPrintPage();
        PrintLine += n;
    }
}

bool TPrintJob::EndPrintJob(bool) {
    bool written = true;
    if (PrintJobOpen && PrintCanvas) {
        if (PrintCanvas->IsPreview()) {
            // Set first so that NewPrintPage ends the page as the last one and adds no header;
            // after a stop, NewPrintPage returns without showing it.
            PrintPreviewLastPage = true;
            NewPrintPage();
        }
        written = PrintCanvas->End();
        if (written) written = WriteOutputFile(*PrintCanvas);
    }
    PrintJobOpen = 0;
    PrintCanvas = nullptr;
    PrintPreviewMode = 0;
    PrintPreviewLastPage = false;
    return written;
}

// Once the state reaches 2 the poll is not asked again, and the stop holds until BeginPrintJob
// clears it.
bool TPrintJob::PrintStopped() {
    if (PrintAbortState < 2 && PrintAbortPoll && PrintAbortPoll()) PrintAbortState = 2;
    return PrintAbortState >= 2;
}

void TPrintJob::SelectPrintFont(int32_t index) {
    if (PrintCanvas && index >= 0 && index < static_cast<int32_t>(PrintFonts.size()))
        PrintCanvas->SetFont(PrintFonts[static_cast<std::size_t>(index)]);
}

// At 300 dots per inch, 8 screen pixels become 8 * 300 / 96 = 25.
int32_t TPrintJob::PrintScaled(int32_t screenPixels) const {
    return static_cast<int32_t>(std::lround(screenPixels * PrintDotsPerInch / 96.0));
}

}  // namespace qel
