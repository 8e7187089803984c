/*
 * Measures a diagram window by painting it once onto a recording surface, then draws the same
 * content onto a printer page or into a clipboard picture. Both outputs go through
 * PaintDiagramMoved, which builds a temporary model holding just that window and hands it to the
 * ordinary window painter. Coordinates stay in screen units throughout: printing puts its scale
 * and page offset into the surface frame, while copying only shifts the content to the origin.
 * Measuring comes first, because its rectangle sets both the page fit and the picture size.
 */
#include "diagram/view/DiagramOutput.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "diagram/picture/MetafilePicture.h"
#include "diagram/render/ButtonGlyphs.h"
#include "diagram/render/DiagramPainter.h"
#include "diagram/view/DiagramFit.h"
#include "platform/PictureClipboard.h"
#include "platform/RecordingSurface.h"
#include "plots/model/DrawObject.h"
#include "windows/print/PrintJob.h"

namespace qel::diagram {

namespace {

constexpr uint32_t RGBSilver = 0xC0C0C0;

// Rounds to the nearest whole number and holds the result within 32000 either way, so that a very
// large value cannot overflow the cast.
int32_t Round(double v) { return static_cast<int32_t>(std::clamp<double>(std::nearbyint(v), -32000, 32000)); }

// The corners of r may come in either order; taking the smaller and the larger of each pair keeps
// e upright. A rectangle running from 90 back to 30 makes e cover 30 to 90.
void Grow(TIntRect& e, const TSmallRect& r) {
    e.Left = std::min<int32_t>(e.Left, std::min(r.Left, r.Right));
    e.Top = std::min<int32_t>(e.Top, std::min(r.Top, r.Bottom));
    e.Right = std::max<int32_t>(e.Right, std::max(r.Left, r.Right));
    e.Bottom = std::max<int32_t>(e.Bottom, std::max(r.Top, r.Bottom));
}

}  // namespace

TIntRect MeasureDiagramContent(TDiagramModel& d, int32_t window, int32_t clientWidth, int32_t clientHeight,
                               const TItemRenderContext& context) {
    platform::RecordingSurface measure;
    TPaintRequest q;
    q.Window = window;
    q.ClientWidth = clientWidth;
    q.ClientHeight = clientHeight;
    q.Items = context;
    q.Items.Printing = false;
    q.Items.Scale = 1.0;
    // This painting has to precede the loops below, because it completes the right and bottom
    // bounds that they read.
    TIntRect e = PaintDiagramWindow(measure, d, q);
    const TDiagramWindow* w = d.Window(window);
    // Without a picture the painter's rectangle is dropped: the first item found collapses e to
    // its own corner, and the rest grow it from there. A lone text from 200 to 260 thus measures
    // 60 across.
    bool any = w && w->Picture;
    for (const TDiagramTextItem& t : d.TextItems)
        if (t.WindowNumber == window && !t.Pending) {
            if (!any) e = {t.Bounds.Left, t.Bounds.Top, t.Bounds.Left, t.Bounds.Top};
            any = true;
            Grow(e, t.Bounds);
        }
    for (const TDrawObject& o : d.Objects)
        if (o.DiagramWindow == window) {
            if (!any) e = {o.Bounds.Left, o.Bounds.Top, o.Bounds.Left, o.Bounds.Top};
            any = true;
            Grow(e, o.Bounds);
        }
    if (!any) return {0, 0, 0, 0};
    // What lies left of or above the window's origin is not counted: a Left of -15 becomes 0.
    e.Left = std::max(0, e.Left);
    e.Top = std::max(0, e.Top);
    return e;
}

// Worked example: content 960 wide at 300 dots per inch starts with scale 3.125, or 3000 dots. On
// a page of 2550 with margins of 150 there is room for 2250, so sx is 1.333, the scale falls to
// 2.344 and Left becomes (2550 - 2250) / 2 = 150.
TDiagramPageFit FitDiagramToPage(const TIntRect& content, int32_t dotsPerInch, int32_t pageWidth, int32_t pageHeight,
                                 int32_t leftMargin, int32_t rightMargin, int32_t layoutDpi, int32_t top) {
    TDiagramPageFit fit;
    fit.Scale = dotsPerInch / 96.0;
    const double width = content.Right - content.Left, height = content.Bottom - content.Top;
    const double across = pageWidth - leftMargin - rightMargin, down = pageHeight - 1.2 * layoutDpi;
    // A direction with no room left yields 0, which avoids the division and puts no limit on the
    // scale.
    const double sx = across > 0 ? width * fit.Scale / across : 0, sy = down > 0 ? height * fit.Scale / down : 0;
    // The worse of the two ratios reduces both directions alike, so the drawing keeps its
    // proportions.
    if (sx > 1 || sy > 1) fit.Scale /= std::max(sx, sy);
    fit.Left = Round((pageWidth - width * fit.Scale) / 2);
    fit.Top = top;
    return fit;
}

void DrawPrintedButton(platform::DrawingSurface& s, const TSmallRect& b, const std::string& caption, TButtonGlyph glyph) {
    s.SetPen(RGBBlack, 1, platform::PenStyle::Solid);
    s.SetBrush(RGBSilver, platform::BrushStyle::Solid);
    s.DrawRoundRect(b.Left, b.Top, b.Right, b.Bottom, 5);
    // The caption is centred between the glyph (or the button's left edge) and the right edge.
    int32_t captionLeft = b.Left;
    if (glyph != TButtonGlyph::None) {
        DrawButtonGlyph(s, glyph, b.Left + ButtonGlyphInset, b.Top + ButtonGlyphInset);
        captionLeft = b.Left + ButtonGlyphInset + ButtonGlyphSide;
    }
    platform::FontRequest font;
    font.Face = "Arial";
    font.HeightPixels = 11;  // the buttons' 8 points
    font.StyleBits = 1;
    s.SelectFont(font);
    s.SetTextOpaque(false);
    s.SetColor(RGBBlack);
    // The width depends on the font, so it is asked for after SelectFont. For a button from 10 to
    // 110 without a glyph, a caption 40 wide starts at 10 + (100 - 40) / 2 = 40.
    const int32_t w = s.TextWidth(caption);
    s.DrawText(captionLeft + (b.Right - captionLeft - w) / 2, b.Top + (b.Bottom - b.Top) / 4, caption);
    // Leaves the surface with a white brush, so that the silver one does not carry over into later
    // drawing.
    s.SetBrush(RGBWhite, platform::BrushStyle::Solid);
}

// The source model is const and stays untouched: positions, selection and window numbers are
// changed only in the copy m. An unknown window draws nothing.
void PaintDiagramMoved(platform::DrawingSurface& s, const TDiagramModel& d, int32_t window, int32_t dx, int32_t dy,
                       int32_t clientWidth, int32_t clientHeight, const TItemRenderContext& context, bool withTexts,
                       bool withButtons) {
    const TDiagramWindow* source = d.Window(window);
    if (!source) return;
    // Moved coordinates are clamped before the cast, because the bounds hold 16 bits and a plain
    // cast would wrap a far item round to the other side.
    auto x = [&](int32_t v) { return static_cast<int16_t>(std::clamp(v + dx, -32000, 32000)); };
    auto y = [&](int32_t v) { return static_cast<int16_t>(std::clamp(v + dy, -32000, 32000)); };
    auto moved = [&](const TSmallRect& r) { return TSmallRect{x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)}; };
    // A copy of the window's own content at its place on the target.
    TDiagramModel m;
    m.ShowsMessage = false;
    m.Main = *source;
    // The window becomes the copy's main window even when it is a child, so its objects and texts
    // below are renumbered to 0 to stay with it.
    m.Main.WindowNumber = 0;
    TPaintRequest q;
    q.Items = context;
    q.Items.Scale = 1.0;
    q.ClientWidth = clientWidth;
    q.ClientHeight = clientHeight;
    if (m.Main.Picture) {
        TMetafilePicture screen = *m.Main.Picture;
        const TPicturePlacement p = PlacePicture(screen, clientWidth, clientHeight, 1.0);
        // A picture without an extent of its own takes its size from the client area. The client
        // size is therefore derived from the picture's placed size before the origin is moved.
        if (m.Main.Picture->XExt == 0) {
            q.ClientWidth = p.Width + 20;
            q.ClientHeight = p.Height + 20;
        }
        m.Main.PictureOriginX = x(source->PictureOriginX);
        m.Main.PictureOriginY = y(source->PictureOriginY);
    }
    for (const TDrawObject& o : d.Objects) {
        if (o.DiagramWindow != window) continue;
        TDrawObject placed = o;
        placed.DiagramWindow = 0;
        placed.Selected = 0;
        placed.Bounds = moved(o.Bounds);
        m.Objects.push_back(placed);
    }
    if (withTexts)
        for (const TDiagramTextItem& t : d.TextItems) {
            if (t.WindowNumber != window || t.Pending) continue;
            TDiagramTextItem placed = t;
            placed.WindowNumber = 0;
            placed.Selected = 0;
            // Only the top left corner is moved. The extents are marked unmeasured, so that the
            // text is measured again on the target surface, whose fonts may run to other widths.
            placed.Bounds = {x(t.Bounds.Left), y(t.Bounds.Top), NotMeasured, NotMeasured};
            m.TextItems.push_back(placed);
        }
    PaintDiagramWindow(s, m, q);
    if (!withButtons) return;
    // Buttons are drawn after the window's content and so lie over it; their bounds get the same
    // shift as everything else.
    auto button = [&](const TSmallRect& b, const std::string& caption, TButtonGlyph glyph) {
        DrawPrintedButton(s, moved(b), caption, glyph);
    };
    if (source->Calculate.Visible) button(source->Calculate.Bounds, source->Calculate.Caption, CalculateGlyph(source->Calculate));
    // Save and Load belong to the diagram as a whole, not to a window, so they appear with the
    // main window only.
    if (window == 0 && d.Save.Visible) button(d.Save.Bounds, d.Save.Caption, TButtonGlyph::None);
    if (window == 0 && d.Load.Visible) button(d.Load.Bounds, d.Load.Caption, TButtonGlyph::None);
    if (source->Help.Visible) button(source->Help.Bounds, source->Help.Caption, HelpGlyph(source->Help));
    for (const TPlotButton& b : d.Buttons)
        if (b.WindowNumber == window && b.Visible) button(b.Bounds, b.Caption, ButtonGlyph(b));
}

