/*
 * Fills a child window with a blank label and gives the diagram window its captions for Copy and
 * Paste, with an empty caption for other commands.
 */
#include "windows/ui/PlaceholderWindows.h"

#include <QLabel>
#include "core/errors/ErrorState.h"

namespace qel {

PlaceholderWindow::PlaceholderWindow(int32_t kind, const std::string& caption, QWidget* parent)
    : ChildSubWindow(kind, caption, parent) {
    auto* content = new QLabel;
    // A label leaves its background unpainted by default, so the Base role set next would not
    // show.
    content->setAutoFillBackground(true);
    content->setBackgroundRole(QPalette::Base);
    SetContent(content);
    resize(420, 260);
}

DiagramPlaceholder::DiagramPlaceholder(QWidget* parent) : PlaceholderWindow(wkDiagram, "Diagram Window", parent) {}

std::string DiagramPlaceholder::CommandCaption(WindowCommand command) const {
    if (command == WindowCommand::Copy) return LoadMessageText(MsgMenuCopyDiagram);
    if (command == WindowCommand::Paste) return "Paste";
    return {};
}

}  // namespace qel
