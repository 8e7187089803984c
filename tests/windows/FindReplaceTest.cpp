/*
 * Drives the Find and Replace dialog states against a text buffer and checks the selection they
 * leave, the message boxes and the beeps. The selection carries the search from one call to the
 * next: a hit is selected, and the following call starts from there. Activate comes before the
 * options are set, because it can change them, as it does for the Residuals window. That window is
 * searched through a callback instead of the buffer.
 */
#include <gtest/gtest.h>
#include "support/QelTest.h"
#include "windows/ChildWindow.h"
#include "windows/EquationSearch.h"
#include "windows/EquationTextBuffer.h"

namespace qel::test {
namespace {

class FindReplaceTest : public QelTest {
protected:
    // SearchTexts is global and shared by both dialogs, so it is cleared to keep one test's search
    // text out of the next.
    void SetUp() override {
        QelTest::SetUp();
        SearchTexts = {};
    }
    EquationTextBuffer editor_;
};

TEST_F(FindReplaceTest, FindNextWithTheSelectionOnAMatchFindsTheNextOneEvenOverlapping) {
    editor_.SetText("aaa x aaa");
    FindDialogState find;
    find.Activate(wkEquations);
    // With nothing selected, a match right at the caret counts, so the first hit is at 0. Once a
    // match is selected, the search starts one character after its beginning.
    editor_.SetSelection(0, 0);
    ASSERT_TRUE(find.FindNext(editor_, "aa", true, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 0);
    ASSERT_TRUE(find.FindNext(editor_, "aa", true, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 1);  // one character on: the overlapping match
    ASSERT_TRUE(find.FindNext(editor_, "aa", true, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 6);
    ASSERT_TRUE(find.FindNext(editor_, "aa", true, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 7);
    EXPECT_FALSE(find.FindNext(editor_, "aa", true, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 8);  // the caret moved on, nothing selected
    EXPECT_EQ(editor_.SelectionLength(), 0);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "\"aa\" was not found.");
}

// Whole words that begin or end with punctuation are found; a text found nowhere,
// by Find or by Replace, is said to be missing.
TEST_F(FindReplaceTest, WholeWordsWithPunctuationAreFoundAndAMissIsSaid) {
    editor_.SetText("surname$ = name$\r\n$UNITS SI\r\n");
    FindDialogState find;
    find.Activate(wkEquations);
    find.options.WholeWord = true;
    // "surname$" also contains "name$", at offset 3, but a letter stands before it, so the
    // whole-word hit is the one at 11.
    ASSERT_TRUE(find.FindNext(editor_, "name$", false, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 11);
    ASSERT_TRUE(find.FindNext(editor_, "$UNITS", false, nullptr));
    EXPECT_EQ(editor_.SelectedText(), "$UNITS");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    ReplaceDialogState replace;
    replace.Activate();
    replace.options.WholeWord = true;
    replace.ReplaceAll(editor_, "sur", "X", false);
    EXPECT_EQ(editor_.Text(), "surname$ = name$\r\n$UNITS SI\r\n");
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "\"sur\" was not found.");
}

TEST_F(FindReplaceTest, TopOfFileStartsTheFirstSearchAtZeroAndTheNextFromTheHit) {
    editor_.SetText("T_1 = T\r\nT = 2");
    // The caret stands beyond both hits, so finding the one at 6 shows that the search did not
    // start from the caret.
    editor_.SetSelection(12, 0);
    FindDialogState find;
    find.Activate(wkEquations);
    find.options.WholeWord = true;
    ASSERT_TRUE(find.FindNext(editor_, "T", false, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 6);  // whole word: not T_1
    // The arguments are the same as before, yet the search goes on from the hit; starting at zero
    // again would return 6 a second time.
    ASSERT_TRUE(find.FindNext(editor_, "T", false, nullptr));
    EXPECT_EQ(editor_.SelectionStart(), 9);
    EXPECT_EQ(SearchTexts.Find, "T");  // shared with the Replace dialog
}

TEST_F(FindReplaceTest, ReplaceTakesASelectionEqualIgnoringCaseThenSelectsTheNextCaseMatch) {
    editor_.SetText("ABC abc ABC");
    editor_.SetSelection(0, 3);
    ReplaceDialogState replace;
    replace.Activate();
    replace.options.MatchCase = true;
    // MatchCase does not protect the selected "ABC" from being replaced, but it does govern the
    // search that follows, which stops at "abc" in offset 3.
    replace.Replace(editor_, "abc", "xy", true);
    EXPECT_EQ(editor_.Text(), "xy abc ABC");
    EXPECT_EQ(editor_.SelectionStart(), 3);
    EXPECT_EQ(editor_.SelectedText(), "abc");
}

TEST_F(FindReplaceTest, ReplaceAllReplacesEveryOccurrenceThenSoundsTheError) {
    editor_.SetText("aaa");
    editor_.SetSelection(0, 0);
    ReplaceDialogState replace;
    replace.Activate();
    replace.ReplaceAll(editor_, "a", "b", true);
    EXPECT_EQ(editor_.Text(), "bbb");
    EXPECT_EQ(platform_.beeps.size(), 1u);
    // A replacement longer than the text found is not searched again.
    editor_.SetText("a a");
    editor_.SetSelection(0, 0);
    platform_.tick += 5000;
    // Each "a" is replaced once and the search resumes behind the inserted "aa"; resuming inside
    // it would find the new "a" again and never finish.
    replace.ReplaceAll(editor_, "a", "aa", true);
    EXPECT_EQ(editor_.Text(), "aa aa");
}

TEST_F(FindReplaceTest, TheResidualsWindowIsSearchedByWholeWordFromTheTopAfterAMiss) {
    FindDialogState find;
    find.Activate(wkResiduals);
    EXPECT_TRUE(find.options.WholeWord);
    std::vector<bool> continued;
    int hits = 1;
    // The callback stands in for the window's search and records whether it was asked to continue.
    // With hits starting at 1, the first call reports a hit and the later ones a miss. The miss
    // makes the third call start over, hence false, true, false.
    TResidualsFind residuals = [&](const std::string&, bool continueSearch, TSearchOptions) {
        continued.push_back(continueSearch);
        return hits-- > 0;
    };
    find.FindNext(editor_, "T", true, residuals);  // a hit from line 1
    find.FindNext(editor_, "T", true, residuals);  // continues; misses
    find.FindNext(editor_, "T", true, residuals);  // from the top again
    EXPECT_EQ(continued, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace qel::test
