/*
 * Paints the tool bar's images from lines, shapes and letters instead of loading pictures.
 * ToolBarIcon checks the number and has Render make a pixmap for each of two sizes; Render hands
 * Draw a fresh painter, scaled so that one set of coordinates serves both. Draw picks the case for
 * the number and builds the image, partly with the small helpers above it. Helpers and cases share
 * the painter's pen, brush and font and do not restore them, so what a step draws with can depend
 * on the step before it.
 */
#include "shell/ui/ToolBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include "shell/ToolBarButtons.h"

namespace qel {

namespace {

const QColor kInk(40, 40, 60);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 90, 170);
const QColor kRed(180, 30, 30);
const QColor kGreen(20, 130, 40);
const QColor kYellow(235, 190, 60);

// Callers place the edges on half units to keep the outline sharp: an edge at 2.5 with a 1-unit
// pen covers exactly pixel 2 to 3 at size 24, and 4 to 6 at size 48. The ink pen and paper brush
// stay set afterwards.
void Page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Lines are 3 units apart and every second one ends 3 units short, like ragged text: x1 = 12.5, y
// = 7 and count 3 give lines at 7, 10 and 13 ending at 12.5, 9.5 and 12.5.
void TextLines(QPainter& p, qreal x0, qreal x1, qreal y, int count) {
    p.setPen(QPen(QColor(110, 110, 130), 1.2));
    for (int k = 0; k < count; ++k) p.drawLine(QPointF(x0, y + 3 * k), QPointF(x1 - (k % 2) * 3, y + 3 * k));
}

void Text(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, qreal size, bool italic = false) {
    QFont f(QStringLiteral("Sans Serif"));
    // The pixel size is in the painter's units, so the scale set in Render enlarges the letters
    // with the rest; a fraction is cut off.
    f.setPixelSize(static_cast<int>(size));
    f.setBold(true);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Needs at least one column and one row, as both are divisors.
void Grid(QPainter& p, const QRectF& r, int cols, int rows, const QColor& header) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    const qreal h = r.height() / rows, w = r.width() / cols;
    // The header fill starts half a unit inside the frame so as not to cover it, and comes before
    // the inner lines so that the first of them stays visible. With a height of 15 and 4 rows, h
    // is 3.75 and the fill is 3.25 high, ending just at that line.
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, h - 0.5), header);
    for (int k = 1; k < rows; ++k) p.drawLine(QPointF(r.left(), r.top() + k * h), QPointF(r.right(), r.top() + k * h));
    for (int k = 1; k < cols; ++k) p.drawLine(QPointF(r.left() + k * w, r.top()), QPointF(r.left() + k * w, r.bottom()));
}

void Axes(QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(4, 3), QPointF(4, 20));
    p.drawLine(QPointF(4, 20), QPointF(21, 20));
}

