/*
 * Keeps the canvas inside a scrolling window large enough for the diagram's content. New content,
 * a changed tool strip and a resized window all end in Fit, which works out which scroll bars will
 * show and sizes the canvas to match. The living areas share one list, through which a single
 * model event scrolls them all home.
 */
#include "diagram/ui/DiagramScrollArea.h"

#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <vector>
#include "core/base/ModelEvents.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramScrollExtent.h"

namespace qel {

namespace {

// Holds plain pointers, so the destructor has to take its area out before the next model event
// walks the list.
std::vector<DiagramScrollArea*> liveAreas;

void ScrollEveryDiagramHome(const TModelEventArgs&) {
    for (DiagramScrollArea* area : liveAreas) area->ScrollHome();
}

}  // namespace

DiagramScrollArea::DiagramScrollArea(DiagramCanvas* canvas) : canvas_(canvas) {
    liveAreas.push_back(this);
    ListenToModelEvent(ModelEvent::NewModel, ScrollEveryDiagramHome);
    setObjectName("DiagramScrollArea");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
    setWidget(canvas);
}

DiagramScrollArea::~DiagramScrollArea() { std::erase(liveAreas, this); }

void DiagramScrollArea::SetContent(const TIntRect& content) {
    // The content comes with painting, so an unchanged rectangle stops here instead of being laid
    // out again.
    if (content == content_) return;
    content_ = content;
    Fit();
}

void DiagramScrollArea::ScrollHome() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void DiagramScrollArea::SetToolStrip(QWidget* bar) {
    strip_ = bar;
    if (bar && bar->parentWidget() != this) bar->setParent(this);
    setViewportMargins(0, bar ? bar->sizeHint().height() : 0, 0, 0);
    PlaceToolStrip();
    Fit();
}

void DiagramScrollArea::PlaceToolStrip() {
    if (!strip_) return;
    // Across the window; a window narrower than the bar cuts it off rather than
    // squeezing its buttons over each other.
    const int frame = frameWidth();
    const QSize wanted = strip_->sizeHint();
    strip_->setGeometry(frame, frame, std::max(width() - 2 * frame, wanted.width()), wanted.height());
    strip_->raise();
}

void DiagramScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    PlaceToolStrip();
    Fit();
}

void DiagramScrollArea::Fit() {
    // The client area without scroll bars decides whether they are needed; a bar that
    // shows takes its room from the other direction.
    const QSize client = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int w = client.width(), h = client.height();
    const bool across = content_.Right + diagram::ScrollMarkerWidth > w;
    if (across) h -= bar;
    if (content_.Bottom + diagram::ScrollMarkerHeight > h) {
        w -= bar;
        // The vertical bar may force the horizontal one. With a 400 x 300 client, a 16 pixel bar
        // and content that needs 390 across and 500 down, w falls to 384 and h then to 284.
        // Testing across first keeps the bar from being taken off h twice.
        if (!across && content_.Right + diagram::ScrollMarkerWidth > w) h -= bar;
    }
    const TPoint range = diagram::ScrollRange(content_, w, h);
    if (canvas_->size() != QSize(range.X, range.Y)) canvas_->resize(range.X, range.Y);
}

}  // namespace qel
