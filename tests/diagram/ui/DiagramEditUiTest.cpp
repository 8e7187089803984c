// The diagram window in edit mode, driven as a user would: the tool bar shown from the
// Options menu and by Ctrl+D, items selected and dragged, a line drawn with its tool,
// arrow keys, and the text item dialog from the Text tool with Apply, OK and Cancel.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include "core/base/RunState.h"
#include "core/model/VariableTable.h"
#include <QListWidget>
#include "diagram/ui/DiagTextDlg.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/ui/DiagramForm.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class DiagramEditUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        Frame().Equations()->Model().SetText("T = 20\r\nQ = 2*T\r\n");
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        diagram::TDiagramTextItem label;
        label.Text = "Pump";
        label.Bounds = {40, 40, 100, 56};
        diagram::TDiagramTextItem other = label;
        other.Text = "Valve";
        other.Bounds = {40, 120, 100, 136};
        d.TextItems = {label, other};
        d.DropPlaceholder();
        Frame().RefreshMenus();
        Frame().Action("DiagramWindow1")->trigger();
        form_ = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
        ASSERT_NE(form_, nullptr);
        canvas_ = form_->Canvas();
        canvas_->Sync();
        canvas_->grab();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {}) {
        QMouseEvent e(type, QPointF(at), canvas_->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, keys);
        QApplication::sendEvent(canvas_, &e);
    }
    // A drag held for heldMs between the press and the moves.
    void Drag(QPoint from, QPoint to, uint32_t heldMs = 300) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        platform_.tick += heldMs;
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    DiagramForm* form_ = nullptr;
    DiagramCanvas* canvas_ = nullptr;
};

// A Ctrl+Shift drag in edit mode asks the new hot area's name; F1 in that box opens
// the page of diagram editing, not the contents.
TEST_F(DiagramEditUiTest, FOneInTheHotAreaNameBoxOpensThePageOfDiagramEditing) {
    form_->ToggleToolBar();
    HelpPageRecorder help;
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
    QString caption;
    const bool asked = OnModalDialog<QInputDialog>(
        [&] {
            Mouse(QEvent::MouseButtonPress, {150, 60}, Qt::LeftButton, keys);
            platform_.tick += 300;
            Mouse(QEvent::MouseMove, {200, 110}, Qt::LeftButton, keys);
            Mouse(QEvent::MouseMove, {260, 160}, Qt::LeftButton, keys);
            Mouse(QEvent::MouseButtonRelease, {260, 160}, Qt::NoButton, keys);
        },
        [&](QInputDialog* box) {
            caption = box->windowTitle();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
            box->reject();
        });
    ASSERT_TRUE(asked);
    EXPECT_EQ(caption, QStringLiteral("Enter a name for this hot area"));
    EXPECT_EQ(help.pages, std::vector<std::string>{"diagram.html#editing"});
    EXPECT_TRUE(diagram::Diagram().HotAreas.empty());
}

// Options > Show Diagram Tool Bar turns edit mode on (its caption then offers to hide
// it) and Ctrl+D on the active diagram turns it off again; the drop-downs work only in
// run mode.
TEST_F(DiagramEditUiTest, ToolBarSwitchesEditMode) {
    DiagramToolBar* bar = canvas_->EditHost()->ToolBar();
    EXPECT_FALSE(bar->isVisible());
    Frame().RefreshMenus();
    QAction* item = Frame().Action("ShowDiagramToolBar");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(form_->ToolBarShown());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(diagram::Diagram().Main.ToolBar.Visible);
    Frame().RefreshMenus();
    EXPECT_EQ(item->text(), "Hide Diagram &Tool Bar");
    EXPECT_EQ(bar->Button("lineButton")->toolTip(), "Add line");
    EXPECT_FALSE(bar->Button("AlignButton")->isEnabled());

    Frame().Action("DiagramWindow1")->trigger();
    EXPECT_FALSE(form_->ToolBarShown());
    EXPECT_FALSE(bar->isVisible());
    Frame().RefreshMenus();
    EXPECT_EQ(item->text(), "Show Diagram &Tool Bar");
}

