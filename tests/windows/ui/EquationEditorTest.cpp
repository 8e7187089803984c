/*
 * Drives the equation editor as a user would, with simulated keys, clipboard pastes and popup menu
 * actions, and also through the window services the compiler calls. Each test gets a fresh form in
 * an MDI area. Its checks compare three views of one text: the editor's document, where a line end
 * is one character, the form's model, where it is CR LF, and what is drawn or marked. Offsets
 * therefore differ by one for each line end before them, depending on which side is asked. The
 * preferences, the installed services and the collected Qt warnings are global, so tests set or
 * clear them before relying on them.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include "core/base/DrawingHelpers.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"
#include "support/QtApp.h"
#include "support/StandInPrinters.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

// Collects the warnings Qt prints while it lives.
class QtWarnings {
public:
    // Qt has one message handler for the whole process; the one replaced is kept so that the
    // destructor can put it back.
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Handle); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    // Static because Qt takes a plain function as handler, with no object to store into. The list
    // outlives each instance, so a test clears it before collecting.
    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    // Debug and info messages are dropped and the rest stored. Nothing is passed on to the
    // previous handler, so a warning shows up only through Seen().
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) Seen().push_back(message.toStdString());
    }
    QtMessageHandler previous_;
};

class EquationEditorTest : public QelTest {
protected:
    void SetUp() override {
        EnsureQApplication();
        QelTest::SetUp();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(800, 600);
        form_ = new EquationForm;
        area_->addSubWindow(form_);
        form_->resize(700, 500);
        area_->show();
        form_->Show();
        // From here EquationWindow() reaches this form's model, which is how the tests play the
        // compiler's part.
        InstallEquationWindowServices(&form_->Model());
        editor()->setFocus();
    }
    void TearDown() override {
        // The services point into the form, and the form dies with the area, so they are taken out
        // first.
        InstallEquationWindowServices(nullptr);
        area_.reset();
        QelTest::TearDown();
    }
    EquationEditor* editor() { return form_->Editor(); }
    std::string ModelText() { return form_->Model().Text(); }
    // Sends the text one character at a time, so the editor reacts to each as it would to real
    // typing. A "\n" becomes the Return key; Backspace has no case here and callers send it
    // themselves.
    void Type(const QString& text) {
        for (QChar c : text) {
            if (c == '\n') {
                QTest::keyClick(editor(), Qt::Key_Return);
            } else if (c.unicode() < 0x80) {
                QTest::keyClicks(editor(), QString(c));
            } else {
                // Keys beyond ASCII arrive as text, as from a keyboard layout.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor(), &press);
            }
        }
    }
    // The colour the editor draws character index i of the text in.
    QColor ColourAt(int index) {
        // The layout's format ranges count from the start of their block, so the document index is
        // made relative to it first.
        QTextBlock block = editor()->document()->findBlock(index);
        const int inBlock = index - block.position();
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (inBlock >= r.start && inBlock < r.start + r.length) return r.format.foreground().color();
        // An invalid colour is not equal to black, so a check for black passes only where some
        // format range covers the character.
        return QColor();
    }

    std::unique_ptr<QMdiArea> area_;
    // Owned by area_ once added to it; not valid after area_.reset().
    EquationForm* form_ = nullptr;
};

TEST_F(EquationEditorTest, TypingReachesTheCompilersTextAsCrLfWindows1252) {
    Type(QStringLiteral("x = 1\ny = 2 \u20ac \u03a9"));
    // The euro sign is a Windows-1252 character; omega is not and becomes "?".
    EXPECT_EQ(ModelText(), "x = 1\r\ny = 2 \x80 ?");
    // The "?" stands in the document as well, so the user sees what the compiler will read.
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("x = 1\ny = 2 \u20ac ?"));
    EXPECT_EQ(DocumentSaved, 0);
    // Backspace takes the "?", then Home and Delete take the "y" at the start of the second line.
    QTest::keyClick(editor(), Qt::Key_Backspace);
    QTest::keyClick(editor(), Qt::Key_Home);
    QTest::keyClick(editor(), Qt::Key_Delete);
    EXPECT_EQ(ModelText(), "x = 1\r\n = 2 \x80 ");
    // The selection follows the caret, in the text's offsets.
    QTest::keyClick(editor(), Qt::Key_End, Qt::ShiftModifier);
    // The model counts "x = 1" and CR LF as 7, where the editor's own position is 6. The 7
    // characters selected are the rest of the line, its last blank included.
    EXPECT_EQ(form_->Model().SelectionStart(), 7);
    EXPECT_EQ(form_->Model().SelectionLength(), 7);
}

TEST_F(EquationEditorTest, CommentsAreStyledByCategoryAsTheyAreTyped) {
    Preferences.ColoredText = 0;
    Preferences.CommentColors = {1, 2};
    editor()->ApplyPreferences();
    Type(QStringLiteral("x = 1 {plain}\n\"!shown\" y\n{a\nb} c"));
    // Unpacks a colour held as 0xRRGGBB, with red in the high byte.
    auto palette = [](int32_t index) {
        const uint32_t rgb = ColorIndexToRGB(index);
        return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    };
    const QColor comment = palette(1), shown = palette(2);
    struct Case {
        const char* text;
        int index;
        QColor colour;
    };
    const QString all = editor()->toPlainText();
    // Indices count each line end as one: the first line fills 0 to 12, its end is 13, and the
    // second line starts at 14. The "b" at 28 follows a line end inside braces, so the comment
    // must carry over from one block to the next.
    const Case cases[] = {
        {"x", 0, QColor(Qt::black)},   {"{", 6, comment},       {"p", 7, comment},     {"}", 12, comment},
        {"\"", 14, shown},             {"!", 15, shown},        {"y", 23, QColor(Qt::black)},
        {"b", 28, comment},            {"c", 31, QColor(Qt::black)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(all[c.index], QLatin1Char(c.text[0])) << c.index;
        EXPECT_EQ(ColourAt(c.index), c.colour) << c.text << " at " << c.index;
    }
    // Closing the comment on the first line restyles what follows it.
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    // The new brace pushes "x" from index 0 to 1, where it turns from black to the comment colour.
    Type(QStringLiteral("{"));
    EXPECT_EQ(ColourAt(1), comment);
}

TEST_F(EquationEditorTest, TypingAParenthesisShowsTheUnmatchedOne) {
    struct Case {
        QString typed;
        int bold;  // character index within the line, -1 none
    };
    // In "f(a, g(b)" the ")" pairs with the "(" at 6, which leaves the one at 1. In "(a))" the
    // last ")" is surplus although the line before still has an open "(", so pairing stays within
    // a line.
    const Case cases[] = {
        {QStringLiteral("f(a, g(b)"), 1},
        {QStringLiteral("(a))"), 3},
        {QStringLiteral("(a)"), -1},
        {QStringLiteral("z = ((b)"), 4},
    };
    // Turns a column into a document index. After the first case, 9 characters and a line end, it
    // is 10, so the ")" at column 3 is expected at 13.
    int lineStart = 0;
    for (const Case& c : cases) {
        Type(c.typed);
        EXPECT_EQ(editor()->HighlightedParenthesis(), c.bold < 0 ? -1 : lineStart + c.bold) << c.typed.toStdString();
        lineStart += static_cast<int>(c.typed.size()) + 1;
        Type(QStringLiteral("\n"));
    }
    // Typing on after the open "(" keeps the mark on that one character.
    Type(QStringLiteral("x = 2*(3 + y"));
    const int open = editor()->HighlightedParenthesis();
    ASSERT_GE(open, 0);
    EXPECT_EQ(editor()->toPlainText()[open], QLatin1Char('('));
    ASSERT_EQ(editor()->extraSelections().size(), 1);
    EXPECT_EQ(editor()->extraSelections()[0].cursor.selectedText(), QStringLiteral("("));
    Type(QStringLiteral("\n"));
    // Backspace over the surplus ")" leaves the line balanced.
    Type(QStringLiteral("(a))"));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    EXPECT_EQ(editor()->HighlightedParenthesis(), -1);
}

// The marked "(" may go (typed over, deleted, cut with more text): the mark goes
// with it, and it never lands on another character or beyond the text's end.
TEST_F(EquationEditorTest, TheParenthesisMarkGoesWithTheParenthesis) {
    struct Case {
        QString typed;
        int selectBack;  // characters selected backwards from the end before the keys
        QString keys;    // typed over the selection; "\b" is Backspace
        QString after;
    };
    // Typing over a selection and deleting with Backspace both remove the marked "(". In the last
    // case the first Backspace takes the "3" and the second the "(".
    const Case cases[] = {
        {QStringLiteral("x = ("), 1, QStringLiteral("abc"), QStringLiteral("x = abc")},
        {QStringLiteral("x = ("), 0, QStringLiteral("\b"), QStringLiteral("x = ")},
        {QStringLiteral("y = (a"), 2, QStringLiteral("b+c"), QStringLiteral("y = b+c")},
        {QStringLiteral("z = 2*(3"), 0, QStringLiteral("\b\b"), QStringLiteral("z = 2*")},
    };
    for (const Case& c : cases) {
        editor()->clear();
        Type(c.typed);
        ASSERT_GE(editor()->HighlightedParenthesis(), 0) << c.typed.toStdString();
        for (int i = 0; i < c.selectBack; ++i) QTest::keyClick(editor(), Qt::Key_Left, Qt::ShiftModifier);
        QtWarnings::Seen().clear();
        {
            // Lives only while the keys are sent. A cursor set beyond the end of the text makes Qt
            // print a warning, which would give away a mark left at an old position.
            QtWarnings warnings;
            for (QChar k : c.keys) {
                if (k == QLatin1Char('\b')) QTest::keyClick(editor(), Qt::Key_Backspace);
                else Type(QString(k));
            }
        }
        EXPECT_EQ(editor()->toPlainText(), c.after);
        EXPECT_EQ(QtWarnings::Seen(), std::vector<std::string>{}) << c.typed.toStdString();
        EXPECT_EQ(editor()->HighlightedParenthesis(), -1) << c.typed.toStdString();
        // Having no marks passes too; what is ruled out is a mark on anything but a "(".
        for (const QTextEdit::ExtraSelection& mark : editor()->extraSelections())
            EXPECT_EQ(mark.cursor.selectedText(), QStringLiteral("(")) << c.typed.toStdString();
    }
    // Typed over in the middle of the text, the mark does not move onto the next line.
    editor()->clear();
    Type(QStringLiteral("f(\nz = 1"));
    QTextCursor c = editor()->textCursor();
    c.setPosition(0);
    editor()->setTextCursor(c);
    Type(QStringLiteral("("));
    ASSERT_GE(editor()->HighlightedParenthesis(), 0);
    // The text is now "(f(" and a second line, so 2 to 3 selects the second "(". The first one
    // stays unmatched and may rightly be marked afterwards.
    c.setPosition(2);
    c.setPosition(3, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    Type(QStringLiteral("x"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("(fx\nz = 1"));
    for (const QTextEdit::ExtraSelection& mark : editor()->extraSelections())
        EXPECT_EQ(mark.cursor.selectedText(), QStringLiteral("("));
}

TEST_F(EquationEditorTest, CommentCommandTogglesTheSelection) {
    Type(QStringLiteral("a = 2\nx = 1\n"));
    // Model offsets: "a = 2" and CR LF take 0 to 6, then 5 characters and CR LF make the 7
    // selected.
    form_->Model().SetSelection(7, 7);  // "x = 1" and its line end
    QMenu* menu = editor()->PreparePopupMenu();
    QAction* comment = menu->actions()[0];
    EXPECT_TRUE(comment->isEnabled());
    EXPECT_EQ(comment->text(), QStringLiteral("Comment"));
    // Preparing the menu is what shortens the selection from 7 to 5, so the closing brace lands
    // before the line end and not on the next line.
    EXPECT_EQ(form_->Model().SelectionLength(), 5);  // the line end is trimmed off
    comment->trigger();
    EXPECT_EQ(ModelText(), "a = 2\r\n{x = 1}\r\n");
    // The same action is looked at again under its new text: the command leaves the commented text
    // selected, and preparing the menu decides the direction from it.
    menu = editor()->PreparePopupMenu();
    EXPECT_EQ(comment->text(), QStringLiteral("Undo Comment"));
    comment->trigger();
    EXPECT_EQ(ModelText(), "a = 2\r\nx = 1\r\n");
    // One undo takes the whole command back.
    editor()->undo();
    // The last command removed the braces, so undoing it brings both back in one step.
    EXPECT_EQ(ModelText(), "a = 2\r\n{x = 1}\r\n");
    form_->Model().SetSelection(0, 0);
    menu = editor()->PreparePopupMenu();
    for (int i : {0, 2, 3, 8}) EXPECT_FALSE(menu->actions()[i]->isEnabled()) << i;
}

// The popup's Print Selection prints the selected text in the program as it runs:
// offered whenever text is selected, it sends the selection alone to the printer.
TEST_F(EquationEditorTest, PrintSelectionPrintsTheSelectedText) {
    StandInPrinters printers;
    printers.current = "Office";
    platform::InstallPrinters(&printers);
    Type(QStringLiteral("a = 2\nx = 1"));
    // Searched in the model's text, because SetSelection takes offsets that count CR LF as two.
    const int32_t at = static_cast<int32_t>(ModelText().find("x = 1"));
    form_->Model().SetSelection(at, 5);
    QAction* print = editor()->PreparePopupMenu()->actions()[8];
    EXPECT_EQ(print->text(), QStringLiteral("Print Selection"));
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    platform::InstallPrinters(nullptr);
    EXPECT_EQ(printers.opened, std::vector<std::string>{""});
    EXPECT_TRUE(printers.ended);
    std::string printed;
    // A line may reach the printer in several pieces, and page headers are among them, so the
    // pieces are joined and searched, not compared whole.
    for (const PrintedText& t : printers.texts) printed += t.Text;
    EXPECT_NE(printed.find("x = 1"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("a = 2"), std::string::npos) << printed;
    form_->Model().SetSelection(0, 0);
    EXPECT_FALSE(editor()->PreparePopupMenu()->actions()[8]->isEnabled());
}

TEST_F(EquationEditorTest, SelectingOneLineEndCollapses) {
    Type(QStringLiteral("ab\ncd"));
    QTextCursor c = editor()->textCursor();
    c.setPosition(2);
    c.setPosition(3, QTextCursor::KeepAnchor);
    // Positions 2 to 3 hold nothing but the line end between "ab" and "cd".
    editor()->setTextCursor(c);
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    EXPECT_EQ(form_->Model().SelectionLength(), 0);
}

TEST_F(EquationEditorTest, ACompileErrorIsSelectedAndCentred) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    EquationWindow().SetText(text);
    const std::string line = "x150 = 150";
    const int32_t from = static_cast<int32_t>(text.find(line));
    EquationWindow().SelectAndCenter(from, from + 4, 150);
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("x150"));
    // The compile hides the selection while it works; the error shows it again.
    EquationWindow().SetSelectionHidden(true);
    // Hidden means drawn in the ordinary text colour; the selection itself stays.
    EXPECT_EQ(editor()->palette().color(QPalette::HighlightedText), editor()->palette().color(QPalette::Text));
    EquationWindow().KeepSelectionVisible();
    EXPECT_NE(editor()->palette().color(QPalette::Highlight), editor()->palette().color(QPalette::Base));
    EXPECT_EQ(form_->Model().SelectedText(), "x150");
    const int middle = editor()->viewport()->height() / 2;
    const int y = editor()->cursorRect().center().y();
    // Whole lines and scroll steps rarely hit the exact middle, so two line heights either way are
    // allowed.
    EXPECT_LT(std::abs(y - middle), editor()->fontMetrics().height() * 2) << y << " vs " << middle;
}

TEST_F(EquationEditorTest, ATooLongPasteIsRefusedAndTheTypedTextStays) {
    Type(QStringLiteral("typed"));
    auto* mime = new QMimeData;
    // With the five characters already typed, the total would exceed the limit by five. The paste
    // is refused whole, not cut to fit.
    mime->setText(QString(EquationEditor::MaxTextLength, QLatin1Char('a')));
    QApplication::clipboard()->setMimeData(mime);
    editor()->paste();
    EXPECT_EQ(ModelText(), "typed");
    EXPECT_FALSE(platform_.beeps.empty());
    // A paste that fits goes in, line ends and all.
    QApplication::clipboard()->setText(QStringLiteral("\nb = 2"));
    editor()->paste();
    EXPECT_EQ(ModelText(), "typed\r\nb = 2");
}

TEST_F(EquationEditorTest, TheCompilersRewriteShowsInTheEditor) {
    Type(QStringLiteral("Abc = 1\nd = abc"));
    // Lines count from 0, so 1 is the second line. The change must reach the document on screen,
    // not just the model.
    EquationWindow().SetLineText(1, "d = Abc");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Abc = 1\nd = Abc"));
    EquationWindow().ReplaceRange(0, 3, "T");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("T = 1\nd = Abc"));
    EXPECT_EQ(ModelText(), "T = 1\r\nd = Abc");
}

TEST_F(EquationEditorTest, ClosingTheWindowHidesItWithItsText) {
    Type(QStringLiteral("x = 1"));
    // Closing must hide the form without deleting it, since the same pointer is shown again below.
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(form_->Shown());
    form_->Show();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(ModelText(), "x = 1");
}

TEST_F(EquationEditorTest, LinesAfterATrailingAmpersandAreMarked) {
    Type(QStringLiteral("a = b + &\nc\nd = 1"));
    // One flag for each line, set on the line that continues another: "c" is marked, not the line
    // that ends in the ampersand.
    EXPECT_EQ(editor()->ContinuedLines(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace qel::test