// y grows downwards, so a positive lift raises the curve and a negative one lowers it: with -5 the
// right end moves from 4 to 9.
void Curve(QPainter& p, const QColor& colour, qreal lift) {
    QPainterPath path(QPointF(5, 18 - lift));
    path.cubicTo(QPointF(10, 17 - lift), QPointF(13, 5 - lift), QPointF(20, 4 - lift));
    p.setPen(QPen(colour, 1.8));
    // drawPath would fill even an open path with a brush left from an earlier step.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Later shapes cover earlier ones, so the order of calls within a case is part of the picture. A
// number without a case leaves the pixmap transparent.
void Draw(QPainter& p, int32_t image) {
    switch (image) {
        case tbOpen: {
            p.setPen(QPen(kInk, 1));
            p.setBrush(kYellow.darker(115));
            p.drawRect(QRectF(2.5, 6.5, 17, 13));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF({QPointF(2.5, 19.5), QPointF(6.5, 10.5), QPointF(22.5, 10.5), QPointF(18.5, 19.5)}));
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(15, 7), QPointF(19, 3));
            p.drawLine(QPointF(19, 3), QPointF(19, 7));
            break;
        }
        case tbSave:
            p.setPen(QPen(kInk, 1));
            p.setBrush(kBlue);
            p.drawRect(QRectF(3.5, 3.5, 17, 17));
            p.setBrush(kPaper);
            p.drawRect(QRectF(6.5, 3.5, 11, 7));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(7.5, 14.5, 9, 6));
            break;
        case tbPrint:
            Page(p, QRectF(7.5, 2.5, 9, 8));
            // Only the brush changes here: the outline uses the ink pen that Page has just set.
            // The printer's body covers the foot of the first sheet, and the second sheet then
            // lies over the body.
            p.setBrush(QColor(170, 170, 180));
            p.drawRect(QRectF(3.5, 9.5, 17, 8));
            Page(p, QRectF(6.5, 14.5, 11, 7));
            TextLines(p, 8, 16, 17, 2);
            break;
        case tbCut:
            p.setPen(QPen(kInk, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(8, 3), QPointF(15, 15));
            p.drawLine(QPointF(16, 3), QPointF(9, 15));
            p.setPen(QPen(kRed, 1.8));
            p.drawEllipse(QPointF(7.5, 18), 3, 3);
            p.drawEllipse(QPointF(16.5, 18), 3, 3);
            break;
        case tbCopy:
            Page(p, QRectF(3.5, 3.5, 11, 13));
            TextLines(p, 5.5, 12.5, 7, 3);
            Page(p, QRectF(9.5, 8.5, 11, 13));
            TextLines(p, 11.5, 18.5, 12, 3);
            break;
        case tbPaste:
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(190, 140, 80));
            p.drawRect(QRectF(3.5, 4.5, 14, 17));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(7.5, 2.5, 6, 4));
            Page(p, QRectF(10.5, 9.5, 10, 12));
            TextLines(p, 12.5, 18.5, 13, 3);
            break;
        case tbVariableInfo:
            Page(p, QRectF(3.5, 3.5, 17, 17));
            Text(p, QRectF(3, 3, 18, 12), QStringLiteral("x"), kBlue, 12, true);
            p.setPen(QPen(kRed, 1.5));
            p.drawLine(QPointF(6, 16), QPointF(10, 16));
            p.drawLine(QPointF(14, 16), QPointF(18, 16));
            p.drawLine(QPointF(6, 19), QPointF(18, 19));
            break;
        case tbFunctionInfo: Text(p, QRectF(0, 0, 24, 24), QStringLiteral("f(x)"), kBlue, 10, true); break;
        case tbUnitsSI:
        case tbUnitsEnglish:
            p.setPen(QPen(kInk, 1));
            p.setBrush(image == tbUnitsSI ? QColor(225, 235, 250) : QColor(250, 235, 220));
            // Both unit images share this plate; only the tint, the word and its size differ, the
            // longer "Eng" taking 8 instead of 11 to fit.
            p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 3, 3);
            Text(p, QRectF(2, 4, 20, 16), image == tbUnitsSI ? QStringLiteral("SI") : QStringLiteral("Eng"), kInk,
                 image == tbUnitsSI ? 11 : 8);
            break;
        case tbCheck: {
            QPainterPath tick(QPointF(4, 13));
            tick.lineTo(QPointF(10, 19));
            tick.lineTo(QPointF(20, 5));
            p.setPen(QPen(kGreen, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Stays an unfilled stroke because a fresh painter has no brush and this case sets
            // none.
            p.drawPath(tick);
            break;
        }
        case tbSolve:
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRect(QRectF(4, 7, 16, 3.5));
            p.drawRect(QRectF(4, 14, 16, 3.5));
            break;
        case tbSolveTable:
            Grid(p, QRectF(2.5, 2.5, 13, 15), 2, 4, QColor(210, 220, 240));
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRect(QRectF(13, 15, 9, 2.5));
            p.drawRect(QRectF(13, 19.5, 9, 2.5));
            break;
        case tbMinMax: {
            QPainterPath bowl(QPointF(3, 4));
            bowl.quadTo(QPointF(12, 30), QPointF(21, 4));
            p.setPen(QPen(kBlue, 1.8));
            p.drawPath(bowl);
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            // The dot sits at the bottom of the bowl: halfway along, the curve is at x = 12 and y
            // = 4/4 + 30/2 + 4/4 = 17.
            p.drawEllipse(QPointF(12, 16.8), 2.4, 2.4);
            break;
        }
        case tbUpdateGuesses: {
            p.setPen(QPen(kGreen, 2.2));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc runs from 60 to 340 degrees, and the arrowhead drawn next covers its start
            // near (16, 5).
            p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(20, 5.5), QPointF(14, 9)}));
            break;
        }
        case tbNewTable:
            Grid(p, QRectF(2.5, 3.5, 19, 17), 3, 4, QColor(210, 220, 240));
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(18, 14), QPointF(18, 22));
            p.drawLine(QPointF(14, 18), QPointF(22, 18));
            break;
        case tbNewPlot:
            Axes(p);
            Curve(p, kBlue, 0);
            break;
        case tbOverlayPlot:
            Axes(p);
            Curve(p, kBlue, 0);
            Curve(p, kRed, -5);
            break;
        case tbPlotToolBar:
            Axes(p);
            Text(p, QRectF(6, 2, 16, 16), QStringLiteral("A"), kRed, 13);
            break;
        case tbPropertyPlot: {
            Axes(p);
            QPainterPath dome(QPointF(6, 19));
            dome.cubicTo(QPointF(8, 2), QPointF(16, 2), QPointF(20, 19));
            p.setPen(QPen(kBlue, 1.8));
            p.drawPath(dome);
            p.setPen(QPen(kRed, 1.2));
            p.drawLine(QPointF(5, 10), QPointF(21, 10));
            break;
        }
        case tbEquations:
            Page(p, QRectF(3.5, 2.5, 17, 19));
            Text(p, QRectF(4, 3, 16, 9), QStringLiteral("x=y"), kBlue, 7);
            TextLines(p, 6, 18, 13, 3);
            break;
        case tbFormatted:
            Page(p, QRectF(3.5, 2.5, 17, 19));
            // The integral sign stands left of a fraction whose bar is at y = 12; the boxes of "a"
            // and "b" meet at that height.
            Text(p, QRectF(3, 2, 10, 19), QStringLiteral("\u222B"), kBlue, 15);
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(QPointF(12, 12), QPointF(18, 12));
            Text(p, QRectF(11, 4, 8, 8), QStringLiteral("a"), kInk, 7);
            Text(p, QRectF(11, 12, 8, 8), QStringLiteral("b"), kInk, 7);
            break;
        case tbSolution:
            Page(p, QRectF(3.5, 2.5, 17, 19));
            p.setPen(QPen(kRed, 1.2));
            for (int k = 0; k < 4; ++k) {
                p.drawLine(QPointF(6, 6.5 + 4 * k), QPointF(9, 6.5 + 4 * k));
                p.drawLine(QPointF(11, 6.5 + 4 * k), QPointF(18 - (k % 2) * 3, 6.5 + 4 * k));
            }
            break;
        case tbParametric: Grid(p, QRectF(2.5, 3.5, 19, 17), 3, 4, QColor(210, 220, 240)); break;
        case tbDiagram:
            // The connecting lines come first so that the circle, the square and the triangle hide
            // their ends.
            p.setPen(QPen(kInk, 1.3));
            p.drawLine(QPointF(8, 8), QPointF(17, 8));
            p.drawLine(QPointF(17, 8), QPointF(17, 17));
            p.drawLine(QPointF(17, 17), QPointF(8, 17));
            p.setBrush(QColor(225, 235, 250));
            p.drawEllipse(QPointF(7, 8), 4, 4);
            p.drawRect(QRectF(13.5, 12.5, 7, 7));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF({QPointF(3, 20), QPointF(8, 13), QPointF(11, 20)}));
            break;
        case tbHelp:
            p.setPen(QPen(kBlue, 1.4));
            p.setBrush(QColor(225, 235, 250));
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            Text(p, QRectF(2, 2, 20, 20), QStringLiteral("?"), kBlue, 15);
            break;
        default: break;
    }
}

QPixmap Render(int32_t image, int size) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it must be cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 24-unit square onto the pixmap: the factor is 1 for size 24 and 2 for size 48.
    p.scale(size / 24.0, size / 24.0);
    Draw(p, image);
    return pm;
}

}  // namespace

QIcon ToolBarIcon(int32_t image) {
    // An image numbered past tbHelp needs this range widened as well as a case in Draw. 6 is
    // refused separately; without that test a number Draw does not know would give a blank icon
    // rather than an empty one.
    if (image < tbOpen || image > tbHelp || image == 6) return {};
    QIcon icon;
    // Each size is drawn anew, since QIcon shrinks a pixmap to fit but does not enlarge one.
    for (int size : {24, 48}) icon.addPixmap(Render(image, size));
    return icon;
}

}  // namespace qel
