#include "plots/ui/PlotForm.h"

#include <algorithm>
#include <QCloseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QMdiArea>
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/model/PlotEditCaptions.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/view/PlotCopy.h"
#include "plots/view/PlotWindowPaint.h"

namespace qel {

PlotCanvas::PlotCanvas(int32_t number, QWidget* parent) : QWidget(parent), number_(number) {}

void PlotCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TPlotWindow* w = PlotWindow(number_);
    // The window is white when the scale labels ask for a white background.
    const bool white = w && w->Settings.AxisTextColor[0] != 0;
    painter.fillRect(rect(), white ? QColor(Qt::white) : palette().color(QPalette::Window));
    if (!w) return;
    platform::QtDrawingSurface surface(painter);
    const TIntRect drawn = PaintPlotWindow(*w, surface);
    // The scroll range takes in everything drawn.
    const QSize needed(std::max(drawn.Right + 4, minimumWidth()), std::max(drawn.Bottom + 4, minimumHeight()));
    if (minimumSize() != needed) setMinimumSize(needed);
}

PlotForm::PlotForm(int32_t number, QWidget* parent)
    : ChildSubWindow(PlotWindowKind(number), "Plot Window " + std::to_string(number), parent), number_(number) {
    canvas_ = new PlotCanvas(number);
    scroll_ = new QScrollArea;
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(true);
    SetContent(scroll_);
    resize(420, 260);
}

TPlotWindow* PlotForm::Model() const { return PlotWindow(number_); }

void PlotForm::FollowModel() {
    TPlotWindow* w = Model();
    if (!w) return;
    setWindowTitle(platform::FromWindows1252(w->Caption()));
    // The canvas holds the plot area with the margins a new window gets around it.
    const TSmallRectArray& area = w->Settings.PlotArea;
    canvas_->setMinimumSize(std::max<int>(area[2] + PlotWindowMarginRight, canvas_->minimumWidth()),
                            std::max<int>(area[3] + PlotWindowMarginBottom, canvas_->minimumHeight()));
    if (w->Shown() && !isVisible()) {
        if (!sized_) {
            // The first showing takes the model's client size, the frame around it.
            resize(w->ClientWidth() + 24, w->ClientHeight() + 40);
            sized_ = true;
        }
        Show();
        if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    } else if (!w->Shown() && isVisible()) {
        Hide();
    }
    canvas_->update();
}

std::string PlotForm::CommandCaption(WindowCommand command) const {
    TPlotEditState state;
    if (const TPlotWindow* w = Model())
        for (const TPlotTextItem& t : w->Texts) state.SelectedTexts += t.Selected ? 1 : 0;
    const std::string caption = PlotEditCaption(command, state);
    return caption.empty() ? StandardCommandCaption(command) : caption;
}

void PlotForm::Copy() {
    TPlotWindow* w = Model();
    if (!w || !w->HasPlot()) return;
    // Selected texts are copied as texts, not as a picture of the plot.
    for (const TPlotTextItem& t : w->Texts)
        if (t.Selected) return;
    CopyPlotToClipboard(*w);
}

void PlotForm::OnActivated() {
    CurrentPlotWindow = number_;
    if (Printing) return;
    // The lines that follow their tables take what the tables hold now.
    if (TPlotWindow* w = Model(); w && CheckHotWire(*w)) canvas_->update();
}

void PlotForm::closeEvent(QCloseEvent* event) {
    ChildSubWindow::closeEvent(event);
    // Closing only hides the window; the model keeps its lines.
    if (TPlotWindow* w = Model(); w && w->Shown()) w->Hide();
}

void InstallPlotWindowViews() {
    SetPlotWindowViewHook([](int32_t number) {
        if (auto* form = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(number)))) form->FollowModel();
    });
}

}  // namespace qel
