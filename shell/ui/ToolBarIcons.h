// The tool bar's images, drawn by the program itself on a 24-unit square.
#pragma once
#include <QIcon>
#include <cstdint>

namespace qel {

// The image of that number (ToolBarImage); an empty icon for a number without one.
QIcon ToolBarIcon(int32_t image);

}  // namespace qel
