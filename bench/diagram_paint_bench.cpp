// Repaints a diagram window whose picture holds 10,000 metafile records (lines,
// rectangles, ellipses, polylines and texts under pens, brushes and fonts made and
// deleted as a drawing program writes them), with 200 text items (static texts,
// inputs and outputs with units, some with subscripts, outputs grey before a solve)
// and 50 drawing objects, on the recording surface (fixed metrics, no display).
// Arguments: the number of repaints (default 50). Prints wall and processor time per
// repaint.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/BenchTimer.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "diagram/picture/MetafileRecords.h"
#include "diagram/picture/MetafileWriter.h"
#include "diagram/render/DiagramPainter.h"
#include "platform/RecordingSurface.h"

namespace {

// The ceiling for the picture's record count, and the figure the report prints.
constexpr int kRecords = 10000;
constexpr int kItems = 200;
constexpr int kObjects = 50;

// Writes groups of create pen, select, shape and delete until the tally nears kRecords, then wraps
// the finished bytes in a picture with its mapping mode and extents.
qel::diagram::TMetafilePicture MakePicture() {
    using namespace qel::diagram;
    MetafileWriter w;
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(1000, 700);
    // Starts at 2 for the two window records above.
    int records = 2;
    // A pass adds at most 5 records, so stopping at kRecords - 8 cannot overshoot: five passes add
    // 21, and the tally ends at 9,993.
    for (int i = 0; records < kRecords - 8; ++i) {
        // The moduli leave room for the shapes inside the 1000 by 700 window: x + 40 reaches at
        // most 989 and y + 50 at most 699.
        const uint16_t x = static_cast<uint16_t>(i * 7 % 950), y = static_cast<uint16_t>(i * 13 % 650);
        // The cast wraps i * 97 at 65,536, so the low colour word varies from pen to pen.
        w.Record(MetaCreatePenIndirect, {0, 1, 0, static_cast<uint16_t>(i * 97), 0});
        w.Record(MetaSelectObject, {0});
        switch (i % 5) {
            // Metafile records hold these parameters in reverse order: bottom, right, top, left.
            // The polyline below instead takes a point count, then x before y.
            case 0: w.Record(MetaRectangle, {static_cast<uint16_t>(y + 30), static_cast<uint16_t>(x + 40), y, x}); break;
            case 1: w.Record(MetaEllipse, {static_cast<uint16_t>(y + 20), static_cast<uint16_t>(x + 20), y, x}); break;
            case 2: w.Record(MetaPolyline, {4, x, y, static_cast<uint16_t>(x + 10), y, static_cast<uint16_t>(x + 10),
                                             static_cast<uint16_t>(y + 10), x, static_cast<uint16_t>(y + 10)}); break;
            case 3: w.TextOut(static_cast<int16_t>(x), static_cast<int16_t>(y), "Valve " + std::to_string(i)); break;
            // The one case that writes two records, hence the extra increment.
            default: w.Record(MetaMoveTo, {y, x}); w.Record(MetaLineTo, {static_cast<uint16_t>(y + 50), x}); ++records; break;
        }
        // Frees slot 0, which the next pass's pen takes again; selecting object 0 relies on this.
        w.Record(MetaDeleteObject, {0});
        records += 4;
    }
    TMetafilePicture p;
    p.MapMode = MapAnisotropic;
    // 25400 by 17780 has the same 10:7 proportion as the window extent, so shapes are not
    // distorted.
    p.XExt = 25400;
    p.YExt = 17780;
    p.Bits = w.Finish();
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qel;
    int repaints = 50;
    if (argc > 1) {
        repaints = std::atoi(argv[1]);
        // Text that is not a number becomes 0 in atoi and is refused here too.
        if (repaints < 1 || repaints > 100000) {
            std::fprintf(stderr, "usage: diagram_paint_bench [REPAINTS (1..100000)]\n");
            return 2;
        }
    }
    // Must come before the items, whose variables are looked up in MainModule.
    CreateMainModule();
    diagram::TDiagramModel d;
    d.Main.Picture = MakePicture();
    d.ShowsMessage = false;
    for (int i = 0; i < kItems; ++i) {
        diagram::TDiagramTextItem item;
        item.Kind = static_cast<uint8_t>(i % 3);
        if (item.Kind != diagram::ItemStatic) {
            const int32_t var = AddVariable((i % 2 ? "T_" : "P") + std::to_string(i));
            VariableAt(MainModule, var)->Value = 20 + i;
            VariableAt(MainModule, var)->Units = "kJ/kg-K";
            VariableAt(MainModule, var)->SolvePos = 1;
            item.VarIndex = static_cast<int16_t>(var);
        }
        item.Text = i % 4 ? "Pump outlet" : "v_dot_2";
        // Ten columns 90 apart and rows 30 apart: item 57 lands at 630, 150.
        item.Bounds = {static_cast<int16_t>(i % 10 * 90), static_cast<int16_t>(i / 10 * 30), diagram::NotMeasured,
                       diagram::NotMeasured};
        d.TextItems.push_back(item);
    }
    for (int i = 0; i < kObjects; ++i) {
        TDrawObject o;
        o.Kind = static_cast<uint8_t>(i % 3);
        o.LineType = 1;
        // The modulo keeps coordinates within 0 to 255: object 30 gets 14, 150, 54, 180.
        o.Bounds = {static_cast<int16_t>(i * 9 % 256), static_cast<int16_t>(i * 5 % 256),
                    static_cast<int16_t>((i * 9 + 40) % 256), static_cast<int16_t>((i * 5 + 30) % 256)};
        o.ArrowType = static_cast<uint8_t>(i % 3 == 0 ? 1 : 0);
        o.ArrowSize = 3;
        d.Objects.push_back(o);
    }
    platform::RecordingSurface surface;
    std::size_t drawings = 0;
    diagram::TPaintRequest request;
    request.ClientWidth = 1200;
    request.ClientHeight = 800;
    const TBenchTimes t = TimeBenchStep([&] {
        for (int r = 0; r < repaints; ++r) {
            // Without this the list would grow over the rounds, and the count below would cover
            // more than the last repaint.
            surface.Drawings.clear();
            diagram::PaintDiagramWindow(surface, d, request);
            drawings = surface.Drawings.size();
        }
    });
    std::printf("diagram_paint_bench: a picture of %d records, %d items, %d objects, %d repaints, %zu drawings a repaint\n",
                kRecords, kItems, kObjects, repaints, drawings);
    std::printf("  per repaint: wall %.3f ms, processor %.3f ms (target well under 50 ms)\n", 1000 * t.wall / repaints,
                1000 * t.cpu / repaints);
    return 0;
}
