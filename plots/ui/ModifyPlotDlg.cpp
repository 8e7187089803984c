/*
 * Lets the user restyle the lines and frame of a plot window and choose the table data a line is
 * drawn from. ModifyPlotDlg edits one line at a time: ReadAll() stores the widgets in model_.Line
 * and model_.Window, the model acts, and ShowAll() displays the result with showing_ set, which
 * mutes handlers that would feed it back. Apply and OK go through Refuse(), which reports what the
 * model rejects. The Data button opens PlotDataChoiceDlg on a copy of the choice, which returns to
 * the model on OK. OpenModifyPlotDialog() runs it modally and then refreshes the window.
 */
#include "plots/ui/ModifyPlotDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include "core/base/DrawingHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/ui/PlotStyleSamples.h"

namespace qel {

namespace {

// The sixteen swatches stand in index order, so currentIndex() is the colour index the model
// stores. The list has no parent yet; the layout it is added to gives it one.
QComboBox* ColorList(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (int c = 0; c < 16; ++c) {
        QPixmap p(32, 12);
        p.fill(QColor::fromRgb(ColorIndexToRGB(c)));
        box->addItem(QIcon(p), QString::number(c));
    }
    return box;
}

// Callers store the position in items as the value, so the order of the strings they pass must not
// change.
QComboBox* ItemList(const char* name, const QStringList& items) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

}  // namespace

// The edits go to choice_, a copy of the argument, so Cancel leaves the caller's choice as it was;
// after OK the caller fetches the copy with Choice().
PlotDataChoiceDlg::PlotDataChoiceDlg(const TPlotDataChoiceDialogModel& choice, QWidget* parent)
    : QDialog(parent), choice_(choice) {
    setObjectName("HotWirePropDlg");
    setWindowTitle(PlotDataChoiceCaption);
    SetHelpTopic(this, HelpTopic::PlotEditing);
    auto* layout = new QVBoxLayout(this);
    auto* tableBox = new QGroupBox("Table");
    tableBox->setObjectName("TableBox");
    auto* tableLayout = new QGridLayout(tableBox);
    const char* const names[] = {"Parametric", "Lookup", "Arrays", "Integrals"};
    // Kinds count from 1, so button k stands for kind k + 1. The buttons fill a two by two grid: k
    // = 2, Arrays, lands in row 1, column 0, which leaves row 2 for the run box.
    for (int k = 0; k < 4; ++k) {
        tables_[k] = new QRadioButton(names[k]);
        tables_[k]->setObjectName(names[k]);
        tables_[k]->setEnabled(TPlotDataChoiceDialogModel::TableOffered(k + 1));
        tableLayout->addWidget(tables_[k], k / 2, k % 2);
        // The setChecked() in ShowChoice() does not send clicked, so the two cannot call each
        // other in a loop.
        connect(tables_[k], &QRadioButton::clicked, this, [this, k] {
            choice_.ChooseTable(k + 1);
            ShowChoice();
        });
    }
    run_ = new QSpinBox;
    run_->setObjectName("ParametricRow");
    run_->setRange(0, 99999);
    tableLayout->addWidget(run_, 2, 0);
    layout->addWidget(tableBox);
    auto* rows = new QFormLayout;
    first_ = new QSpinBox;
    first_->setObjectName("SpinFirst");
    last_ = new QSpinBox;
    last_->setObjectName("SpinLast");
    rows->addRow("First Row", first_);
    rows->addRow("Last Row", last_);
    layout->addLayout(rows);
    auto* lists = new QHBoxLayout;
    // Works through pointers to the members, because the loop has to set xList_ and yList_
    // themselves; with copies of their values the new lists would not reach the members.
    for (auto [list, title, name] : {std::tuple{&xList_, "X-Axis", "ListBoxX"}, std::tuple{&yList_, "Y-Axis", "ListBoxY"}}) {
        auto* box = new QGroupBox(title);
        auto* boxLayout = new QVBoxLayout(box);
        *list = new QListWidget;
        (*list)->setObjectName(name);
        boxLayout->addWidget(*list);
        lists->addWidget(box);
    }
    layout->addLayout(lists);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PlotDataChoiceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PlotDataChoiceDlg::reject);
    layout->addWidget(buttons);
    ShowChoice();
}

