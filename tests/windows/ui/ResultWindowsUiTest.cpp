// The Calculate commands and the result windows driven through the real widgets of
// the main window, offscreen.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <tuple>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainFrameState.h"
#include "shell/ui/DesktopSession.h"
#include "shell/ui/MainFrame.h"
#include "support/DesktopUiTest.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "support/ScriptedProgressWindow.h"
#include "windows/ui/DebugForm.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"
#include "windows/ui/FormatSolnDlg.h"
#include "windows/ui/ReportView.h"
#include "windows/ui/ResidualForm.h"
#include "windows/ui/SearchDialogs.h"
#include "windows/ui/SolutionForm.h"

namespace qel::test {
namespace {

// A paint device that keeps each text drawn on it with its font size and baseline.
struct DrawnText {
    QString text;
    qreal size;
    qreal baseline;
};
class TextRecorder : public QPaintDevice {
public:
    std::vector<DrawnText> Texts() const { return engine_.texts; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight: return 4000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDepth: return 32;
            default: return 1;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            texts.push_back({item.text(), item.font().pointSizeF(), at.y()});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<DrawnText> texts;
    };
    mutable Engine engine_;
};

class ResultWindowsUiTest : public DesktopUiTest {
protected:
    SolutionForm& Solution() { return *Frame().Solution(); }
    void Solve(const std::string& text) {
        Frame().Equations()->Model().SetText(text);
        Frame().Action("SolveButton1")->trigger();  // the tool button, as the user presses it
        QApplication::processEvents();
    }
    // The Solution window's items as drawn: name, " = ", value, units.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (const TSolutionItem& item : Solution().Layout().Items) out.push_back(item.Name + item.Value + item.Units);
        return out;
    }
    // The texts the Solution window draws for its items (the timing line left out).
    std::vector<DrawnText> DrawnItems() {
        TextRecorder device;
        QPainter painter(&device);
        Solution().View()->paintContent(painter);
        painter.end();
        std::vector<DrawnText> items;
        for (const DrawnText& t : device.Texts())
            if (!t.text.startsWith(QStringLiteral("Calculation time"))) items.push_back(t);
        return items;
    }
    // Right-click in the middle of a content rectangle of a report view.
    void RightClick(ReportView* view, const QPoint& content) {
        const QPoint at = content - view->VisibleContent().topLeft();
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    }

};

TEST_F(ResultWindowsUiTest, SolveShowsTheSolutionWithItsValuesAndCopiesThem) {
    Solve("x + y = 10\r\nx - y = 2");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_TRUE(Solution().Shown());
    EXPECT_EQ(ActiveChildKind(), wkSolution);
    EXPECT_EQ(Solution().windowTitle(), QStringLiteral("Solution"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"x = 6 ", "y = 4 "}));
    Frame().RefreshEditMenu();
    Frame().Action("Copy1")->trigger();
    EXPECT_EQ(platform_.clipboard.value_or(""), "x=6\r\ny=4\r\n");
    EXPECT_EQ(DoingCalcs, 0);
}

TEST_F(ResultWindowsUiTest, F2InTheEditorSolvesAndSelectAllSelectsWhatIsInView) {
    Frame().Equations()->Model().SetText("p = 1\r\nq = 2");
    Frame().Equations()->Model().ShowAndFocus();
    QTest::keyClick(Frame().Equations()->Editor(), Qt::Key_F2);
    ASSERT_TRUE(Solution().Shown());
    Frame().RefreshCommandState();
    Frame().Action("SelectAll1")->trigger();
    for (const TSolutionItem& item : Solution().Layout().Items) EXPECT_TRUE(item.Selected) << item.Name;
    // Copy leaves nothing selected.
    Frame().Action("Copy1")->trigger();
    for (const TSolutionItem& item : Solution().Layout().Items) EXPECT_FALSE(item.Selected) << item.Name;
    EXPECT_EQ(platform_.clipboard.value_or(""), "p=1\r\nq=2\r\n");
}

