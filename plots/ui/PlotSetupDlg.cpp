/*
 * Builds the dialog's widgets in code and keeps them in step with model_, which decides what is
 * shown, enabled and selected. A click on a table, run, column, scale or format calls a model
 * method and then Refresh, which writes the model back into the widgets. refreshing_ stops the
 * signals raised by that writing from reaching the model again. Other entries, such as limits,
 * rows and line style, are collected by TakeEntries when OK is pressed. OKBtnClick then asks for a
 * label if needed, lets the model check the entries, and closes or moves the focus to the refused
 * edit.
 */
#include "plots/ui/PlotSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include "core/base/DrawingHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "plots/render/PlotRenderer.h"

namespace qel {

namespace {

constexpr QSize SampleSize(40, 13);
// Table kinds count from 1, so the empty entry at 0 lets a kind index these arrays directly, as it
// does tables_.
const char* const TableCaptions[] = {"", "Parametric", "Lookup", "Arrays", "Integrals"};
const char* const TableNames[] = {"", "Parametric", "Lookup", "Arrays", "Integrals"};

// The model holds Windows-1252 bytes and the widgets hold Unicode, so text crosses between them
// through this pair of overloads.
QString Text(const std::string& text) { return platform::FromWindows1252(text); }
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

// Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x336699 gives 51,
// 102, 153.
QColor PaletteColour(int32_t index) {
    const uint32_t rgb = ColorIndexToRGB(index);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QPixmap BlankSample() {
    QPixmap pixmap(SampleSize);
    pixmap.fill(Qt::white);
    return pixmap;
}

// Line styles 1 to 6: thin solid, thin dotted, thick solid, thin dashed, thick dotted,
// thick dashed.
QIcon LineSample(int32_t style) {
    QPixmap pixmap = BlankSample();
    QPainter p(&pixmap);
    // Width and pattern are chosen separately: style 5 is in both the thick and the dotted set, so
    // it gets a 2 pixel dotted pen, while style 4 gets a 1 pixel dashed one.
    const bool thick = style == 3 || style == 5 || style == 6;
    const Qt::PenStyle pen = style == 2 || style == 5 ? Qt::DotLine : style == 4 || style == 6 ? Qt::DashLine
                                                                                               : Qt::SolidLine;
    p.setPen(QPen(Qt::black, thick ? 2 : 1, pen));
    p.drawLine(5, SampleSize.height() / 2, SampleSize.width() - 5, SampleSize.height() / 2);
    return QIcon(pixmap);
}

// Bar styles (symbol codes 16 to 21): solid, diagonal cross, backward diagonal,
// forward diagonal, cross, empty.
QIcon BarSample(int32_t code) {
    static const Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::DiagCrossPattern, Qt::BDiagPattern,
                                              Qt::FDiagPattern, Qt::CrossPattern, Qt::NoBrush};
    QPixmap pixmap = BlankSample();
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // The code's distance from FirstBarSymbol picks the pattern, so code 18 takes entry 2, the
    // backward diagonal. The clamp keeps a code outside the range from indexing past the array; it
    // gets the first or last pattern instead.
    p.setBrush(QBrush(Qt::black, patterns[std::clamp(code - FirstBarSymbol, 0, 5)]));
    p.drawRect(QRect(4, 2, SampleSize.width() - 9, SampleSize.height() - 5));
    return QIcon(pixmap);
}

// Symbols 1 to 15 as the plot draws them, black at size 6.
QIcon SymbolSample(int32_t code) {
    QPixmap pixmap = BlankSample();
    QPainter p(&pixmap);
    platform::QtDrawingSurface surface(p);
    plots::TRenderOutput output;
    plots::PlotRenderer renderer(surface, output);
    const TIntRect area{0, 0, SampleSize.width(), SampleSize.height()};
    // The plot's own renderer draws the symbol at the middle of the sample, x 20 and y 6, with the
    // whole sample as its area, so the list shows the shape the plot will use.
    renderer.DrawSymbol(SampleSize.width() / 2, SampleSize.height() / 2, code, 0, 6, 0, area);
    return QIcon(pixmap);
}

QIcon ColourSample(int32_t index) {
    QPixmap pixmap = BlankSample();
    QPainter p(&pixmap);
    p.fillRect(QRect(2, 1, SampleSize.width() - 4, SampleSize.height() - 2), PaletteColour(index));
    return QIcon(pixmap);
}

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(90);
    return edit;
}

QCheckBox* NamedCheck(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* NamedCombo(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setIconSize(SampleSize);
    return box;
}

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history, so an
// edit that already shows the text is left alone. Refresh runs after nearly every click and relies
// on this.
void SetText(QLineEdit* edit, const std::string& text) {
    const QString shown = Text(text);
    if (edit->text() != shown) edit->setText(shown);
}

}  // namespace

// The order matters: the lists exist before BuildAxis places them, and all widgets exist before
// Refresh fills them. The model is opened only after the signals are connected, and the closing
// Refresh shows its first state.
PlotSetupDlg::PlotSetupDlg(int32_t window, bool barPlot, bool overlay, QWidget* parent)
    : QDialog(parent), model_(window, barPlot, overlay) {
    setObjectName(QStringLiteral("PlotSetup"));
    setWindowTitle(QStringLiteral("Plot Setup"));
    SetHelpTopic(this, overlay ? HelpTopic::ChangingPlots : HelpTopic::NewPlot);
    // CustomizeWindowHint drops the default title bar hints and only the title is added back, so
    // the window is left by OK, Cancel or the Escape key.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    // Left: the table, its rows and the options.
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* tableBox = new QGroupBox(QStringLiteral("Table"), this);
    tableBox->setObjectName(QStringLiteral("TableBox"));
    auto* tableLayout = new QVBoxLayout(tableBox);
    for (int32_t kind = 1; kind <= 4; ++kind) {
        tables_[kind] = new QRadioButton(QString::fromLatin1(TableCaptions[kind]), tableBox);
        tables_[kind]->setObjectName(QString::fromLatin1(TableNames[kind]));
        tableLayout->addWidget(tables_[kind]);
        connect(tables_[kind], &QRadioButton::toggled, this, [this, kind](bool on) {
            // Changing the table toggles two radio buttons, the old one off and the new one on.
            // Only the one going on is passed to the model, so a change is handled once.
            if (refreshing_ || !on) return;
            model_.ChooseTable(kind);
            Refresh();
        });
    }
    run_ = new QSpinBox(tableBox);
    run_->setObjectName(QStringLiteral("ParametricRow"));
    QFont bold = run_->font();
    bold.setBold(true);
    run_->setFont(bold);
    QPalette green = run_->palette();
    green.setColor(QPalette::Text, Qt::darkGreen);
    run_->setPalette(green);
    tableLayout->addWidget(run_);
    connect(run_, &QSpinBox::valueChanged, this, [this](int run) {
        if (refreshing_) return;
        model_.ChooseRun(run);
        Refresh();
    });
    left->addWidget(tableBox);

    auto* rows = new QGridLayout;
    fromRow_ = NamedEdit("FromRowV", this);
    toRow_ = NamedEdit("ToRowV", this);
    rows->addWidget(new QLabel(QStringLiteral("First Run"), this), 0, 0);
    rows->addWidget(fromRow_, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Last Run"), this), 1, 0);
    rows->addWidget(toRow_, 1, 1);
    left->addLayout(rows);

    spline_ = NamedCheck("SmoothingBox", "Spline fit", this);
    autoUpdate_ = NamedCheck("AutoUpdate", "Automatic update", this);
    legend_ = NamedCheck("LegendBox", "Add legend item", this);
    errorBars_ = NamedCheck("ErrorBarsCB", "Show error bars", this);
    for (QCheckBox* box : {spline_, autoUpdate_, legend_, errorBars_}) left->addWidget(box);

    auto* styles = new QGridLayout;
    lineLabel_ = new QLabel(QStringLiteral("Line"), this);
    lineBox_ = NamedCombo("LineBox", this);
    lineBox_->addItem(Text(LoadMessageText(MsgNoSymbolChoice)));
    // Item 0 is the text for no line, which makes the item index equal to the line style for the
    // rest.
    for (int32_t style = 1; style < PlotSetupLineItems; ++style) lineBox_->addItem(LineSample(style), QString());
    symbolLabel_ = new QLabel(QStringLiteral("Symbol"), this);
    symbolLabel_->setObjectName(QStringLiteral("SymbolBarL"));
    symbolBox_ = NamedCombo("SymbolBox", this);
    barBox_ = NamedCombo("BarBox", this);
    // Bar items count from 0 while the symbol codes start at FirstBarSymbol, so item 2 shows the
    // sample of code 18 but is labelled 2.
    for (int32_t item = 0; item < PlotSetupBarItems; ++item)
        barBox_->addItem(BarSample(item + FirstBarSymbol), QString::number(item));
    colorBox_ = NamedCombo("ColorBox", this);
    styles->addWidget(lineLabel_, 0, 0);
    styles->addWidget(lineBox_, 0, 1);
    styles->addWidget(symbolLabel_, 1, 0);
    styles->addWidget(symbolBox_, 1, 1);
    // The bar box shares its grid cell with the symbol box; the visibility set at the end of the
    // constructor leaves one of the two showing.
    styles->addWidget(barBox_, 1, 1);
    styles->addWidget(new QLabel(QStringLiteral("Color"), this), 2, 0);
    styles->addWidget(colorBox_, 2, 1);
    left->addLayout(styles);
    left->addStretch();
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. The symbol
    // goes to the model at once, unlike line, bar and colour, which wait for TakeEntries.
    connect(symbolBox_, &QComboBox::activated, this, [this](int item) {
        if (refreshing_) return;
        model_.ChooseSymbol(item);
        Refresh();
    });

    // Middle: the X and Y lists; right: the two axes.
    auto* xGroup = new QGroupBox(QStringLiteral("X-Axis"), this);
    auto* yGroup = new QGroupBox(QStringLiteral("Y-Axis"), this);
    listX_ = new QListWidget(xGroup);
    listX_->setObjectName(QStringLiteral("ListBoxX"));
    listY_ = new QListWidget(yGroup);
    listY_->setObjectName(QStringLiteral("ListBoxY"));
    listY_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (QListWidget* list : {listX_, listY_}) list->setMinimumSize(110, 140);
    connect(listX_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The current row is -1 when the list has no current item, which is no column to report.
        if (refreshing_ || row < 0) return;
        model_.ClickX(row);
        Refresh();
    });
    connect(listY_, &QListWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) return;
        // The model gets one flag per row rather than a list of indexes: with the first and last
        // of three rows selected it receives true, false, true.
        std::vector<bool> selected(static_cast<std::size_t>(listY_->count()), false);
        for (int i = 0; i < listY_->count(); ++i) selected[static_cast<std::size_t>(i)] = listY_->item(i)->isSelected();
        model_.SelectY(selected);
        Refresh();
    });
    BuildAxis(0, xGroup);
    BuildAxis(1, yGroup);
    // BuildAxis has given the group a grid layout and used its rows 0 to 6, so the Y-only controls
    // go into rows 7 and 8. The cast yields null if BuildAxis is changed to another layout type.
    auto* yExtra = qobject_cast<QGridLayout*>(yGroup->layout());
    useLeft_ = NamedCheck("UseLeftScaleBox", "Use left Y-axis scale", yGroup);
    // Radio buttons exclude each other within one parent. A box of their own keeps Left and Right
    // apart from Linear and Log, which sit directly in the axis group.
    sideBox_ = new QGroupBox(yGroup);
    sideBox_->setObjectName(QStringLiteral("YScaleBox"));
    auto* sideLayout = new QHBoxLayout(sideBox_);
    leftRB_ = new QRadioButton(QStringLiteral("Left scale"), sideBox_);
    leftRB_->setObjectName(QStringLiteral("LeftRB"));
    rightRB_ = new QRadioButton(QStringLiteral("Right scale"), sideBox_);
    rightRB_->setObjectName(QStringLiteral("RightRB"));
    sideLayout->addWidget(leftRB_);
    sideLayout->addWidget(rightRB_);
    yExtra->addWidget(useLeft_, 7, 0, 1, 3);
    yExtra->addWidget(sideBox_, 8, 0, 1, 3);
    connect(useLeft_, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_) return;
        model_.UseLeftScale(on);
        Refresh();
    });
    // One connection covers both sides: pressing Left switches Right off, which arrives here as
    // false.
    connect(rightRB_, &QRadioButton::toggled, this, [this](bool on) {
        if (refreshing_) return;
        model_.ChooseSide(on);
        Refresh();
    });
    top->addWidget(xGroup);
    top->addWidget(yGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    model_.Open();
    if (!model_.Caption.empty()) setWindowTitle(Text(model_.Caption));
    // A bar plot: bar styles in place of line and symbol, no spline, no error bars.
    lineLabel_->setVisible(!model_.BarPlot());
    lineBox_->setVisible(!model_.BarPlot());
    symbolBox_->setVisible(!model_.BarPlot());
    barBox_->setVisible(model_.BarPlot());
    spline_->setVisible(!model_.BarPlot());
    symbolLabel_->setText(model_.BarPlot() ? QStringLiteral("Bar type") : QStringLiteral("Symbol"));
    Refresh();
}