// Runs at the start and after another table is chosen, when row limits and column names change
// together.
void PlotDataChoiceDlg::ShowChoice() {
    tables_[choice_.TableKind() - 1]->setChecked(true);
    // An empty table still gets the range 1 to 1; a top of 0 would lie below the bottom.
    const int rows = std::max(1, choice_.TableRowCount());
    // Range before value: a spin box cuts its value to the range in force. If the old table had 10
    // rows and the new one has 50, setting 40 first would leave 10.
    first_->setRange(1, rows);
    last_->setRange(1, rows);
    first_->setValue(choice_.FirstRow);
    last_->setValue(choice_.LastRow);
    run_->setVisible(choice_.RunShown());
    run_->setValue(choice_.Run);
    for (auto [list, index] : {std::pair{xList_, choice_.XIndex}, std::pair{yList_, choice_.YIndex}}) {
        list->clear();
        for (const std::string& name : choice_.ListNames()) list->addItem(platform::FromWindows1252(name));
        list->setCurrentRow(index);
    }
}

// A list without a selection gives -1 as its index, which goes to Check() as it is.
void PlotDataChoiceDlg::ReadChoice() {
    choice_.FirstRow = first_->value();
    choice_.LastRow = last_->value();
    choice_.Run = run_->value();
    choice_.XIndex = xList_->currentRow();
    choice_.YIndex = yList_->currentRow();
}

// Two stages: a missing choice is refused outright, while a reported row asks the user. An answer
// other than Yes returns to the dialog with the entries kept.
void PlotDataChoiceDlg::accept() {
    ReadChoice();
    const TPlotDataChoiceDialogModel::TCheck check = choice_.Check();
    if (check.Missing) {
        ShowMessageDialog(check.MissingText, mkError, true);
        return;
    }
    if (check.Row > 0) {
        // Parameter 1 must be in place before the message text is loaded on the next line.
        SetMessageParam(1, check.Param);
        if (ShowMessageDialog(LoadMessageText(ErrPlotMissingData), mkWarningYesNo, true) != platform::mrYes) return;
    }
    QDialog::accept();
}

