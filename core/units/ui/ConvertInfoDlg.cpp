/*
 * Shows the groups of units, the units of the chosen group and the size of the chosen unit, with
 * all selection state held in model_ and the widgets only mirroring it. A row change goes from the
 * list to its slot, which tells the model, and the slot then redraws what depends on that choice.
 * Refilling a list is silent, so a slot runs for the user's choices and not for the dialog's own
 * updates.
 */
#include "core/units/ui/ConvertInfoDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in Unit Conversion Info opens this help page.

using platform::FromWindows1252;

TConvertInfoDlg* ConvertInfoDlg = nullptr;

TConvertInfoDlg::TConvertInfoDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::UnitConversion);
    setWindowTitle(QStringLiteral("Unit Conversion Information"));
    setObjectName(QStringLiteral("ConvertInfoDlg"));

    dimensionBox_ = new QListWidget(this);
    dimensionBox_->setObjectName(QStringLiteral("DimensionBox"));
    unitsBox_ = new QListWidget(this);
    unitsBox_->setObjectName(QStringLiteral("UnitsBox"));
    convValue_ = new QLabel(this);
    convValue_->setObjectName(QStringLiteral("ConvValue"));
    convValue_->setWordWrap(true);
    convValue_->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    helpButton_ = new QPushButton(QStringLiteral("&Help"), this);
    helpButton_->setVisible(false);

    auto* dimensionColumn = new QVBoxLayout;
    dimensionColumn->addWidget(new QLabel(QStringLiteral("Dimension:"), this));
    dimensionColumn->addWidget(dimensionBox_);
    auto* unitsColumn = new QVBoxLayout;
    unitsColumn->addWidget(new QLabel(QStringLiteral("Defined Units:"), this));
    unitsColumn->addWidget(unitsBox_);
    auto* lists = new QHBoxLayout;
    lists->addLayout(dimensionColumn);
    lists->addLayout(unitsColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(helpButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(convValue_);
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    // currentRowChanged also follows the arrow keys, so the choice moves without a mouse click.
    connect(dimensionBox_, &QListWidget::currentRowChanged, this, &TConvertInfoDlg::DimensionBoxClick);
    connect(unitsBox_, &QListWidget::currentRowChanged, this, &TConvertInfoDlg::UnitsBoxClick);

    // Comes last because it fills widgets that must already exist.
    FormActivate();
}

void TConvertInfoDlg::FormActivate() {
    model_.Activate();
    ShowDimensions();
    ShowUnits();
    // The value stays blank after activation, even when a unit row is selected, until a row
    // changes.
    convValue_->clear();
}

void TConvertInfoDlg::ShowDimensions() {
    // Without the blocker, emptying the list could report row -1 to DimensionBoxClick and
    // overwrite the model's selection before DimensionIndex() is read below.
    QSignalBlocker block(dimensionBox_);
    dimensionBox_->clear();
    for (const std::string& name : model_.Dimensions()) dimensionBox_->addItem(FromWindows1252(name));
    dimensionBox_->setCurrentRow(model_.DimensionIndex());
}

void TConvertInfoDlg::ShowUnits() {
    QSignalBlocker block(unitsBox_);
    unitsBox_->clear();
    for (const auto& item : model_.Units()) unitsBox_->addItem(FromWindows1252(item.Text));
    unitsBox_->setCurrentRow(model_.UnitIndex());
}

void TConvertInfoDlg::DimensionBoxClick(int row) {
    model_.SelectDimension(row);
    // The refill is blocked and so does not reach UnitsBoxClick; the value text therefore has to
    // be renewed here, after the model has its new group.
    ShowUnits();
    convValue_->setText(FromWindows1252(model_.ConversionText()));
}

void TConvertInfoDlg::UnitsBoxClick(int row) {
    model_.SelectUnit(row);
    convValue_->setText(FromWindows1252(model_.ConversionText()));
}

void UnitConversionInfo(QWidget* parent) {
    TConvertInfoDlg dialog(parent);
    // The dialog lives on the stack; exec() returns only once it is closed, so the global pointer
    // is valid exactly for that time and must be cleared before the function ends.
    ConvertInfoDlg = &dialog;
    dialog.exec();
    ConvertInfoDlg = nullptr;
}

}  // namespace qel
