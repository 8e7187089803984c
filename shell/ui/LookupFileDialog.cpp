/*
 * Offers the lookup files as a multiple-choice list and hands the choice back on OK. The
 * constructor fills the list from LookupFilesToPrint with the current selection, and OKBtnClick
 * passes one flag per row to ChooseLookupFilesToPrint. Cancel only rejects the dialog, so no flags
 * are passed on.
 */
#include "shell/ui/LookupFileDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>
#include "platform/qt/TextCodec.h"
#include "shell/print/LookupFilesToPrint.h"
#include "shell/ui/HelpKey.h"

namespace qel {

LookupFileDialog::LookupFileDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LookupFileDlg"));
    setWindowTitle(QStringLiteral("Select Lookup files to print"));
    AddHelpKey(this, LookupFilesToPrintHelpContext);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox"));
    // Set before the rows are selected: in Qt's default single selection, each newly selected row
    // would clear the previous one.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const TPrintChoice& line : LookupFilesToPrint()) {
        auto* item = new QListWidgetItem(platform::FromWindows1252(line.Text), list_);
        item->setSelected(line.Selected);
    }
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LookupFileDialog::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(480, 240);
}

void LookupFileDialog::OKBtnClick() {
    std::vector<bool> selected;
    // Flags follow row order: three rows with the first and last selected give true, false, true.
    for (int i = 0; i < list_->count(); ++i) selected.push_back(list_->item(i)->isSelected());
    ChooseLookupFilesToPrint(selected);
    accept();
}

}  // namespace qel
