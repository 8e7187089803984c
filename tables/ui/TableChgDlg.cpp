/*
 * Shows the fields of a TColumnAlterDialogModel as widgets and hands them back on OK. The
 * constructor reads the texts, the units and the series mode from the model. After that only a
 * change of the series mode reaches the model at once; the edits and the clear choice wait for OK.
 * Apply then does the work and names the entry it refused, which the two free functions turn into
 * focus, selection and a beep.
 */
#include "tables/ui/TableChgDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/NamedWidget.h"
#include "platform/qt/TextCodec.h"

namespace qel {

namespace {

using platform::NamedWidget;

// The model keeps its texts in Windows-1252, so they are converted here and back again in
// OKBtnClick.
QLineEdit* NamedEdit(const char* name, const std::string& text, QWidget* parent) {
    return NamedWidget<QLineEdit>(name, platform::FromWindows1252(text), parent);
}

}  // namespace

void RefuseEntry(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
    ThrottledBeep();
}

bool ShowAlterEntryRefused(TAlterEntry refused, QLineEdit* firstRow, QLineEdit* lastRow, QLineEdit* firstValue,
                           QLineEdit* secondValue) {
    switch (refused) {
        case TAlterEntry::None: return true;
        case TAlterEntry::FirstRow: RefuseEntry(firstRow); break;
        case TAlterEntry::LastRow: RefuseEntry(lastRow); break;
        case TAlterEntry::FirstValue: RefuseEntry(firstValue); break;
        case TAlterEntry::SecondValue: RefuseEntry(secondValue); break;
        // This refusal has no edit to point at, yet it returns false like the others and keeps the
        // dialog open.
        case TAlterEntry::Column: ThrottledBeep(); break;
    }
    return false;
}

TableChgDlg::TableChgDlg(TTableForm& table, int32_t column, const TGridRect& selection, bool fromIcon,
                                     QWidget* parent)
    : QDialog(parent), session_(std::make_unique<TColumnAlterDialogModel>(table, column, selection, fromIcon)) {
    setObjectName(QStringLiteral("TableChgDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(platform::FromWindows1252(session_->Caption()));
    SetHelpTopic(this, HelpTopic::TableColumn);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    firstRunV_ = NamedEdit("FirstRunV", session_->FirstRowText, this);
    lastRunV_ = NamedEdit("LastRunV", session_->LastRowText, this);
    grid->addWidget(new QLabel(QStringLiteral("First Row"), this), 0, 0);
    grid->addWidget(firstRunV_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Last Row"), this), 0, 1);
    grid->addWidget(lastRunV_, 1, 1);
    clearValues_ = NamedWidget<QRadioButton>("ClearValues", QStringLiteral("Clear Values"), this);
    setValues_ = NamedWidget<QRadioButton>("SetValues", QStringLiteral("Set Values"), this);
    grid->addWidget(setValues_, 2, 0);
    grid->addWidget(clearValues_, 2, 1);
    firstValueLabel_ = new QLabel(QStringLiteral("First Value"), this);
    firstValue_ = NamedEdit("FirstValue", session_->FirstValueText, this);
    units1_ = NamedWidget<QLabel>("Units1", platform::FromWindows1252(session_->UnitsText), this);
    grid->addWidget(firstValueLabel_, 3, 0);
    grid->addWidget(firstValue_, 4, 0);
    grid->addWidget(units1_, 4, 1);
    lastIncBox_ = NamedWidget<QComboBox>("LastIncBox", this);
    // The order of the items must match the values of TSeriesMode, since the index is cast to it
    // below.
    lastIncBox_->addItems({QStringLiteral("Last value"), QStringLiteral("Increment"), QStringLiteral("Multiplier")});
    // Set before the signal is connected, so that filling the box does not call SetMode.
    lastIncBox_->setCurrentIndex(session_->Mode());
    incOrLast_ = NamedEdit("IncorLast", session_->SecondText, this);
    units2_ = NamedWidget<QLabel>("Units2", platform::FromWindows1252(session_->UnitsText), this);
    grid->addWidget(lastIncBox_, 5, 0);
    grid->addWidget(incOrLast_, 6, 0);
    grid->addWidget(units2_, 6, 1);
    layout->addLayout(grid);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    okBtn_ = buttons.ok;
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lastIncBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        session_->SetMode(static_cast<TSeriesMode>(index));
        // The edit is refilled from the model. What was typed in it was not sent there first, so a
        // change of mode replaces it.
        incOrLast_->setText(platform::FromWindows1252(session_->SecondText));
    });
    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // this one and a single connection is enough.
    connect(clearValues_, &QRadioButton::toggled, this, [this] { ShowValueControls(); });
    setValues_->setChecked(true);
    // Checking Set Values leaves Clear Values unchecked as it was, so toggled does not fire and
    // the first state has to be shown by hand.
    ShowValueControls();
}

TableChgDlg::~TableChgDlg() = default;

void TableChgDlg::ShowValueControls() {
    const bool set = !clearValues_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{firstValueLabel_, firstValue_, lastIncBox_, incOrLast_, units1_, units2_})
        w->setVisible(set);
}

void TableChgDlg::OKBtnClick() {
    session_->FirstRowText = platform::ToWindows1252(firstRunV_->text());
    session_->LastRowText = platform::ToWindows1252(lastRunV_->text());
    session_->FirstValueText = platform::ToWindows1252(firstValue_->text());
    session_->SecondText = platform::ToWindows1252(incOrLast_->text());
    session_->ClearValues = clearValues_->isChecked();
    // All entries are handed over before Apply, the value edits too when Clear Values has hidden
    // them.
    if (ShowAlterEntryRefused(session_->Apply(), firstRunV_, lastRunV_, firstValue_, incOrLast_)) accept();
}

}  // namespace qel
