// A child window of the main window's MDI area: the toolkit-free ChildWindow shown
// as a sub-window. Closing it only hides it. Windows that take mouse presses as
// commands ignore a press that only activated them.
#pragma once
#include <QMdiSubWindow>
#include <string>
#include "windows/ChildWindow.h"

namespace qel {

class ChildSubWindow : public QMdiSubWindow, public ChildWindow {
    Q_OBJECT
public:
    ChildSubWindow(int32_t kind, const std::string& caption, QWidget* parent = nullptr);

    // Presses less than 100 ms after activation are ignored; with onlyWhenActive also
    // every press while the window is not the active child window.
    void GuardPresses(bool onlyWhenActive);
    // Sets the content and watches its presses.
    void SetContent(QWidget* content);

protected:
    bool IsMinimised() const override { return isMinimized(); }
    bool IsVisible() const override { return isVisible(); }
    void RestoreWindow() override { showNormal(); }
    void MakeVisible() override { show(); }
    void MakeHidden() override { hide(); }
    void Invalidate() override { update(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool guardPresses_ = false;
    bool onlyWhenActive_ = false;
};

}  // namespace qel
