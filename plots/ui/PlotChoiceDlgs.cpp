/*
 * Builds two small dialogs around a list of the plot windows that hold a plot: one makes the
 * chosen window current, the other hands the selected windows to DeletePlotWindows. Both fill
 * their list through FillPlotList and keep the window numbers it returns in listed_, so row i of
 * the list stands for listed_[i]. That pairing is set up once in the constructor, and accept and
 * DeleteClick turn rows back into window numbers by it, so the rows must not be sorted, inserted
 * or removed afterwards.
 */
#include "plots/ui/PlotChoiceDlgs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

namespace {

// One entry per window that holds a plot; the current window's is selected.
std::vector<int32_t> FillPlotList(QListWidget* list, bool deleteList) {
    const std::vector<int32_t> windows = WindowsWithPlots();
    for (int32_t n : windows) {
        list->addItem(platform::FromWindows1252(PlotListEntry(*PlotWindow(n), deleteList)));
        // The row just added is the last one, hence count() - 1.
        if (n == CurrentPlotWindow) list->setCurrentRow(list->count() - 1);
    }
    // When the current window holds no plot, the first entry is taken instead; an empty list keeps
    // its current row of -1.
    if (list->currentRow() < 0 && list->count() > 0) list->setCurrentRow(0);
    if (QListWidgetItem* current = list->currentItem()) {
        current->setSelected(true);
        list->scrollToItem(current, QAbstractItemView::PositionAtTop);
    }
    return windows;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

SelectPlotDlg::SelectPlotDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectPlotDlg"));
    setWindowTitle(QStringLiteral("Select Plot Window"));
    SetHelpTopic(this, HelpTopic::ChangingPlots);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PlotListBox"));
    list_->setMinimumWidth(300);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    ok_ = Button("OKBtn", "OK", this);
    ok_->setDefault(true);
    QPushButton* cancel = Button("CancelBtn", "Cancel", this);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // accept is virtual, so this connection and the double click below both run
    // SelectPlotDlg::accept and set CurrentPlotWindow.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    listed_ = FillPlotList(list_, false);
    // With the focus on OK, Enter or Space takes the entry already selected.
    ok_->setFocus();
}

void SelectPlotDlg::accept() {
    // An empty list leaves the current window as it was.
    const int row = list_->currentRow();
    if (row >= 0 && row < static_cast<int>(listed_.size())) CurrentPlotWindow = listed_[static_cast<std::size_t>(row)];
    QDialog::accept();
}

DeletePlotDlg::DeletePlotDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DeletePlotDlg"));
    setWindowTitle(QStringLiteral("Delete Plot Window"));
    SetHelpTopic(this, HelpTopic::ChangingPlots);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PlotListBox"));
    // Ctrl and Shift clicks can select several windows. FillPlotList has already selected one, so
    // Delete pressed at once acts on that entry.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumWidth(300);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    delete_ = Button("Delete", "Delete", this);
    QPushButton* cancel = Button("CancelBtn", "Cancel", this);
    buttons->addStretch();
    buttons->addWidget(delete_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    listed_ = FillPlotList(list_, true);
}

// Collects all selected windows first and deletes them in one call: rows 0 and 2 selected with
// listed_ holding 1, 4, 6 gives 1 and 6. With nothing selected the dialog just closes.
void DeletePlotDlg::DeleteClick() {
    std::vector<int32_t> chosen;
    for (int row = 0; row < list_->count() && row < static_cast<int>(listed_.size()); ++row)
        if (list_->item(row)->isSelected()) chosen.push_back(listed_[static_cast<std::size_t>(row)]);
    if (!chosen.empty()) DeletePlotWindows(chosen);
    accept();
}

}  // namespace qel
