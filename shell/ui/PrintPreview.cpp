/*
 * Draws a print job into an image and shows it page by page, waiting for the user after each one.
 * The device owns the window and one page image, which it reuses: Begin creates the image, EndPage
 * shows it and clears it, End hides the window. EndPage blocks inside ShowPage until a button, a
 * key or closing the window sets decision_, where 0 means still waiting, 1 next page and 2 stop.
 */
#include "shell/ui/PrintPreview.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"

namespace qel {

// F1 in Print Preview opens this help page.

namespace {
// The preview page: A4 at 100 pixels per inch.
constexpr int PageWidthPx = 827, PageHeightPx = 1169;
}  // namespace

PrintPreviewWindow::PrintPreviewWindow(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Printing);
    setObjectName(QStringLiteral("PreviewDlg"));
    setWindowTitle(QStringLiteral("Print Preview"));
    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameStyle(QFrame::Box);
    next_ = new QPushButton(QStringLiteral("Next"), this);
    next_->setObjectName(QStringLiteral("NextBtn"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(image_, 1);
    layout->addLayout(buttons);
    connect(next_, &QPushButton::clicked, this, [this] { Decide(1); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Decide(2); });
}

// Only stores the answer; the waiting loop in ShowPage notices it and returns.
void PrintPreviewWindow::Decide(int32_t decision) { decision_ = decision; }

int32_t PrintPreviewWindow::ShowPage(const QImage& page, bool lastPage) {
    // The page fits the window's height, keeping its proportions.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // Leaves 80 pixels of the screen free but never goes below 200: a screen 800 high gives a page
    // 720 high and about 509 wide.
    const int height = std::max(200, screen.height() - 80);
    image_->setPixmap(QPixmap::fromImage(page.scaledToHeight(height, Qt::SmoothTransformation)));
    next_->setEnabled(!lastPage);
    cancel_->setText(lastPage ? QStringLiteral("Done") : QStringLiteral("Cancel"));
    move(screen.topLeft());
    show();
    raise();
    activateWindow();
    (lastPage ? cancel_ : next_)->setFocus();
    // Cleared for each page, or the answer to the previous one would end the wait at once.
    decision_ = 0;
    ++pages_;
    QEventLoop loop;
    while (decision_ == 0 && isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    // A window hidden without an answer leaves 0, which counts as stop. Done on the last page also
    // gives 2.
    return decision_ == 1 ? 1 : 2;
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            // On the last page Next is disabled, so these keys are swallowed here.
            if (next_->isEnabled()) Decide(1);
            return;
        case Qt::Key_Escape: Decide(2); return;
        default: QDialog::keyPressEvent(event);
    }
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
    // Without this answer, closing would still end the wait, but only through the visibility test.
    Decide(2);
    event->accept();
}

PreviewPrintDevice::PreviewPrintDevice(QWidget* parent) : window_(new PrintPreviewWindow(parent)) {}

PreviewPrintDevice::~PreviewPrintDevice() {
    if (painter_.isActive()) painter_.end();
    // Deleting the window also removes it from its Qt parent, so the parent does not delete it
    // again.
    delete window_;
}

bool PreviewPrintDevice::Begin(const std::string&, int32_t) {
    page_ = QImage(PageWidthPx, PageHeightPx, QImage::Format_RGB32);
    if (page_.isNull()) {
        ShowMessageDialog(LoadMessageText(ErrPreviewBitmap), mkError, true);
        return false;
    }
    // A new QImage has undefined contents, so it needs filling before anything is drawn.
    page_.fill(Qt::white);
    if (!painter_.begin(&page_)) {
        ShowMessageDialog(LoadMessageText(ErrPreviewBitmap), mkError, true);
        return false;
    }
    painter_.setRenderHint(QPainter::TextAntialiasing);
    return true;
}

int32_t PreviewPrintDevice::EndPage(bool lastPage) {
    ++pagesShown_;
    // Drawing must be finished before the image is shown and cleared. Starting the painter again
    // resets its state, so the font is set once more for the next page. This happens after the
    // last page too, which is why End has a painter to stop.
    painter_.end();
    const int32_t decision = window_->ShowPage(page_, lastPage);
    page_.fill(Qt::white);
    painter_.begin(&page_);
    SetFont(font_);
    return decision;
}

bool PreviewPrintDevice::End() {
    if (painter_.isActive()) painter_.end();
    window_->hide();
    return true;
}

}  // namespace qel