TEST_F(ResultWindowsUiTest, AFailedSolveShowsTheLastIterationValues) {
    platform_.answers.push_back(platform::mrOK);  // the error box
    Solve("x^2 = -4\r\ny = 3");
    EXPECT_GT(ErrorCode, 0);
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_TRUE(Solution().Shown());
    EXPECT_EQ(Solution().windowTitle(), QStringLiteral("Last Iteration Values"));
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[1], "y = 3 ");
}

// The time shown is the calculation's: neither the wait on Continue after a solve
// nor the error box after a failed one counts.
TEST_F(ResultWindowsUiTest, TheCalculationTimeLeavesOutTheWaitsOnTheUser) {
    platform::InstallProgressWindowFactory([this] {
        auto window = std::make_unique<platform::ScriptedProgressWindow>(platform_);
        window->waitStepMs = 3000;  // the user reads the summary for a while
        return window;
    });
    Solve("x + y = 10\r\nx - y = 2");
    EXPECT_EQ(ErrorCode, 0);
    ASSERT_FALSE(Solution().Layout().Texts.empty());
    EXPECT_EQ(Solution().Layout().Texts.back().Text, "Calculation time = .0 sec");

    platform_.answers.push_back(platform::mrOK);  // the error box
    Solve("x^2 = -4\r\ny = 3");
    EXPECT_GT(ErrorCode, 0);
    EXPECT_EQ(Solution().windowTitle(), QStringLiteral("Last Iteration Values"));
    EXPECT_EQ(Solution().Layout().Texts.back().Text, "Calculation time = .0 sec");
    platform::InstallProgressWindowFactory({});
}

TEST_F(ResultWindowsUiTest, AModelOneEquationShortShowsTheDebugWindowAndItsJump) {
    platform_.answers.push_back(platform::mrYes);  // show the Debug window
    Solve("a = 1\r\nb = a + c\r\nd = 2*b");
    DebugForm* debug = Frame().Debug();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->windowTitle(), QStringLiteral("Debug"));
    EXPECT_EQ(WindowOfKind(wkDebug), debug);
    ASSERT_GE(debug->Report().Lines.size(), 3u);
    const TDebugLine& c = debug->Report().Lines[2];
    EXPECT_EQ(c.Pieces[0].Text, "c");
    EXPECT_FALSE(Solution().Shown());
    // Clicking c's row selects c in line 2 of the Equations window.
    ASSERT_TRUE(debug->ClickLine(c.Line, 2, Qt::LeftButton));
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "c");
    EXPECT_EQ(Frame().Equations()->Model().SelectionStart(), 15);
    // Closing frees it.
    debug->close();
    QApplication::processEvents();
    EXPECT_EQ(Frame().Debug(), nullptr);
    EXPECT_EQ(WindowOfKind(wkDebug), nullptr);
    // So does a change of the equations.
    platform_.answers.push_back(platform::mrYes);
    Solve("a = 1\r\nb = a + c\r\nd = 2*b");
    ASSERT_NE(Frame().Debug(), nullptr);
    QTest::keyClicks(Frame().Equations()->Editor(), QStringLiteral(" "));
    QApplication::processEvents();
    EXPECT_EQ(Frame().Debug(), nullptr);
}

// The Debug and Check Units windows open at the top left of the work area at their
// own size, wholly inside it, whatever window was in front before.
TEST_F(ResultWindowsUiTest, TheDebugAndCheckUnitsWindowsOpenAtTheTopLeftAtTheirOwnSize) {
    Frame().resize(1000, 700);
    Frame().show();
    QApplication::processEvents();
    const QRect area = Frame().findChild<QMdiArea*>()->viewport()->rect();
    platform_.answers.push_back(platform::mrYes);  // show the Debug window
    Solve("a = 1\r\nb = a + c\r\nd = 2*b");
    for (int check = 0; check < 2; ++check) {
        DebugForm* debug = Frame().Debug();
        ASSERT_NE(debug, nullptr) << check;
        QApplication::processEvents();
        EXPECT_EQ(debug->geometry(), QRect(30, 60, 580, 300)) << check;
        EXPECT_TRUE(area.contains(debug->geometry())) << check;
        Frame().Equations()->Model().SetText("x = y + 2 \"[s]\"\r\ny = 5 \"[m]\"\r\n");
        Frame().RefreshCalculateMenu();
        Frame().Action("CheckUnits1")->trigger();
    }
    EXPECT_EQ(Frame().Debug()->windowTitle(), QStringLiteral("Check Units"));
}

