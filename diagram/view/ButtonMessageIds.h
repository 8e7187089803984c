// The message ids of the diagram's buttons, their dialogs and the hot-area dialog
// (texts in the message table).
#pragma once
#include <cstdint>

namespace qel {

inline constexpr int32_t MsgKeepTextItems = 443;                // "Keep existing text items?" on a picture paste
inline constexpr int32_t MsgDistributableLinkOutside = 611;     // a distributable-model link outside distributable mode
inline constexpr int32_t ErrMacroLinkExtension = 625;           // a macro link's file needs its macro extension
inline constexpr int32_t MsgButtonCaptionPrompt = 631;          // "Caption:"
inline constexpr int32_t MsgSaveButtonCaption = 632;            // "Save Inputs Button Caption"
inline constexpr int32_t MsgLoadButtonCaption = 633;            // "Load Inputs Button Caption"
inline constexpr int32_t MsgPrintButtonCaption = 634;           // "Print Button Caption"
inline constexpr int32_t ErrProgramStart = 635;                 // error %%1 while trying to call %%2
inline constexpr int32_t ErrHotAreaHostCycle = 1241;            // a hot area cannot lie on a window reached through it
inline constexpr int32_t ErrBoxNotWholeNumber = 1242;           // a position box holds no whole number
inline constexpr int32_t MsgConfirmStartProgram = 1243;         // a link button starts another program: asked once
inline constexpr int32_t MsgWaitingForProgram = 1244;           // the wait for a started program, with a way out

}  // namespace qel
