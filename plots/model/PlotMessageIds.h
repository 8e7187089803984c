// The names of the messages that only the plot windows and their dialogs show (the
// texts are in the one message table, core/errors/MessageTable.cpp).
#pragma once
#include <cstdint>

namespace qel {

inline constexpr int32_t ErrPlotBitmapCopy = 199;       // no bitmap of the plot: it went as a picture only
inline constexpr int32_t MsgModifyPlotCaption = 448;    // "Modify Plot Window %%1"
inline constexpr int32_t MsgSaturatedLiquidLine = 449;
inline constexpr int32_t MsgSaturatedVaporLine = 450;
inline constexpr int32_t MsgSaturationLine = 451;
inline constexpr int32_t ErrPlotDataNotFound = 482;     // the data to update the plot could not be found
inline constexpr int32_t MsgMenuCopyTextItem = 528;
inline constexpr int32_t MsgMenuCutTextItem = 529;
inline constexpr int32_t MsgMenuPasteTextItem = 530;
inline constexpr int32_t MsgMenuCopyObject = 531;
inline constexpr int32_t MsgMenuCutObject = 532;
inline constexpr int32_t MsgMenuPasteObject = 533;

}  // namespace qel
