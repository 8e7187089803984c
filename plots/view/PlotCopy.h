// Copy of a whole plot to the system clipboard: a vector picture (SVG) at screen size
// and a bitmap at the resolution preference's scale (1, 3 or 6), monochrome or in
// sixteen colours by "Copy in color". A bitmap that cannot be made leaves the picture
// alone on the clipboard with message 199.
#pragma once
#include <cstdint>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The bitmap scale of the resolution preference: 1 gives 1, 3 gives 6, others 3.
int32_t PlotBitmapScale(int32_t resolutionPreference);

// False when nothing could be copied (no clipboard for pictures). Records
// "Copy PlotWindow n" while a macro is recorded.
bool CopyPlotToClipboard(TPlotWindow& window);

}  // namespace qel
