/*
 * Shows the state of the property plot model and returns the user's input to it. Most handlers
 * follow one cycle: Take copies the controls into the model, the model applies the rule for the
 * click, and Refresh writes the result back. Take has to come first, because Refresh overwrites
 * every entry field with the model's text. refreshing_ is set during Refresh so that the signals
 * it causes are not taken for user input. Clicks on the group boxes and entry fields have no
 * signal of their own here and arrive through eventFilter.
 */
#include "plots/ui/PropPlotDlg.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"
#include "plots/property/PropertyPlotUnits.h"

namespace qel {

namespace {

QString Text(const std::string& s) { return platform::FromWindows1252(s); }

// "P =" names the quantity P.
std::string Quantity(const std::string& caption) {
    // Drops each blank and equals sign, not just those at the end.
    std::string q;
    for (char ch : caption)
        if (ch != ' ' && ch != '=') q += ch;
    return q;
}

// Indexed by the kind number. The empty entry keeps the captions after it in step with the
// numbers; no button is made for it.
const char* const KindCaptions[] = {"T - s", "T - v", "P - v", "P - h", "", "h - s", "T - h"};

}  // namespace

// Builds the controls, connects them, then activates the model and shows its state. The help
// handler may be empty, in which case Fluid Info does nothing.
PropPlotDlg::PropPlotDlg(HelpHandler help, QWidget* parent, TFluidObjectMaker make)
    : QDialog(parent), model_(std::move(make)), help_(std::move(help)) {
    setWindowTitle("Property Plot Information");
    SetHelpTopic(this, HelpTopic::PropertyPlot);
    setObjectName("PropPlotDlg");
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setMinimumWidth(150);
    left->addWidget(list_);
    auto* info = new QPushButton("Fluid Info", this);
    info->setObjectName("FluidInfo");
    left->addWidget(info);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    kindGroup_ = new QGroupBox("Type", this);
    kindGroup_->setObjectName("PlotTypeGB");
    auto* kindGrid = new QGridLayout(kindGroup_);
    int32_t place = 0;
    for (int32_t kind : {pkTs, pkTv, pkPv, pkPh, pkHs, pkTh}) {
        auto* b = new QRadioButton(KindCaptions[kind], kindGroup_);
        kinds_[static_cast<std::size_t>(kind)] = b;
        // Three buttons to a row: the fifth has place 4 and goes to row 1, column 1.
        kindGrid->addWidget(b, place / 3, place % 3);
        ++place;
        // clicked is sent for the user's click but not for setChecked, so this handler needs no
        // refreshing_ test.
        connect(b, &QRadioButton::clicked, this, [this, kind] {
            Take();
            model_.ChooseKind(kind);
            Refresh();
        });
    }
    right->addWidget(kindGroup_);

    pressureGroup_ = new QGroupBox("Pressure", this);
    pressureGroup_->setObjectName("PressureGB");
    auto* pl = new QHBoxLayout(pressureGroup_);
    pressure_ = new QLineEdit(pressureGroup_);
    pressure_->setObjectName("PressureV");
    pressureUnits_ = new QLabel(pressureGroup_);
    pl->addWidget(pressure_);
    pl->addWidget(pressureUnits_);
    right->addWidget(pressureGroup_);
    temperatureGroup_ = new QGroupBox("Temperature", this);
    temperatureGroup_->setObjectName("TemperatureGB");
    auto* tl = new QHBoxLayout(temperatureGroup_);
    tLow_ = new QLineEdit(temperatureGroup_);
    tLow_->setObjectName("TLowEB");
    tHigh_ = new QLineEdit(temperatureGroup_);
    tHigh_->setObjectName("THighEB");
    tempUnits1_ = new QLabel(temperatureGroup_);
    tempUnits2_ = new QLabel(temperatureGroup_);
    tl->addWidget(new QLabel("from", temperatureGroup_));
    tl->addWidget(tLow_);
    tl->addWidget(tempUnits1_);
    tl->addWidget(new QLabel("to", temperatureGroup_));
    tl->addWidget(tHigh_);
    tl->addWidget(tempUnits2_);
    right->addWidget(temperatureGroup_);
    mollier_ = new QCheckBox("Mollier format", this);
    mollier_->setObjectName("MollierCB");
    right->addWidget(mollier_);

    // Makes one group of six lines, each with a check box, an entry field and a unit label. The
    // slot number is base + i, so the groups hold slots 1 to 6 and 11 to 16; the other places of
    // the three arrays stay null and must not be used without a test.
    auto makeGroup = [this](int32_t base, const char* name) {
        auto* g = new QGroupBox(this);
        g->setObjectName(name);
        // The group box and its entry fields are watched by the dialog, whose eventFilter turns
        // presses and loss of focus into model calls.
        g->installEventFilter(this);
        auto* grid = new QGridLayout(g);
        for (int32_t i = 1; i <= 6; ++i) {
            const int32_t slot = base + i;
            auto* check = new QCheckBox(g);
            check->setObjectName(QString("CheckBox%1").arg(slot));
            auto* edit = new QLineEdit(g);
            edit->setObjectName(QString("Edit%1").arg(slot));
            edit->setMaximumWidth(90);
            edit->installEventFilter(this);
            auto* unit = new QLabel(g);
            checks_[static_cast<std::size_t>(slot)] = check;
            edits_[static_cast<std::size_t>(slot)] = edit;
            units_[static_cast<std::size_t>(slot)] = unit;
            grid->addWidget(check, i - 1, 0);
            grid->addWidget(edit, i - 1, 1);
            grid->addWidget(unit, i - 1, 2);
        }
        return g;
    };
    auto* groups = new QHBoxLayout;
    group1_ = makeGroup(0, "GroupBox1");
    group2_ = makeGroup(10, "GroupBox2");
    groups->addWidget(group1_);
    groups->addWidget(group2_);
    right->addLayout(groups);
    quality_ = new QCheckBox("Show lines of constant quality", this);
    quality_->setObjectName("doQualityB");
    right->addWidget(quality_);
    // toggled is also sent when Refresh sets the box, which must not go back to the model as a
    // choice.
    connect(quality_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) model_.SetQualityLines(on);
    });

    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, top);
    ok_ = buttons.ok;
    connect(ok_, &QPushButton::clicked, this, &PropPlotDlg::OKBtnClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Refilling the list and setting its row in Refresh also send this signal, and a list
        // without a current item reports row -1.
        if (refreshing_ || row < 0) return;
        Take();
        model_.SelectSubstance(row);
        Refresh();
    });
    connect(info, &QPushButton::clicked, this, [this] {
        const FunctionHelpRequest request = model_.FluidInfo();
        if (help_ && request.kind != FunctionHelpRequest::None) help_(request);
    });

    // The model has to be activated first, as Refresh only copies what the model holds.
    model_.Activate();
    Refresh();
}

