/*
 * Fits a distributable model's diagram to its window when the model asks for it. A false result
 * changes nothing in the canvas, which asks again at its next paint.
 */
#include "diagram/ui/DiagramScreenFit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramOutput.h"

namespace qel {

namespace {

bool ModelAsksForFit() {
    // Models count from 1, so model 3 reads entry 2; the range test keeps the index inside the
    // table.
    if (!Distributable || DistributableModel < 1 || DistributableModel > static_cast<int32_t>(DistributableSlots)) return false;
    return DistributableHeader.FitDiagram[static_cast<std::size_t>(DistributableModel - 1)] != 0;
}

QMdiSubWindow* SubWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

}  // namespace

bool FitDistributableDiagram(DiagramCanvas& canvas) {
    if (!ModelAsksForFit()) return false;
    QMdiSubWindow* sub = SubWindowOf(&canvas);
    // The fit waits until the window is maximized and active.
    if (!sub || !sub->isMaximized() || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub) return false;
    const QSize client = canvas.ClientSize();
    diagram::TDiagramModel& d = diagram::Diagram();
    if (!diagram::FitWindowToScreen(d, canvas.WindowNumber(), client.width(), client.height(), false)) return false;
    // The fit changed the model, so the widgets over it are placed anew.
    canvas.Sync();
    return true;
}

}  // namespace qel
