/*
 * Draws scrolled text on a white surface in content coordinates, where a line number fixes y and a
 * character column fixes x. SetContentSize sets the scroll ranges; paintEvent shifts the painter
 * by the scroll position and hands it to the owner's paintContent, which calls the Draw methods
 * with unscrolled positions. Mouse presses go the other way: ToContent adds the scroll position
 * back before pressed is called. The text-drawing methods return their advance in pixels, so that
 * pieces can be set one after another.
 */
#include "windows/ui/ReportView.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"
#include "windows/DisplayCode.h"

namespace qel {

ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    // White is fixed here rather than taken from the desktop theme, because the text kinds include
    // plain black.
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
}

// At least 1, so that columns stay apart and the scroll step is never zero.
int ReportView::CharWidth() const { return std::max(1, QFontMetrics(font()).averageCharWidth()); }
int ReportView::LineHeight() const { return QFontMetrics(font()).height() + 2; }

void ReportView::SetContentSize(int width, int height) {
    content_ = QSize(width, height);
    UpdateRanges();
}

// Must run again whenever the content or the viewport changes size. The maximum is the part that
// does not fit: content 1000 wide in a view of 400 scrolls from 0 to 600, and content that fits
// gives 0.
void ReportView::UpdateRanges() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content_.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(CharWidth());
    verticalScrollBar()->setRange(0, std::max(0, content_.height() - view.height()));
    // A page moves one line less than the view, so the last line read stays visible; a very low
    // view still moves a whole line.
    verticalScrollBar()->setPageStep(std::max(LineHeight(), view.height() - LineHeight()));
    verticalScrollBar()->setSingleStep(LineHeight());
}

QPoint ReportView::ToContent(const QPoint& p) const {
    return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect ReportView::VisibleContent() const {
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
}

void ReportView::ScrollToLine(int line, bool centre) {
    const int top = LineTop(line);
    verticalScrollBar()->setValue(centre ? top - viewport()->height() / 2 : top - TopOffset);
}

QColor ReportView::KindColour(int kind) {
    switch (kind) {
        case 2:
        case 22: return QColor(0xFF, 0, 0);
        case 3: return QColor(0, 0, 0xFF);
        case 4: return QColor(0, 0x80, 0);
        default: return Qt::black;
    }
}

QFont ReportView::FontForKind(int kind) const {
    QFont f = font();
    if (kind == 6) f.setBold(true);
    if (kind == 21 || kind == 22) f.setUnderline(true);
    return f;
}

int ReportView::DrawText(QPainter& p, int column, int line, const std::string& text, int kind, int textColorIndex) {
    return DrawTextAt(p, column * CharWidth(), line, text, kind, textColorIndex);
}

int ReportView::DrawTextAt(QPainter& p, int x, int line, const std::string& text, int kind, int textColorIndex,
                           bool small, int drop) {
    QString s = platform::FromWindows1252(text);
    // Text of the Symbol-font kind writes its partial sign (code 182) as such.
    if (kind == 5) s.replace(QChar(0xB6), QChar(0x2202));
    QFont f = FontForKind(kind);
    // The baseline is taken from the full-size font before any shrinking, so small text stands on
    // the same baseline as its neighbours and only drop moves it.
    const int baseline = LineTop(line) + QFontMetrics(f).ascent() + 1;
    // A font sized in pixels reports a point size of -1; it falls back to 8 points.
    if (small) f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 0.75 : 8);
    p.setFont(f);
    QColor colour = KindColour(kind);
    // A positive index overrides the colour of the kind; the kind still decides bold and
    // underline.
    if (textColorIndex > 0) colour = QColor::fromRgb(DisplayTextColor(textColorIndex));
    p.setPen(colour);
    const QFontMetrics fm(f);
    p.drawText(x, baseline + drop, s);
    return fm.horizontalAdvance(s);
}

