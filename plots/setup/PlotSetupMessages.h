// The messages of the message table that only Plot Setup shows.
#pragma once
#include <cstdint>

namespace qel {

inline constexpr int32_t MsgSetupForPlotWindow = 426;   // "Setup for Plot Window %%1"
inline constexpr int32_t MsgOverlayOnPlotWindow = 427;  // "Overlay on Plot Window %%1"
inline constexpr int32_t MsgAutoChoice = 428;           // "Auto": symbols or colours handed out in turn
inline constexpr int32_t MsgNoSymbolChoice = 432;       // "None": the symbol and line lists' first item

}  // namespace qel
