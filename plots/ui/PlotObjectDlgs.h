// The dialogs of a plot window's drawing objects: "Plot Line Characteristics" (arrow
// heads with their samples, colour, line type, head size, double arrow, moveable)
// and "Plot Object Characteristics" (corner roundness, line, fill colour and style,
// moveable, location and size). Both apply their settings to the edited object and
// the other selected ones on OK, and remove the selected ones of their kind on
// Delete; the rules are those of DrawObjectDialogRules. In diagram mode they are
// "Diagram Line Characteristics" and "Diagram Object Characteristics" and work on one
// diagram window's objects.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>
#include "plots/model/DrawObject.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace qel {

class TPlotWindow;

class PlotLineDlg : public QDialog {
    Q_OBJECT
public:
    PlotLineDlg(TPlotWindow& window, QWidget* parent = nullptr);
    // Diagram mode: the objects of one diagram window.
    PlotLineDlg(std::vector<TDrawObject>& objects, int32_t diagramWindow, QWidget* parent = nullptr);

private:
    void DrawSamples();
    void Ok();
    void Delete();
    void Changed();
    TPlotWindow* plot_ = nullptr;
    std::vector<TDrawObject>& objects_;
    int32_t window_;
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

class PlotBoxDlg : public QDialog {
    Q_OBJECT
public:
    PlotBoxDlg(TPlotWindow& window, QWidget* parent = nullptr);
    // Diagram mode: the objects of one diagram window.
    PlotBoxDlg(std::vector<TDrawObject>& objects, int32_t diagramWindow, QWidget* parent = nullptr);

private:
    void DrawSample();
    void Ok();
    void Delete();
    void Changed();
    TPlotWindow* plot_ = nullptr;
    std::vector<TDrawObject>& objects_;
    int32_t window_;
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
// The same dialogs in diagram mode, on the objects of diagram window n.
void RunDiagramLineDialog(QWidget* parent, std::vector<TDrawObject>& objects, int32_t window);
void RunDiagramBoxDialog(QWidget* parent, std::vector<TDrawObject>& objects, int32_t window);

}  // namespace qel