// Units are drawn as the name is: what follows "^" raised and what follows "_"
// lowered, both in the small font; with subscripts turned off, as written.
TEST_F(ResultWindowsUiTest, TheSolutionRaisesTheExponentsOfUnits) {
    Solve("v_in = 2 \"[m^3/kg]\"");
    ASSERT_EQ(Items(), std::vector<std::string>{"v_in = 2 [m^3/kg]"});
    std::vector<DrawnText> texts = DrawnItems();
    ASSERT_EQ(texts.size(), 6u);
    const DrawnText& v = texts[0];
    const DrawnText& in = texts[1];
    const DrawnText& m = texts[3];
    const DrawnText& three = texts[4];
    const DrawnText& kg = texts[5];
    EXPECT_EQ(v.text, QStringLiteral("v"));
    EXPECT_EQ(in.text, QStringLiteral("in"));
    EXPECT_EQ(m.text, QStringLiteral("[m"));
    EXPECT_EQ(three.text, QStringLiteral("3"));
    EXPECT_EQ(kg.text, QStringLiteral("/kg]"));
    EXPECT_GT(in.baseline, v.baseline);
    EXPECT_LT(in.size, v.size);
    EXPECT_LT(three.baseline, m.baseline);
    EXPECT_LT(three.size, m.size);
    EXPECT_EQ(kg.baseline, m.baseline);
    EXPECT_EQ(kg.size, m.size);

    Preferences.ShowSubscripts = 0;
    texts = DrawnItems();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, QStringLiteral("[m^3/kg]"));
}

// With "Display subscripts and Greek symbols" on, Greek names are drawn as their
// letters and accents over the base, as in the Formatted Equations window and the
// table headings; off, the names are written as typed.
TEST_F(ResultWindowsUiTest, TheSolutionShowsGreekLettersAndAccents) {
    Preferences.ShowSubscripts = 1;
    Solve("eta = 0.5\r\nDELTAT = 3\r\nQ_dot = eta*DELTAT");
    ASSERT_EQ(Items(), (std::vector<std::string>{"DELTAT = 3 ", "eta = 0.5 ", "Q_dot = 1.5 "}));
    std::vector<QString> texts;
    for (const DrawnText& t : DrawnItems()) texts.push_back(t.text);
    const std::vector<QString> greek = {QString(QChar(0x0394)), QStringLiteral("T"), QStringLiteral(" = 3 "),
                                        QString(QChar(0x03B7)), QStringLiteral(" = 0.5 "),
                                        QStringLiteral("Q"),    QStringLiteral(" = 1.5 ")};
    EXPECT_EQ(texts, greek);
    // The dot of Q_dot stands over the Q: one filled dot drawn, no "dot" written.
    Preferences.ShowSubscripts = 0;
    texts.clear();
    for (const DrawnText& t : DrawnItems()) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("DELTAT"), QStringLiteral(" = 3 "), QStringLiteral("eta"),
                                           QStringLiteral(" = 0.5 "), QStringLiteral("Q_dot"), QStringLiteral(" = 1.5 ")}));
}

