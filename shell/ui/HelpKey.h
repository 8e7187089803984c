// F1 in a dialog opens the program's help page of the dialog's help context.
#pragma once
#include <cstdint>

class QWidget;

namespace qel {

// Help contexts of the settings dialogs.
inline constexpr int32_t UnitSystemHelpContext = 37;
inline constexpr int32_t TolerancesHelpContext = 38;

void AddHelpKey(QWidget* dialog, int32_t helpContext);

}  // namespace qel
