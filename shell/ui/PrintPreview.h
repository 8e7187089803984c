// The Print Preview window and the device that draws each page into its picture:
// the page shows with Next and Cancel; on the last page Next is off and Cancel reads
// "Done".
#pragma once
#include <QDialog>
#include <QImage>
#include "platform/qt/QtPrintDevice.h"

class QLabel;
class QPushButton;

namespace qel {

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(QWidget* parent = nullptr);
    // Shows the page and waits: 1 next page, 2 stop.
    int32_t ShowPage(const QImage& page, bool lastPage);
    QPushButton* NextButton() const { return next_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Pages shown so far.
    int32_t PageCount() const { return pages_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Decide(int32_t decision);
    QLabel* image_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int32_t decision_ = 0;
    int32_t pages_ = 0;
};

class PreviewPrintDevice : public platform::QtPainterPrintDevice {
public:
    explicit PreviewPrintDevice(QWidget* parent);
    ~PreviewPrintDevice() override;
    bool Begin(const std::string& title, int32_t copies) override;
    int32_t PageWidth() override { return page_.width(); }
    int32_t PageHeight() override { return page_.height(); }
    double LongSideMillimetres() override { return 297.0; }
    bool IsPreview() override { return true; }
    int32_t EndPage(bool lastPage) override;
    bool End() override;
    int32_t PagesShown() const { return pagesShown_; }

private:
    QImage page_;
    PrintPreviewWindow* window_ = nullptr;
    int32_t pagesShown_ = 0;
};

}  // namespace qel