// Builds the same controls for either axis, 0 for X and 1 for Y, and stores them in axes_ for
// Refresh and TakeEntries. The axis's list must already exist, since it becomes the top row of the
// grid.
void PlotSetupDlg::BuildAxis(int axis, QGroupBox* group) {
    AxisControls& a = axes_[axis];
    const char* x = axis == 0 ? "X" : "Y";
    // Puts the axis letter between the two parts: for axis 0, Min and V give MinXV, and an empty
    // first part with DigitBox gives XDigitBox.
    auto name = [x](const char* before, const char* after = "") {
        return QString::fromLatin1(before) + QString::fromLatin1(x) + QString::fromLatin1(after);
    };
    a.group = group;
    auto* grid = new QGridLayout(group);
    grid->addWidget(axis == 0 ? listX_ : listY_, 0, 0, 1, 3);
    a.min = NamedEdit("", group);
    a.min->setObjectName(name("Min", "V"));
    a.max = NamedEdit("", group);
    a.max->setObjectName(name("Max", "V"));
    a.interval = NamedEdit("", group);
    a.interval->setObjectName(name("IntervalV"));
    a.intervalLabel = new QLabel(QStringLiteral("Interval"), group);
    grid->addWidget(new QLabel(QStringLiteral("Minimum"), group), 1, 0);
    grid->addWidget(a.min, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Maximum"), group), 2, 0);
    grid->addWidget(a.max, 2, 1, 1, 2);
    grid->addWidget(a.intervalLabel, 3, 0);
    grid->addWidget(a.interval, 3, 1, 1, 2);
    a.linear = new QRadioButton(QStringLiteral("Linear"), group);
    a.linear->setObjectName(name("Linear"));
    a.log = new QRadioButton(QStringLiteral("Log"), group);
    a.log->setObjectName(name("Log"));
    grid->addWidget(a.linear, 4, 0);
    grid->addWidget(a.log, 4, 1);
    // Only Log is connected, because choosing Linear switches Log off and so reports false here.
    connect(a.log, &QRadioButton::toggled, this, [this, axis](bool on) {
        if (refreshing_) return;
        model_.SetLog(axis, on);
        Refresh();
    });
    a.formatLabel = new QLabel(QStringLiteral("Format"), group);
    a.style = new QToolButton(group);
    // These two names differ in the case of one letter, so they are written out instead of being
    // built by name().
    a.style->setObjectName(axis == 0 ? QStringLiteral("XStylebox") : QStringLiteral("YStyleBox"));
    a.style->setPopupMode(QToolButton::InstantPopup);
    auto* styleMenu = new QMenu(a.style);
    styleMenu->setObjectName(name("", "StylePopUp"));
    for (const auto& [caption, letter] : {std::pair{"Automatic", 'A'}, std::pair{"Fixed decimal", 'F'},
                                          std::pair{"Exponential", 'E'}}) {
        QAction* action = styleMenu->addAction(QString::fromLatin1(caption));
        action->setCheckable(true);
        // The format letter travels with the action, so Refresh can find the entry to check by
        // comparing it with the model's FormatLetter.
        action->setData(QChar(letter));
        // No refreshing_ test is needed, since setChecked does not emit triggered. Picking the
        // entry that is already checked would clear its mark; the Refresh that follows sets the
        // marks from the model again.
        connect(action, &QAction::triggered, this, [this, axis, letter = letter] {
            model_.ChooseFormat(axis, letter);
            Refresh();
        });
    }
    a.style->setMenu(styleMenu);
    a.digits = new QToolButton(group);
    a.digits->setObjectName(name("", "DigitBox"));
    a.digits->setPopupMode(QToolButton::InstantPopup);
    auto* digitMenu = new QMenu(a.digits);
    // The digit entries carry no data; Refresh recognises the current one by its text, so the
    // captions must stay plain numbers.
    for (int d = 0; d <= 9; ++d) {
        QAction* action = digitMenu->addAction(QString::number(d));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, axis, d] {
            model_.ChooseDigits(axis, d);
            Refresh();
        });
    }
    a.digits->setMenu(digitMenu);
    grid->addWidget(a.formatLabel, 5, 0);
    grid->addWidget(a.style, 5, 1);
    grid->addWidget(a.digits, 5, 2);
    a.grid = NamedCheck("", "Grid lines", group);
    a.grid->setObjectName(name("Grid"));
    grid->addWidget(a.grid, 6, 0, 1, 3);
}