// The tool bar stands in a strip above the diagram: it covers none of it, and the
// diagram gets the strip back when the bar goes.
TEST_F(DiagramEditUiTest, TheToolBarStandsAboveTheDiagramAndCoversNoneOfIt) {
    QWidget* viewport = canvas_->parentWidget();
    ASSERT_NE(viewport, nullptr);
    const auto onScreen = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect before = onScreen(viewport);
    form_->ToggleToolBar();
    DiagramToolBar* bar = canvas_->EditHost()->ToolBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(onScreen(bar).intersects(onScreen(viewport)));
    EXPECT_EQ(onScreen(viewport).bottom(), before.bottom());
    // The first item, where the floating bar used to stand, takes its click.
    QTest::mouseClick(canvas_, Qt::LeftButton, {}, QPoint(45, 41));
    EXPECT_EQ(diagram::Diagram().TextItems[0].Selected, 1);
    form_->ToggleToolBar();
    EXPECT_EQ(onScreen(viewport), before);
}

// In edit mode a click selects an item, Shift adds the next (Align comes on), a drag
// held past 150 ms moves both, an arrow key moves them one unit; run mode moves
// nothing.
TEST_F(DiagramEditUiTest, SelectDragAndArrowKeys) {
    Drag({50, 45}, {80, 75});
    EXPECT_EQ(diagram::Diagram().TextItems[0].Bounds.Left, 40);  // run mode
    form_->ToggleToolBar();
    QTest::mouseClick(canvas_, Qt::LeftButton, {}, QPoint(50, 45));
    QTest::mouseClick(canvas_, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 125));
    const diagram::TDiagramModel& d = diagram::Diagram();
    EXPECT_EQ(d.TextItems[0].Selected, 1);
    EXPECT_EQ(d.TextItems[1].Selected, 1);
    EXPECT_TRUE(canvas_->EditHost()->ToolBar()->Button("AlignButton")->isEnabled());
    Drag({50, 45}, {60, 65});
    EXPECT_EQ(d.TextItems[0].Bounds.Left, 50);
    EXPECT_EQ(d.TextItems[0].Bounds.Top, 60);
    EXPECT_EQ(d.TextItems[1].Bounds.Top, 140);
    canvas_->setFocus();
    QTest::keyClick(canvas_, Qt::Key_Left);
    EXPECT_EQ(d.TextItems[0].Bounds.Left, 49);
    EXPECT_EQ(d.TextItems[1].Bounds.Left, 49);
    EXPECT_EQ(DocumentSaved, 0);
}

// The line tool draws a line where the mouse is dragged, on this window.
TEST_F(DiagramEditUiTest, LineToolDrawsALine) {
    form_->ToggleToolBar();
    QTest::mouseClick(canvas_->EditHost()->ToolBar()->Button("lineButton"), Qt::LeftButton);
    Drag({200, 200}, {300, 260});
    const diagram::TDiagramModel& d = diagram::Diagram();
    ASSERT_EQ(d.Objects.size(), 1u);
    EXPECT_EQ(d.Objects[0].Kind, DrawLine);
    EXPECT_EQ(d.Objects[0].Bounds, (TSmallRect{200, 200, 300, 260}));
    EXPECT_EQ(d.Objects[0].DiagramWindow, 0);
}

