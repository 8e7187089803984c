// The diagram's buttons on screen: the Help, Save, Load, plot, link and Print buttons
// of a window shown as push buttons that act in run mode and open their set-ups by
// the right button in edit mode, the tool bar's button commands, the hot-area dialog,
// and the diagram's child windows.
#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "diagram/render/ButtonGlyphs.h"
#include "diagram/view/ButtonDrag.h"

class QPushButton;
class QWidget;

namespace qel {

class DiagramForm;

class DiagramButtonWidgets : public QObject {
    Q_OBJECT
public:
    DiagramButtonWidgets(QWidget* canvas, int32_t window);
    // Shows the window's buttons as the model has them.
    void Sync();
    // The push button of the Help, Save and Load buttons and of each plot, link and
    // Print button of the window, in that order (tests press them).
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    // The window's Calculate button, dragged and set up like the others in edit mode.
    void WatchCalculate(QPushButton* calculate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* canvas_;
    int32_t window_;
    std::vector<QPushButton*> buttons_;
    std::vector<int32_t> kinds_;  // -1 Help, -2 Save, -3 Load, else index in Buttons
    QPushButton* calculate_ = nullptr;
    // Edit mode: the button being dragged, and a focused one moved a unit by the arrows.
    bool Drag(QObject* watched, QEvent* event);
    bool Nudge(QObject* watched, QEvent* event);
    std::optional<diagram::TButtonRef> RefOf(QObject* watched) const;
    QPushButton* WidgetOf(const diagram::TButtonRef& ref) const;
    diagram::TButtonDrag drag_;
    QPointer<QPushButton> dragged_;  // cleared when a re-sync deletes the button mid-drag
};

// The width of a button for its caption in the buttons' font.
int32_t DiagramCaptionWidth(const std::string& text);

// Gives a button its glyph (the picture a printed button shows too), or none.
void SetButtonGlyph(QPushButton* button, diagram::TButtonGlyph glyph);

// Calculate on window w, and a press on window w that may open a hot area's window.
void PressWindowCalculate(int32_t window);
void OpenHotAreaAt(int32_t window, int32_t x, int32_t y);

// The tool bar's button commands on window w (parent: the window for the dialogs).
void MakeCalcButtonClick(QWidget* parent, int32_t window);
// New buttons go where nothing stands in the part of the window in view.
void MakeSaveButtonClick(QWidget* parent, int32_t window);
void MakeLoadButtonClick(QWidget* parent, int32_t window);
void AddHelpBtnClick(QWidget* parent, int32_t window);
void PlotButtonClick(QWidget* parent, int32_t window);
void QELLinkClick(QWidget* parent, int32_t window);
void MakePrintButtonClick(QWidget* parent, int32_t window);
// The set-ups of the right button in edit mode.
void CalcButtonSetup(QWidget* parent, int32_t window);
void HelpButtonSetup(QWidget* parent, int32_t window);
void PlotOrLinkButtonSetup(QWidget* parent, std::size_t button);
// The hot-area dialog on area (1-based); true when it ended with OK or Delete.
bool RunHotAreaDialog(QWidget* parent, int32_t area);

// The program's start-up installs what the buttons need of the windows: the child
// windows (shown, hidden, made as they are asked for), the wait for a started
// program, printing a window from its Print button.
void InstallDiagramButtonWindows(DiagramForm* main);
// The title of a print job of the Print button: the document's file name.
void SetDiagramDocumentTitle(std::function<std::string()> title);
// Shows or hides together the tool bars of the main diagram window and of the windows
// whose hot areas lie on it (never shown in a distributable program); the value being
// typed in the main window goes in first, and a refused one changes nothing.
void SetAllDiagramToolBars(bool show);
// The child window of hot area n while it exists (tests look at it).
DiagramForm* DiagramChildWindow(int32_t n);
// Child windows are made again after hot areas were deleted and renumbered.
void ForgetDiagramChildWindows();

}  // namespace qel
