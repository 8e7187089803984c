// The diagram's button and hot-area dialogs: each shows its display-free state and
// writes the user's choices back into it.
#pragma once
#include <QDialog>
#include "diagram/view/ButtonDialogModels.h"
#include "diagram/view/HotAreaEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QPushButton;

namespace qel {

// "Modify Hot Area Information": OK refuses a bad box with its message and keeps the
// dialog open; Delete runs the cascade delete.
class ModifyHotAreaDlg : public QDialog {
    Q_OBJECT
public:
    ModifyHotAreaDlg(diagram::TDiagramModel& diagram, int32_t area, QWidget* parent = nullptr);
    QLineEdit* NameBox() const { return name_; }
    QLineEdit* PositionBox(int i) const { return boxes_[i]; }
    QComboBox* AccessedFromBox() const { return host_; }
    QCheckBox* EnabledBox() const { return enabled_; }

private:
    void Accept();
    diagram::TDiagramModel& d_;
    int32_t area_;
    QLineEdit* name_;
    QLineEdit* boxes_[4];
    QComboBox* host_;
    QCheckBox* enabled_;
};

// "Show Plot Window Button". Delete ends with 6.
class DiagPlotButtonDlg : public QDialog {
    Q_OBJECT
public:
    DiagPlotButtonDlg(diagram::TPlotButtonDialogModel& state, QWidget* parent = nullptr);
    QRadioButton* PlotRadio(int n) const { return radios_[n - 1]; }

private:
    diagram::TPlotButtonDialogModel& s_;
    QLineEdit* caption_;
    QCheckBox* bitmap_;
    QRadioButton* radios_[10];
};

// "Help Button Information": OK only with a file name; Delete empties both fields.
class HelpButtonInfoDlg : public QDialog {
    Q_OBJECT
public:
    HelpButtonInfoDlg(std::string& caption, std::string& file, bool& showBitmap, QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }
    QLineEdit* FileBox() const { return file_; }

private:
    QPushButton* ok_;
    QLineEdit* file_;
};

// "Link Button Properties". Delete ends with 6.
class DiagLinkButtonDlg : public QDialog {
    Q_OBJECT
public:
    DiagLinkButtonDlg(diagram::TLinkButtonDialogModel& state, QWidget* parent = nullptr);
    QRadioButton* KindRadio(int kind) const { return radios_[kind - 1]; }

private:
    void Choose(int kind);
    diagram::TLinkButtonDialogModel& s_;
    QRadioButton* radios_[5];
    QLineEdit* program_;
    QLineEdit* model_;
    QSpinBox* distributable_;
    QComboBox* child_;
    QLineEdit* macro_;
    QPushButton* browseProgram_;
    QPushButton* browseModel_;
};

// "Calculate Button Characteristics". Delete ends with 3.
class CalcButtonDlg : public QDialog {
    Q_OBJECT
public:
    CalcButtonDlg(std::string& caption, int16_t& action, bool& showBitmap, bool& skip, QWidget* parent = nullptr);
};

}  // namespace qel
