// The dialogs of a plot window's drawing objects: "Plot Line Characteristics" (arrow
// heads with their samples, colour, line type, head size, double arrow, moveable)
// and "Plot Object Characteristics" (corner roundness, line, fill colour and style,
// moveable, location and size). Both apply their settings to the edited object and
// the other selected ones on OK, and remove the selected ones of their kind on
// Delete; the rules are those of DrawObjectDialogRules.
#pragma once
#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qel {

class TPlotWindow;

class PlotLineDialog : public QDialog {
    Q_OBJECT
public:
    PlotLineDialog(TPlotWindow& window, QWidget* parent = nullptr);

private:
    void DrawSamples();
    void Ok();
    void Delete();
    TPlotWindow& window_;
    int32_t edited_;
    int32_t color_ = 0;
    QButtonGroup* arrows_;
    QLabel* samples_;
    QPushButton* colorBox_;
    QComboBox* lineBox_;
    QSlider* sizeBar_;
    QCheckBox* doubleArrow_;
    QCheckBox* moveable_;
};

class PlotBoxDialog : public QDialog {
    Q_OBJECT
public:
    PlotBoxDialog(TPlotWindow& window, QWidget* parent = nullptr);

private:
    void DrawSample();
    void Ok();
    void Delete();
    TPlotWindow& window_;
    int32_t edited_;
    int32_t lineColor_ = 0, fillColor_ = 0xFFFFFF;
    bool locationEnabled_ = true;
    QLabel* sample_;
    QSlider* curveBar_;
    QPushButton* lineColorBox_;
    QComboBox* lineBox_;
    QPushButton* fillColorBox_;
    QComboBox* fillStyleBox_;
    QCheckBox* moveable_;
    QLineEdit *left_, *top_, *width_, *height_;
};

// Shown modally for the window; the window is repainted afterwards.
void RunPlotLineDialog(QWidget* parent, TPlotWindow& window);
void RunPlotBoxDialog(QWidget* parent, TPlotWindow& window);

}  // namespace qel