// Writes the whole model state into the controls. Whatever was typed since the last Take is lost,
// so callers take the input first.
void PropPlotDlg::Refresh() {
    refreshing_ = true;
    // The items are made anew only when their number differs from the model's; otherwise just the
    // current row is set.
    if (list_->count() != static_cast<int>(model_.Names.size())) {
        list_->clear();
        for (const std::string& name : model_.Names) list_->addItem(Text(name));
    }
    list_->setCurrentRow(model_.ListIndex());
    for (int32_t kind : {pkTs, pkTv, pkPv, pkPh, pkHs, pkTh}) {
        QRadioButton* b = kinds_[static_cast<std::size_t>(kind)];
        // Checking one button unchecks its neighbours in the group, so the order of the loop does
        // not matter.
        b->setChecked(model_.Kind == kind);
    }
    kinds_[pkTh]->setEnabled(model_.ThEnabled);
    kindGroup_->setVisible(model_.KindsShown);
    pressureGroup_->setVisible(model_.PsychroShown);
    temperatureGroup_->setVisible(model_.PsychroShown);
    mollier_->setVisible(model_.PsychroShown);
    mollier_->setChecked(model_.Mollier);
    pressure_->setText(Text(model_.Pressure));
    tLow_->setText(Text(model_.TLow));
    tHigh_->setText(Text(model_.THigh));
    pressureUnits_->setText(Text(model_.PressureUnits));
    tempUnits1_->setText(Text(model_.TempUnits));
    tempUnits2_->setText(Text(model_.TempUnits));
    // The title is completed from the caption of the group's first slot, 1 or 11: a caption of "P
    // =" adds "P".
    group1_->setTitle(Text(model_.GroupCaptions[1] + Quantity(model_.Captions[1])));
    group2_->setTitle(Text(model_.GroupCaptions[2] + Quantity(model_.Captions[11])));
    group2_->setVisible(model_.Group2Shown);
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
        checks_[static_cast<std::size_t>(slot)]->setText(Text(model_.Captions[slot]));
        checks_[static_cast<std::size_t>(slot)]->setChecked(model_.Checked[slot]);
        edits_[static_cast<std::size_t>(slot)]->setText(Text(model_.Texts[slot]));
        units_[static_cast<std::size_t>(slot)]->setText(Text(model_.Units[slot]));
    }
    quality_->setVisible(model_.QualityShown);
    quality_->setChecked(model_.QualityChecked);
    refreshing_ = false;
}

