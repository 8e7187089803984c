#include "shell/ui/DocumentWindowLayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdlib>
#include "diagram/model/DiagramModel.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramButtons.h"
#include "shell/DocumentFile.h"
#include "windows/ChildWindow.h"
#include "windows/ui/ChildSubWindow.h"

namespace qel {

namespace {

// A stored rectangle counts from the main window's corner: the reader takes off the
// frame's border (4) and its caption and menu (42) to place the window in the area.
constexpr int StoredLeft = 4, StoredTop = 42;
// A stored window this small (or none at all) keeps the place it has.
constexpr int SmallestStored = 50;

ChildSubWindow* SubWindowOfKind(int32_t kind) { return dynamic_cast<ChildSubWindow*>(WindowOfKind(kind)); }

// The place a window comes back to: its normal place even when maximised or
// minimised, which a sub-window tells only in its normal state.
QRect PlaceOf(QMdiSubWindow& w) {
    if (!w.isMaximized() && !w.isMinimized()) return w.geometry();
    QMdiArea* area = w.mdiArea();
    QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    const Qt::WindowStates state = w.windowState();
    w.setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    const QRect normal = w.geometry();
    w.setWindowState(state);
    if (front && area->activeSubWindow() != front) area->setActiveSubWindow(front);
    return normal;
}

std::array<int16_t, 4> StoredRect(const QRect& r) {
    const int left = r.x() + StoredLeft, top = r.y() + StoredTop;
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + r.width()),
            static_cast<int16_t>(top + r.height())};
}

void PlaceFromStored(QMdiSubWindow& w, const std::array<int16_t, 4>& r) {
    const int width = r[2] - r[0], height = r[3] - r[1];
    if (width <= SmallestStored || height <= SmallestStored) return;
    w.setGeometry(std::max(r[0] - StoredLeft, 0), std::max(r[1] - StoredTop, 0), width, height);
}

bool Open(const QMdiSubWindow& w) { return !w.isHidden() && !w.isMinimized(); }

}  // namespace

void NoteDocumentWindowLayout(QMdiArea* area) {
    DocumentLayout.resize(static_cast<std::size_t>(LayoutWindowKinds));
    for (int32_t kind = 1; kind <= LayoutWindowKinds; ++kind) {
        TWindowLayoutRecord& record = DocumentLayout[static_cast<std::size_t>(kind - 1)];
        ChildSubWindow* w = SubWindowOfKind(kind);
        if (!w) {
            record.Rect = {20, 20, 40, 40};
            record.Shown = 0;
            continue;
        }
        record.Rect = StoredRect(PlaceOf(*w));
        record.Shown = Open(*w) ? 1 : 0;
    }
    const ChildSubWindow* active = area ? dynamic_cast<ChildSubWindow*>(area->activeSubWindow()) : nullptr;
    int32_t kind = active && Open(*active) ? active->Kind() : ActiveChildKind();
    if (kind < 1 || kind > LayoutWindowKinds) kind = wkEquations;
    const ChildSubWindow* front = SubWindowOfKind(kind);
    DocumentActiveKind = static_cast<int16_t>(front && front->isMaximized() ? -kind : kind);
    // The diagram's child windows keep their places in their hot areas, and whether
    // each was open in the first word stored with its picture.
    diagram::TDiagramModel& d = diagram::Diagram();
    for (std::size_t n = 1; n <= d.HotAreas.size(); ++n) {
        diagram::TDiagramWindow& child = d.HotAreas[n - 1].Window;
        DiagramForm* form = DiagramChildWindow(static_cast<int32_t>(n));
        child.PictureWord1 = form && Open(*form) ? 1 : 0;
        if (form) {
            const QRect r = PlaceOf(*form);
            child.Place = {r.x(), r.y(), r.width(), r.height()};
        }
    }
}

void ShowDocumentWindowLayout(QMdiArea* area) {
    for (int32_t kind = 1; kind <= LayoutWindowKinds; ++kind) {
        ChildSubWindow* w = SubWindowOfKind(kind);
        if (!w) continue;
        const TWindowLayoutRecord record = LayoutOfKind(kind);
        if (!record.Shown) {
            // Shown later, it comes up where this document keeps it, not where the
            // document before had it.
            w->Hide();
            w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            PlaceFromStored(*w, record.Rect);
            continue;
        }
        w->Show();
        // After showing: a table fits itself to its grid as it comes up.
        PlaceFromStored(*w, record.Rect);
    }
    // The diagram's child windows open as they were, each new one in its place.
    const diagram::TDiagramModel& d = diagram::Diagram();
    for (std::size_t n = 1; n <= d.HotAreas.size(); ++n) {
        if (d.HotAreas[n - 1].Window.PictureWord1 && diagram::DiagramButtonHooks.ShowWindow)
            diagram::DiagramButtonHooks.ShowWindow(static_cast<int32_t>(n));
    }
    const int32_t kind = std::abs(DocumentActiveKind);
    ChildSubWindow* front = SubWindowOfKind(kind);
    if (!front || !Open(*front)) front = SubWindowOfKind(wkEquations);
    if (!front) return;
    front->Show();
    if (DocumentActiveKind < 0 && front->Kind() == kind) front->showMaximized();
    if (area) area->setActiveSubWindow(front);
    front->raise();
    // The focus goes there too: focus left in another window would bring that one
    // back to the front as soon as a box of the opening (the compile's) has gone.
    if (QWidget* content = front->widget()) content->setFocus();
}

}  // namespace qel
