// The plot window as a drawing editor, driven offscreen with mouse and key events on
// the real window: moving and resizing the plot, selecting, moving and deleting
// texts, drawing lines and boxes from the tool bar, the dialogs that double and
// right clicks open, typing a text in place, the Ctrl readout and aligning.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "plots/PlotTestSurface.h"
#include "core/base/RunState.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotClipboard.h"
#include "plots/model/PlotDialogs.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/AllignDlg.h"
#include "plots/ui/PlotTextDlg.h"
#include "plots/ui/PlotForm.h"
#include "plots/ui/PlotObjectDlgs.h"
#include "plots/ui/ModifyAxisDlg.h"
#include "plots/ui/PlotDialogCommands.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"

namespace qel::test {
namespace {

// Sends mouse and key events to the canvas of plot window 1 and checks the model behind it: plot
// area, texts, objects and settings. SetUp fills the window with a simple plot whose area runs
// from (50, 20) to (450, 320), and the tests' coordinates are worked out from that. AddText and
// AddLine put items straight into the model, while Mouse and Key build the events on which Drag,
// Click and the other helpers rest. After a direct change to the tool bar settings, FollowModel
// must run before the window shows it.
class PlotEditTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        TPlotWindow& w = *PlotWindow(1);
        FillSimpleWindow(w);
        // A size of 8 makes scaling easy to see: twice the plot gives 16, and half of that gives 8
        // again.
        w.Curves[0].SymbolSize = 8;
        w.Show();
        form_ = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(1)));
        ASSERT_NE(form_, nullptr);
        canvas_ = form_->Canvas();
        // Large enough for the drags and clicks in these tests, which go out to (850, 620), to
        // land on the canvas.
        canvas_->resize(1000, 800);
    }
    void TearDown() override {
        // One test installs entries whose lambdas hold references to its local variables. They
        // must be replaced before anything else can call them.
        InstallPlotDialogs();  // as the program's start-up left them
        DesktopUiTest::TearDown();
    }
    TPlotWindow& W() { return *PlotWindow(1); }

    // A measured text whose box is (left, top) .. (left + 60, top + 14).
    TPlotTextItem& AddText(const std::string& text, int16_t left, int16_t top) {
        TPlotTextItem& t = W().NewText(text, 0, 0, 0, 10, 0, 0, 1);
        // The extent is set by hand so that a text can be clicked without being painted first.
        // Callers use the returned reference at once, before they add another item.
        t.Extent = {left, top, static_cast<int16_t>(left + 60), static_cast<int16_t>(top + 14)};
        return t;
    }
    // The handles are worked out from the bounds, so SetObjectHandles has to come after
    // SetSmallRect and before the copy goes into the list.
    TDrawObject& AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        TDrawObject o;
        o.Kind = DrawLine;
        o.ArrowSize = 3;
        SetSmallRect(o.Bounds, x1, y1, x2, y2);
        SetObjectHandles(o);
        W().Objects.push_back(o);
        return W().Objects.back();
    }

    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // Qt reports the buttons still held after the event, so a release has none. A move names
        // no button as its cause but keeps the held one, which is what makes it a drag; passing
        // NoButton gives a plain hover.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), canvas_->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, keys);
        QApplication::sendEvent(canvas_, &e);
    }
    // One jump from start to end, with the same modifiers throughout. A test that changes a key in
    // the middle of a drag has to send the three events itself.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, keys);
    }
    void Click(QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, keys);
    }
    void RightClick(QPoint p) {
        Mouse(QEvent::MouseButtonPress, p, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::RightButton);
    }
    // Follows Qt's own order: press, release, then the double click in place of the second press,
    // and a last release. The editor therefore handles a complete single click first.
    void DoubleClick(QPoint p) {
        Click(p);
        Mouse(QEvent::MouseButtonDblClick, p);
        Mouse(QEvent::MouseButtonRelease, p);
    }
    // Goes straight to the canvas, whether or not it has the focus.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QKeyEvent e(type, key, keys);
        QApplication::sendEvent(canvas_, &e);
    }
    // Buttons are found by object name. ASSERT leaves this helper alone, not the test that called
    // it.
    void ToolButton(const char* name) {
        auto* b = form_->ToolBar()->findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    PlotForm* form_ = nullptr;
    QWidget* canvas_ = nullptr;
};

