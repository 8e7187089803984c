// The "Symbol" face's code points as the Unicode characters they show, for every
// window and the print: Greek letters, ∞ ° ± ∂ ∠ ∫ and the dot operator.
#pragma once
#include <QString>
#include <string>

namespace qel::platform {

QString SymbolText(const std::string& text);

}  // namespace qel::platform
