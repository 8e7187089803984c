/*
 * Draws the grid of a table window and turns mouse, key, scroll and menu events into calls on a
 * TTableWindowModel, which holds the current cell, the selection and the pending edit. A single
 * QLineEdit serves as the editor of the current cell; typed text goes to the model at each change
 * and is committed when the user moves on. Refresh brings the scroll bars, the editor, the run
 * selector and the picture back in line with the model. Some commands can delete the table itself,
 * so their result has to be checked before the table is used again.
 */
#include "tables/ui/TableGridWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"
#include "windows/NameDisplayRuns.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableGridLayout.h"
#include "tables/TablePrint.h"
#include "tables/ui/FormatTableDlg.h"
#include "tables/ui/TableChgDlg.h"
#include "windows/UnitsRuns.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintTarget.h"

namespace qel {

namespace {

// Red is in the high byte: 0xFFFFCE gives 255, 255, 206.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Right and Bottom of a TCellRect lie just outside the cell, while QRect::right() is its last
// pixel. Left 100 and Right 164 give a width of 64 and a right() of 163, which is why the painting
// code adds 1 to right().
QRect ToQRect(const TCellRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

QFont Smaller(const QFont& f) {
    QFont small = f;
    // Two points smaller but never below 4: 10 gives 8, 5 gives 4.
    small.setPointSizeF(std::max(f.pointSizeF() - 2, 4.0));
    return small;
}

const QColor GridLine(192, 192, 192);
const QColor HeaderFace(240, 240, 240);
const QColor Selected(173, 214, 255);

}  // namespace

TableGridWidget::TableGridWidget(TTableWindowModel& model, QWidget* parent) : QAbstractScrollArea(parent), model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::NoFrame);
    // Without tracking, moves would arrive only with a button held, and the cursor shapes and
    // hints of mouseMoveEvent would not follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignRight);
    editor_->hide();
    // An open editor has the focus, so Enter, the arrows, Tab and Escape reach the grid only
    // through eventFilter.
    editor_->installEventFilter(this);
    // textEdited fires for typing but not for setText, so Refresh and CommitEdit can fill the
    // editor without starting an edit.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.EditTextChanged(model_.Grid().Col, model_.Grid().Row, platform::ToWindows1252(text));
    });
    if (model_.Kind() == IntegralTableKind) {
        runSelector_ = new QSpinBox(viewport());
        runSelector_->hide();
        connect(runSelector_, &QSpinBox::valueChanged, this, [this](int run) {
            // A value the table already has does not select its run again.
            if (run != model_.Table().RunSelector.Value) model_.Table().SelectRun(run);
        });
    }
    // scrollContentsBy ignores its arguments and reads the positions of the bars, so zeros will
    // do.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { scrollContentsBy(0, 0); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { scrollContentsBy(0, 0); });
    BuildMenus();
    // Ends in Refresh, which uses the editor and the run selector, so both must exist by now.
    SetFont();
}

void TableGridWidget::SetFont() {
    font_ = QFont(QString::fromStdString(TableFontName(Preferences.ScreenFont)));
    font_.setPointSize(TableFontPoints(Preferences.ScreenFontSize));
    QFontMetrics fm(font_);
    // The model lays out its cells from these metrics, so they are set before Refresh. A font
    // reporting no average width counts as 1 pixel wide.
    model_.SetFontMetrics(std::max(fm.averageCharWidth(), 1), fm.height());
    editor_->setFont(font_);
    Refresh();
}

bool TableGridWidget::EditorOpen() const { return editor_->isVisible(); }

// The order matters: the counts and the client size go to the model first, because the scroll
// ranges and the place of the editor are worked out from them. Safe to repeat, as text still being
// typed is left alone.
void TableGridWidget::Refresh() {
    model_.SyncCounts();
    model_.SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollBars();
    PlaceEditor();
    // A cell open in the editor and not typed in shows what its cell shows now (a
    // measured value with its uncertainty once the runs have one).
    if (editor_->isVisible() && !model_.EditPending()) {
        const TTableGrid& g = model_.Grid();
        editor_->setText(platform::FromWindows1252(model_.EditTextFor(g.Col, g.Row)));
    }
    if (runSelector_) {
        const TTableForm::TRunSelector& s = model_.Table().RunSelector;
        runSelector_->setVisible(s.Visible);
        if (s.Visible) {
            // setRange and setValue can emit valueChanged, which would select a run in the middle
            // of a refresh.
            const QSignalBlocker block(runSelector_);
            // A Maximum below Minimum, as with no runs, gives a range of one value.
            runSelector_->setRange(s.Minimum, std::max(s.Minimum, s.Maximum));
            runSelector_->setValue(s.Value);
            const TCellRect corner = model_.Grid().CellRect(0, 0);
            // Starts 20 pixels down to leave room for the word that PaintCorner draws above it,
            // with 4 pixels free at each side.
            runSelector_->setGeometry(corner.Left + 4, corner.Top + 20, corner.Right - corner.Left - 8, 22);
        }
    }
    viewport()->update();
}