int ReportView::DrawRunsAt(QPainter& p, int x, int line, const std::vector<TScriptRun>& runs, int kind, int textColorIndex) {
    int width = 0;
    for (const TScriptRun& run : runs) {
        // Level's numeric value scales a third of a line: at a line height of 18, level 1 gives a
        // shift of 6. It is passed negated because drop counts downwards.
        const int shift = static_cast<int>(run.Level) * LineHeight() / 3;
        width += DrawTextAt(p, x + width, line, run.Text, kind, textColorIndex, run.Level != TScriptLevel::Base, -shift);
    }
    return width;
}

// Works like DrawRunsAt but with its own font for each run, since smallness and Symbol text are
// set separately from the level. The accent is centred on the first run alone, so that run must
// hold the base letter.
int ReportView::DrawNameAt(QPainter& p, int x, int line, const TNameLayout& name, int kind, int textColorIndex) {
    const QFont baseFont = FontForKind(kind);
    const QFontMetrics base(baseFont);
    const int baseline = LineTop(line) + base.ascent() + 1;
    QColor colour = KindColour(kind);
    if (textColorIndex > 0) colour = QColor::fromRgb(DisplayTextColor(textColorIndex));
    p.setPen(colour);
    int width = 0, baseWidth = 0;
    for (std::size_t k = 0; k < name.Runs.size(); ++k) {
        const TNameRun& run = name.Runs[k];
        QFont f = baseFont;
        if (run.Small) f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 0.75 : 8);
        const QString text = run.Symbol ? platform::SymbolText(run.Text) : platform::FromWindows1252(run.Text);
        const int shift = static_cast<int>(run.Level) * LineHeight() / 3;
        p.setFont(f);
        p.drawText(x + width, baseline - shift, text);
        width += QFontMetrics(f).horizontalAdvance(text);
        // Later runs, such as subscripts, must not widen the accent.
        if (k == 0) baseWidth = width;
    }
    if (name.Accent != TNameAccent::None && baseWidth > 0) {
        // Over the base, as the tables draw it.
        const int top = baseline - base.capHeight() - 2;
        const int mid = x + baseWidth / 2;
        if (name.Accent == TNameAccent::Bar) p.drawLine(x, top, x + baseWidth - 1, top);
        if (name.Accent == TNameAccent::Hat) {
            p.drawLine(mid - 3, top + 1, mid, top - 2);
            p.drawLine(mid, top - 2, mid + 3, top + 1);
        }
        if (name.Accent == TNameAccent::Dot) {
            p.setBrush(colour);
            p.drawEllipse(QPoint(mid, top), 1, 1);
            // The caller's painter goes on being used, so later shapes must not come out filled.
            p.setBrush(Qt::NoBrush);
        }
    }
    return width;
}

int ReportView::LoweredBottom(int line) const {
    // A lowered run's baseline stands a third of a line below the base line; its
    // small letters reach their descent further.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() > 0 ? small.pointSizeF() * 0.75 : 8);
    return LineTop(line) + QFontMetrics(font()).ascent() + 1 + LineHeight() / 3 + QFontMetrics(small).descent();
}

QImage ReportView::RenderContent(int width, int height) {
    // An image with a zero side is null and cannot be painted on, hence at least one pixel each
    // way.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font());
    // The painter is not shifted here, so content point 0,0 lands in the image's corner wherever
    // the view is scrolled.
    if (paintContent) paintContent(p);
    return image;
}

void ReportView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (paintContent) paintContent(p);
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    if (pressed) pressed(ToContent(event->position().toPoint()), event->button(), false);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends an ordinary press before the double click, so the owner gets this call after one
    // with false for the same gesture.
    if (pressed) pressed(ToContent(event->position().toPoint()), event->button(), true);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    // The owner sees the key first; returning true keeps it from scrolling the view.
    if (keyPressed && keyPressed(event->key())) return;
    switch (event->key()) {
        case Qt::Key_Home: verticalScrollBar()->setValue(0), horizontalScrollBar()->setValue(0); return;
        case Qt::Key_End: verticalScrollBar()->setValue(verticalScrollBar()->maximum()); return;
        default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

}  // namespace qel
