/*
 * Shows the settings of one plot axis at a time and passes edits to model_, which holds the rules.
 * ReadFields() copies the widgets into model_.Fields, the handler makes its change there, and
 * ShowFields() displays the result; showing_ silences the toggled handlers meanwhile. Changing
 * axis and pressing OK both let the model refuse, in which case Refuse() points at the edit
 * concerned and the dialog stays. OpenModifyAxisDialog() checks the window, runs the dialog
 * modally and updates the window after OK.
 */
#include "plots/ui/ModifyAxisDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/base/DrawingHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/AutomaticPlotData.h"

namespace qel {

namespace {

QIcon ColorIcon(int32_t index) {
    QPixmap p(24, 12);
    p.fill(QColor::fromRgb(ColorIndexToRGB(index)));
    return QIcon(p);
}

}  // namespace

ModifyAxisDlg::ModifyAxisDlg(TPlotWindow& window, int32_t axis, QWidget* parent)
    : QDialog(parent), model_(window, axis) {
    setObjectName("ModAxisDlg");
    SetHelpTopic(this, HelpTopic::ChangingPlots);
    setWindowTitle(platform::FromWindows1252(model_.Caption()));
    auto* top = new QHBoxLayout;
    auto* scaleBox = new QGroupBox("Scale");
    scaleBox->setObjectName("AxisScaleBox");
    auto* scaleLayout = new QVBoxLayout(scaleBox);
    const char* const names[] = {"Xaxis", "YAxis1", "YAxis2"};
    const char* const captions[] = {"X-Axis", "Y-Axis (left)", "Y-Axis (right)"};
    // The index k counts from 0 and the model's axes from 1, so button 2, the right Y axis, calls
    // SwitchTo(3).
    for (int k = 0; k < 3; ++k) {
        axes_[k] = new QRadioButton(captions[k]);
        axes_[k]->setObjectName(names[k]);
        scaleLayout->addWidget(axes_[k]);
        connect(axes_[k], &QRadioButton::clicked, this, [this, k] { SwitchTo(k + 1); });
    }
    // Hidden rather than left out, so ShowFields() can index axes_ by axis number without a null
    // test.
    axes_[2]->setVisible(model_.RightAxisOffered());
    autoScale_ = new QCheckBox("Automatic scaling");
    autoScale_->setObjectName("AutoRescaleCB");
    scaleLayout->addWidget(autoScale_);
    auto* range = new QFormLayout;
    min_ = new QLineEdit;
    min_->setObjectName("MinVE");
    max_ = new QLineEdit;
    max_->setObjectName("MaxVE");
    interval_ = new QLineEdit;
    interval_->setObjectName("IntervalV");
    range->addRow("Minimum", min_);
    range->addRow("Maximum", max_);
    // Kept as a member because the label must be hidden together with its edit; addRow() with a
    // plain string would make a label that no pointer here reaches.
    intervalLabel_ = new QLabel("Interval");
    range->addRow(intervalLabel_, interval_);
    scaleLayout->addLayout(range);
    logTicks_ = new QCheckBox("Show ticks at 2,3..9");
    logTicks_->setObjectName("LogTicks");
    scaleLayout->addWidget(logTicks_);
    linear_ = new QRadioButton("Linear");
    linear_->setObjectName("LinearBox");
    log_ = new QRadioButton("Log");
    log_->setObjectName("LogBox");
    // These two end up under the same parent as the three axis buttons, where Qt would make the
    // five exclude one another. The group sets the pair apart, so choosing Log does not uncheck
    // the axis.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(linear_);
    kinds->addButton(log_);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(linear_);
    kindRow->addWidget(log_);
    scaleLayout->addLayout(kindRow);
    grid_ = new QCheckBox("Grid lines");
    grid_->setObjectName("GridBox");
    zero_ = new QCheckBox("Zero line");
    zero_->setObjectName("ZeroBox");
    scaleLayout->addWidget(grid_);
    scaleLayout->addWidget(zero_);
    toggle_ = new QPushButton;
    toggle_->setObjectName("GridsorTicksC");
    toggle_->setFlat(true);
    minor_ = new QLineEdit;
    minor_->setObjectName("MinorTicksV");
    minor_->setMaximumWidth(50);
    auto* minorRow = new QHBoxLayout;
    minorRow->addWidget(toggle_);
    minorRow->addWidget(minor_);
    scaleLayout->addLayout(minorRow);
    top->addWidget(scaleBox);

    auto* right = new QVBoxLayout;
    showScale_ = new QCheckBox("Show scale");
    showScale_->setObjectName("ShowScaleBox");
    right->addWidget(showScale_);
    display_ = new QGroupBox("Display");
    display_->setObjectName("DisplayBox");
    auto* grid = new QGridLayout(display_);
    format_ = new QPushButton;
    format_->setObjectName("Stylebox");
    auto* formatMenu = new QMenu(format_);
    for (const auto& [caption, letter] : {std::pair{"Automatic", 'A'}, std::pair{"Fixed decimal", 'F'}, std::pair{"Exponential", 'E'}})
        formatMenu->addAction(caption, this, [this, letter = letter] {
            // Saves the boxes first, as ShowFields() rewrites them from Fields. The letter itself
            // lives in Fields, and the button merely shows it.
            ReadFields();
            model_.Fields.FormatLetter = letter;
            ShowFields();
        });
    format_->setMenu(formatMenu);
    digits_ = new QPushButton;
    digits_->setObjectName("DigitBox");
    auto* digitMenu = new QMenu(digits_);
    for (int d = 0; d <= 9; ++d)
        digitMenu->addAction(QString::number(d), this, [this, d] {
            ReadFields();
            model_.Fields.Digits = d;
            ShowFields();
        });
    digits_->setMenu(digitMenu);
    font_ = new QComboBox;
    font_->setObjectName("SFontBox");
    // Added in code order, so the combo index is the font code and can be stored without a lookup.
    // The colour list below works the same way with 0 to 15.
    for (int code = 0; code <= 7; ++code) font_->addItem(QString::fromStdString(FontFaceName(code)));
    size_ = new QLineEdit;
    size_->setObjectName("SizeV");
    size_->setToolTip(QStringLiteral("Label size in points, %1 to %2").arg(SmallestAxisLabelSize).arg(LargestAxisLabelSize));
    color_ = new QComboBox;
    color_->setObjectName("ColorBox");
    for (int c = 0; c < 16; ++c) color_->addItem(ColorIcon(c), QString::number(c));
    bold_ = new QCheckBox("Bold");
    bold_->setObjectName("BoldBox");
    italic_ = new QCheckBox("Italic");
    italic_->setObjectName("ItalicBox");
    grid->addWidget(new QLabel("Format"), 0, 0);
    grid->addWidget(format_, 0, 1);
    grid->addWidget(digits_, 0, 2);
    grid->addWidget(new QLabel("Font"), 1, 0);
    grid->addWidget(font_, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Size"), 2, 0);
    grid->addWidget(size_, 2, 1);
    grid->addWidget(new QLabel("Color"), 3, 0);
    grid->addWidget(color_, 3, 1);
    grid->addWidget(bold_, 4, 0);
    grid->addWidget(italic_, 4, 1);
    right->addWidget(display_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &ModifyAxisDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ModifyAxisDlg::reject);
    right->addStretch();
    right->addWidget(buttons);
    top->addLayout(right);
    // The outer boxes were created without a parent; installing the layout makes the dialog their
    // owner.
    setLayout(top);

    // The small handlers change the model, then the boxes show it again.
    auto change = [this](auto apply) {
        // ShowFields() toggles these same boxes; without this test its signals would come back
        // here and read boxes that are partly filled.
        if (showing_) return;
        ReadFields();
        apply();
        ShowFields();
    };
    // Needs no step of its own: ReadFields() stores the new state and ShowFields() sets the range
    // edits as RangeEnabled() says. The lambda copies change, since that local is gone once the
    // constructor returns.
    connect(autoScale_, &QCheckBox::toggled, this, [=, this](bool) { change([] {}); });
    // By the time ChooseLog() runs, ReadFields() has already put the new state in Fields.Log, so
    // the former state can no longer be read there.
    connect(log_, &QRadioButton::toggled, this, [=, this](bool on) { change([this, on] { model_.ChooseLog(on); }); });
    connect(grid_, &QCheckBox::toggled, this, [=, this](bool on) { change([this, on] { model_.ChooseGridLines(on); }); });
    connect(showScale_, &QCheckBox::toggled, this, [=, this](bool on) { change([this, on] { model_.ChooseShowScale(on); }); });
    connect(toggle_, &QPushButton::clicked, this, [=, this] {
        // No widget that ReadFields() reads holds GridsMode, so the click flips it here and
        // ShowFields() then asks the model for the caption.
        change([this] { model_.Fields.GridsMode = !model_.Fields.GridsMode; });
    });
    ShowFields();
}

void ModifyAxisDlg::ShowFields() {
    showing_ = true;
    const TModifyAxisFields& f = model_.Fields;
    // Also puts the mark back on the old axis when a switch was refused, as the click had already
    // moved it.
    axes_[model_.Axis() - 1]->setChecked(true);
    autoScale_->setChecked(f.AutoScale);
    min_->setText(platform::FromWindows1252(f.Minimum));
    max_->setText(platform::FromWindows1252(f.Maximum));
    interval_->setText(platform::FromWindows1252(f.Interval));
    for (QLineEdit* e : {min_, max_, interval_}) e->setEnabled(model_.RangeEnabled());
    logTicks_->setChecked(f.LogTicks);
    // Qt ignores unchecking the checked one of an exclusive pair, so both are set and the true one
    // makes the switch.
    linear_->setChecked(!f.Log);
    log_->setChecked(f.Log);
    grid_->setChecked(f.GridLines);
    zero_->setChecked(f.ZeroLine);
    toggle_->setText(QString::fromStdString(model_.ToggleCaption()));
    toggle_->setEnabled(model_.ToggleEnabled());
    minor_->setText(QString::fromStdString(f.MinorTicks));
    // The two flags combine. On a contour plot with the linear boxes shown, the interval stays
    // while zero line, minor ticks, Linear, Log and grid lines go. On another plot without them,
    // the tick box takes the place of the interval, and Linear, Log and grid lines remain.
    const bool contour = model_.ContourGrid();
    const bool linearShown = model_.LinearBoxesShown();
    logTicks_->setVisible(!linearShown);
    interval_->setVisible(linearShown);
    if (QWidget* label = intervalLabel_) label->setVisible(linearShown);
    for (QWidget* w : std::initializer_list<QWidget*>{zero_, toggle_, minor_}) w->setVisible(linearShown && !contour);
    for (QWidget* w : std::initializer_list<QWidget*>{linear_, log_, grid_}) w->setVisible(!contour);
    showScale_->setChecked(f.ShowScale);
    display_->setVisible(f.ShowScale);
    format_->setText(QString(QChar(f.FormatLetter)));
    digits_->setText(QString::number(f.Digits));
    digits_->setEnabled(model_.DigitsEnabled());
    // An index outside the list would clear the choice, and ReadFields() would then store -1. With
    // eight fonts a code of 9 shows as 7, and 7 is what gets stored next.
    font_->setCurrentIndex(std::clamp(f.Font, 0, font_->count() - 1));
    size_->setText(QString::fromStdString(f.Size));
    color_->setCurrentIndex(std::clamp(f.Color, 0, 15));
    bold_->setChecked(f.Bold);
    italic_->setChecked(f.Italic);
    showing_ = false;
}

// Reads hidden boxes as well, which hold what ShowFields() last put there. Format letter, digits
// and GridsMode are left out, as their handlers write them straight into Fields.
void ModifyAxisDlg::ReadFields() {
    TModifyAxisFields& f = model_.Fields;
    f.AutoScale = autoScale_->isChecked();
    f.Minimum = platform::ToWindows1252(min_->text());
    f.Maximum = platform::ToWindows1252(max_->text());
    f.Interval = platform::ToWindows1252(interval_->text());
    f.LogTicks = logTicks_->isChecked();
    f.Log = log_->isChecked();
    f.GridLines = grid_->isChecked();
    f.ZeroLine = zero_->isChecked();
    f.MinorTicks = platform::ToWindows1252(minor_->text());
    f.ShowScale = showScale_->isChecked();
    f.Font = font_->currentIndex();
    f.Size = platform::ToWindows1252(size_->text());
    f.Color = color_->currentIndex();
    f.Bold = bold_->isChecked();
    f.Italic = italic_->isChecked();
}

// A box that has no edit in this list gets the beep and nothing else.
void ModifyAxisDlg::Refuse(TAxisBox box) {
    ThrottledBeep();
    QLineEdit* edit = box == TAxisBox::Minimum ? min_ : box == TAxisBox::Maximum ? max_ : box == TAxisBox::Interval ? interval_
                    : box == TAxisBox::MinorTicks ? minor_ : box == TAxisBox::Size ? size_ : nullptr;
    if (!edit) return;
    edit->setFocus();
    edit->selectAll();
}

// ReadFields() must come before SwitchAxis(): it stores the boxes while the model is still on the
// axis being left.
void ModifyAxisDlg::SwitchTo(int32_t axis) {
    if (showing_) return;
    ReadFields();
    const TAxisBox refused = model_.SwitchAxis(axis);
    // A refusal keeps the previous axis and its radio button.
    ShowFields();
    // Comes after ShowFields(), because setText() there would drop the selection that Refuse()
    // makes.
    if (refused != TAxisBox::None) Refuse(refused);
}

// On a refusal the base accept() is not reached, so the dialog stays open with the edit selected.
void ModifyAxisDlg::accept() {
    ReadFields();
    const TAxisBox refused = model_.Ok();
    if (refused != TAxisBox::None) return Refuse(refused);
    QDialog::accept();
}

// Qt also calls this for Escape and the window's close button, so the model hears of the cancel on
// those ways out too.
void ModifyAxisDlg::reject() {
    model_.Cancel();
    QDialog::reject();
}

// A missing window or one without a plot gives false, the same as Cancel.
bool OpenModifyAxisDialog(int32_t window, int32_t axis, QWidget* parent) {
    TPlotWindow* w = PlotWindow(window);
    if (!w || !w->HasPlot()) return false;
    // Set before the dialog opens and not put back, so the window stays current after Cancel as
    // well.
    CurrentPlotWindow = window;
    ModifyAxisDlg dialog(*w, axis, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Reached after OK alone; the window is announced as changed when CheckHotWire() returns true.
    if (CheckHotWire(*w)) PlotWindowChanged(window);
    return true;
}

}  // namespace qel