namespace {

// The items as the screen shows them.
TItemRenderContext ScreenItemContext() {
    TItemRenderContext c;
    c.ShowSubscripts = Preferences.ShowSubscripts != 0;
    c.SolutionAvailable = SolutionAvailable != 0;
    return c;
}

}  // namespace

// Without a canvas or an open job, or once the abort state has reached 2, nothing is drawn and the
// print line stays where it is.
bool PrintDiagramWindow(TPrintJob& job, TDiagramModel& d, int32_t window, int32_t clientWidth, int32_t clientHeight) {
    if (!job.PrintCanvas || !job.PrintJobOpen || job.PrintAbortState >= 2) return false;
    TItemRenderContext c = ScreenItemContext();
    const TIntRect content = MeasureDiagramContent(d, window, clientWidth, clientHeight, c);
    // Advancing comes before the fit, because PrintLine gives the drawing's top edge.
    job.AdvancePrintLines(1);
    // At least 1, since the height is a divisor further down.
    const int32_t lineHeight = std::max(1, job.PrintLineHeight);
    const TDiagramPageFit fit = FitDiagramToPage(content, job.PrintDotsPerInch, job.PrintPageWidth, job.PrintPageHeight,
                                                 job.PrintLeftMargin, job.PrintRightMargin, job.PrintLayoutDPI, job.PrintLine * lineHeight);
    c.Printing = true;
    c.PrintInColor = Preferences.PrintInColor != 0;
    {
        // The window's drawing at its own size, laid into the page's frame.
        const platform::SurfaceFrame frame{fit.Left - content.Left * fit.Scale, fit.Top - content.Top * fit.Scale, fit.Scale};
        // The frame's origin is set so that the content's corner lands on the fitted place: with
        // content.Left 40, scale 2 and fit.Left 100 the origin is 20, and 20 + 40 * 2 = 100. The
        // surface is released at the end of this block, before the job may turn the page.
        std::unique_ptr<platform::DrawingSurface> surface = job.PrintCanvas->FrameSurface(frame);
        PaintDiagramMoved(*surface, d, window, 0, 0, clientWidth, clientHeight, c, true, true);
    }
    // The height drawn, in whole text lines: 960 units at scale 3.125 with lines of 50 dots make
    // 60. With 66 lines to a page, 60 + 3 exceeds 58 and a new page begins; otherwise the print
    // line moves down by 63.
    const int32_t lines = static_cast<int32_t>((content.Bottom - content.Top) * fit.Scale / lineHeight);
    if (lines + 3 > job.PrintLinesPerPage - 8) {
        job.NewPrintPage();
        return true;
    }
    job.AdvancePrintLines(lines + 3);
    return false;
}