// Writes the whole model into the widgets. Qt delivers these signals directly, while the setters
// run, so the flag has to stay set from the first setter to the last; a handler that changes the
// model must test it first.
void PlotSetupDlg::Refresh() {
    refreshing_ = true;
    const TPlotSetupDialogModel& m = model_;
    for (int32_t kind = 1; kind <= 4; ++kind) {
        tables_[kind]->setEnabled(m.TableEnabled[kind]);
        // Qt ignores setChecked(false) on the checked button of an exclusive set. The switch is
        // made by checking the new kind, which clears the old one, so the order of the loop does
        // not matter.
        tables_[kind]->setChecked(m.TableKind == kind);
    }
    run_->setVisible(m.RunShown);
    if (m.RunShown) {
        // The range must come first, because a spin box limits its value to the current range:
        // with 1 to 5 still set, a run of 8 would become 5.
        run_->setRange(m.RunMin, m.RunMax);
        run_->setValue(m.Run);
    }
    // Refills a list only when its count or a text differs. Clearing it each time would lose the
    // selection and scroll position during the user's own click; the comparison stops at the first
    // difference.
    auto fill = [](QListWidget* list, const std::vector<std::string>& items) {
        bool same = list->count() == static_cast<int>(items.size());
        for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == Text(items[static_cast<std::size_t>(i)]);
        if (same) return;
        list->clear();
        for (const std::string& item : items) list->addItem(Text(item));
    };
    fill(listX_, m.XItems);
    fill(listY_, m.YItems);
    listX_->setCurrentRow(m.XItem);
    // Both bounds are tested, so a flag vector shorter than the list is not read past its end;
    // rows beyond it keep the selection they have.
    for (int i = 0; i < listY_->count() && i < static_cast<int>(m.YSelected.size()); ++i)
        listY_->item(i)->setSelected(m.YSelected[static_cast<std::size_t>(i)]);
    SetText(fromRow_, m.FromRow);
    SetText(toRow_, m.ToRow);
    for (int axis = 0; axis < 2; ++axis) {
        const TPlotSetupAxis& s = m.Axis[axis];
        AxisControls& a = axes_[axis];
        SetText(a.min, s.Min);
        SetText(a.max, s.Max);
        SetText(a.interval, s.Interval);
        for (QWidget* w : std::initializer_list<QWidget*>{a.min, a.max, a.interval, a.linear, a.log})
            w->setEnabled(s.Enabled);
        // One of the two calls does the work: going from Log to Linear, checking Linear clears Log
        // and the second call changes nothing.
        a.linear->setChecked(!s.Log);
        a.log->setChecked(s.Log);
        // The interval applies to a linear scale only, so the edit and its label disappear
        // together for Log.
        a.interval->setVisible(!s.Log);
        a.intervalLabel->setVisible(!s.Log);
        a.style->setText(QString(QChar(s.FormatLetter)));
        for (QAction* action : a.style->menu()->actions()) action->setChecked(action->data().toChar() == QChar(s.FormatLetter));
        a.digits->setText(QString::number(s.Digits));
        a.digits->setEnabled(s.DigitsEnabled);
        for (QAction* action : a.digits->menu()->actions()) action->setChecked(action->text() == a.digits->text());
        for (QWidget* w : std::initializer_list<QWidget*>{a.style, a.digits, a.formatLabel, a.grid})
            w->setVisible(s.FormatShown);
        a.grid->setChecked(s.Grid);
    }
    useLeft_->setVisible(m.UseLeftScaleShown);
    useLeft_->setChecked(m.UseLeftScaleChecked);
    sideBox_->setVisible(m.SideShown);
    // With Right checked and the model on the left side, this call is ignored by Qt and the next
    // one makes the change by checking Left.
    rightRB_->setChecked(m.RightSide);
    leftRB_->setChecked(!m.RightSide);
    spline_->setEnabled(m.SplineEnabled);
    spline_->setChecked(m.SplineChecked);
    errorBars_->setEnabled(m.ErrorBarsEnabled);
    errorBars_->setChecked(m.ErrorBarsChecked);
    // The item count tells whether the list has the extra automatic entry, so it is rebuilt only
    // when that changes, and on the first Refresh, when it is empty. Item 0 is no symbol and the
    // other items match their symbol codes. The automatic entry comes last, at index
    // PlotSetupSymbolItems.
    if (symbolBox_->count() != m.SymbolItems) {
        symbolBox_->clear();
        symbolBox_->addItem(Text(LoadMessageText(MsgNoSymbolChoice)));
        for (int32_t code = 1; code < PlotSetupSymbolItems; ++code)
            symbolBox_->addItem(code >= FirstBarSymbol ? BarSample(code) : SymbolSample(code), QString::number(code));
        if (m.SymbolItems > PlotSetupSymbolItems) symbolBox_->addItem(Text(LoadMessageText(MsgAutoChoice)));
    }
    // Handled like the symbols, but without an entry for none: item 0 is already palette colour 0,
    // so item and palette index are equal.
    if (colorBox_->count() != m.ColorItems) {
        colorBox_->clear();
        for (int32_t colour = 0; colour < PlotSetupColorItems; ++colour)
            colorBox_->addItem(ColourSample(colour), QString::number(colour));
        if (m.ColorItems > PlotSetupColorItems) colorBox_->addItem(Text(LoadMessageText(MsgAutoChoice)));
    }
    // The indexes are set after the lists are rebuilt, because clear() drops the current item and
    // an index needs its item to exist.
    symbolBox_->setCurrentIndex(m.SymbolItem);
    colorBox_->setCurrentIndex(m.ColorItem);
    lineBox_->setCurrentIndex(m.LineItem);
    barBox_->setCurrentIndex(m.BarItem);
    ok_->setEnabled(m.OkEnabled);
    refreshing_ = false;
}