// The content is as wide as what is drawn: two short values that fit the window give
// no horizontal scroll bar, whatever its width; a window narrower than a value gives
// one that reaches the value's end.
TEST_F(ResultWindowsUiTest, TheSolutionScrollsSidewaysOnlyWhenItsContentDoesNotFit) {
    Solve("x + y = 10\r\nx - y = 2");
    ASSERT_EQ(Items().size(), 2u);
    ReportView* view = Solution().View();
    for (const int width : {300, 431, 560, 777}) {
        SCOPED_TRACE(width);
        Solution().resize(width, 320);
        QApplication::processEvents();
        Solution().Refresh();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    }
    Solve("a_long_name_for_a_value = 123456789.123");
    Solution().resize(120, 320);
    QApplication::processEvents();
    Solution().Refresh();
    const QRect item = Solution().ItemRect(0);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(), item.right());
}

// Select All's highlight covers the whole item, its lowered subscripts too, and
// items on neighbouring lines do not undo each other's inversion.
TEST_F(ResultWindowsUiTest, SelectAllCoversTheSubscripts) {
    Preferences.ShowSubscripts = 1;
    Solution().resize(160, 300);  // one item a line
    Solve("T_in_1 = 2\r\nT_out_1 = 3");
    ASSERT_EQ(Solution().Layout().Items.size(), 2u);
    Frame().RefreshCommandState();
    Frame().Action("SelectAll1")->trigger();
    const std::vector<DrawnText> texts = DrawnItems();
    ASSERT_GE(texts.size(), 2u);
    ASSERT_EQ(texts[1].text, QStringLiteral("in"));
    const QRect first = Solution().ItemRect(0);
    EXPECT_GT(first.bottom(), texts[1].baseline);
    EXPECT_TRUE(first.contains(first.left() + 1, static_cast<int>(texts[1].baseline)));
    // Inverted once: a pixel of the first item's lower part that the second item's
    // rectangle also covers is inverted, not put back.
    const QRect second = Solution().ItemRect(1);
    ASSERT_LT(second.top(), first.bottom());
    QImage picture(Solution().View()->viewport()->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setFont(Solution().View()->font());
        p.translate(-Solution().View()->VisibleContent().topLeft());
        Solution().View()->paintContent(p);
    }
    const QPoint overlap(std::max(first.left(), second.left()) + 1, second.top() + 1);
    EXPECT_EQ(QColor(picture.pixel(overlap - Solution().View()->VisibleContent().topLeft())), QColor(Qt::black));
}

// The Arrays table comes up by itself after Solve while "Place array variables in the
// Arrays Window" is on; the Solution window says so and leaves the elements out.
TEST_F(ResultWindowsUiTest, SolveBringsUpTheArraysWindow) {
    ASSERT_EQ(Preferences.UseArraysWindow, 1);
    Solve("X[1] = 3\r\nX[2] = X[1] + 1\r\na = 1");
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(Items(), std::vector<std::string>{"a = 1 "});
    EXPECT_EQ(Solution().Layout().Texts.back().Text, "Array variables are in the Arrays window");
    // Shown over the Equations window, under the Solution window.
    const auto stacking = [this] {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : Frame().Area()->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible()) shown.push_back(sub);
        return shown;
    };
    auto* arrays = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkArrays));
    ASSERT_NE(arrays, nullptr);
    EXPECT_TRUE(arrays->isVisible());
    EXPECT_TRUE(WindowOfKind(wkArrays)->Shown());
    std::vector<QMdiSubWindow*> order = stacking();
    const auto place = [&order](QMdiSubWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_GT(place(arrays), place(Frame().Equations()));
    EXPECT_EQ(order.back(), &Solution());
    // In sight: not under the Solution window (which would hide the whole table at its
    // first place), and within the main window.
    const auto inSight = [this](QMdiSubWindow* w) {
        EXPECT_FALSE(w->geometry().intersects(Solution().geometry()))
            << "table " << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height()
            << "; solution " << Solution().width() << "x" << Solution().height();
        EXPECT_TRUE(Frame().Area()->viewport()->rect().contains(w->geometry()));
    };
    inSight(arrays);
    // A second solve from the editor (F2) brings the rebuilt table up again.
    Frame().Equations()->Model().SetText("X[1] = 5\r\nX[2] = X[1] + 1\r\na = 1");
    Frame().Equations()->Model().ShowAndFocus();
    QTest::keyClick(Frame().Equations()->Editor(), Qt::Key_F2);
    QApplication::processEvents();
    arrays = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkArrays));
    ASSERT_NE(arrays, nullptr);
    EXPECT_TRUE(arrays->isVisible());
    order = stacking();
    EXPECT_GT(place(arrays), place(Frame().Equations()));
    EXPECT_EQ(order.back(), &Solution());
    inSight(arrays);
    // Off: the table is rebuilt hidden, for the Windows menu.
    Preferences.UseArraysWindow = 0;
    Solve("X[1] = 7\r\nX[2] = X[1] + 1\r\na = 1");
    arrays = dynamic_cast<QMdiSubWindow*>(WindowOfKind(wkArrays));
    ASSERT_NE(arrays, nullptr);
    EXPECT_FALSE(arrays->isVisible());
}