TEST_F(PlotEditTest, APlotMoveOfOnePixelDownChangesNothingOneAcrossMovesEverything) {
    AddText("note", 300, 100);
    AddLine(100, 250, 200, 250);
    // The press lies inside the plot, clear of the note and the line, so it takes hold of the plot
    // itself.
    Drag({200, 200}, {200, 201});
    EXPECT_EQ(PlotAreaOf(W()), (TIntRect{50, 20, 450, 320}));
    EXPECT_EQ(W().Texts[0].Extent[0], 300);
    Drag({200, 200}, {201, 200});
    EXPECT_EQ(PlotAreaOf(W()), (TIntRect{51, 20, 451, 320}));
    EXPECT_EQ(W().Texts[0].Extent[0], 301);
    EXPECT_EQ(W().Objects[0].Bounds, (TSmallRect{101, 250, 201, 250}));
    // The handle reaches 3 pixels each way from the line's end, now at (101, 250): 98 to 104
    // across and 247 to 253 down.
    EXPECT_EQ(W().Objects[0].Handles[0], (TSmallRect{98, 247, 104, 253}));
}

TEST_F(PlotEditTest, ResizingByTheCornerScalesSymbolsAndTextsAndStopsAtTwentyPixels) {
    AddText("note", 250, 170);
    // The plot grows from 400 by 300 to 800 by 600, a factor of 2. Symbols go from 8 to 16 and the
    // text from 10 to 20; the note, 200 pixels from the left edge, ends 400 from it, at 450.
    Drag({450, 320}, {850, 620});
    EXPECT_EQ(PlotAreaOf(W()), (TIntRect{50, 20, 850, 620}));
    EXPECT_EQ(W().Curves[0].SymbolSize, 16);
    EXPECT_EQ(W().Texts[0].Size, 20);
    EXPECT_EQ(W().Texts[0].Extent[0], 450);
    // With Ctrl held the texts move but keep their sizes.
    Drag({850, 620}, {450, 320}, Qt::ControlModifier);
    // Symbols follow the plot even with Ctrl; just the text size is held, so it stays at the 20 of
    // the first drag.
    EXPECT_EQ(W().Curves[0].SymbolSize, 8);
    EXPECT_EQ(W().Texts[0].Size, 20);
    EXPECT_EQ(W().Texts[0].Extent[0], 250);
    // Dragged far past the plot's corner: a small plot, sizes still sound.
    Drag({450, 320}, {-300, -200});
    // The top left corner stays where it is and each side stops at 20 pixels: 50 + 20 = 70 and 20
    // + 20 = 40.
    EXPECT_EQ(PlotAreaOf(W()), (TIntRect{50, 20, 70, 40}));
    EXPECT_GE(W().Curves[0].SymbolSize, 4);
    EXPECT_GE(W().Texts[0].Size, 1);
    canvas_->grab();  // paints without failing
}

