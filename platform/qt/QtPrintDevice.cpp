/*
 * Draws a print job page by page through one QPainter, onto a system printer or into a PDF kept in
 * memory. The constructor picks the target, Begin starts the painter on it, and text, lines and
 * frames then use that painter until End closes it. Font and colour are held as state between
 * calls. For a PDF, TakeOutput is due after End, which completes the bytes.
 */
#include "platform/qt/QtPrintDevice.h"

#include <QPdfWriter>
#include <QPrinter>
#include "platform/qt/FontFaces.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

// Before Begin the font is only remembered; Begin applies it once the painter is active.
void QtPainterPrintDevice::SetFont(const PrintFontDesc& font) {
    font_ = font;
    if (painter_.isActive()) painter_.setFont(FaceFont(font.Face, font.Height, font.Bold, font.Italic));
}

// Measuring and drawing both convert through here, so a width from TextWidth fits what DrawText
// puts on the page.
QString QtPainterPrintDevice::Shown(const std::string& text) const {
    return IsSymbolFace(font_.Face) ? SymbolText(text) : FromWindows1252(text);
}

PrintFontMetrics QtPainterPrintDevice::Metrics() {
    const QFontMetrics fm = painter_.fontMetrics();
    return {fm.ascent() + fm.descent(), fm.leading(), fm.averageCharWidth(), fm.ascent(), fm.capHeight()};
}

int32_t QtPainterPrintDevice::TextWidth(const std::string& text) {
    return painter_.fontMetrics().horizontalAdvance(Shown(text));
}

// Takes 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. The colour reaches the painter with
// the next text or line.
void QtPainterPrintDevice::SetColor(uint32_t rgb) {
    color_ = QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void QtPainterPrintDevice::DrawText(int32_t x, int32_t y, const std::string& text) {
    painter_.setPen(color_);
    // y is the top of the text, but QPainter places text by its baseline, hence the added ascent.
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), Shown(text));
}

void QtPainterPrintDevice::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QPen pen(color_);
    // The width follows the resolution so that lines keep their thickness on paper: 300 dpi gives
    // 2 pixels, and anything below 300 gives 1.
    pen.setWidth(std::max(1, painter_.device()->logicalDpiY() / 150));
    painter_.setPen(pen);
    painter_.drawLine(x1, y1, x2, y2);
}

std::unique_ptr<DrawingSurface> QtPainterPrintDevice::FrameSurface(const SurfaceFrame& frame) {
    if (!painter_.isActive()) return PrintDevice::FrameSurface(frame);
    return std::make_unique<QtFrameSurface>(painter_, frame);
}

QtPagedPrintDevice::QtPagedPrintDevice(const std::string& printerName, const std::string& pdfFile, bool landscape,
                                       int32_t copies)
    : pdfFile_(pdfFile), landscape_(landscape) {
    const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!pdfFile.empty()) {
        // The buffer must be open before the writer's painter begins, or there is nothing to write
        // into.
        pdf_.open(QIODevice::WriteOnly);
        auto writer = std::make_unique<QPdfWriter>(&pdf_);
        writer->setResolution(300);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
        device_ = std::move(writer);
    } else {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(QString::fromStdString(printerName));
        printer->setPageOrientation(orientation);
        printer->setCopyCount(std::max(1, copies));
        device_ = std::move(printer);
    }
}

QtPagedPrintDevice::~QtPagedPrintDevice() {
    // painter_ belongs to the base class and outlives device_, so an unfinished job has to end
    // here while its device still exists.
    if (painter_.isActive()) painter_.end();
}

bool QtPagedPrintDevice::Begin(const std::string& title, int32_t copies) {
    if (auto* writer = dynamic_cast<QPdfWriter*>(device_.get())) {
        writer->setTitle(FromWindows1252(title));
    } else if (auto* printer = dynamic_cast<QPrinter*>(device_.get())) {
        printer->setDocName(FromWindows1252(title));
        printer->setCopyCount(std::max(1, copies));
        if (!printer->isValid()) {
            failure_ = "The printer is not available.";
            return false;
        }
    }
    if (!painter_.begin(device_.get())) {
        failure_ = pdfFile_.empty() ? "The printer cannot start the job." : "The file " + pdfFile_ + " cannot be written.";
        return false;
    }
    SetFont(font_.Face.empty() ? PrintFontDesc{"Arial", 38, false, false} : font_);
    return true;
}

int32_t QtPagedPrintDevice::PageWidth() { return device_->width(); }
int32_t QtPagedPrintDevice::PageHeight() { return device_->height(); }

double QtPagedPrintDevice::LongSideMillimetres() {
    // The longer side whatever the orientation: 297 for the A4 PDF, which has no margins.
    const QRectF page = device_->pageLayout().paintRect(QPageLayout::Millimeter);
    return std::max(page.width(), page.height());
}

int32_t QtPagedPrintDevice::EndPage(bool) {
    device_->newPage();
    return 0;
}

bool QtPagedPrintDevice::End() {
    // Without a running job, after a failed Begin for instance, this returns false and leaves the
    // earlier failure text alone.
    if (!painter_.isActive()) return false;
    const bool ok = painter_.end();
    if (!ok) failure_ = pdfFile_.empty() ? "The printer failed." : "The pages for " + pdfFile_ + " could not be made.";
    return ok;
}

std::vector<uint8_t> QtPagedPrintDevice::TakeOutput() {
    // A reference to the buffer's own bytes, so they are copied before the clear. A second call,
    // or a printer job, gives an empty vector.
    const QByteArray& bytes = pdf_.data();
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    pdf_.buffer().clear();
    return out;
}

}  // namespace qel::platform
