// Dotted and dashed lines drawn as solid dashes, so that the pattern scales with the
// output and runs on from one segment of a line to the next.
#pragma once
#include "platform/DrawingSurface.h"

namespace qel::plots {

// What a line leaves for its next segment: the unfinished part of a dash (pen down)
// or of a gap. A new line starts from the default.
struct DashState {
    bool Down = false;
    double Remaining = 0;
};

// The pattern: dots of 5 on and 3 off, dashes of 12 on and 4 off, each times scale.
struct DashPattern {
    int32_t Dash = 12, Gap = 4;
};
DashPattern PatternOf(bool dotted, double scale);

// One segment from p0 to p1 in the pattern, drawn with the surface's current pen as
// solid pieces.
void DrawDottedLine(platform::DrawingSurface& surface, platform::SurfacePoint p0, platform::SurfacePoint p1,
                    DashState& state, const DashPattern& pattern);

}  // namespace qel::plots
