// The one print job every window prints into: it is opened once, the windows' print
// routines draw on its device line by line, and the engine breaks the pages and puts
// the header on each (the document's file, date, time and page number). The job goes
// to a printer, a PDF file or the preview; the print routines do not know which.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "platform/PrintDevice.h"

namespace qel {

// The job's state, read and written by the print routines of the windows.
extern uint8_t PrintPreviewMode;   // 1: the job goes to the preview (cleared by EndPrintJob)
extern uint8_t PrintJobOpen;
// 0 printing, 1 the preview's Next was pressed, 2 or more stopped by the user: page
// breaks do nothing and print loops stop.
extern int32_t PrintAbortState;
extern std::string PrintTitle;
extern int32_t PrintCopies;
extern platform::PrintDevice* PrintCanvas;  // where the routines draw while a job is open
extern int32_t PrintPageWidth, PrintPageHeight;
extern int32_t PrintDotsPerInch, PrintLayoutDPI;
extern int32_t PrintLeftMargin, PrintRightMargin;
extern int32_t PrintLineHeight, PrintTextHeight, PrintCharWidth, PrintCharsPerLine;
extern int32_t PrintLinesPerPage;  // 0 until the page is set up
extern int32_t PrintLine;          // 1-based; a line's top is PrintLine * PrintLineHeight
extern int32_t PrintPageNumber;

// What the header names: "File:" + the document's path, or in a distributable
// program the program file and its model. The shell sets them before a job.
extern std::string PrintDocumentFile;
extern std::string PrintDistributableModel;

// The six print fonts: 0 normal, 1 bold, 2 italic, 3 small, 4 Symbol, 5 small Symbol.
enum TPrintFontIndex : int32_t { pfNormal = 0, pfBold, pfItalic, pfSmall, pfSymbol, pfSmallSymbol };
extern std::array<platform::PrintFontDesc, 6> PrintFonts;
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
inline int32_t PrintLineY() { return PrintLine * PrintLineHeight; }
// The preview's last page offers only Done.
extern bool PrintPreviewLastPage;

}  // namespace qel