// A MODULE one equation short stops the compile; Yes opens the Debug window on it.
TEST_F(ResultWindowsUiTest, AModuleOneEquationShortShowsTheDebugWindowOnThatModule) {
    platform_.answers.push_back(platform::mrYes);  // show the Debug window
    Solve("MODULE m(a : b)\r\n  b = a + c\r\nEND\r\nCALL m(2 : y)\r\n");
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(platform_.shownBoxes.back().text.find("Module m is underspecified"), std::string::npos);
    DebugForm* debug = Frame().Debug();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(WindowOfKind(wkDebug), debug);
    std::string shown;
    for (const TDebugLine& line : debug->Report().Lines)
        for (const auto& piece : line.Pieces) shown += piece.Text + " ";
    EXPECT_NE(shown.find("c "), std::string::npos) << shown;
    EXPECT_FALSE(Solution().Shown());
    EXPECT_EQ(DoingCalcs, 0);
}

TEST_F(ResultWindowsUiTest, TheFormatDialogChangesTheShownTextAndUndoRestoresIt) {
    Solve("a = 1.23456\r\nb = 2");
    ASSERT_EQ(Items()[0], "a = 1.235 ");
    Solution().runDialog = [](FormatSolnDlg& dialog) {
        dialog.KindMenu()->actions()[1]->trigger();   // Fixed decimal
        dialog.DigitMenu()->actions()[2]->trigger();  // 2 digits
        dialog.UnitsEdit()->setText(QStringLiteral("kg"));
        EXPECT_EQ(dialog.KindPanel()->text(), QStringLiteral("Fixed decimal"));
        EXPECT_TRUE(dialog.DigitPanel()->isEnabled());
        return int(QDialog::Accepted);
    };
    // A right click on a's item opens the dialog for it.
    platform_.tick += 1000;
    RightClick(Solution().View(), Solution().ItemRect(0).center());
    EXPECT_EQ(Items()[0], "a = 1.23 [kg]");
    EXPECT_EQ(DocumentSaved, 0);
    Frame().Action("Undo1")->trigger();
    EXPECT_EQ(Items()[0], "a = 1.235 [kg]");  // format and code back; the units stay
    Frame().Action("Undo1")->trigger();
    EXPECT_EQ(Items()[0], "a = 1.23 [kg]");
}

TEST_F(ResultWindowsUiTest, ARightClickInTheResidualsSelectsThatEquation) {
    Solve("x = 3\r\ny = 2*x + 1");
    Frame().Action("Residuals1")->trigger();
    ResidualForm* residuals = Frame().Residuals();
    ASSERT_TRUE(residuals->Shown());
    const TResidualLine* row = nullptr;
    for (const TResidualLine& l : residuals->Report().Lines)
        if (l.Equation && l.Pieces.back().Text.find("2*x") != std::string::npos) row = &l;
    ASSERT_NE(row, nullptr);
    ReportView* view = residuals->View();
    RightClick(view, QPoint(50, view->LineTop(row->Line) + view->LineHeight() / 2));
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "y = 2*x + 1");
    // Find in the Residuals window.
    ASSERT_TRUE(residuals->Find("Y", false, TSearchOptions{true, false}));
    EXPECT_GT(residuals->FoundLine(), 0);
}

