// "Format Selected Variables": the format kind, digits, style, colours, complex form
// and units of the variables selected in the Solution window. Its rules are in
// windows/FormatSelection; this shows them.
#pragma once
#include <QDialog>
#include "windows/FormatSelection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace qel {

// The Format Selected Variables dialog.
class FormatSolnDlg : public QDialog {
    Q_OBJECT
public:
    FormatSolnDlg(int32_t module, int32_t variable, QWidget* parent = nullptr);

    FormatSelection& Selection() { return selection_; }
    void Apply(TFormatUndoList& undo);

    QPushButton* KindPanel() const { return kind_; }
    QPushButton* DigitPanel() const { return digits_; }
    QPushButton* StylePanel() const { return style_; }
    QPushButton* ComplexPanel() const { return complex_; }
    QLineEdit* UnitsEdit() const { return units_; }
    QComboBox* TextColourBox() const { return foreground_; }
    QComboBox* HighlightBox() const { return background_; }
    QMenu* KindMenu() const { return kindMenu_; }
    QMenu* DigitMenu() const { return digitMenu_; }
    QMenu* StyleMenu() const { return styleMenu_; }
    QMenu* ComplexMenu() const { return complexMenu_; }

private:
    // Captions and enabling from the selection's values.
    void ShowChoice();

    FormatSelection selection_;
    QPushButton* kind_ = nullptr;
    QPushButton* digits_ = nullptr;
    QPushButton* style_ = nullptr;
    QPushButton* complex_ = nullptr;
    QLabel* formatLabel_ = nullptr;
    QLineEdit* units_ = nullptr;
    QComboBox* foreground_ = nullptr;
    QComboBox* background_ = nullptr;
    QMenu* kindMenu_ = nullptr;
    QMenu* digitMenu_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* complexMenu_ = nullptr;
};

}  // namespace qel
