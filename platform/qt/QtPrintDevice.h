// The print device on a QPainter: a printer or a PDF file (QtPagedPrintDevice) and
// the picture of one page that the preview shows (drawn by the same code).
#pragma once
#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <memory>
#include "platform/PrintDevice.h"

class QPagedPaintDevice;

namespace qel::platform {

// Text, fonts and lines on a painter that a subclass provides.
class QtPainterPrintDevice : public PrintDevice {
public:
    void SetFont(const PrintFontDesc& font) override;
    PrintFontMetrics Metrics() override;
    int32_t TextWidth(const std::string& text) override;
    void SetColor(uint32_t rgb) override;
    void DrawText(int32_t x, int32_t y, const std::string& text) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    // The page's own painter, moved and scaled into the frame.
    std::unique_ptr<DrawingSurface> FrameSurface(const SurfaceFrame& frame) override;

protected:
    QString Shown(const std::string& text) const;
    QPainter painter_;
    PrintFontDesc font_;
    QColor color_ = Qt::black;
};

// A printer of the system, or a PDF file when a file name is given (its pages made
// in memory for the print engine to write).
class QtPagedPrintDevice : public QtPainterPrintDevice {
public:
    QtPagedPrintDevice(const std::string& printerName, const std::string& pdfFile, bool landscape, int32_t copies);
    ~QtPagedPrintDevice() override;
    bool Begin(const std::string& title, int32_t copies) override;
    std::string FailureText() override { return failure_; }
    void NoteFailure(const std::string& text) override { failure_ = text; }
    std::string OutputFile() override { return pdfFile_; }
    std::vector<uint8_t> TakeOutput() override;
    int32_t PageWidth() override;
    int32_t PageHeight() override;
    double LongSideMillimetres() override;
    bool Landscape() override { return landscape_; }
    int32_t EndPage(bool lastPage) override;
    bool End() override;

private:
    QBuffer pdf_;  // before device_, which writes into it
    std::unique_ptr<QPagedPaintDevice> device_;
    std::string pdfFile_;
    bool landscape_ = false;
    std::string failure_;
};

}  // namespace qel::platform
