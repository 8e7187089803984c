/*
 * Keeps a tool button in the bottom-right corner of a scroll area's viewport and runs two stored
 * callbacks when it is pressed. Arm stores the callbacks and shows the button; a click hides it,
 * takes them out and calls hidePlot before back. The event filter on the viewport calls Place on a
 * resize or layout request.
 */
#include "plots/ui/PlotReturnButton.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace qel {

PlotReturnButton::PlotReturnButton(QAbstractScrollArea* area) : QToolButton(area->viewport()), viewport_(area->viewport()) {
    setObjectName("ReturntoDiagramBtn");
    setText("Diagram");
    setToolTip("Return to the diagram window");
    setArrowType(Qt::LeftArrow);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    adjustSize();
    hide();
    viewport_->installEventFilter(this);
    connect(this, &QToolButton::clicked, this, [this] {
        hide();
        // Taken out first: going back may arm the button again.
        const auto hidePlot = std::move(hidePlot_);
        const auto back = std::move(back_);
        // A moved-from std::function has an unspecified value, so both members are emptied
        // explicitly.
        hidePlot_ = back_ = nullptr;
        if (hidePlot) hidePlot();
        if (back) back();
    });
}

void PlotReturnButton::Arm(std::function<void()> hidePlot, std::function<void()> back) {
    hidePlot_ = std::move(hidePlot);
    back_ = std::move(back);
    Place();
    show();
    raise();
}

bool PlotReturnButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) Place();
    return QToolButton::eventFilter(watched, event);
}

void PlotReturnButton::Place() {
    move(viewport_->width() - width(), viewport_->height() - height());
    raise();
}

}  // namespace qel
