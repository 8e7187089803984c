// A window or control names the help page F1 opens by a help context stored as a
// property of its own; the program's F1 handler looks for it from the control that
// has the focus outwards. Any window can take part without knowing the help system.
#pragma once
#include <cstdint>

class QWidget;

namespace qel::platform {

inline constexpr char HelpContextProperty[] = "qelHelpContext";

void SetHelpContext(QWidget* widget, int32_t helpContext);

// The help context of the nearest widget from `widget` outwards within its window
// that has one; 0 when none has.
int32_t HelpContextAt(const QWidget* widget);

}  // namespace qel::platform
