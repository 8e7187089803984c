// The plot dialogs of the Plot menu shown on the desktop, modal over the main window.
#pragma once
#include <QWidget>
#include "shell/PlotMenuCommands.h"

namespace qel {

class DesktopPlotDialogs : public PlotDialogs {
public:
    explicit DesktopPlotDialogs(QWidget* parent) : parent_(parent) {}
    bool PlotSetup(int32_t window, bool barPlot, bool overlay) override;
    bool SelectPlot() override;
    bool DeletePlot() override;

private:
    QWidget* parent_;
};

}  // namespace qel
