/*
 * Lays out the dialog and carries text between its widgets and session_, the model that holds the
 * rules. Picking a column makes the model choose it and reloads the first value; Apply and OK both
 * copy the entries into the model and ask it to change the table. The destructor settles the
 * outcome: unless the dialog was accepted, the model cancels the changes.
 */
#include "tables/ui/AlterValuesDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/NamedWidget.h"
#include "platform/qt/TextCodec.h"
#include "tables/ui/TableChgDlg.h"

namespace qel {

namespace {

using platform::NamedWidget;

QLineEdit* NamedEdit(const char* name, QWidget* parent) { return NamedWidget<QLineEdit>(name, parent); }

}  // namespace

AlterValuesDlg::AlterValuesDlg(TTableForm& table, QWidget* parent)
    : QDialog(parent), session_(std::make_unique<TParametricAlterDialogModel>(table)) {
    setObjectName(QStringLiteral("AlterValuesDlg"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Alter Parametric Table Values"));
    SetHelpTopic(this, HelpTopic::TablesMenu);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    listBox_ = NamedWidget<QListWidget>("ListBox", this);
    // The row number in this list is what Choose receives, so the titles stay in the model's
    // order.
    for (const std::string& title : session_->ColumnTitles) listBox_->addItem(platform::FromWindows1252(title));
    left->addWidget(listBox_);
    layout->addLayout(left);

    auto* right = new QGridLayout;
    firstRunV_ = NamedEdit("FirstRunV", this);
    lastRunV_ = NamedEdit("LastRunV", this);
    right->addWidget(new QLabel(QStringLiteral("First Run"), this), 0, 0);
    right->addWidget(firstRunV_, 1, 0);
    right->addWidget(new QLabel(QStringLiteral("Last Run"), this), 0, 1);
    right->addWidget(lastRunV_, 1, 1);
    setValues_ = NamedWidget<QRadioButton>("SetValues", QStringLiteral("Set Values"), this);
    clearValues_ = NamedWidget<QRadioButton>("ClearValues", QStringLiteral("Clear Values"), this);
    right->addWidget(setValues_, 2, 0);
    right->addWidget(clearValues_, 2, 1);
    firstValueLabel_ = NamedWidget<QLabel>("FirstValueL", QStringLiteral("First Value"), this);
    firstValue_ = NamedEdit("FirstValue", this);
    right->addWidget(firstValueLabel_, 3, 0);
    right->addWidget(firstValue_, 4, 0);
    lastIncBox_ = NamedWidget<QComboBox>("LastIncBox", this);
    lastIncBox_->addItems({QStringLiteral("Last value"), QStringLiteral("Increment"), QStringLiteral("Multiplier")});
    // The index doubles as a TSeriesMode, here and in FillTable, so the order of the three items
    // must follow that enum.
    lastIncBox_->setCurrentIndex(SeriesIncrement);
    incOrLast_ = NamedEdit("IncorLast", this);
    right->addWidget(lastIncBox_, 3, 1);
    right->addWidget(incOrLast_, 4, 1);
    auto* buttons = new QHBoxLayout;
    apply_ = NamedWidget<QPushButton>("Apply", QStringLiteral("Apply"), this);
    okBtn_ = NamedWidget<QPushButton>("OKBtn", QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = NamedWidget<QPushButton>("CancelBtn", QStringLiteral("Cancel"), this);
    buttons->addWidget(apply_);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    right->addLayout(buttons, 5, 0, 1, 2);
    layout->addLayout(right);

    firstRunV_->setText(platform::FromWindows1252(session_->FirstRunText));
    lastRunV_->setText(platform::FromWindows1252(session_->LastRunText));
    // The row is set before the signal is connected, so Choose does not run again for the column
    // that the model has already chosen; the first value is filled by a direct call instead.
    if (session_->Chosen() >= 0) listBox_->setCurrentRow(session_->Chosen());
    FillFirstValue();
    connect(listBox_, &QListWidget::currentRowChanged, this, [this](int row) {
        session_->Choose(row);
        FillFirstValue();
    });
    // The two radio buttons share a parent and exclude each other, so watching one catches both
    // directions.
    connect(clearValues_, &QRadioButton::toggled, this, [this] { EnableValueControls(); });
    connect(apply_, &QPushButton::clicked, this, [this] { FillTable(); });
    connect(okBtn_, &QPushButton::clicked, this, [this] {
        // A refused entry leaves the dialog open for correction.
        if (FillTable()) accept();
    });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// A dialog never shown, or closed from its frame, has the result Rejected too, and session_ is
// still alive while this body runs.
AlterValuesDlg::~AlterValuesDlg() {
    // Closed any way but OK: the table as it was (every Apply undone).
    if (result() != QDialog::Accepted) session_->Cancel();
}

void AlterValuesDlg::FillFirstValue() {
    firstValue_->setText(platform::FromWindows1252(session_->FirstValueText));
    setValues_->setEnabled(session_->SetValuesEnabled());
    if (session_->ClearValues) clearValues_->setChecked(true);
    else setValues_->setChecked(true);
    // Called directly because setChecked sends no toggled signal when the button was already
    // checked.
    EnableValueControls();
}

void AlterValuesDlg::EnableValueControls() {
    const bool set = !clearValues_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{firstValueLabel_, firstValue_, incOrLast_, lastIncBox_})
        w->setEnabled(set);
}

// The entries are read anew at each press, so nothing depends on edits having been followed while
// typing. The result decides whether OK may close the dialog.
bool AlterValuesDlg::FillTable() {
    session_->FirstRunText = platform::ToWindows1252(firstRunV_->text());
    session_->LastRunText = platform::ToWindows1252(lastRunV_->text());
    session_->FirstValueText = platform::ToWindows1252(firstValue_->text());
    session_->SecondText = platform::ToWindows1252(incOrLast_->text());
    session_->ClearValues = clearValues_->isChecked();
    session_->Mode = static_cast<TSeriesMode>(lastIncBox_->currentIndex());
    return ShowAlterEntryRefused(session_->Apply(), firstRunV_, lastRunV_, firstValue_, incOrLast_);
}

}  // namespace qel