// An array element written through an index expression is that element: bold in
// the row of the block that finds it, as an element written plainly is.
TEST_F(ResultWindowsUiTest, ElementsWrittenThroughIndexExpressionsAreBoldWhereFound) {
    struct Case {
        std::string model;
        std::vector<std::string> rows;  // equation texts with their marks, in report order
    };
    const Case cases[] = {
        {"N = 3\r\nT[N+1] = 2*N", {"\x01N\x01=3", "\x01T[N+1]\x01=2*N"}},
        {"T[3+1] = 5\r\nx = T[4] + 1", {"\x01T[3+1]\x01=5", "\x01x\x01=T[4]+1"}},
        {"k = 2\r\nA[k*3-4, k/2] = 1\r\nb = A[2,1] + A[1+1,3-2]",
         {"\x01k\x01=2", "\x01" "A[k*3-4,k/2]\x01=1", "\x01" "b\x01=A[2,1]+A[1+1,3-2]"}},
        // Another element of the same array stays as it is.
        {"T[1] = 4\r\nT[0+2] = T[2-1]", {"\x01T[1]\x01=4", "\x01T[0+2]\x01=T[2-1]"}},
    };
    for (const Case& c : cases) {
        Solve(c.model);
        ASSERT_EQ(ErrorCode, 0) << c.model;
        // The Windows menu as it opens after the solve.
        Frame().RefreshMenus();
        Frame().Action("Residuals1")->trigger();
        std::vector<std::string> rows;
        for (const TResidualLine& l : Frame().Residuals()->Report().Lines)
            if (l.Equation) rows.push_back(l.Pieces.back().Text);
        EXPECT_EQ(rows, c.rows) << c.model;
    }
}

// A jump from a result window selects the equation's text without its line end: the
// caret stays on the equation's line.
TEST_F(ResultWindowsUiTest, JumpsToAnEquationSelectItsLineOnly) {
    Solve("x = 3\r\ny = 2*x + 1\r\nz = y");
    Frame().Action("Residuals1")->trigger();
    ResidualForm* residuals = Frame().Residuals();
    const TResidualLine* row = nullptr;
    for (const TResidualLine& l : residuals->Report().Lines)
        if (l.Equation && l.Pieces.back().Text.find("2*x") != std::string::npos) row = &l;
    ASSERT_NE(row, nullptr);
    platform_.tick += 1000;
    RightClick(residuals->View(), QPoint(50, residuals->View()->LineTop(row->Line) + residuals->View()->LineHeight() / 2));
    EquationEditor* editor = Frame().Equations()->Editor();
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "y = 2*x + 1");
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("y = 2*x + 1"));
    EXPECT_EQ(editor->textCursor().blockNumber(), 1);

    // The same from the Check Units report.
    Frame().Equations()->Model().SetText("x = y + 2 \"[s]\"\r\ny = 5 \"[m]\"\r\n");
    Frame().Action("CheckUnits1")->trigger();
    DebugForm* debug = Frame().Debug();
    ASSERT_NE(debug, nullptr);
    ASSERT_TRUE(debug->ClickLine(debug->Report().Lines[0].Line, 2, Qt::LeftButton));
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "x = y + 2 \"[s]\"");
    EXPECT_EQ(editor->textCursor().blockNumber(), 0);
}

