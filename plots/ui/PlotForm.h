// A plot window on screen (kinds 9 to 18): it shows its model window of the same
// number, follows it when it is shown, hidden, emptied or captioned, and paints its
// lines, axes and texts through the renderer. All data stay in the model.
#pragma once
#include <QWidget>
#include "windows/ui/ChildSubWindow.h"

class QScrollArea;

namespace qel {

class TPlotWindow;

// The painted plot: the model's window drawn on white or on the dialog face.
class PlotCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PlotCanvas(int32_t number, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t number_;
};

class PlotForm : public ChildSubWindow {
    Q_OBJECT
public:
    explicit PlotForm(int32_t number, QWidget* parent = nullptr);
    int32_t Number() const { return number_; }
    PlotCanvas* Canvas() const { return canvas_; }
    // The model window, nullptr before the models are made.
    TPlotWindow* Model() const;
    // Takes the model's caption and visibility and repaints.
    void FollowModel();

    // A plot window always has its picture to copy; Paste waits for plot items.
    bool CanCopy() const override { return true; }
    std::string CommandCaption(WindowCommand command) const override;
    // Copy with nothing selected puts the whole plot on the clipboard.
    void Copy() override;

protected:
    void OnActivated() override;
    void closeEvent(QCloseEvent* event) override;

private:
    int32_t number_;
    PlotCanvas* canvas_;
    QScrollArea* scroll_;
    bool sized_ = false;
};

// Lets the model's windows tell their plot windows on screen of every change.
void InstallPlotWindowViews();

}  // namespace qel
