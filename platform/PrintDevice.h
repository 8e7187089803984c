// Our layer in place of the printer and its device context: a print job draws text
// and lines in printer pixels, page by page, onto a printer, a PDF file or the
// preview's page picture. The print engine and the windows' print routines draw
// through it and never see which one it is.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/DrawingSurface.h"

namespace qel::platform {

struct PrintFontDesc {
    std::string Face;       // as the program names it ("Arial", "Symbol", ...)
    int32_t Height = 0;     // character height in printer pixels
    bool Bold = false;
    bool Italic = false;
    bool operator==(const PrintFontDesc&) const = default;
};

struct PrintFontMetrics {
    int32_t Height = 0;           // ascent + descent
    int32_t ExternalLeading = 0;
    int32_t AverageCharWidth = 0;
    // From the top of a text to its baseline, and a capital's height over the
    // baseline: where an accent over a letter goes. 0 when the device does not say.
    int32_t Ascent = 0;
    int32_t CapHeight = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Begins the document; false when the printer or file cannot take it.
    virtual bool Begin(const std::string& title, int32_t copies) = 0;
    // Why Begin or End failed, for the message; empty when nothing is known.
    virtual std::string FailureText() { return {}; }
    // Why the print engine ended the job (the file could not be written).
    virtual void NoteFailure(const std::string& /*text*/) {}
    // A device that makes a file (a PDF) makes it in memory: the file it is for, and
    // its bytes once End succeeded. The print engine writes the file as every save
    // does, so a folder, device or pipe in its place is refused, never opened, and a
    // failed write leaves no half file. Empty for a printer or a preview.
    virtual std::string OutputFile() { return {}; }
    virtual std::vector<uint8_t> TakeOutput() { return {}; }
    virtual int32_t PageWidth() = 0;   // printable, in pixels
    virtual int32_t PageHeight() = 0;
    // The physical page's long side in millimetres (for the dots per inch).
    virtual double LongSideMillimetres() = 0;
    virtual bool Landscape() { return false; }

    virtual void SetFont(const PrintFontDesc& font) = 0;
    virtual PrintFontMetrics Metrics() = 0;
    // Width of a Windows-1252 text in the current font.
    virtual int32_t TextWidth(const std::string& text) = 0;
    virtual void SetColor(uint32_t rgb) = 0;
    // The text's top-left corner at (x, y); Symbol-face text shows its code points'
    // Greek and mathematical characters.
    virtual void DrawText(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // A surface on the current page that takes a window's drawing in the window's
    // pixels and lays it into the frame (turned texts, pens and fonts scaled with
    // it), so that a window prints as it shows. Used and dropped within one page.
    virtual std::unique_ptr<DrawingSurface> FrameSurface(const SurfaceFrame& frame);

    // A preview shows each page and waits for the user; a printer starts a new page.
    virtual bool IsPreview() { return false; }
    // Printer: the next page. Preview: shows the page, waits, clears it for the next
    // one; 1 next page, 2 stop. lastPage: the preview offers only Done.
    virtual int32_t EndPage(bool lastPage) = 0;
    // Ends the document; false when it could not be finished (a file not written).
    virtual bool End() = 0;
};

// The printers of the system and the ways to print to them or to a PDF file.
class Printers {
public:
    virtual ~Printers() = default;
    virtual std::vector<std::string> Names() = 0;
    // The printer a job goes to; empty: none is installed.
    virtual std::string CurrentPrinter() = 0;
    virtual void SetCurrentPrinter(const std::string& name) = 0;
    virtual bool LandscapeOrientation() = 0;
    virtual void SetLandscapeOrientation(bool landscape) = 0;
    virtual int32_t Copies() = 0;
    virtual void SetCopies(int32_t copies) = 0;
    // A device for the current printer, or for a PDF file when pdfFile is given (made
    // in memory: see OutputFile).
    virtual std::unique_ptr<PrintDevice> OpenDevice(const std::string& pdfFile) = 0;
};

// The printers in use; nullptr while nothing can print (a run without a display).
Printers* CurrentPrinters();
void InstallPrinters(Printers* printers);

}  // namespace qel::platform
