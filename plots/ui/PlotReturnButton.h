// The plot window's button back to the diagram window whose plot button showed it:
// hidden until a diagram shows the plot, kept in the bottom-right corner of the
// client area while the window is resized or scrolled.
#pragma once
#include <QToolButton>
#include <functional>

class QAbstractScrollArea;

namespace qel {

class PlotReturnButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlotReturnButton(QAbstractScrollArea* area);
    // Shown with where to go back to; a press hides it, hides the plot window
    // (hidePlot) and goes back.
    void Arm(std::function<void()> hidePlot, std::function<void()> back);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QWidget* viewport_;
    std::function<void()> hidePlot_, back_;
};

}  // namespace qel