TEST_F(ResultWindowsUiTest, FindAndReplaceInTheEquationsWindow) {
    Frame().Equations()->Model().SetText("T_1 = T\r\nT = 2");
    Frame().Equations()->Model().ShowAndFocus();
    Frame().RefreshCommandState();
    EXPECT_TRUE(Frame().Action("Find1")->isEnabled());
    Frame().Action("Find1")->trigger();
    FindDialog* find = Frame().Find();
    find->FindWhat()->setText(QStringLiteral("T"));
    find->WholeWord()->setChecked(true);
    find->TopOfFile()->setChecked(true);
    find->FindNextClicked();
    EXPECT_EQ(Frame().Equations()->Model().SelectionStart(), 6);
    EXPECT_EQ(find->CancelButton()->text(), QStringLiteral("Done"));
    Frame().Action("Replace1")->trigger();
    ReplaceDialog* replace = Frame().Replace();
    EXPECT_EQ(replace->FindWhat()->text(), QStringLiteral("T"));  // shared with Find
    replace->ReplaceWith()->setText(QStringLiteral("Tc"));
    replace->WholeWord()->setChecked(true);
    replace->TopOfFile()->setChecked(true);
    DocumentSaved = 1;
    EquationsCompiled = 1;
    replace->ReplaceAllClicked();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "T_1 = Tc\r\nTc = 2");
    // Replacing is an edit: the document asks to be saved and is compiled again.
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_EQ(EquationsCompiled, 0);
    EXPECT_EQ(Frame().Equations()->Editor()->toPlainText(), QStringLiteral("T_1 = Tc\nTc = 2"));
    // One Undo takes back the whole Replace All, not its last replacement only.
    Frame().Equations()->Model().ShowAndFocus();
    Frame().RefreshEditMenu();
    Frame().Action("Undo1")->trigger();
    EXPECT_EQ(Frame().Equations()->Model().Text(), "T_1 = T\r\nT = 2");
}

TEST_F(ResultWindowsUiTest, TheSearchDialogsLabelsShowTheirKeyAndLeadToTheirBoxes) {
    // A label with "&" but no buddy shows the "&" and its key goes nowhere.
    const std::vector<std::tuple<QDialog*, QString, QLineEdit*>> labels = {
        {Frame().Find(), QStringLiteral("Fi&nd what:"), Frame().Find()->FindWhat()},
        {Frame().Replace(), QStringLiteral("Fi&nd what:"), Frame().Replace()->FindWhat()},
        {Frame().Replace(), QStringLiteral("Re&place with:"), Frame().Replace()->ReplaceWith()},
    };
    for (const auto& [dialog, text, edit] : labels) {
        QLabel* found = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == text) found = label;
        ASSERT_NE(found, nullptr) << text.toStdString();
        EXPECT_EQ(found->buddy(), edit) << text.toStdString();
    }
}

// A question asked during a calculation ("failed to converge ... continue?") takes its
// own Esc: the box closes with its escape answer and the calculation is not cancelled
// by that key.
TEST_F(ResultWindowsUiTest, EscAnswersAQuestionAskedDuringACalculation) {
    platform::QtPlatform real;
    DoingCalcs = 1;
    struct Case {
        platform::MessageButtons buttons;
        int32_t answer;
    };
    const Case cases[] = {
        {platform::MessageButtons::OKCancel, platform::mrCancel},
        {platform::MessageButtons::YesNo, platform::mrNo},
        {platform::MessageButtons::YesNoCancel, platform::mrCancel},
        {platform::MessageButtons::OK, platform::mrOK},
    };
    for (const Case& c : cases) {
        bool pressed = false;
        QTimer::singleShot(0, [&pressed] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // As the window system delivers it: to the box's window first.
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                pressed = true;
            }
        });
        // Should Esc not reach it, the box is answered otherwise and the test fails.
        QTimer::singleShot(3000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->buttons().front()->click();
        });
        platform::MessageBoxRequest request;
        request.text = LoadMessageText(ErrNotConverged);
        request.buttons = c.buttons;
        request.icon = platform::MessageIcon::Question;
        EXPECT_EQ(real.ShowMessageBox(request), c.answer) << static_cast<int>(c.buttons);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(AbortRequested, 0);
        EXPECT_NE(ErrorCode, ErrCancelled);
    }
    // Outside a box Esc still cancels the calculation.
    QTest::keyClick(Frame().Equations()->Editor(), Qt::Key_Escape);
    EXPECT_EQ(AbortRequested, 1);
    DoingCalcs = 0;
}

