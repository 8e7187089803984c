/*
 * Runs one multiple-choice print list for two sources, lookup files or diagram windows. The mode
 * given to the constructor decides the title and where the rows come from, and OKBtnClick uses the
 * same mode to return the flags to that source. Cancel passes nothing back.
 */
#include "shell/ui/LookupFileDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>
#include "core/help/ui/HelpTopicProperty.h"
#include "diagram/view/DiagramPrintChoice.h"
#include "platform/qt/TextCodec.h"
#include "shell/print/LookupFilesToPrint.h"

namespace qel {

LookupFileDlg::LookupFileDlg(QWidget* parent, Mode mode) : QDialog(parent), mode_(mode) {
    setObjectName(QStringLiteral("LookupFileDlg"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    SetHelpTopic(this, HelpTopic::PrintingSelections);
    // The two sources have different line types, so both are reduced to text and selected state,
    // and one loop can fill the list.
    std::vector<std::pair<std::string, bool>> lines;
    if (mode_ == Mode::DiagramWindows) {
        setWindowTitle(QStringLiteral("Select Diagram windows to print"));
        for (const diagram::TDiagramPrintLine& line : diagram::DiagramWindowsToPrint(diagram::Diagram()))
            lines.emplace_back(line.Text, line.Selected);
    } else {
        setWindowTitle(QStringLiteral("Select Lookup files to print"));
        for (const TPrintChoice& line : LookupFilesToPrint()) lines.emplace_back(line.Text, line.Selected);
    }
    for (const auto& [text, selected] : lines) {
        // Giving the list as parent inserts the item at once. setSelected needs that, because an
        // item outside a list has no selection to change.
        auto* item = new QListWidgetItem(platform::FromWindows1252(text), list_);
        item->setSelected(selected);
    }
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LookupFileDlg::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(480, 240);
}

void LookupFileDlg::OKBtnClick() {
    std::vector<bool> selected;
    // Unselected rows get a flag too, so the vector is as long as the list and position i stands
    // for row i: only the second of three rows selected gives false, true, false.
    for (int i = 0; i < list_->count(); ++i) selected.push_back(list_->item(i)->isSelected());
    if (mode_ == Mode::DiagramWindows) diagram::ChooseDiagramWindowsToPrint(diagram::Diagram(), selected);
    else ChooseLookupFilesToPrint(selected);
    accept();
}

}  // namespace qel