ModifyPlotDlg::ModifyPlotDlg(TPlotWindow& window, int32_t pixelsPerInch, QWidget* parent)
    : QDialog(parent), model_(window, pixelsPerInch) {
    setObjectName("ModPlot");
    SetHelpTopic(this, HelpTopic::ChangingPlots);
    setWindowTitle(platform::FromWindows1252(model_.Caption()));
    auto* layout = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    title_ = new QLineEdit;
    title_->setObjectName("TitleEdit");
    title_->setMaxLength(80);
    titleRow->addWidget(new QLabel("Title:"));
    titleRow->addWidget(title_);
    layout->addLayout(titleRow);
    auto* listRow = new QHBoxLayout;
    list_ = new QListWidget;
    list_->setObjectName("PlotListBox");
    listRow->addWidget(list_, 1);
    auto* listButtons = new QVBoxLayout;
    auto* del = new QPushButton("Delete");
    del->setObjectName("Delete");
    auto* apply = new QPushButton("Apply");
    apply->setObjectName("Apply");
    listButtons->addWidget(del);
    listButtons->addWidget(apply);
    listButtons->addStretch();
    listRow->addLayout(listButtons);
    layout->addLayout(listRow);

    lineGroup_ = new QGroupBox("Plot line");
    lineGroup_->setObjectName("GroupBox3");
    auto* lineLayout = new QGridLayout(lineGroup_);
    // Positions are the LineStyle values: Thin solid is 1 and Thick dashed is 6, the upper limit
    // ShowAll() clamps to.
    line_ = ItemList("LineBox", {"None", "Thin solid", "Thin dotted", "Thick solid", "Thin dashed", "Thick dotted", "Thick dashed"});
    color_ = ColorList("ColorBox");
    QStringList symbols{"None"};
    // Gives 22 entries, 0 for None and 1 to 21 for the symbols, so position and symbol number
    // agree.
    for (int s = 1; s <= 21; ++s) symbols << QString::number(s);
    symbol_ = ItemList("SymbolBox", symbols);
    size_ = new QSlider(Qt::Horizontal);
    size_->setObjectName("SizeTrack");
    size_->setRange(4, 18);
    // Three digits at most; each line's own point count sets the top (ShowAll).
    step_ = new QSpinBox;
    step_->setObjectName("ShowSymbolEdit");
    step_->setRange(1, 999);
    // A typed 0 becomes 1 when editing ends, where the default mode would bring back the value
    // from before.
    step_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spline_ = new QCheckBox("Spline fit");
    spline_->setObjectName("SmoothingBox");
    autoUpdate_ = new QCheckBox("Automatic update");
    autoUpdate_->setObjectName("AutoUpdate");
    data_ = new QPushButton("Data");
    data_->setObjectName("HotWirePropsB");
    errorBars_ = new QCheckBox("Show error bars");
    errorBars_->setObjectName("ErrorBarsCB");
    lineLayout->addWidget(new QLabel("Line"), 0, 0);
    lineLayout->addWidget(line_, 0, 1);
    lineLayout->addWidget(new QLabel("Color"), 0, 2);
    lineLayout->addWidget(color_, 0, 3);
    lineLayout->addWidget(new QLabel("Symbol"), 1, 0);
    lineLayout->addWidget(symbol_, 1, 1);
    lineLayout->addWidget(size_, 1, 2, 1, 2);
    lineLayout->addWidget(new QLabel("Show every"), 2, 0);
    lineLayout->addWidget(step_, 2, 1);
    lineLayout->addWidget(new QLabel("points"), 2, 2);
    lineLayout->addWidget(spline_, 3, 0, 1, 2);
    lineLayout->addWidget(errorBars_, 3, 2, 1, 2);
    lineLayout->addWidget(autoUpdate_, 4, 0, 1, 2);
    lineLayout->addWidget(data_, 4, 2);
    layout->addWidget(lineGroup_);

    auto* windowRow = new QHBoxLayout;
    auto* border = new QGroupBox("Border");
    auto* borderLayout = new QFormLayout(border);
    borderLine_ = ItemList("BorderLineBox", {"Normal", "Thick"});
    borderColor_ = ColorList("BorderColorBox");
    borderLayout->addRow("Line", borderLine_);
    borderLayout->addRow("Color", borderColor_);
    windowRow->addWidget(border);
    gridGroup_ = new QGroupBox("Grid lines");
    gridGroup_->setObjectName("GridLinesBox");
    auto* gridLayout = new QFormLayout(gridGroup_);
    gridLine_ = ItemList("GridLineBox", {"Normal", "Thick"});
    gridColor_ = ColorList("GridColorBox");
    gridLayout->addRow("Line", gridLine_);
    gridLayout->addRow("Color", gridColor_);
    windowRow->addWidget(gridGroup_);
    auto* sizes = new QGridLayout;
    width_ = new QLineEdit;
    width_->setObjectName("Width");
    height_ = new QLineEdit;
    height_->setObjectName("Height");
    widthUnit_ = new QLabel(QString::fromStdString(model_.SizeUnit()));
    widthUnit_->setObjectName("WidthLabel");
    heightUnit_ = new QLabel(QString::fromStdString(model_.SizeUnit()));
    heightUnit_->setObjectName("HeightLabel");
    sizes->addWidget(new QLabel("Width"), 0, 0);
    sizes->addWidget(width_, 0, 1);
    sizes->addWidget(widthUnit_, 0, 2);
    sizes->addWidget(new QLabel("Height"), 1, 0);
    sizes->addWidget(height_, 1, 1);
    sizes->addWidget(heightUnit_, 1, 2);
    windowRow->addLayout(sizes);
    layout->addLayout(windowRow);
    auto* checks = new QHBoxLayout;
    exchange_ = new QCheckBox("Exchange X and Y");
    exchange_->setObjectName("XChange");
    legend_ = new QCheckBox("Include legend");
    legend_->setObjectName("BandedLegendBox");
    white_ = new QCheckBox("White background");
    white_->setObjectName("WhiteBG");
    checks->addWidget(exchange_);
    checks->addWidget(legend_);
    checks->addWidget(white_);
    layout->addLayout(checks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &ModifyPlotDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ModifyPlotDlg::reject);
    layout->addWidget(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row changes made by ShowAll(), the -1 of a list without a choice and the line already
        // shown need no reload.
        if (showing_ || row < 0 || row == model_.Current()) return;
        // Must precede Select(): model_.Line stands for the current line, so reading afterwards
        // would write the old line's settings into the new one.
        ReadAll();
        model_.Select(row);
        ShowAll();
    });
    connect(del, &QPushButton::clicked, this, [this] {
        // Saves the other settings, such as a typed width, which ShowAll() would otherwise replace
        // with the model's older text.
        ReadAll();
        model_.DeleteLine();
        ShowAll();
    });
    connect(apply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(data_, &QPushButton::clicked, this, [this] { OpenDataChoice(); });
    connect(autoUpdate_, &QCheckBox::toggled, this, [this](bool on) { data_->setEnabled(on); });
    connect(step_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) model_.TypeStep(std::to_string(value));
    });
    // The legend choice reaches the model by this path; ReadAll() does not read the box.
    connect(legend_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) model_.ChooseIncludeLegend(on);
    });
    // The line and symbol lists show samples in the chosen colour and symbol size.
    auto samples = [this] {
        // Reads colour and size from the widgets, not the model, so the samples follow a choice
        // that has not been stored yet.
        ShowLineStyleSamples(line_, color_->currentIndex());
        ShowSymbolSamples(symbol_, color_->currentIndex(), size_->value());
    };
    connect(color_, &QComboBox::currentIndexChanged, this, samples);
    connect(size_, &QSlider::valueChanged, this, samples);
    connect(symbol_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Three cases by index: 0 has neither size nor spacing, 1 to 15 have both, and 16 to 21
        // are bars, which take a spacing but no size.
        size_->setEnabled(index != 0 && index < 16);
        step_->setEnabled(index != 0);
        // Bars are drawn without a line.
        if (!showing_ && index >= 16) line_->setCurrentIndex(0);
    });
    // The title is set here once; ShowAll() leaves it alone, so typed text stays when another line
    // is selected or deleted.
    title_->setText(platform::FromWindows1252(model_.Window.Title));
    ShowAll();
    // Called directly because an unchanged value sends no signal: a line of colour 0 and size 4
    // matches the widgets' starting state, and its samples would not be drawn.
    samples();
}

