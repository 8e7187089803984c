/*
 * Moves boxes in one direction at a time, with the same code for both. Axis picks the two sides to
 * work on through member pointers, and Shift moves both by the same amount, so sizes stay as they
 * are. AlignItems runs AlignOneWay for left and right, then for top and bottom; neither pass
 * depends on the other, since it touches only its own sides.
 */
#include "plots/model/AlignItems.h"

#include <algorithm>

namespace qel {

namespace {

// One direction of a box: its low and high side.
struct Axis {
    int32_t TIntRect::*Low;
    int32_t TIntRect::*High;
};

void Shift(TIntRect& box, const Axis& a, int32_t by) {
    box.*a.Low += by;
    box.*a.High += by;
}

void AlignOneWay(std::vector<TAlignItem>& items, std::size_t reference, int32_t choice, const Axis& a) {
    if (choice == AlignNoChange || reference >= items.size()) return;
    const TIntRect ref = items[reference].Box;
    if (choice == AlignSpaceEqually) {
        const int32_t n = static_cast<int32_t>(items.size());
        if (n < 2) return;
        // From the lowest side to the low side of the item that reaches farthest.
        int32_t first = ref.*a.Low, last = ref.*a.Low, farthest = ref.*a.High;
        for (const TAlignItem& it : items) {
            first = std::min(first, it.Box.*a.Low);
            if (it.Box.*a.High > farthest) {
                farthest = it.Box.*a.High;
                last = it.Box.*a.Low;
            }
        }
        // Boxes 0..10, 12..20 and 50..70 give first 0, last 50 and step 25, so the low sides land
        // on 0, 25 and 50. The division drops any remainder.
        const int32_t step = (last - first) / (n - 1);
        std::vector<bool> placed(items.size(), false);
        int32_t position = first;
        for (int32_t k = 0; k < n; ++k) {
            std::size_t next = items.size();
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Placed items have already moved, so comparing their positions again would spoil
                // the order.
                if (placed[i]) continue;
                if (next == items.size()) {
                    next = i;
                    continue;
                }
                const int32_t lo = items[i].Box.*a.Low, best = items[next].Box.*a.Low;
                if (lo < best || (lo == best && items[i].IsText && !items[next].IsText)) next = i;
            }
            Shift(items[next].Box, a, position - items[next].Box.*a.Low);
            placed[next] = true;
            position += step;
        }
        return;
    }
    for (TAlignItem& it : items) {
        if (!it.Movable) continue;
        // Centres are halved as whole numbers: a box 0..5 has centre 2 and moves by 13 to a
        // reference 10..21 with centre 15.
        int32_t by = 0;
        if (choice == AlignLowSides) by = ref.*a.Low - it.Box.*a.Low;
        else if (choice == AlignHighSides) by = ref.*a.High - it.Box.*a.High;
        else if (choice == AlignCentres) by = (ref.*a.Low + ref.*a.High) / 2 - (it.Box.*a.Low + it.Box.*a.High) / 2;
        Shift(it.Box, a, by);
    }
}

}  // namespace

void AlignItems(std::vector<TAlignItem>& items, std::size_t reference, int32_t horizontal, int32_t vertical) {
    AlignOneWay(items, reference, horizontal, {&TIntRect::Left, &TIntRect::Right});
    AlignOneWay(items, reference, vertical, {&TIntRect::Top, &TIntRect::Bottom});
}

bool SpaceEquallyOffered(int32_t selectedCount) { return selectedCount >= 3; }

}  // namespace qel