// The plot's corner dragged out to twice the size, with Ctrl pressed only once the
// drag began and without it: the titles beside the plot stay beside it, inside the
// window, the Y title left of the scale labels and the X title as far below the plot
// as before (twice as far when the texts grew with it).
TEST_F(PlotEditTest, TitlesStayBesideAPlotEnlargedByItsCornerWithCtrlOrWithout) {
    for (const bool ctrl : {true, false}) {
        TPlotWindow& w = W();
        // Clears what the first pass left, so that both passes start from the same plot and
        // Texts[0] to Texts[2] are the titles added here.
        w.DisposeAll();
        FillSimpleWindow(w);
        TPlotTextItem& y = w.NewText("Head [kPa]", 1, 0, 0, 12, 0, 0, 0);
        // Only the corner is given. Width and height stay unmeasured until the canvas is painted,
        // which is why grab() has to run before any hit rectangle is read.
        y.Extent = {8, 120, UnmeasuredExtent, UnmeasuredExtent};
        TPlotTextItem& x = w.NewText("Flow rate [m3/h]", 0, 0, 0, 12, 0, 0, 0);
        x.Extent = {200, 345, UnmeasuredExtent, UnmeasuredExtent};
        TPlotTextItem& title = w.NewText("Pump head", 0, 0, 0, 10, 0, 0, 0);
        title.Extent = {210, 0, UnmeasuredExtent, UnmeasuredExtent};
        canvas_->grab();  // measures the texts
        const TIntRect before = PlotAreaOf(w);
        // The distance from the plot's bottom edge to the X title, taken before the drag to
        // compare with afterwards.
        const int32_t xGap = TextHitRect(w.Texts[1]).Top - before.Bottom;
        // Sent event by event because Ctrl goes down between the move and the release; Drag would
        // hold it from the start.
        Mouse(QEvent::MouseButtonPress, {450, 320});
        Mouse(QEvent::MouseMove, {850, 620});
        if (ctrl) Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Mouse(QEvent::MouseButtonRelease, {850, 620}, Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        if (ctrl) Key(QEvent::KeyRelease, Qt::Key_Control);
        // Painted again because the texts may have changed size, and their boxes are measured
        // during painting.
        canvas_->grab();
        const TIntRect area = PlotAreaOf(w);
        const TIntRect yBox = TextHitRect(w.Texts[0]), xBox = TextHitRect(w.Texts[1]), top = TextHitRect(w.Texts[2]);
        const char* how = ctrl ? "with Ctrl" : "without Ctrl";
        EXPECT_EQ(area.Right - area.Left, 800) << how;
        EXPECT_EQ(w.Texts[0].Size, ctrl ? 12 : 24) << how;
        EXPECT_GE(yBox.Left, 0) << how;
        EXPECT_LE(yBox.Right, area.Left) << how;
        EXPECT_GT(yBox.Bottom, area.Top) << how;
        EXPECT_LT(yBox.Top, area.Bottom) << how;
        // With Ctrl the gap stays as it was; without it the gap doubles with the plot. Two pixels
        // are allowed for rounding.
        EXPECT_NEAR(xBox.Top - area.Bottom, ctrl ? xGap : 2 * xGap, 2) << how;
        EXPECT_GE(top.Top, 0) << how;
        EXPECT_LE(top.Bottom, area.Top) << how;
        EXPECT_LT(std::abs((top.Left + top.Right) / 2 - (area.Left + area.Right) / 2), 60) << how;
    }
}

TEST_F(PlotEditTest, TextsAreSelectedWithShiftTogglingMovedByArrowKeysAndDeleted) {
    AddText("first", 300, 100);
    AddText("second", 300, 150);
    Click({310, 105});
    EXPECT_EQ(W().Texts[0].Selected, 1);
    // With Shift a click adds the second text and keeps the first; the same click again takes it
    // out. Both checks on Texts[1] depend on this toggling.
    Click({310, 155}, Qt::ShiftModifier);
    EXPECT_EQ(W().Texts[0].Selected, 1);
    EXPECT_EQ(W().Texts[1].Selected, 1);
    EXPECT_TRUE(form_->Editor().AlignEnabled());
    Click({310, 155}, Qt::ShiftModifier);
    EXPECT_EQ(W().Texts[1].Selected, 0);
    // Each arrow key moves the selection by one pixel. The second text, no longer selected, must
    // stay at 300.
    Key(QEvent::KeyPress, Qt::Key_Right);
    Key(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(W().Texts[0].Extent[0], 301);
    EXPECT_EQ(W().Texts[0].Extent[1], 101);
    EXPECT_EQ(W().Texts[1].Extent[0], 300);
    // Dragging the selected text moves it by the mouse's way.
    Drag({311, 106}, {331, 96});
    EXPECT_EQ(W().Texts[0].Extent[0], 321);
    EXPECT_EQ(W().Texts[0].Extent[1], 91);
    // Clicked at its new place, so that this text is the one selected when Delete comes.
    Click({325, 95});
    Key(QEvent::KeyPress, Qt::Key_Delete);
    ASSERT_EQ(W().Texts.size(), 1u);
    EXPECT_EQ(W().Texts[0].Text, "second");
}

TEST_F(PlotEditTest, ToolBarLinesFollowShiftAndCopyTheLastLineBoxesBecomeSquares) {
    W().Settings.ToolBarVisible = 1;
    form_->FollowModel();
    ToolButton("LineButton");
    // The drag goes 30 across and 10 down. Shift turns that into a level line, so the end's height
    // goes back to 100.
    Drag({100, 100}, {130, 110}, Qt::ShiftModifier);
    ASSERT_EQ(W().Objects.size(), 1u);
    EXPECT_EQ(W().Objects[0].Bounds, (TSmallRect{100, 100, 130, 100}));
    EXPECT_EQ(W().Objects[0].Handles[1], (TSmallRect{127, 97, 133, 103}));
    // Changed in the model so that the next line can show where it gets its look from: the last
    // line drawn, not fixed defaults.
    W().Objects[0].LineColor = 0x0000FF;
    W().Objects[0].ArrowSize = 7;
    ToolButton("LineButton");
    // 20 across and 25 down is nearer to a slant, so Shift makes it 45 degrees with the horizontal
    // way kept: the line ends at (120, 220).
    Drag({100, 200}, {120, 225}, Qt::ShiftModifier);
    ASSERT_EQ(W().Objects.size(), 2u);
    EXPECT_EQ(W().Objects[1].Bounds, (TSmallRect{100, 200, 120, 220}));
    EXPECT_EQ(W().Objects[1].LineColor, 0x0000FF);
    EXPECT_EQ(W().Objects[1].ArrowSize, 7);
    ToolButton("BoxButton");
    // 40 across and 70 down becomes a square with the shorter side, 40, so the box ends at (340,
    // 140).
    Drag({300, 100}, {340, 170}, Qt::ShiftModifier);
    ASSERT_EQ(W().Objects.size(), 3u);
    EXPECT_EQ(W().Objects[2].Kind, DrawRectangle);
    EXPECT_EQ(W().Objects[2].Bounds, (TSmallRect{300, 100, 340, 140}));
    // Grabbing the new box's top handle with Shift keeps it square.
    Click({320, 120});
    // The box was selected by the click before, and its top handle is at the middle of the upper
    // edge. Pulled up by 20 the box is 60 high, so its right edge moves to 360 to match.
    Drag({320, 100}, {320, 80}, Qt::ShiftModifier);
    EXPECT_EQ(W().Objects[2].Bounds, (TSmallRect{300, 80, 360, 140}));
}

TEST_F(PlotEditTest, APressJustBesideANearVerticalLineSoundsAndSelectsNothing) {
    AddLine(100, 50, 102, 250);
    // The platform keeps a list of beeps, so the test compares with the count before the click.
    const std::size_t beeps = platform_.beeps.size();
    // At height 150 the line passes x = 101. A press at 103, two pixels to the right, misses it,
    // while 98, three to the left, hits.
    Click({103, 150});
    EXPECT_EQ(W().Objects[0].Selected, 0);
    EXPECT_EQ(platform_.beeps.size(), beeps + 1);
    Click({98, 150});
    EXPECT_EQ(W().Objects[0].Selected, 1);
}

// The program's start-up lets the window reach the axis and plot dialogs.
TEST_F(PlotEditTest, ADoubleClickOnTheXAxisBandOpensModifyAxis) {
    // The point is 10 pixels below the plot's bottom edge at 320. The first lambda makes the
    // dialog open, the second acts on it.
    EXPECT_TRUE(OnModalDialog<ModifyAxisDlg>([&] { DoubleClick({250, 330}); }, [](ModifyAxisDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Modify Axis Information: Plot Window 1");
        d->reject();
    }));
}

TEST_F(PlotEditTest, DoubleAndRightClicksOpenTheDialogOfWhatIsUnderThem) {
    std::vector<int32_t> axes;
    int plots = 0;
    TPlotDialogEntries entries;
    // These entries stand in for the two dialogs and just record the calls, so no window opens and
    // the order of axes can be checked.
    entries.OpenModifyAxisDialog = [&](int32_t window, int32_t axis) {
        EXPECT_EQ(window, 1);
        axes.push_back(axis);
        return true;
    };
    entries.OpenModifyPlotDialog = [&](int32_t) {
        ++plots;
        return false;
    };
    SetPlotDialogEntries(entries);
    RightClick({250, 330});  // the X axis band
    DoubleClick({250, 330});
    RightClick({30, 200});   // the left axis band
    RightClick({460, 200});  // the right band, but no curve is on the right: the tool bar
    // Two calls for the X axis and one for the left axis. The click on the right band is not among
    // them: it showed the tool bar instead.
    EXPECT_EQ(axes, (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(W().Settings.ToolBarVisible, 1);
    TPlotCurve right = W().Curves[0];
    // With a curve on the right side, the same point now belongs to an axis and is reported as 3.
    right.AxisSide = 2;
    W().Curves.push_back(right);
    RightClick({460, 200});
    EXPECT_EQ(axes.back(), 3);
    DoubleClick({250, 150});
    EXPECT_EQ(plots, 1);
    DoubleClick({700, 600});  // away from everything
    // The double click in the empty part of the window switches the bar that the earlier right
    // click had shown off again.
    EXPECT_EQ(W().Settings.ToolBarVisible, 0);

    AddLine(100, 100, 200, 100);
    // The line and text dialogs open for real, although the entries above set just the axis and
    // plot dialogs. One pixel beside the line is still a hit.
    EXPECT_TRUE(OnModalDialog<PlotLineDlg>([&] { DoubleClick({150, 101}); },
                                         [](PlotLineDlg* d) {
                                             d->findChild<QRadioButton*>("OpenB")->setChecked(true);
                                             d->findChild<QPushButton*>("OKBtn")->click();
                                         }));
    EXPECT_EQ(W().Objects[0].ArrowType, 2);
    // The click that begins a double click selects the line, so the selection has to be dropped
    // again afterwards.
    EXPECT_EQ(W().Objects[0].Selected, 0);
    AddText("note", 300, 60);
    EXPECT_TRUE(OnModalDialog<PlotTextDlg>([&] { RightClick({310, 65}); },
                                           [&](PlotTextDlg* d) {
                                               auto* size = d->findChild<QLineEdit*>("SizeV");
                                               // A size that is not a number must leave the dialog
                                               // open, so the same dialog can be corrected and
                                               // accepted.
                                               size->setText("big");
                                               d->findChild<QPushButton*>("OKBtn")->click();
                                               EXPECT_TRUE(d->isVisible());  // refused, still open
                                               size->setText("14");
                                               d->findChild<QPushButton*>("OKBtn")->click();
                                           }));
    EXPECT_EQ(W().Texts.back().Size, 14);
}

TEST_F(PlotEditTest, ATextTypedInPlaceLandsWhereThePressWas) {
    W().Settings.ToolBarVisible = 1;
    form_->FollowModel();
    // The new text takes its look from this one, and the colour 2 is there to show it.
    AddText("look", 400, 40).Color = 2;
    ToolButton("TextButton");
    Click({200, 200});
    QLineEdit* editor = form_->TextEditor();
    ASSERT_TRUE(editor->isVisible());
    // The editor starts 8 pixels above the press, and the finished text keeps exactly that corner,
    // (200, 192).
    EXPECT_EQ(editor->pos(), QPoint(200, 192));
    QTest::keyClicks(editor, "Hi");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(W().Texts.size(), 2u);
    EXPECT_EQ(W().Texts[1].Text, "Hi");
    EXPECT_EQ(W().Texts[1].Extent[0], 200);
    EXPECT_EQ(W().Texts[1].Extent[1], 192);
    EXPECT_EQ(W().Texts[1].Color, 2);  // the last text's look
    EXPECT_EQ(W().Texts[1].Opaque, 1);
    // Esc adds nothing.
    ToolButton("TextButton");
    Click({200, 260});
    QTest::keyClicks(form_->TextEditor(), "gone");
    QTest::keyClick(form_->TextEditor(), Qt::Key_Escape);
    EXPECT_EQ(W().Texts.size(), 2u);
}

// Catches the keys posted to the main window.
class KeyCatcher : public QObject {
public:
    std::vector<int> keys;
    // Returning false lets the event go on to the window, so the catcher watches without changing
    // what happens.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

TEST_F(PlotEditTest, CtrlShowsTheCoordinatesInTheCaptionAndPassesShortcutsOn) {
    const QString caption = form_->windowTitle();
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Readout);
    // The point is the middle of the plot: (250 - 50) / 400 of the X scale to 10 gives 5, and (320
    // - 170) / 300 of the Y scale to 100 gives 50.
    Mouse(QEvent::MouseMove, {250, 170}, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("X=5.000   Y=50.00"));
    EXPECT_TRUE(form_->Editor().CrosshairShown());
    Key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(form_->windowTitle(), caption);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Idle);
    // Held down, Ctrl repeats its press: the readout does not start again.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), true);
    // The last argument of the event marks it as an automatic repeat. Without that check, a held
    // key would restart a readout that had already ended.
    QApplication::sendEvent(canvas_, &repeat);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Idle);

    KeyCatcher catcher;
    form_->window()->installEventFilter(&catcher);
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Another key during the readout ends it and is passed on to the main window, where it can act
    // as a shortcut.
    Key(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
    // The key is posted, not sent, so it reaches the window only when the event queue is worked
    // off.
    QApplication::processEvents();
    form_->window()->removeEventFilter(&catcher);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Idle);
    EXPECT_EQ(form_->windowTitle(), caption);
    EXPECT_NE(std::find(catcher.keys.begin(), catcher.keys.end(), Qt::Key_J), catcher.keys.end());
}

// Ctrl pressed before the corner is dragged: the press ends the readout and the drag
// resizes the plot, the texts keeping their sizes.
TEST_F(PlotEditTest, ACornerDraggedWithCtrlHeldFromBeforeResizesThePlot) {
    AddText("note", 250, 170);
    const QString caption = form_->windowTitle();
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Mouse(QEvent::MouseMove, {440, 300}, Qt::NoButton, Qt::ControlModifier);
    ASSERT_EQ(form_->Editor().Mode(), PlotMode::Readout);
    // The press has two jobs here: it ends the readout and takes hold of the corner in the same
    // event.
    Drag({450, 320}, {850, 620}, Qt::ControlModifier);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Idle);
    EXPECT_FALSE(form_->Editor().CrosshairShown());
    EXPECT_EQ(form_->windowTitle(), caption);
    EXPECT_EQ(PlotAreaOf(W()), (TIntRect{50, 20, 850, 620}));
    // The plot doubled, but Ctrl was held, so the text keeps its 10.
    EXPECT_EQ(W().Texts[0].Size, 10);
    Key(QEvent::KeyRelease, Qt::Key_Control);
}

// Ctrl+P during the readout: the readout ends with the Print dialog, and nothing of
// it is left once the dialog is closed.
TEST_F(PlotEditTest, CtrlPEndsTheReadoutBeforeThePrintDialog) {
    const QString caption = form_->windowTitle();
    canvas_->setFocus();
    QTest::keyPress(canvas_, Qt::Key_Control, Qt::ControlModifier);
    Mouse(QEvent::MouseMove, {250, 170}, Qt::NoButton, Qt::ControlModifier);
    ASSERT_TRUE(form_->Editor().CrosshairShown());
    // Starts as true, so the check below also fails if the dialog's lambda has not run.
    bool readoutInDialog = true;
    EXPECT_TRUE(OnModalDialog<QDialog>([&] { QTest::keyClick(canvas_, Qt::Key_P, Qt::ControlModifier); },
                                       [&](QDialog*) { readoutInDialog = form_->Editor().Mode() == PlotMode::Readout; }));
    EXPECT_FALSE(readoutInDialog);
    // Ctrl comes up only after the dialog has closed. The late release must not leave the
    // crosshair or the readout's caption behind.
    QTest::keyRelease(canvas_, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(form_->Editor().Mode(), PlotMode::Idle);
    EXPECT_FALSE(form_->Editor().CrosshairShown());
    EXPECT_EQ(form_->windowTitle(), caption);
}

TEST_F(PlotEditTest, AlignSpacesThreeSelectedTextsEquallyAndOffersSpacingOnlyFromThree) {
    AddText("a", 50, 60);
    AddText("b", 10, 90);
    AddText("c", 200, 120);
    W().Settings.ToolBarVisible = 1;
    form_->FollowModel();
    Click({55, 65});
    Click({15, 95}, Qt::ShiftModifier);
    EXPECT_TRUE(OnModalDialog<AllignDlg>([&] { ToolButton("AlignButton"); },
                                          [](AllignDlg* d) {
                                              // With two texts there is no middle one to place, so
                                              // equal spacing is not offered.
                                              EXPECT_FALSE(d->findChild<QRadioButton*>("SpaceHEqual")->isEnabled());
                                          }));
    // The selection is built up again from a plain click. Shift toggles, so the other texts must
    // be unselected by then or the next clicks would take them out.
    Click({55, 65});
    Click({15, 95}, Qt::ShiftModifier);
    Click({205, 125}, Qt::ShiftModifier);
    EXPECT_TRUE(OnModalDialog<AllignDlg>([&] { ToolButton("AlignButton"); },
                                          [](AllignDlg* d) {
                                              auto* space = d->findChild<QRadioButton*>("SpaceHEqual");
                                              EXPECT_TRUE(space->isEnabled());
                                              space->setChecked(true);
                                              d->findChild<QPushButton*>("OKBtn")->click();
                                          }));
    EXPECT_EQ(W().Texts[1].Extent[0], 10);
    // The outermost texts, b at 10 and c at 200, stay. The middle one goes halfway: (10 + 200) / 2
    // = 105. Their order comes from the positions, not from the list, where a is first.
    EXPECT_EQ(W().Texts[0].Extent[0], 105);
    EXPECT_EQ(W().Texts[2].Extent[0], 200);
    EXPECT_EQ(W().Texts[0].Extent[1], 60);  // vertically unchanged
}

// The Edit menu on a plot window: its captions follow the selection and the plot
// clipboard; copied texts paste 15 pixels lower, cut ones in their places, and the
// Delete key cuts.
TEST_F(PlotEditTest, TheEditMenuCutsCopiesAndPastesTextsAndObjects) {
    // The plot clipboard is shared by the whole program, so it is emptied here and again at the
    // end to keep tests apart.
    PlotClipboard() = {};
    auto item = [&](const char* name) { return Frame().Action(name); };
    AddText("first", 300, 100);
    AddText("second", 300, 150);
    // Captions and enabled states are brought up to date by RefreshMenus, so it has to run before
    // each group of menu checks.
    Frame().RefreshMenus();
    EXPECT_EQ(item("Copy1")->text(), "&Copy Plot");
    EXPECT_FALSE(item("Cut1")->isEnabled());
    EXPECT_FALSE(item("Paste1")->isEnabled());
    Click({310, 105});
    Click({310, 155}, Qt::ShiftModifier);
    Frame().RefreshMenus();
    EXPECT_EQ(item("Copy1")->text(), "&Copy Text Items");
    EXPECT_EQ(item("Cut1")->text(), "Cu&t Text Items");
    EXPECT_TRUE(item("Cut1")->isEnabled());
    item("Copy1")->trigger();
    Frame().RefreshMenus();
    EXPECT_EQ(item("Paste1")->text(), "&Paste Text Items");
    ASSERT_TRUE(item("Paste1")->isEnabled());
    item("Paste1")->trigger();
    item("Paste1")->trigger();
    ASSERT_EQ(W().Texts.size(), 6u);
    // Both pastes land 15 below the originals, at 115 and 165. The second is not shifted again
    // from the first, so the two pairs lie on top of each other.
    const int16_t tops[] = {100, 150, 115, 165, 115, 165};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(W().Texts[k].Extent[1], tops[k]) << k;
        EXPECT_EQ(W().Texts[k].Selected, 0) << k;
    }

    // Delete cuts: the text comes back in its place.
    W().Texts.resize(2);
    // Just the two originals remain, so the click finds the first text and nothing pasted.
    Click({310, 105});
    Key(QEvent::KeyPress, Qt::Key_Delete);
    ASSERT_EQ(W().Texts.size(), 1u);
    Frame().RefreshMenus();
    EXPECT_EQ(item("Paste1")->text(), "&Paste Text Item");
    item("Paste1")->trigger();
    ASSERT_EQ(W().Texts.size(), 2u);
    EXPECT_EQ(W().Texts[1].Text, "first");
    // A cut text returns to 100, not 115: there is no original left that it would cover.
    EXPECT_EQ(W().Texts[1].Extent[1], 100);

    // A fixed line: cut keeps it fixed, and it pastes lower.
    AddLine(100, 250, 200, 250).Fixed = 1;
    Click({150, 251});
    ASSERT_EQ(W().Objects[0].Selected, 1);
    Frame().RefreshMenus();
    EXPECT_EQ(item("Copy1")->text(), "&Copy Object");
    EXPECT_EQ(item("Cut1")->text(), "C&ut Object");
    item("Cut1")->trigger();
    EXPECT_TRUE(W().Objects.empty());
    Frame().RefreshMenus();
    EXPECT_EQ(item("Paste1")->text(), "&Paste Object");
    item("Paste1")->trigger();
    ASSERT_EQ(W().Objects.size(), 1u);
    // Unlike a cut text, a cut object still comes back 15 pixels lower, from 250 to 265.
    EXPECT_EQ(W().Objects[0].Bounds, (TSmallRect{100, 265, 200, 265}));
    EXPECT_EQ(W().Objects[0].Fixed, 1);
    // Editing through the menu has to mark the document as changed, or it could be closed without
    // the question to save.
    EXPECT_FALSE(DocumentSaved);
    PlotClipboard() = {};
}

// Show Tool Bar in the Plot menu: its caption says what it will do, the bar comes
// back inside the part of the window that can be seen, and its grip drags it.
TEST_F(PlotEditTest, ShowToolBarTogglesTheBarInSightAndTheGripDragsIt) {
    QAction* item = Frame().Action("ShowToolBar1");
    W().Settings.ToolBarVisible = 0;
    W().Settings.ToolBarLeft = 3000;  // far outside the window
    W().Settings.ToolBarTop = 2000;
    form_->FollowModel();
    Frame().RefreshMenus();
    EXPECT_EQ(item->text(), "Show &Tool Bar");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QFrame* bar = form_->ToolBar();
    ASSERT_TRUE(bar->isVisible());
    const QWidget* viewport = canvas_->parentWidget();
    // The part of the canvas that the scroll area shows, turned into canvas coordinates so that it
    // can be compared with the bar's geometry.
    const QRect seen(canvas_->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    EXPECT_TRUE(seen.contains(bar->geometry())) << bar->geometry().x() << "," << bar->geometry().y();
    // The corrected position must be written back to the settings; otherwise the stored 3000 would
    // put the bar out of sight again.
    EXPECT_EQ(W().Settings.ToolBarLeft, bar->x());
    Frame().RefreshMenus();
    EXPECT_EQ(item->text(), "Hide &Tool Bar");

    // Dragged by its grip, never past the window's corner.
    auto* grip = bar->findChild<QFrame*>("ToolBarGrip");
    ASSERT_NE(grip, nullptr);
    const int16_t left = W().Settings.ToolBarLeft, top = W().Settings.ToolBarTop;
    // Positions are given on the screen because the grip moves together with the bar. The local
    // position is worked out anew for each event.
    auto send = [&](QEvent::Type type, QPoint global) {
        QMouseEvent e(type, QPointF(grip->mapFromGlobal(global)), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &e);
    };
    const QPoint at = grip->mapToGlobal(QPoint(5, 3));
    send(QEvent::MouseButtonPress, at);
    send(QEvent::MouseMove, at + QPoint(-30, 20));
    send(QEvent::MouseButtonRelease, at + QPoint(-30, 20));
    EXPECT_EQ(W().Settings.ToolBarLeft, left - 30);
    EXPECT_EQ(W().Settings.ToolBarTop, top + 20);
    EXPECT_EQ(bar->pos(), QPoint(left - 30, top + 20));
    // The bar has moved, so the point on the grip has to be asked for again before the second
    // drag.
    const QPoint again = grip->mapToGlobal(QPoint(5, 3));
    send(QEvent::MouseButtonPress, again);
    send(QEvent::MouseMove, again + QPoint(-5000, -5000));
    send(QEvent::MouseButtonRelease, again + QPoint(-5000, -5000));
    // Even a drag of 5000 pixels up and to the left stops at the corner, where the grip can still
    // be reached.
    EXPECT_EQ(bar->pos(), QPoint(0, 0));

    item->trigger();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(W().Settings.ToolBarVisible, 0);
    Frame().RefreshMenus();
    EXPECT_EQ(item->text(), "Show &Tool Bar");
}

// A face chosen with Ctrl held goes to every text of the window, the others keeping
// their words, sizes and colours; without Ctrl only the text edited takes it.
TEST_F(PlotEditTest, AFontChosenWithCtrlHeldReachesEveryText) {
    AddText("one", 300, 100).Color = 2;
    AddText("two", 300, 150).Font = 3;
    AddText("three", 300, 200).Size = 14;
    // Opens the text's dialog with a right click, picks a face and accepts. Ctrl is let go before
    // OK, so it has to be noticed at the moment of the choice.
    auto choose = [&](QPoint at, int face, bool ctrl) {
        return OnModalDialog<PlotTextDlg>([&] { RightClick(at); }, [&](PlotTextDlg* d) {
            auto* fonts = d->findChild<QComboBox*>("SFontBox");
            ASSERT_NE(fonts, nullptr);
            if (ctrl) QTest::keyPress(fonts, Qt::Key_Control, Qt::ControlModifier);
            fonts->setCurrentIndex(face);
            // setCurrentIndex does not emit activated, which Qt keeps for choices made by the
            // user, so the signal is sent by hand.
            emit fonts->activated(face);
            if (ctrl) QTest::keyRelease(fonts, Qt::Key_Control, Qt::NoModifier);
            d->findChild<QPushButton*>("OKBtn")->click();
        });
    };
    ASSERT_TRUE(choose({310, 105}, 2, true));
    ASSERT_EQ(W().Texts.size(), 3u);
    const char* words[] = {"one", "two", "three"};
    // 10 is the size AddText gives; the third text was set to 14 and must keep it.
    const int16_t sizes[] = {10, 10, 14};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(W().Texts[k].Font, 2) << k;
        EXPECT_EQ(W().Texts[k].Text, words[k]);
        EXPECT_EQ(W().Texts[k].Size, sizes[k]);
    }
    EXPECT_EQ(W().Texts[0].Color, 2);
    canvas_->grab();  // the new faces are measured as they are painted
    // Without Ctrl the second text alone changes to 5, and its neighbours keep the 2 from the
    // first choice.
    ASSERT_TRUE(choose({310, 155}, 5, false));
    EXPECT_EQ(W().Texts[1].Font, 5);
    EXPECT_EQ(W().Texts[0].Font, 2);
    EXPECT_EQ(W().Texts[2].Font, 2);
}

}  // namespace
}  // namespace qel::test