void TableGridWidget::UpdateScrollBars() {
    const TTableGrid& g = model_.Grid();
    // Setting a range or value fires valueChanged. The flag stops scrollContentsBy from writing
    // half-updated bar positions back into TopRow and LeftCol.
    syncingScroll_ = true;
    const int rows = g.VisibleRows(viewport()->height());
    // Row 0 is the fixed header, so bar position 0 stands for TopRow 1. With 21 rows and 8 in view
    // the range is 0 to 12, and position 12 gives TopRow 13, which shows rows 13 to 20.
    verticalScrollBar()->setRange(0, std::max(g.RowCount() - 1 - rows, 0));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setValue(g.TopRow - 1);
    // Columns differ in width, so the range comes from the last left column for this width and not
    // from a count of columns in view.
    horizontalScrollBar()->setRange(0, std::max(g.LastLeftCol(viewport()->width()) - 1, 0));
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(g.LeftCol - 1);
    syncingScroll_ = false;
}

void TableGridWidget::scrollContentsBy(int, int) {
    // The bars are being set from the grid, so there is nothing to take back from them.
    if (syncingScroll_) return;
    TTableGrid& g = model_.Grid();
    g.TopRow = verticalScrollBar()->value() + 1;
    g.LeftCol = horizontalScrollBar()->value() + 1;
    PlaceEditor();
    viewport()->update();
}

void TableGridWidget::RefitSoon() {
    // Several cells of one paint may ask for this; the flag folds their requests into one refit.
    if (refitPending_) return;
    refitPending_ = true;
    // Not within the paint that found the wider text: after it.
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a repaint caused by the calls below can ask for another refit.
        refitPending_ = false;
        if (widthsChanged) widthsChanged();
        Refresh();
    });
}

void TableGridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

void TableGridWidget::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setFont(font_);
    // Counts the cells drawn by this paint alone.
    cellsPainted_ = 0;
    const TTableGrid& g = model_.Grid();
    const QRect area = event->rect();
    const int width = viewport()->width(), height = viewport()->height();
    // Only the rows and columns in view.
    const int32_t lastRow = std::min<int64_t>(g.RowCount() - 1, int64_t{g.TopRow} + g.VisibleRows(height) + 1);
    // Column 0 stays in place whatever the scroll position; the others follow from LeftCol until
    // one would start past the right edge. Each takes a pixel more for its grid line: with widths
    // of 60 and 64 the scrolled columns start at 61 and 126.
    std::vector<int32_t> cols{0};
    for (int32_t c = g.LeftCol, x = g.ColWidth(0) + 1; c < g.ColCount() && x < width; x += g.ColWidth(c) + 1, ++c)
        cols.push_back(c);
    std::vector<int32_t> rows{0};
    for (int32_t r = g.TopRow; r <= lastRow; ++r) rows.push_back(r);
    for (int32_t r : rows) {
        for (int32_t c : cols) {
            const QRect cell = ToQRect(g.CellRect(c, r));
            // Cells outside the area to be redrawn are skipped, so a small update stays cheap in a
            // large table.
            if (!cell.intersects(area)) continue;
            PaintCell(p, c, r);
            ++cellsPainted_;
        }
    }
    // Grid lines right of each column and under each row.
    p.setPen(GridLine);
    // The lines run on the Right and Bottom pixels, which lie outside the cells, so no cell's
    // background covers them.
    for (int32_t c : cols) {
        const TCellRect r = g.CellRect(c, 0);
        p.drawLine(r.Right, 0, r.Right, height);
    }
    for (int32_t r : rows) {
        const TCellRect cell = g.CellRect(0, r);
        p.drawLine(0, cell.Bottom, width, cell.Bottom);
    }
}