// Copies the check boxes and entry fields into the model without judging them. The substance and
// the kind are left out, as their own handlers pass them on.
void PropPlotDlg::Take() {
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
        model_.Checked[slot] = checks_[static_cast<std::size_t>(slot)]->isChecked();
        model_.Texts[slot] = platform::ToWindows1252(edits_[static_cast<std::size_t>(slot)]->text());
    }
    model_.TLow = platform::ToWindows1252(tLow_->text());
    model_.THigh = platform::ToWindows1252(tHigh_->text());
    model_.Pressure = platform::ToWindows1252(pressure_->text());
    model_.Mollier = mollier_->isChecked();
    model_.QualityChecked = quality_->isChecked();
}

// Finds the field for an entry number reported by the model. The three named entries are tested
// first, then the slots. The result is null for a number outside 1 to 20 and for slots without a
// field, such as 7, so the caller has to test it.
QLineEdit* PropPlotDlg::EntryEdit(int32_t entry) const {
    if (entry == PropEntryTLow) return tLow_;
    if (entry == PropEntryTHigh) return tHigh_;
    if (entry == PropEntryPressure) return pressure_;
    return entry >= 1 && entry <= 20 ? edits_[static_cast<std::size_t>(entry)] : nullptr;
}

// Has the model build the plot from the present input and closes only if that succeeds. A bad
// entry gets the focus with its text selected; with no model the dialog just stays open.
void PropPlotDlg::OKBtnClick() {
    Take();
    setCursor(Qt::WaitCursor);
    const TPropPlotResult r = model_.Ok();
    unsetCursor();
    if (r.Outcome == TPropPlotOutcome::BadEntry) {
        if (QLineEdit* edit = EntryEdit(r.BadEntry)) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    if (r.Outcome == TPropPlotOutcome::NoModel) return;
    accept();
}

// Runs before the watched control handles the event itself. The event is always handed on at the
// end, so the controls keep their normal behaviour.
bool PropPlotDlg::eventFilter(QObject* watched, QEvent* event) {
    for (int32_t group : {1, 2}) {
        if (watched != Group(group)) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // The height of the press within the group is given to the model now; the click itself
            // is acted on at release.
            model_.GroupPressed(group, static_cast<int32_t>(static_cast<QMouseEvent*>(event)->position().y()));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Take();
            model_.GroupClicked(group);
            Refresh();
        }
    }
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
        if (watched != edits_[static_cast<std::size_t>(slot)]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // What is typed in the other fields is taken before the model reacts to the press,
            // since Refresh rewrites them all.
            Take();
            model_.EditPressed(slot);
            Refresh();
        } else if (event->type() == QEvent::FocusOut) {
            Take();
            model_.EditLeft(slot);
            // Leaving a field updates just its own check box from the model, with no full Refresh.
            checks_[static_cast<std::size_t>(slot)]->setChecked(model_.Checked[slot]);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qel