// Sets hidden widgets as well, since ReadAll() reads them whether they are shown or not. The
// showing_ flag stays up to the last line, so no handler writes a half-loaded line back.
void ModifyPlotDlg::ShowAll() {
    showing_ = true;
    list_->clear();
    for (const std::string& line : model_.Lines()) list_->addItem(platform::FromWindows1252(line));
    list_->setCurrentRow(model_.Current());
    const TPlotLineFields& l = model_.Line;
    const TPlotWindowFields& w = model_.Window;
    // Current() can be below 0, meaning no line; the line group is hidden then, while the window
    // settings stay open to change.
    const bool hasLine = model_.Current() >= 0;
    lineGroup_->setVisible(hasLine && !l.ContourGrid);
    exchange_->setVisible(!l.ContourGrid && model_.ExchangeOffered());
    legend_->setVisible(l.ContourGrid);
    legend_->setChecked(w.IncludeLegend);
    gridGroup_->setVisible(model_.GridBoxShown());
    // Clamping keeps the list on a real entry; an index out of range would clear it and send -1
    // back through ReadAll().
    line_->setCurrentIndex(std::clamp(l.LineStyle, 0, 6));
    color_->setCurrentIndex(std::clamp(l.Color, 0, 15));
    symbol_->setCurrentIndex(std::clamp(l.Symbol, 0, 21));
    size_->setValue(l.SymbolSize);
    // Range before value, so the step is not cut to the previous line's limit. With 40 as the
    // most, the box allows 1 to 40; with 5000 it stops at 999.
    step_->setRange(1, std::min(999, model_.MostSymbolStep()));
    step_->setValue(l.SymbolStep);
    // A line without symbols has no size or spacing to set (the list's own signal
    // does not come when its choice stays the same).
    size_->setEnabled(l.Symbol != 0 && l.Symbol < 16);
    step_->setEnabled(l.Symbol != 0);
    spline_->setEnabled(l.SplineAllowed);
    spline_->setChecked(l.Spline);
    autoUpdate_->setEnabled(l.AutoUpdateEnabled);
    autoUpdate_->setChecked(l.AutoUpdate);
    // Set after autoUpdate_, whose toggled handler enables the button by the check mark alone and
    // knows nothing of AutoUpdateEnabled.
    data_->setEnabled(l.AutoUpdateEnabled && l.AutoUpdate);
    errorBars_->setEnabled(l.ErrorBarsEnabled);
    errorBars_->setChecked(l.ErrorBars);
    width_->setText(platform::FromWindows1252(w.Width));
    height_->setText(platform::FromWindows1252(w.Height));
    borderLine_->setCurrentIndex(w.ThickBorder ? 1 : 0);
    borderColor_->setCurrentIndex(std::clamp(w.BorderColor, 0, 15));
    // Styles other than 1 show as Normal, and the next ReadAll() stores them as 0.
    gridLine_->setCurrentIndex(w.GridLineStyle == 1 ? 1 : 0);
    gridColor_->setCurrentIndex(std::clamp(w.GridColor, 0, 15));
    white_->setChecked(w.WhiteBackground);
    exchange_->setChecked(w.ExchangeXY);
    showing_ = false;
}