void TableGridWidget::PaintCell(QPainter& p, int32_t col, int32_t row) {
    const TTableGrid& g = model_.Grid();
    const QRect r = ToQRect(g.CellRect(col, row));
    TTableForm& table = model_.Table();
    p.save();
    // The clip keeps a text wider than its cell out of the neighbouring cells; restore at the end
    // lifts it together with the font and pen changes.
    p.setClipRect(r);
    if (row == 0 && col == 0) {
        PaintCorner(p, r);
    } else if (row == 0) {
        PaintHeader(p, col, r);
    } else if (col == 0) {
        p.fillRect(r, HeaderFace);
        QFont f = font_;
        f.setBold(IsSumRow(table, row) && false);
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetrics fm(f);
        p.drawText(r.left() + 10, r.top() + 2 + fm.ascent(), QString::fromStdString(RowLabel(table, row)));
    } else {
        const TCellLook look = DataCellLook(table, row, col);
        const bool current = col == g.Col && row == g.Row;
        // While editing is allowed the current cell keeps its own background, so it stands out
        // from the rest of a selected range.
        const bool selected = g.IsSelected(col, row) && !(current && model_.EditingAllowed());
        p.fillRect(r, selected ? Selected : FromRgb(look.Background));
        QFont f = font_;
        f.setBold(look.Style == TCellStyle::Bold);
        f.setItalic(look.Style == TCellStyle::Italic);
        p.setFont(f);
        const QFontMetrics fm(f);
        const QString text = platform::FromWindows1252(look.Text);
        const int w = fm.horizontalAdvance(text);
        // Keeps the widest text drawn so far in the column. Cells that were never in view have not
        // been measured.
        if (TTableColumn* c = table.FindColumn(col)) c->MaxTextWidth = std::max(c->MaxTextWidth, w);
        // A number wider than its column widens it (drawn again at once), never cut;
        // the window then fits the wider grid, growing or scrolling to show it whole.
        if (model_.WidenToFit(col, w + 10)) {
            viewport()->update();
            RefitSoon();
        }
        p.setPen(FromRgb(look.TextRGB));
        // Right-aligned with a margin of 8 pixels: in a cell from 100 to 164 a text 40 wide starts
        // at 116. A text too wide for the cell starts at its left edge instead of before it.
        p.drawText(std::max(r.left(), r.right() + 1 - w - 8), r.top() + 2 + fm.ascent(), text);
        // The border takes the last two pixel rows inside the cell, above the grid line.
        if (look.Border) p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), Qt::black);
        if (current && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    p.restore();
}

void TableGridWidget::PaintHeader(QPainter& p, int32_t col, const QRect& r) {
    TTableForm& table = model_.Table();
    p.fillRect(r, HeaderFace);
    const THeaderLook look = ColumnHeaderLook(table, col);
    if (look.AlterIcon) {
        // The Alter Values icon: a small table with an arrow.
        const QRect icon(r.right() + 1 - 14, r.top() + 1, 12, 11);
        p.fillRect(icon, QColor(255, 255, 206));
        p.setPen(QColor(0, 0, 128));
        p.drawRect(icon.adjusted(0, 0, -1, -1));
        p.drawLine(icon.left() + 3, icon.top() + 3, icon.left() + 3, icon.bottom() - 2);
        p.drawLine(icon.left() + 2, icon.bottom() - 3, icon.left() + 3, icon.bottom() - 2);
        p.drawLine(icon.left() + 4, icon.bottom() - 3, icon.left() + 3, icon.bottom() - 2);
        p.drawLine(icon.left() + 6, icon.top() + 3, icon.right() - 2, icon.top() + 3);
        p.drawLine(icon.left() + 6, icon.top() + 6, icon.right() - 2, icon.top() + 6);
    }
    QFont number = font_;
    number.setPointSize(7);
    p.setFont(number);
    p.setPen(QColor(0, 128, 0));
    p.drawText(r.left() + 2, r.top() + 2 + QFontMetrics(number).ascent(), QString::number(col));
    p.setFont(font_);
    p.setPen(Qt::black);
    const QFontMetrics fm(font_);
    // The first call only measures, so that the name can be centred before it is drawn. In a
    // column 100 wide a name of 40 starts 30 pixels in; one wider than the column starts 1 pixel
    // in and is cut at the right by the clip of PaintCell.
    const int nameWidth = DrawName(p, look.Name, 0, 0, false);
    const int x = r.left() + std::max((r.width() - nameWidth) / 2, 1);
    const int y = Preferences.ShowSubscripts ? r.top() + 10 : r.top() + model_.Grid().HeaderRowHeight / 4;
    DrawName(p, look.Name, x, y, true);
    if (!look.Units.empty()) {
        const int unitsWidth = DrawUnits(p, look.Units, 0, 0, false);
        const int ux = r.left() + std::max((r.width() - unitsWidth) / 2, 1);
        // The top of the units lies one and a quarter text heights above the lower edge: 20 pixels
        // for a height of 16.
        DrawUnits(p, look.Units, ux, r.bottom() + 1 - fm.height() * 5 / 4, true);
    }
}

