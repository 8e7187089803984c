// The scrolled client area of a diagram window: the canvas is as large as the
// diagram's content (and at least the client area), so every position on it is a
// diagram coordinate and scrolling moves the view, never the items.
#pragma once
#include <QScrollArea>
#include "core/base/DrawingHelpers.h"

namespace qel {

class DiagramCanvas;

class DiagramScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit DiagramScrollArea(DiagramCanvas* canvas);
    ~DiagramScrollArea() override;
    // The content as last painted: the canvas grows or shrinks to cover it.
    void SetContent(const TIntRect& content);
    // Both scroll positions back to 0; every diagram window does so for a new model.
    void ScrollHome();
    // The edit tool bar in a strip above the client area, so that it covers no part
    // of the diagram; nullptr gives the strip back to the diagram.
    void SetToolStrip(QWidget* bar);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();
    void PlaceToolStrip();
    DiagramCanvas* canvas_;
    QWidget* strip_ = nullptr;
    TIntRect content_{};
};

}  // namespace qel
