// The Format Text Item dialog: the text with its font, size, colour, style, box,
// frame, direction and legend symbol, a preview, the subscript and superscript
// buttons and the three symbol grids. Its rules are TFormatTextDialogModel's.
#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>
#include "plots/model/FormatTextDialogModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qel {

// The Format Text Item dialog of a plot window.
class PlotTextDlg : public QDialog {
    Q_OBJECT
public:
    PlotTextDlg(TPlotWindow& window, int32_t index, int32_t firstSelected, QWidget* parent = nullptr);
    // Inserts the character of a symbol grid's cell (1..24) at the caret.
    void InsertSymbol(int32_t grid, int32_t cell);
    void done(int result) override;

private:
    TTextDialogSettings Settings() const;
    void Fill(const TTextDialogSettings& s);
    void CheckInclined();
    void Preview();
    void Ok();
    void Apply();
    void Wrap(const char* mark);

    TPlotWindow& window_;
    TFormatTextDialogModel session_;
    bool closing_ = false;
    QLabel* preview_;
    QLineEdit* text_;
    QComboBox* font_;
    QLineEdit* size_;
    QComboBox* color_;
    QComboBox* legend_;
    QCheckBox *opaque_, *frame_, *bold_, *italic_, *underline_;
    QRadioButton *horizontal_, *vertical_, *angled_;
    QSpinBox* angle_;
};

// Shown modally for the window's text at index (-1 a new text).
void RunFormatTextDialog(QWidget* parent, TPlotWindow& window, int32_t index, int32_t firstSelected);

}  // namespace qel
