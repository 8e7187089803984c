// F1 in a dialog opens the program's help page of the dialog's help context.
#pragma once
#include <cstdint>

class QWidget;

namespace qel {

// Help contexts of the dialogs that take F1.
inline constexpr int32_t UnitSystemHelpContext = 37;
inline constexpr int32_t TolerancesHelpContext = 38;
inline constexpr int32_t PrintHelpContext = 18;
inline constexpr int32_t LookupFilesToPrintHelpContext = 174;

void AddHelpKey(QWidget* dialog, int32_t helpContext);

}  // namespace qel
