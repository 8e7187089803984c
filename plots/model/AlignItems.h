// The align rule shared by the plot and diagram windows: the selected items (texts
// and drawing objects) take the left, right or centre of the item selected first,
// or are spaced equally between the outermost ones; the same vertically.
#pragma once
#include <cstdint>
#include <vector>
#include "core/base/DrawingHelpers.h"

namespace qel {

// The choices of the Alignment dialog for either direction.
enum TAlignChoice : int32_t { AlignNoChange = 0, AlignLowSides = 1, AlignHighSides = 2, AlignCentres = 3, AlignSpaceEqually = 4 };

struct TAlignItem {
    TIntRect Box;          // normalised: Left <= Right, Top <= Bottom
    bool IsText = false;   // texts go before objects among equal positions
    bool Movable = true;   // fixed objects keep their place except when spacing
};

// Moves the items' boxes; reference is the index of the item selected first.
// Horizontal is applied before vertical. Spacing needs two items or more.
void AlignItems(std::vector<TAlignItem>& items, std::size_t reference, int32_t horizontal, int32_t vertical);

// Spacing equally is offered for three items or more.
bool SpaceEquallyOffered(int32_t selectedCount);

}  // namespace qel