// Runs at the start of OKBtnClick, since the label question and the model's checks work on the
// model's fields and not on the widgets. Texts are taken as typed, without being checked here.
void PlotSetupDlg::TakeEntries() {
    TPlotSetupDialogModel& m = model_;
    m.FromRow = Text(fromRow_);
    m.ToRow = Text(toRow_);
    for (int axis = 0; axis < 2; ++axis) {
        m.Axis[axis].Min = Text(axes_[axis].min);
        m.Axis[axis].Max = Text(axes_[axis].max);
        m.Axis[axis].Interval = Text(axes_[axis].interval);
        m.Axis[axis].Grid = axes_[axis].grid->isChecked();
    }
    // A box that is checked but disabled counts as off, so an option the model does not allow at
    // the moment is not passed on. Error bars are treated the same way.
    m.SplineChecked = spline_->isChecked() && spline_->isEnabled();
    m.AutoUpdateChecked = autoUpdate_->isChecked();
    m.LegendChecked = legend_->isChecked();
    m.ErrorBarsChecked = errorBars_->isChecked() && errorBars_->isEnabled();
    m.LineItem = lineBox_->currentIndex();
    m.SymbolItem = symbolBox_->currentIndex();
    m.BarItem = barBox_->currentIndex();
    m.ColorItem = colorBox_->currentIndex();
}

