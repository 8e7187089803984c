// The plot windows' own clipboard of texts and drawing objects: Cut and Copy fill it
// from one window, Paste adds its records to any window, as often as wanted. It holds
// texts or objects, never both; the system clipboard is left alone (a whole plot goes
// there as a picture instead, see PlotCopy).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// Copied texts are pasted this many pixels lower, so that they do not hide the
// originals; cut ones keep their places. Objects always move down.
inline constexpr int16_t PlotPasteOffset = 15;

struct TPlotClipboard {
    std::optional<std::vector<TPlotTextItem>> Texts;    // none when empty
    std::optional<std::vector<TDrawObject>> Objects;
    bool Cut = false;                                   // the texts were cut, not copied
};

// The program's one plot clipboard (empty at start).
TPlotClipboard& PlotClipboard();
int32_t PlotClipboardTexts();
int32_t PlotClipboardObjects();

int32_t SelectedPlotTexts(const TPlotWindow& window);
int32_t SelectedPlotObjects(const TPlotWindow& window);
// Clears the selection marks of every text and object.
void UnselectPlotItems(TPlotWindow& window);

// Copies the selected texts, else the selected objects (their fixed mark cleared so
// that the copies can be moved). False when nothing is selected: the caller copies
// the whole plot then.
bool CopyPlotItems(TPlotWindow& window);
// Moves the selected texts, resp. objects, into the clipboard (objects keep their
// fixed mark); the window's selection is cleared either way.
void CutPlotTexts(TPlotWindow& window);
void CutPlotObjects(TPlotWindow& window);
// The selected texts when there are any, else the selected objects (Delete key and
// the Edit menu's Cut).
void CutPlotItems(TPlotWindow& window);
// Adds a copy of the clipboard's texts, else of its objects; the clipboard keeps
// them. False when it holds nothing.
bool PastePlotItems(TPlotWindow& window);

}  // namespace qel
