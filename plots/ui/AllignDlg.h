// The Alignment dialog of the plot and diagram windows: a horizontal and a vertical
// choice (no change, left sides or tops, right sides or bottoms, centres, space
// equally); spacing is offered for three items or more.
#pragma once
#include <QDialog>
#include <cstdint>

class QButtonGroup;

namespace qel {

// The Alignment dialog of a plot window.
class AllignDlg : public QDialog {
    Q_OBJECT
public:
    AllignDlg(int32_t selectedCount, QWidget* parent = nullptr);
    int32_t Horizontal() const;
    int32_t Vertical() const;

private:
    QButtonGroup* horizontal_;
    QButtonGroup* vertical_;
};

// Shows the dialog; true with the two choices on OK.
bool RunAlignmentDialog(QWidget* parent, int32_t selectedCount, int32_t& horizontal, int32_t& vertical);

}  // namespace qel