// Takes the entries, asks for the Y label if the model wants one, and then calls Ok on the model.
// A refusal leaves the dialog open; otherwise the label is set, Finish is called and the dialog is
// accepted, in that order.
void PlotSetupDlg::OKBtnClick() {
    TakeEntries();
    // The label is asked before the lines are made: Cancel makes no plot, and the
    // dialog stays as it was.
    std::optional<std::string> label;
    if (model_.AsksYLabel()) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, Text(LoadMessageText(ErrPlotEnterYLabel)), QString(),
                                                   QLineEdit::Normal, Text(model_.ProposedYLabel()), &ok);
        // Nothing but the entries has reached the model yet, so leaving here returns the user to
        // the open dialog.
        if (!ok) return;
        // The optional separates a label that was not asked for from one confirmed empty: the
        // empty one is still handed to SetYLabel.
        label = platform::ToWindows1252(text);
    }
    const TPlotSetupOk result = model_.Ok();
    if (!result.Closed) {
        QLineEdit* edit = nullptr;
        // The model names the entry it refused, and that edit is focused with its text selected so
        // that typing replaces it. With None the dialog just stays open without moving the focus.
        switch (result.Refused) {
            case PlotSetupEdit::FromRow: edit = fromRow_; break;
            case PlotSetupEdit::ToRow: edit = toRow_; break;
            case PlotSetupEdit::MinX: edit = axes_[0].min; break;
            case PlotSetupEdit::MaxX: edit = axes_[0].max; break;
            case PlotSetupEdit::MinY: edit = axes_[1].min; break;
            case PlotSetupEdit::MaxY: edit = axes_[1].max; break;
            case PlotSetupEdit::None: break;
        }
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    // Set only after Ok has succeeded, so a refused entry leaves the model's label untouched.
    if (label) model_.SetYLabel(*label);
    model_.Finish();
    accept();
}

// The dialog lives on the stack for the length of exec(), so it and its model are gone on return.
// Cancel and Escape both end in reject and give false.
bool RunPlotSetupDialog(int32_t window, bool barPlot, bool overlay, QWidget* parent) {
    PlotSetupDlg dialog(window, barPlot, overlay, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qel
