// The diagram text item dialog: adds a static text, an input or an output to a
// diagram window, changes one, or changes the look of several selected items; and
// the small dialog in which a string input's allowed strings are typed. The rules
// live in TDiagramTextDialogModel; these widgets show its fields and call its steps.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>
#include "diagram/view/DiagramTextDialogModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qel {

// The text item dialog of a diagram window.
class DiagTextDlg : public QDialog {
    Q_OBJECT
public:
    // item: the item edited, -1 for a new one; firstSelected: the selection's first
    // text when several are selected.
    DiagTextDlg(diagram::TDiagramModel& diagram, int32_t window, int32_t item, int32_t firstSelected,
                int32_t clientRight, int32_t clientBottom, QWidget* parent = nullptr);
    ~DiagTextDlg() override;
    diagram::TDiagramTextDialogModel& Session() { return session_; }

    void done(int result) override;

private:
    void Show();         // the session's fields into the widgets
    void Read();         // the widgets into the session's fields
    void Ok();
    void Apply();
    void Delete();
    void EditStrings();
    void PickColor(bool fill);

    diagram::TDiagramTextDialogModel session_;
    bool showing_ = false, closed_ = false;
    QRadioButton *textRB_, *inputRB_, *outputRB_;
    QCheckBox *nameCB_, *unitsCB_, *formatCB_, *hideArraysCB_, *backgroundCB_, *frameCB_, *boldCB_, *italicCB_,
        *underlineCB_;
    QLabel* textLabel_;
    QLineEdit *textEdit_, *sizeEdit_;
    QPushButton *editButton_, *textColor_, *fillColor_, *ok_, *cancel_, *delete_, *apply_;
    QSpinBox *tabSpin_, *leftSpin_, *topSpin_;
    QLabel* tabLabel_;
    QGroupBox *typeGroup_, *listGroup_, *positionGroup_, *orientationGroup_;
    QListWidget* list_;
    QComboBox* fontBox_;
    QRadioButton *horizontalRB_, *verticalRB_;
};

// "Enter allowable strings for ...": one string a line; nothing when cancelled.
bool RunDiagramStringsDialog(QWidget* parent, const std::string& caption, std::vector<std::string>& strings);

// The text item dialog, modal; true when it ended with OK.
bool RunDiagramTextDialog(QWidget* parent, int32_t window, int32_t item, int32_t firstSelected, int32_t clientRight,
                          int32_t clientBottom);

}  // namespace qel
