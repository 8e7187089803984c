// What follows a change of a plot window's plot area: texts and drawing objects keep
// their places relative to the plot's corner and scale with it, symbols and labels
// grow or shrink with the area; and the whole plot moved with its items. Used by
// the mouse, by Modify Plot and by the macro lines that set a plot's size.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The smallest plot area a resize leaves, each way.
inline constexpr int32_t MinPlotAreaSide = 20;
// Symbol sizes a resize keeps to.
inline constexpr int16_t MinResizedSymbol = 4, MaxResizedSymbol = 18;

TIntRect PlotAreaOf(const TPlotWindow& window);
void SetPlotArea(TPlotWindow& window, const TIntRect& area);

// A text's hit rectangle: its extent normalised (a text written upwards keeps its
// extent upside down and is found Size pixels lower).
TIntRect TextHitRect(const TPlotTextItem& text);

// Remaps the texts after the plot area changed from oldArea (the window holds the
// new one; left and top unchanged). Unless keepSizes (Ctrl held), texts and scale
// labels scale by the root of the area ratio. Texts inside the plot keep their
// places in it; titles and labels beside it keep their gaps to its edges, grown with
// their sizes, and stay centred along it. Texts are measured again. Returns how far
// the whole plot must move right and down so that no text starts left of or above
// the window's corner (the callers move it once the objects are mapped too).
TPoint MapPlotText(TPlotWindow& window, const TIntRect& oldArea, bool keepSizes);

// Texts (sizes scaled) and objects follow a change of the plot area from oldArea to
// the window's own, as Modify Plot and the macro lines that size a plot change it.
void MapPlotItems(TPlotWindow& window, const TIntRect& oldArea);

// Sets the plot area's lower right corner (kept at least 20 pixels from the upper
// left), remaps texts and objects and rescales the symbols (4 to 18); the plot moves
// as far as its texts need to stay inside the window.
void ResizePlotArea(TPlotWindow& window, int32_t right, int32_t bottom, bool keepTextSizes);

// Moves plot area, texts and objects together.
void MovePlot(TPlotWindow& window, int32_t dx, int32_t dy);

// A plot as it was before its window was maximised, to give back when the window
// is restored.
struct TPlotBeforeMaximise {
    TIntRect Area;
    std::vector<int16_t> SymbolSizes;
};
// A maximised window's plot fills its client area of width x height: the plot area
// grows to the client less the margins a new window leaves around it, its texts and
// objects following as a resize of its corner moves them (their sizes kept); a plot
// already as large stays as it is. Returns the plot as it was.
TPlotBeforeMaximise FillClientArea(TPlotWindow& window, int32_t width, int32_t height);
// The plot back to its size before the window was maximised, symbols and all.
void RestorePlotSize(TPlotWindow& window, const TPlotBeforeMaximise& before);

}  // namespace qel