bool FitWindowToScreen(TDiagramModel& d, int32_t window, int32_t clientWidth, int32_t clientHeight, bool pictureOnly) {
    const TIntRect content = MeasureDiagramContent(d, window, clientWidth, clientHeight, ScreenItemContext());
    return FitToScreen(d, window, content, clientWidth, clientHeight, pictureOnly);
}

bool CopyDiagramPicture(TDiagramModel& d, int32_t window, int32_t clientWidth, int32_t clientHeight, bool withTexts) {
    platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard();
    if (!clipboard) return false;
    TItemRenderContext c = ScreenItemContext();
    const TIntRect content = MeasureDiagramContent(d, window, clientWidth, clientHeight, c);
    platform::ClipboardPicture picture;
    // The size comes from the full measurement, so leaving out the texts does not shrink the
    // picture. Content from 30 to 330 gives a width of 320.
    picture.Width = content.Right - content.Left + 20;
    picture.Height = content.Bottom - content.Top + 20;
    c.Printing = true;  // drop-down boxes are drawn as framed texts
    c.PrintInColor = true;
    // The function captures locals by reference, so it may run only while this call lasts.
    picture.Draw = [&](platform::DrawingSurface& s) {
        PaintDiagramMoved(s, d, window, -content.Left, -content.Top, clientWidth, clientHeight, c, withTexts, false);
    };
    return clipboard->SetPictureAndBitmap(picture, picture, false) != platform::PictureCopy::Nothing;
}

}  // namespace qel::diagram