// Call it before a model call that uses or replaces these fields, or typed values are lost. The
// cancel path skips it.
void ModifyPlotDlg::ReadAll() {
    TPlotLineFields& l = model_.Line;
    TPlotWindowFields& w = model_.Window;
    l.LineStyle = line_->currentIndex();
    l.Color = color_->currentIndex();
    l.Symbol = symbol_->currentIndex();
    l.SymbolSize = size_->value();
    // A number still being typed counts, within the spin box's range.
    step_->interpretText();
    // Goes through TypeStep(), the same way in as the spin box's own signal, instead of setting a
    // field of l.
    model_.TypeStep(std::to_string(step_->value()));
    l.Spline = spline_->isChecked();
    l.AutoUpdate = autoUpdate_->isChecked();
    l.ErrorBars = errorBars_->isChecked();
    w.Title = platform::ToWindows1252(title_->text());
    w.Width = platform::ToWindows1252(width_->text());
    w.Height = platform::ToWindows1252(height_->text());
    w.ThickBorder = borderLine_->currentIndex() == 1;
    w.BorderColor = borderColor_->currentIndex();
    w.GridLineStyle = gridLine_->currentIndex();
    w.GridColor = gridColor_->currentIndex();
    w.WhiteBackground = white_->isChecked();
    w.ExchangeXY = exchange_->isChecked();
}

// Returns true when there is nothing to refuse, so callers can read it as "go on". Data gets a
// message, having no edit to point at; Width selects the width edit, and what remains is taken for
// the height.
bool ModifyPlotDlg::Refuse(TModifyPlotRefusal refusal) {
    if (refusal == TModifyPlotRefusal::None) return true;
    if (refusal == TModifyPlotRefusal::Data) {
        ShowMessageDialog(LoadMessageText(ErrPlotDataNotFound), mkWarning, true);
    } else {
        ThrottledBeep();
        QLineEdit* edit = refusal == TModifyPlotRefusal::Width ? width_ : height_;
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool ModifyPlotDlg::ApplyChanges() {
    ReadAll();
    // The refusal is held back until the exchange box is updated, so the box matches the model
    // whether or not the changes were accepted.
    const TModifyPlotRefusal refusal = model_.Apply();
    // The exchange is done once: its box is cleared.
    exchange_->setChecked(model_.Window.ExchangeXY);
    return Refuse(refusal);
}

void ModifyPlotDlg::OpenDataChoice() {
    ReadAll();
    // Empty when the model has no choice to offer, and then no dialog opens.
    std::optional<TPlotDataChoiceDialogModel> choice = model_.DataChoice();
    if (!choice) return;
    PlotDataChoiceDlg dialog(*choice, this);
    // After Cancel the copy inside the dialog is dropped and the model is not told.
    if (dialog.exec() == QDialog::Accepted) model_.TakeDataChoice(dialog.Choice());
}

// Ok() judges the fields just read; on a refusal the dialog stays open behind the message or with
// the edit selected.
void ModifyPlotDlg::accept() {
    ReadAll();
    if (!Refuse(model_.Ok())) return;
    QDialog::accept();
}

// Escape and the window's close button arrive here as well, so the model is told before the dialog
// closes.
void ModifyPlotDlg::reject() {
    model_.Cancel();
    QDialog::reject();
}

bool OpenModifyPlotDialog(int32_t window, QWidget* parent) {
    TPlotWindow* w = PlotWindow(window);
    if (!w || !w->HasPlot()) return false;
    CurrentPlotWindow = window;
    // A ResolutionX of 0 or less becomes 1, so the model is not handed a zero as pixels per inch.
    ModifyPlotDlg dialog(*w, std::max<int32_t>(1, w->Settings.ResolutionX), parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Runs after Cancel as well as OK. HasPlot() is asked again because lines can be deleted while
    // the dialog is open.
    if (w->HasPlot() && CheckHotWire(*w)) PlotWindowChanged(window);
    return ok;
}

}  // namespace qel
