// Windows whose contents later work fills in: each holds its place under its kind
// and already answers the Edit commands as its window will while it has nothing to
// act on, so that the menus behave alike before and after.
#pragma once
#include <string>
#include "windows/ui/ChildSubWindow.h"

namespace qel {

class PlaceholderWindow : public ChildSubWindow {
    Q_OBJECT
public:
    PlaceholderWindow(int32_t kind, const std::string& caption, QWidget* parent = nullptr);
};

// The diagram window: Copy and Delete wait for a picture or a text item, Paste for
// copied items or a picture on the clipboard.
class DiagramPlaceholder : public PlaceholderWindow {
public:
    explicit DiagramPlaceholder(QWidget* parent = nullptr);
    std::string CommandCaption(WindowCommand command) const override;
};

}  // namespace qel
