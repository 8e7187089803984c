// The print fonts every job makes at its resolution, and the state of the job the
// windows' print routines still share.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "platform/PrintDevice.h"
#include "windows/print/PrintJob.h"

namespace qel {

// The job every print routine prints into, while they are moved to a job of their
// own: its state under the names the routines use.
TPrintJob& SharedPrintJob();
extern uint8_t& PrintPreviewMode;
extern uint8_t& PrintJobOpen;
extern int32_t& PrintAbortState;
extern std::string& PrintTitle;
extern int32_t& PrintCopies;
extern platform::PrintDevice*& PrintCanvas;
extern int32_t &PrintPageWidth, &PrintPageHeight;
extern int32_t &PrintDotsPerInch, &PrintLayoutDPI;
extern int32_t &PrintLeftMargin, &PrintRightMargin;
extern int32_t &PrintLineHeight, &PrintTextHeight, &PrintCharWidth, &PrintCharsPerLine;
extern int32_t& PrintLinesPerPage;
extern int32_t& PrintLine;
extern int32_t& PrintPageNumber;
extern std::string& PrintDocumentFile;
extern std::string& PrintDistributableModel;

// The six print fonts: 0 normal, 1 bold, 2 italic, 3 small, 4 Symbol, 5 small Symbol.
enum TPrintFontIndex : int32_t { pfNormal = 0, pfBold, pfItalic, pfSmall, pfSymbol, pfSmallSymbol };
extern std::array<platform::PrintFontDesc, 6>& PrintFonts;
// The fonts of the print preferences at a resolution.
std::array<platform::PrintFontDesc, 6> MakePrintFonts(int32_t dotsPerInch);
// The small font's points for a print size code.
int32_t SmallPrintPoints(int32_t sizeCode);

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
bool AltKeyHeld();

// The y of the current line's top.
int32_t PrintLineY();
// The preview's last page offers only Done.
extern bool& PrintPreviewLastPage;

}  // namespace qel
