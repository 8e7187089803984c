/*
 * Keeps one shared print job and exposes its fields and operations as free names. The references
 * are bound to the fields of that job, so a write through a name and a change made by the job's
 * own methods are the same change. The fonts for a job are also built here from the print
 * preferences. A TPrintJob made elsewhere has its own state, which these names do not reach.
 */
#include "windows/print/PrintEngine.h"

#include <cmath>
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"

namespace qel {

namespace {
TPrintJob sharedJob;
}  // namespace

TPrintJob& SharedPrintJob() { return sharedJob; }
uint8_t& PrintPreviewMode = sharedJob.PrintPreviewMode;
uint8_t& PrintJobOpen = sharedJob.PrintJobOpen;
int32_t& PrintAbortState = sharedJob.PrintAbortState;
std::string& PrintTitle = sharedJob.PrintTitle;
int32_t& PrintCopies = sharedJob.PrintCopies;
// Points at the device given to BeginPrintJob, which the job does not own; it is null again once
// the job ends.
platform::PrintDevice*& PrintCanvas = sharedJob.PrintCanvas;
int32_t& PrintPageWidth = sharedJob.PrintPageWidth;
int32_t& PrintPageHeight = sharedJob.PrintPageHeight;
int32_t& PrintDotsPerInch = sharedJob.PrintDotsPerInch;
int32_t& PrintLayoutDPI = sharedJob.PrintLayoutDPI;
int32_t& PrintLeftMargin = sharedJob.PrintLeftMargin;
int32_t& PrintRightMargin = sharedJob.PrintRightMargin;
int32_t& PrintLineHeight = sharedJob.PrintLineHeight;
int32_t& PrintTextHeight = sharedJob.PrintTextHeight;
int32_t& PrintCharWidth = sharedJob.PrintCharWidth;
int32_t& PrintCharsPerLine = sharedJob.PrintCharsPerLine;
int32_t& PrintLinesPerPage = sharedJob.PrintLinesPerPage;
int32_t& PrintLine = sharedJob.PrintLine;
int32_t& PrintPageNumber = sharedJob.PrintPageNumber;
std::string& PrintDocumentFile = sharedJob.PrintDocumentFile;
std::string& PrintDistributableModel = sharedJob.PrintDistributableModel;
std::array<platform::PrintFontDesc, 6>& PrintFonts = sharedJob.PrintFonts;
bool& PrintPreviewLastPage = sharedJob.PrintPreviewLastPage;

// Codes 0 and 2 share 7 points; a code outside 0 to 6 gives 0, on which MakePrintFonts leaves the
// small font at the normal height.
int32_t SmallPrintPoints(int32_t sizeCode) {
    switch (sizeCode) {
        case 0:
        case 2: return 7;
        case 1: return 6;
        case 3: return 8;
        case 4: return 9;
        case 5: return 10;
        case 6: return 12;
        default: return 0;  // the normal height
    }
}

std::array<platform::PrintFontDesc, 6> MakePrintFonts(int32_t dotsPerInch) {
    platform::PrintFontDesc normal;
    normal.Face = FontFaceName(Preferences.PrintFont);
    normal.Height = std::abs(FontHeightForSize(Preferences.PrintFontSize, dotsPerInch));
    const int32_t smallPoints = SmallPrintPoints(Preferences.PrintFontSize);
    platform::PrintFontDesc small = normal;
    // A point is 1/72 inch and the division truncates: 7 points at 300 dots per inch give 2100 /
    // 72 = 29 pixels.
    if (smallPoints > 0) small.Height = dotsPerInch * smallPoints / 72;
    std::array<platform::PrintFontDesc, 6> fonts{normal, normal, normal, small, normal, small};
    fonts[pfBold].Bold = true;
    fonts[pfItalic].Italic = true;
    fonts[pfSymbol].Face = "Symbol";
    fonts[pfSmallSymbol].Face = "Symbol";
    return fonts;
}

bool AltKeyHeld() { return platform::Keys().IsKeyDown(platform::Key::Alt); }

// Needs the shared job's PrintCanvas to be set, since the page is measured through it;
// BeginPrintJob makes this call itself.
void SetupPrintPage() { sharedJob.SetupPrintPage(); }
bool BeginPrintJob(platform::PrintDevice& device, const std::string& title, int32_t copies) {
    return sharedJob.BeginPrintJob(device, title, copies);
}
void PrintPageHeader() { sharedJob.PrintPageHeader(); }
void NewPrintPage() { sharedJob.NewPrintPage(); }
void AdvancePrintLines(int32_t n) { sharedJob.AdvancePrintLines(n); }
bool EndPrintJob(bool stopped) { return sharedJob.EndPrintJob(stopped); }
int32_t PrintLineY() { return sharedJob.PrintLineY(); }

}  // namespace qel
