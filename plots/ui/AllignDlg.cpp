/*
 * Asks how selected items should be aligned and hands back one choice per direction.
 * RunAlignmentDialog builds the dialog and runs it modally, and the constructor fills two radio
 * groups through one shared helper. The id of the checked button is itself the result, so no table
 * translates captions into alignment codes.
 */
#include "plots/ui/AllignDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "plots/model/AlignItems.h"

namespace qel {

namespace {

// A button's id is its caption's position: in the vertical list "Bottoms" is third and yields 2.
// Reordering captions therefore changes the codes returned, and both lists must keep matching the
// Align constants.
QButtonGroup* AddChoices(QDialog* dialog, QHBoxLayout* row, const char* title, const char* name,
                         const QStringList& captions, const char* spaceName, bool spacing) {
    auto* box = new QGroupBox(title, dialog);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    for (int tag = 0; tag < captions.size(); ++tag) {
        auto* b = new QRadioButton(captions[tag], box);
        if (tag == AlignSpaceEqually) {
            b->setObjectName(spaceName);
            b->setEnabled(spacing);
        }
        group->addButton(b, tag);
        column->addWidget(b);
    }
    // With one button checked from the start in an exclusive group, checkedId() does not return
    // -1.
    group->button(AlignNoChange)->setChecked(true);
    row->addWidget(box);
    return group;
}

}  // namespace

AllignDlg::AllignDlg(int32_t selectedCount, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Alignment");
    SetHelpTopic(this, HelpTopic::PlotEditing);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const bool spacing = SpaceEquallyOffered(selectedCount);
    horizontal_ = AddChoices(this, row, "Horizontal", "HorzBox",
                             {"No change", "Left sides", "Right sides", "Centers", "Space Equally"}, "SpaceHEqual", spacing);
    vertical_ = AddChoices(this, row, "Vertical", "VertBox", {"No change", "Tops", "Bottoms", "Centers", "Space Equally"},
                           "SpaceVEqual", spacing);
    layout->addLayout(row);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int32_t AllignDlg::Horizontal() const { return horizontal_->checkedId(); }
int32_t AllignDlg::Vertical() const { return vertical_->checkedId(); }

bool RunAlignmentDialog(QWidget* parent, int32_t selectedCount, int32_t& horizontal, int32_t& vertical) {
    AllignDlg dialog(selectedCount, parent);
    // Set before the dialog runs, so a cancel leaves both outputs at no change, whatever the
    // caller passed in.
    horizontal = AlignNoChange;
    vertical = AlignNoChange;
    if (dialog.exec() != QDialog::Accepted) return false;
    horizontal = dialog.Horizontal();
    vertical = dialog.Vertical();
    return true;
}

}  // namespace qel