// The Text tool checks the equations and opens the dialog on a new item: three texts
// typed and applied, then OK, leave three new items; the fourth goes.
TEST_F(DiagramEditUiTest, TextToolAddsItemsWithApplyAndOk) {
    form_->ToggleToolBar();
    const bool shown = OnModalDialog<DiagTextDlg>(
        [&] { QTest::mouseClick(canvas_->EditHost()->ToolBar()->Button("TextButton"), Qt::LeftButton); },
        [&](DiagTextDlg* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Add Diagram Text Item");
            auto* text = dialog->findChild<QLineEdit*>("TextEdit");
            for (const char* typed : {"Boiler", "Turbine", "Condenser"}) {
                text->selectAll();
                QTest::keyClicks(text, typed);
                QTest::mouseClick(dialog->findChild<QPushButton*>("ApplyBtn"), Qt::LeftButton);
                EXPECT_EQ(text->text(), "new text");
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
    ASSERT_TRUE(shown);
    const diagram::TDiagramModel& d = diagram::Diagram();
    ASSERT_EQ(d.TextItems.size(), 5u);
    EXPECT_EQ(d.TextItems[2].Text, "Boiler");
    EXPECT_EQ(d.TextItems[4].Text, "Condenser");
    for (const diagram::TDiagramTextItem& t : d.TextItems) EXPECT_EQ(t.Pending, 0);
}

// A new text goes where the user last clicked on empty ground of the diagram; after a
// click on an item it goes below the last item as before.
TEST_F(DiagramEditUiTest, TheTextToolPlacesTheNewTextWhereTheUserClicked) {
    form_->ToggleToolBar();
    struct Case {
        QPoint click;
        QPoint expected;
    };
    // Under Valve (40, 120) by twice its size (12); then under the first new text.
    for (const Case& c : {Case{{230, 170}, {230, 170}}, Case{{50, 45}, {230, 194}}}) {
        SCOPED_TRACE(c.click.x());
        QTest::mouseClick(canvas_, Qt::LeftButton, {}, c.click);
        QPoint shown;
        const bool opened = OnModalDialog<DiagTextDlg>(
            [&] { QTest::mouseClick(canvas_->EditHost()->ToolBar()->Button("TextButton"), Qt::LeftButton); },
            [&](DiagTextDlg* dialog) {
                shown = {dialog->findChild<QSpinBox*>("LeftSpin")->value(), dialog->findChild<QSpinBox*>("TopSpin")->value()};
                QTest::mouseClick(dialog->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            });
        ASSERT_TRUE(opened);
        EXPECT_EQ(shown, c.expected);
        const diagram::TDiagramTextItem& added = diagram::Diagram().TextItems.back();
        EXPECT_EQ(QPoint(added.Bounds.Left, added.Bounds.Top), c.expected);
    }
}

// Cancel after changes gives every item back as it was, also after an Apply made a new one.
TEST_F(DiagramEditUiTest, CancelGivesTheItemsBack) {
    const std::vector<diagram::TDiagramTextItem> before = diagram::Diagram().TextItems;
    {
        DiagTextDlg dialog(diagram::Diagram(), 0, 0, -1, 500, 400);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Modify Diagram Text Item");
        dialog.findChild<QCheckBox*>("FrameBox")->click();
        dialog.findChild<QCheckBox*>("OpaqueBox")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(diagram::Diagram().TextItems, before);
    {
        DiagTextDlg dialog(diagram::Diagram(), 0, -1, -1, 500, 400);
        dialog.show();
        auto* text = dialog.findChild<QLineEdit*>("TextEdit");
        text->selectAll();
        QTest::keyClicks(text, "Extra");
        QTest::mouseClick(dialog.findChild<QPushButton*>("ApplyBtn"), Qt::LeftButton);
        EXPECT_EQ(diagram::Diagram().TextItems.size(), 4u);
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
    }
    EXPECT_EQ(diagram::Diagram().TextItems, before);
}

// The variable list of the text-item dialog shows a dozen rows, not five.
TEST_F(DiagramEditUiTest, TheVariableListShowsADozenRows) {
    DiagTextDlg dialog(diagram::Diagram(), 0, -1, -1, 500, 400);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>("ListBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->minimumHeight(), 12 * list->fontMetrics().height());
}

}  // namespace
}  // namespace qel::test