TEST_F(ResultWindowsUiTest, CalculateCommandsAreRefusedWhileACalculationRuns) {
    Frame().Equations()->Model().SetText("a = 1");
    {
        CalculationScope running;
        platform_.tick += 2000;
        Frame().Action("Solve1")->trigger();
        EXPECT_EQ(platform_.beeps.size(), 1u);
        EXPECT_FALSE(Solution().Shown());
    }
    Frame().Action("Solve1")->trigger();
    EXPECT_TRUE(Solution().Shown());
}

TEST_F(ResultWindowsUiTest, CheckUnitsShowsTheEquationsWhoseUnitsDisagreeAndMovesToThem) {
    Frame().Equations()->Model().SetText("y = 5 \"[m]\"\r\nx = y + 2 \"[s]\"");
    Frame().Action("CheckUnits1")->trigger();
    DebugForm* debug = Frame().Debug();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->windowTitle(), QStringLiteral("Check Units"));
    ASSERT_GE(debug->Report().Lines.size(), 2u);
    const TDebugLine& equation = debug->Report().Lines[0];
    EXPECT_EQ(equation.Pieces[0].Text, "x=y+2");
    EXPECT_EQ(debug->Report().Lines[1].Pieces[0].Text, "The dimensions of x [s] and y+2 [m] are inconsistent.");
    EXPECT_FALSE(Solution().Shown());  // checked, not solved
    ASSERT_TRUE(debug->ClickLine(equation.Line, 2, Qt::LeftButton));
    EXPECT_EQ(Frame().Equations()->Model().SelectedText(), "x = y + 2 \"[s]\"");
}

TEST_F(ResultWindowsUiTest, CalculateItemsFollowTheStateOfTheModel) {
    Frame().RefreshCalculateMenu();
    // Without a Parametric table.
    for (const char* name : {"SolveTable1", "MinMaxTable1", "UncertaintyPropagationTable1"})
        EXPECT_FALSE(Frame().Action(name)->isEnabled()) << name;
    EXPECT_TRUE(Frame().Action("CheckUnits1")->isEnabled());
    EXPECT_EQ(Frame().Action("CheckUnits1")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_TRUE(Frame().Action("Solve1")->isEnabled());
    EXPECT_EQ(Frame().Action("Solve1")->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_FALSE(Frame().Action("UpdateGuesses1")->isEnabled());  // nothing solved yet
    Solve("a = 2");
    Frame().RefreshCalculateMenu();
    EXPECT_TRUE(Frame().Action("UpdateGuesses1")->isEnabled());
    platform_.answers.push_back(platform::mrYes);
    Frame().Action("UpdateGuesses1")->trigger();
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(platform_.shownBoxes.back().text,
              "This command will set the guess values of all variables to the most recent calculated values.  Continue?");
    EXPECT_EQ(MainModule->Variables[static_cast<std::size_t>(FindVariable("a"))]->Guess, 2);
    platform_.answers.push_back(platform::mrYes);
    Frame().Action("ResetGuesses1")->trigger();
    EXPECT_EQ(platform_.shownBoxes.back().text,
              "This command will reset the guess values of all variables back to their default values.  Is this what you wish to do?");
    EXPECT_EQ(MainModule->Variables[static_cast<std::size_t>(FindVariable("a"))]->Guess, 1);
}

TEST_F(ResultWindowsUiTest, SavingToAFileThatCannotBeWrittenIsReported) {
    Solve("a = 1");
    const std::string folder = MakeTempFolder();
    EXPECT_FALSE(Frame().SaveSolutionTo(folder + "/missing/out.txt", false));
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_TRUE(Frame().SaveSolutionTo(folder + "/out.txt", true));
    std::ifstream in(folder + "/out.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "a=1 \r\n\r\n");
}

}  // namespace
}  // namespace qel::test