// Walks the runs of the name from left to right, each starting where the one before ended, and
// returns the total width. With draw false nothing is painted, and the same loop gives the width,
// so measuring and drawing cannot disagree.
int TableGridWidget::DrawName(QPainter& p, const std::string& name, int x, int y, bool draw) {
    const TNameLayout layout = NameDisplayRuns(name);
    const QFontMetrics base(font_);
    int width = 0, baseWidth = 0;
    for (std::size_t k = 0; k < layout.Runs.size(); ++k) {
        const TNameRun& run = layout.Runs[k];
        QFont f = run.Small ? Smaller(font_) : font_;
        const QString text = run.Symbol ? platform::SymbolText(run.Text) : platform::FromWindows1252(run.Text);
        const QFontMetrics fm(f);
        int dy = 0;
        // Lowered and raised runs move by a third of the full-size height, 5 pixels for a height
        // of 15. The move depends on Level alone and the font size on Small alone.
        if (run.Level == TNameLevel::Lowered) dy = base.height() / 3;
        if (run.Level == TNameLevel::Raised) dy = -base.height() / 3;
        if (draw) {
            p.setFont(f);
            p.drawText(x + width, y + dy + base.ascent(), text);
        }
        width += fm.horizontalAdvance(text);
        // Only the first run counts for the accent, so a bar or hat sits over the letter part and
        // does not stretch over the runs after it.
        if (k == 0) baseWidth = width;
    }
    if (draw && layout.Accent != TNameAccent::None && baseWidth > 0) {
        // Two pixels above the capitals of the full-size font.
        const int top = y + base.ascent() - base.capHeight() - 2;
        p.setPen(QPen(Qt::black, 1));
        if (layout.Accent == TNameAccent::Bar) p.drawLine(x, top, x + baseWidth - 1, top);
        if (layout.Accent == TNameAccent::Hat) {
            const int mid = x + baseWidth / 2;
            p.drawLine(mid - 3, top + 1, mid, top - 2);
            p.drawLine(mid, top - 2, mid + 3, top + 1);
        }
        if (layout.Accent == TNameAccent::Dot) {
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(x + baseWidth / 2, top), 1, 1);
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setFont(font_);
    return width;
}

// Measures or draws like DrawName: the width is returned either way, and PaintHeader calls it once
// for each purpose.
int TableGridWidget::DrawUnits(QPainter& p, const std::string& units, int x, int y, bool draw) {
    const QFontMetrics base(font_);
    int width = 0;
    // Without subscripts shown the units are drawn as written.
    const std::vector<TScriptRun> runs = Preferences.ShowSubscripts ? UnitsRuns(units) : std::vector<TScriptRun>{{units}};
    for (const TScriptRun& part : runs) {
        const QFont f = part.Level == TScriptLevel::Base ? font_ : Smaller(font_);
        const QFontMetrics fm(f);
        const QString text = platform::FromWindows1252(part.Text);
        // A raised part keeps the top edge of the full-size text; a lowered one drops 4 pixels.
        const int baseline = part.Level == TScriptLevel::Raised
                                 ? y + fm.ascent()
                                 : y + base.ascent() + (part.Level == TScriptLevel::Lowered ? 4 : 0);
        if (draw) {
            p.setFont(f);
            p.drawText(x + width, baseline, text);
        }
        width += fm.horizontalAdvance(text);
    }
    p.setFont(font_);
    return width;
}

// What else the corner shows depends on the kind of table: the Parametric table has the green
// marker and the run range, an Integral table with a visible run selector has a word above that
// selector, and other tables have the plain face.
void TableGridWidget::PaintCorner(QPainter& p, const QRect& r) {
    p.fillRect(r, HeaderFace);
    TTableForm& table = model_.Table();
    if (table.Kind() == ParametricTableKind) {
        const TRunMarker marker = RunMarkerShape(model_.Grid().CellRect(0, 0));
        QPolygon triangle;
        for (const TPoint& corner : marker.Corners) triangle << QPoint(corner.X, corner.Y);
        p.setBrush(QColor(0, 255, 0));
        p.setPen(Qt::black);
        p.drawPolygon(triangle);
        p.setBrush(Qt::NoBrush);
        QFont small = font_;
        small.setPointSize(8);
        p.setFont(small);
        p.setPen(QColor(0, 128, 0));
        // Takes the range from the model's shown runs and not from its selection.
        const QString range = QString::fromStdString(RunRangeText(model_.ShownFirstRun, model_.ShownLastRun));
        const QFontMetrics fm(small);
        p.drawText(r.left() + std::max((r.width() - fm.horizontalAdvance(range)) / 2, 0), r.top() + 25 + fm.ascent(),
                   range);
    } else if (table.Kind() == IntegralTableKind && table.RunSelector.Visible) {
        QFont small = font_;
        small.setPointSize(8);
        p.setFont(small);
        p.setPen(QColor(0, 128, 0));
        const QFontMetrics fm(small);
        p.drawText(r.left() + (r.width() - fm.horizontalAdvance("Run")) / 2, r.top() + 5 + fm.ascent(), "Run");
    }
}

void TableGridWidget::PlaceEditor() {
    if (!editor_->isVisible()) return;
    const TTableGrid& g = model_.Grid();
    const TCellRect r = g.CellRect(g.Col, g.Row);
    // The current cell can be scrolled out of view or lie below the lower edge; the editor is then
    // hidden. Scrolling back does not show it again, because the check above returns early for a
    // hidden editor; only OpenEditor or a refused commit does.
    if (r.Right <= r.Left || r.Top >= viewport()->height()) {
        editor_->hide();
        return;
    }
    // One pixel is left free on each side, so a cell of 64 by 20 gets an editor of 62 by 18.
    editor_->setGeometry(ToQRect(r).adjusted(1, 1, -1, -1));
}

// With a start text, the character typed on the grid, that text replaces the contents of the cell;
// without one the editor shows what the cell holds. Nothing opens when editing is not allowed, in
// a column the table does not have or in a sum row.
void TableGridWidget::OpenEditor(const QString* startText) {
    if (!model_.EditingAllowed()) return;
    const TTableGrid& g = model_.Grid();
    if (!model_.Table().FindColumn(g.Col) || IsSumRow(model_.Table(), g.Row)) return;
    const QString text = startText ? *startText : platform::FromWindows1252(model_.EditTextFor(g.Col, g.Row));
    editor_->setText(text);
    editor_->show();
    PlaceEditor();
    editor_->setFocus();
    // setText does not fire textEdited, so the model is told of the typed character here.
    // Otherwise no edit would be pending and the next Refresh would put the old text back.
    if (startText) model_.EditTextChanged(g.Col, g.Row, platform::ToWindows1252(text));
}

// Only hides the editor and commits nothing, so callers commit or drop the edit first.
void TableGridWidget::CloseEditor() {
    if (!editor_->isVisible()) return;
    // Asked before hide, which takes the focus away. Handing it to the grid lets the next keys
    // arrive there.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) setFocus();
}

// Returns false when the text was refused; the editor is then open again with that text, and the
// caller must give up whatever it was about to do.
bool TableGridWidget::CommitEdit() {
    if (model_.Commit()) return true;
    // The refused text stays in its cell's editor, and the user is told why.
    editor_->setText(platform::FromWindows1252(model_.Table().EditText));
    editor_->show();
    PlaceEditor();
    Refresh();
    // The message takes the focus from the editor, whose FocusOut would try the commit again. The
    // flag makes eventFilter leave it alone and keeps a second message from opening over the
    // first.
    if (!tellingRefusal_) {
        tellingRefusal_ = true;
        ShowMessageDialog(model_.RefusedEditMessage(), mkError, false);
        tellingRefusal_ = false;
    }
    editor_->setFocus();
    return false;
}

void TableGridWidget::AfterCommand(bool deleted) {
    // After a deletion the table is not touched again; the owner is told through tableDeleted and
    // no Refresh follows.
    if (deleted) {
        if (tableDeleted) tableDeleted();
        return;
    }
    Refresh();
}

// Gives the column whose right edge can be dragged at this point, or -1. Only the header row
// counts, and an edge is caught within 2 pixels: one at 160 from 158 to 162.
int TableGridWidget::ColumnBorderAt(int x, int y) const {
    const TTableGrid& g = model_.Grid();
    if (y > g.HeaderRowHeight) return -1;
    for (int32_t c = 0, right = 0; c < g.ColCount(); ++c) {
        right = g.CellRect(c, 0).Right;
        // Columns scrolled out of view have an empty rectangle and no edge to catch.
        if (c > 0 && g.CellRect(c, 0).Right <= g.CellRect(c, 0).Left) continue;
        if (std::abs(x - right) <= 2) return c;
    }
    return -1;
}

void TableGridWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    if (left) {
        // Tested before anything else, so a press on a border neither ends an open edit nor moves
        // the current cell.
        if (const int border = ColumnBorderAt(pos.x(), pos.y()); border >= 0) {
            resizingColumn_ = border;
            resizeStartX_ = pos.x();
            resizeStartWidth_ = model_.Grid().ColWidth(border);
            return;
        }
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // A press on another cell ends the edit there first.
    const TGridCell target = model_.Grid().CellAt(pos.x(), pos.y());
    const bool moving = left && !(target.Col == model_.Grid().Col && target.Row == model_.Grid().Row);
    // A refused edit drops the press and the current cell stays where it is. With Ctrl held the
    // editor is neither committed nor closed.
    if (moving && EditorOpen() && !ctrl && !CommitEdit()) return;
    const TGridPress press = model_.MouseDown(left, pos.x(), pos.y(), shift, ctrl, platform::Ticks().TickCount());
    // The press can leave this table no longer the current one of its kind, so this is checked
    // before the code below uses it.
    if (!TableFormOf(model_.Kind()) || &model_.Table() != TableFormOf(model_.Kind())) {
        AfterCommand(true);
        return;
    }
    if (moving && !ctrl) CloseEditor();
    switch (press) {
        case TGridPress::CellPopup: ShowCellMenu(event->globalPosition().toPoint()); break;
        case TGridPress::RowPopup: ShowRowMenu(event->globalPosition().toPoint()); break;
        case TGridPress::FormatDialog:
            // True means the table went with its last column, so neither the focus nor Refresh may
            // follow.
            if (OpenFormatDialog(model_.PressedColumn())) return;
            break;
        case TGridPress::AlterValues: OpenAlterValues(model_.PressedColumn(), true); break;
        default: break;
    }
    setFocus();
    Refresh();
}

// A runDialog that is set takes the place of exec and supplies the result.
int TableGridWidget::RunDialog(QDialog& dialog) { return runDialog ? runDialog(dialog) : dialog.exec(); }

// Returns true only if the table was deleted. False also covers an unknown column, a refused edit
// and a cancelled dialog, after all of which the grid may still be used.
bool TableGridWidget::OpenFormatDialog(int32_t column) {
    if (!model_.Table().FindColumn(column)) return false;
    if (EditorOpen() && !CommitEdit()) return false;
    CloseEditor();
    TTableForm& table = model_.Table();
    const int32_t kind = model_.Kind();
    int result = 0;
    TGridRect selection = model_.Grid().Selection;
    {
        FormatTableDlg dialog(table, column, selection, this);
        result = RunDialog(dialog);
        // Copied while the dialog lives; it is gone at the end of this block.
        selection = dialog.Selection();
    }
    // The last column deleted takes the table with it.
    if (TableFormOf(kind) != &table) {
        AfterCommand(true);
        return true;
    }
    // The dialog can end with another selection than it began with, and the grid takes it over
    // only on OK. After a deletion the old selection could name a column that is gone, so it is
    // cleared.
    if (result == QDialog::Accepted) model_.Grid().Selection = selection;
    if (result == FormatTableDlg::DeleteResult) model_.ClearSelection();
    model_.SyncCounts();
    if (widthsChanged) widthsChanged();
    Refresh();
    return false;
}

void TableGridWidget::OpenAlterValues(int32_t column, bool fromIcon) {
    TTableForm& table = model_.Table();
    // Columns for which StrVarType is set do not get this dialog.
    if (!table.FindColumn(column) || table.StrVarType(column)) return;
    if (EditorOpen() && !CommitEdit()) return;
    CloseEditor();
    // Copied before it is cleared, because the dialog still needs the rows that were selected.
    const TGridRect selection = model_.Grid().Selection;
    model_.ClearSelection();
    {
        TableChgDlg dialog(table, column, selection, fromIcon, this);
        RunDialog(dialog);
    }
    // The dialog may take the release that belongs to the press which opened it, so the press is
    // ended in the model here.
    model_.MouseUp();
    Refresh();
}

void TableGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (resizingColumn_ >= 0) {
        // Worked out from the width and position at the press and not from the last move. A width
        // of 64 pressed at x 200 becomes 94 at 230; at 130 it would be -6 and is held at 8.
        model_.Grid().SetColWidth(resizingColumn_, std::max(resizeStartWidth_ + pos.x() - resizeStartX_, 8));
        Refresh();
        return;
    }
    model_.MouseMove(pos.x(), pos.y());
    const TGridCell cell = model_.Grid().CellAt(pos.x(), pos.y());
    const bool header = cell.Row == 0 || cell.Col == 0;
    if (ColumnBorderAt(pos.x(), pos.y()) >= 0) viewport()->setCursor(Qt::SplitHCursor);
    else viewport()->setCursor(header ? Qt::ArrowCursor : Qt::IBeamCursor);
    const QString hint = QString::fromStdString(model_.HintAt(pos.x(), pos.y()));
    viewport()->setToolTip(hint);
    // Only a move with the button down can stretch the selection, so plain moves cause no repaint.
    if (event->buttons() & Qt::LeftButton) viewport()->update();
}

void TableGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    model_.MouseUp();
    if (resizingColumn_ >= 0) {
        resizingColumn_ = -1;
        // The widths are stored once, at the end of the drag, and not at each move.
        model_.StoreWidths();
        if (widthsChanged) widthsChanged();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TableGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const TGridCell cell = model_.Grid().CellAt(pos.x(), pos.y());
    // Headers are left out, and so is a double click on a cell that is not the current one.
    if (cell.Col >= 1 && cell.Row >= 1 && cell.Col == model_.Grid().Col && cell.Row == model_.Grid().Row) OpenEditor();
}

void TableGridWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // MoveBy is given no modifiers, so the model learns of Shift from its press and release.
    if (key == Qt::Key_Shift) {
        model_.ShiftChanged(true);
        viewport()->update();
        return;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: model_.EnterKey(); break;
        case Qt::Key_Up: model_.MoveBy(0, -1); break;
        case Qt::Key_Down: model_.MoveBy(0, 1); break;
        case Qt::Key_Left: model_.MoveBy(-1, 0); break;
        case Qt::Key_Right:
        case Qt::Key_Tab: model_.MoveBy(1, 0); break;
        case Qt::Key_PageDown: model_.MoveBy(0, model_.Grid().VisibleRows(viewport()->height())); break;
        case Qt::Key_PageUp: model_.MoveBy(0, -model_.Grid().VisibleRows(viewport()->height())); break;
        case Qt::Key_F2: OpenEditor(); return;
        case Qt::Key_Delete:
            // With a single cell selected, or when Clear cannot run, the key changes nothing and
            // falls through to Refresh.
            if (model_.MoreThanOneCell(true) && model_.CanRun(WindowCommand::Clear, true, false)) {
                AfterCommand(model_.Run(WindowCommand::Clear, false));
                return;
            }
            break;
        default: {
            const QString text = event->text();
            // A printable character starts an edit with itself as the new text. Combinations with
            // Ctrl or Alt go on to the base class, so shortcuts keep working.
            if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // A capital letter comes with Shift held: it is typing, not a range
                // selection, and the Shift release will go to the editor.
                if (event->modifiers() & Qt::ShiftModifier) model_.ShiftChanged(false);
                OpenEditor(&text);
                return;
            }
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    Refresh();
}

void TableGridWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) {
        model_.ShiftChanged(false);
        viewport()->update();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void TableGridWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // PaintCell draws the dotted frame only while the grid has the focus, so losing it calls for a
    // repaint.
    viewport()->update();
}

// Handles the keys of the open editor that the grid needs. Left and Right are not among them and
// still move the text cursor. Returning true keeps a key from the editor.
bool TableGridWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                // Noted before EnterKey, which may move to another row. If the row is unchanged
                // the editor stays open on the same cell.
                const int32_t row = model_.Grid().Row;
                model_.EnterKey();
                // EnterKey reports a refusal only by this flag; CommitEdit is called to reopen the
                // text and show the message, and its result is not needed.
                if (model_.Table().EditRejected) return CommitEdit(), true;
                if (model_.Grid().Row != row) CloseEditor();
                Refresh();
                return true;
            }
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Tab: {
                if (!CommitEdit()) return true;
                CloseEditor();
                // Tab goes one column right, Up and Down one row; the move comes after the commit,
                // so the text lands in the cell it was typed in.
                model_.MoveBy(key->key() == Qt::Key_Tab ? 1 : 0, key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0);
                Refresh();
                return true;
            }
            case Qt::Key_Escape:
                // Drops the pending edit before the editor closes, so that the loss of focus finds
                // nothing left to store.
                model_.Table().EditRow = -1;
                model_.Table().EditRejected = 0;
                CloseEditor();
                Refresh();
                return true;
            default: break;
        }
    }
    if (watched == editor_ && event->type() == QEvent::FocusOut) {
        // Leaving the grid commits the edit; a refused text keeps the focus here.
        QWidget* next = QApplication::focusWidget();
        // Focus passing to the grid itself does not count as leaving. A refusal here brings the
        // focus back without a message.
        if (!tellingRefusal_ && next != this && next != editor_ && !model_.Commit()) {
            editor_->setFocus();
            return false;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TableGridWidget::BuildMenus() {
    cellMenu_ = new QMenu(this);
    auto add = [this](const char* name, const char* caption, WindowCommand command) {
        QAction* a = cellMenu_->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Run tells whether the table was deleted, and AfterCommand acts on it. The command is
        // captured by value because it outlives this call.
        connect(a, &QAction::triggered, this, [this, command] { AfterCommand(model_.Run(command, false)); });
        return a;
    };
    add("Cut1", "Cut", WindowCommand::Cut);
    add("Copy1", "Copy", WindowCommand::Copy);
    add("Paste1", "Paste", WindowCommand::Paste);
    cellMenu_->addSeparator();
    QAction* alter = cellMenu_->addAction(QStringLiteral("Alter Values"));
    alter->setObjectName(QStringLiteral("AlterValues1"));
    // The selection is read when the item is chosen; a range over several columns uses its
    // leftmost one.
    connect(alter, &QAction::triggered, this, [this] { OpenAlterValues(model_.Grid().Selection.Left, false); });
    cellMenu_->addSeparator();
    QAction* insert = cellMenu_->addAction(QStringLiteral("Insert Row"));
    insert->setObjectName(QStringLiteral("InsertRow1"));
    connect(insert, &QAction::triggered, this, [this] {
        // A refused edit stops the insertion, and Refresh still runs.
        if (model_.Commit()) model_.InsertRow();
        Refresh();
    });
    QAction* remove = cellMenu_->addAction(QStringLiteral("Delete Rows"));
    remove->setObjectName(QStringLiteral("DeleteRows1"));
    connect(remove, &QAction::triggered, this, [this] {
        if (!model_.Commit()) return;
        AfterCommand(model_.DeleteRows());
    });
    cellMenu_->addSeparator();
    QAction* print = cellMenu_->addAction(QStringLiteral("Print Selection"));
    print->setObjectName(QStringLiteral("PrintSelection1"));
    connect(print, &QAction::triggered, this, [this] {
        if (!model_.Commit()) return;
        const TGridRect selection = model_.Grid().Selection;
        RunSelectionPrintJob([&](TPrintJob& job) {
            job.AdvancePrintLines(1);
            PrintTable(job, model_.Table(), &selection);
        });
    });

    rowMenu_ = new QMenu(this);
    QAction* border = rowMenu_->addAction(QStringLiteral("Add Border"));
    border->setObjectName(QStringLiteral("SetBorder1"));
    connect(border, &QAction::triggered, this, [this] { model_.ToggleBorder(); });
    QMenu* colours = rowMenu_->addMenu(QStringLiteral("Background Color"));
    colours->setObjectName(QStringLiteral("BackgroundColor1"));
    QAction* none = colours->addAction(QStringLiteral("None"));
    none->setObjectName(QStringLiteral("None1"));
    // -1 takes the colour off the row; the tags 0 to 7 below choose one.
    connect(none, &QAction::triggered, this, [this] { model_.SetRowColour(-1); });
    // The tag is the index into both TableColors and TableColorNames, so each needs at least eight
    // entries in the same order.
    for (int16_t tag = 0; tag < 8; ++tag) {
        QPixmap swatch(32, 14);
        swatch.fill(FromRgb(TableColors[static_cast<std::size_t>(tag)]));
        QAction* a = colours->addAction(QIcon(swatch), QString::fromLatin1(TableColorNames[static_cast<std::size_t>(tag)]));
        a->setObjectName(QStringLiteral("Colour%1").arg(tag));
        connect(a, &QAction::triggered, this, [this, tag] { model_.SetRowColour(tag); });
    }
}

void TableGridWidget::ShowCellMenu(const QPoint& at) {
    const TGridRect& s = model_.Grid().Selection;
    // A single cell being edited keeps the editor's own menu.
    if (EditorOpen() && s.Left == s.Right && s.Top == s.Bottom) return;
    const std::optional<std::string> clip = platform::ClipboardText().GetText();
    const TCellPopupState state = model_.CellPopup(EditorOpen(), clip && !clip->empty());
    // The items are found by the object names given in BuildMenus, so a name changed there must be
    // changed here as well.
    for (QAction* a : cellMenu_->actions()) {
        const QString name = a->objectName();
        if (name == "Cut1") a->setEnabled(state.Cut);
        if (name == "Copy1") a->setEnabled(state.Copy);
        if (name == "Paste1") a->setEnabled(state.Paste);
        if (name == "AlterValues1") a->setEnabled(state.AlterValues);
        if (name == "InsertRow1") a->setEnabled(state.InsertRow);
        if (name == "DeleteRows1") a->setEnabled(state.DeleteRows);
        if (name == "PrintSelection1") a->setEnabled(state.PrintSelection);
    }
    // With runPopups off the items are still enabled and disabled, but no menu opens.
    if (runPopups) cellMenu_->exec(at);
}

void TableGridWidget::ShowRowMenu(const QPoint& at) {
    for (QAction* a : rowMenu_->actions())
        if (a->objectName() == "SetBorder1") a->setText(QString::fromStdString(model_.BorderCaption()));
    if (runPopups) rowMenu_->exec(at);
    // The items of this menu change the row without refreshing, so the new border or colour is
    // brought to the screen here, once the menu has closed.
    Refresh();
}

}  // namespace qel
