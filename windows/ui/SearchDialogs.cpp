/*
 * Builds the Find and Replace dialogs and passes what the user enters to their state objects,
 * which do the searching. Prepare must run before a dialog is shown: it activates the state, then
 * fills the boxes from SearchTexts and the state's options. Each button click first copies the
 * check boxes back into those options and then calls the state with the Equations window and the
 * texts. Texts are Windows-1252 outside the dialogs and are converted on the way in and out. A
 * click leaves the dialog open and turns Cancel into Done.
 */
#include "windows/ui/SearchDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/base/ShellServices.h"
#include "core/base/Types.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "windows/ChildWindow.h"

namespace qel {

// F1 in Search > Find opens this help page.
// F1 in Search > Replace opens this help page.

namespace {

// Hands the two buttons back through its reference parameters. The layout makes both children of
// the group box, and that shared parent is what makes them exclude each other.
QGroupBox* StartAtGroup(QRadioButton*& cursor, QRadioButton*& top) {
    auto* group = new QGroupBox(QStringLiteral("Start at"));
    auto* layout = new QVBoxLayout(group);
    cursor = new QRadioButton(QStringLiteral("Cursor position"));
    top = new QRadioButton(QStringLiteral("Top of file"));
    layout->addWidget(cursor);
    layout->addWidget(top);
    return group;
}

// The way back from the FromWindows1252 calls in Prepare; the buttons of both dialogs read their
// boxes through it.
std::string EditText(const QLineEdit* edit) { return CutCopy(platform::ToWindows1252(edit->text())); }

// A label whose "&" marks the key that moves to its edit box; without the box as its
// buddy the label would show the "&" itself.
QLabel* LabelFor(const QString& text, QLineEdit* edit) {
    auto* label = new QLabel(text);
    label->setBuddy(edit);
    return label;
}

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::SearchMenu);
    setWindowTitle(QStringLiteral("Find"));
    findWhat_ = new QLineEdit;
    findWhat_->setMaxLength(255);
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
    startAt_ = StartAtGroup(cursorPos_, top_);
    findNext_ = new QPushButton(QStringLiteral("&Find Next"));
    // Enter in the text box then starts the search.
    findNext_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelFor(QStringLiteral("Fi&nd what:"), findWhat_), 0, 0);
    grid->addWidget(findWhat_, 0, 1);
    grid->addWidget(findNext_, 0, 2);
    // The check boxes span the label and edit columns, leaving column 2 to the buttons.
    grid->addWidget(wholeWord_, 1, 0, 1, 2);
    grid->addWidget(cancel_, 1, 2);
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    grid->addWidget(startAt_, 3, 0, 1, 2);
    connect(findNext_, &QPushButton::clicked, this, &FindDialog::FindNextClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to clicked and not toggled: clicked comes from the user, while setChecked in Prepare
    // does not raise it. With toggled, filling the dialog would count as the user choosing the top
    // of the file.
    connect(top_, &QRadioButton::clicked, this, [this] { state_.TopOfFileClicked(); });
    cursorPos_->setChecked(true);
}

void FindDialog::Prepare(int32_t targetKind) {
    // Comes first because startAtCursor and the options are read from the state further down.
    state_.Activate(targetKind);
    // An earlier use may have left the caption at Done.
    cancel_->setText(QStringLiteral("Cancel"));
    findWhat_->setText(platform::FromWindows1252(SearchTexts.Find));
    // With the old text selected, typing replaces it at once.
    findWhat_->selectAll();
    findWhat_->setFocus();
    const bool residuals = targetKind == wkResiduals;
    startAt_->setVisible(!residuals);
    // The residuals have no cursor to start from, so the group is hidden. Top is still checked,
    // because FindNextClicked reads cursorPos_ even when it cannot be seen and must then get
    // false.
    if (residuals) top_->setChecked(true);
    else (state_.startAtCursor ? cursorPos_ : top_)->setChecked(true);
    wholeWord_->setChecked(state_.options.WholeWord);
    matchCase_->setChecked(state_.options.MatchCase);
}

std::string FindDialog::Text() const { return EditText(findWhat_); }

// Serves both targets: the state gets the Equations window and the residuals callback together,
// having been told the target kind in Prepare.
void FindDialog::FindNextClicked() {
    // The options go into the state before the search, which takes no options as arguments. They
    // stay there, and the Residuals window's FindNext reads them again without the dialog.
    state_.options.WholeWord = wholeWord_->isChecked();
    state_.options.MatchCase = matchCase_->isChecked();
    state_.FindNext(EquationWindow(), Text(), cursorPos_->isChecked(), residualsFind);
    // The button still rejects the dialog, but by now there is a search that closing it does not
    // undo.
    cancel_->setText(QStringLiteral("Done"));
}

// Laid out like FindDialog with a second text box and two more buttons. The start group is kept in
// a local variable, as nothing hides it later; the layout makes it a child of the dialog, which
// then owns it.
ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::SearchMenu);
    setWindowTitle(QStringLiteral("Replace"));
    findWhat_ = new QLineEdit;
    findWhat_->setMaxLength(255);
    replaceWith_ = new QLineEdit;
    replaceWith_->setMaxLength(255);
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
    QGroupBox* startAt = StartAtGroup(cursorPos_, top_);
    auto* findNext = new QPushButton(QStringLiteral("Find Next"));
    findNext->setDefault(true);
    auto* replace = new QPushButton(QStringLiteral("&Replace"));
    auto* replaceAll = new QPushButton(QStringLiteral("Replace &All"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelFor(QStringLiteral("Fi&nd what:"), findWhat_), 0, 0);
    grid->addWidget(findWhat_, 0, 1);
    grid->addWidget(findNext, 0, 2);
    grid->addWidget(LabelFor(QStringLiteral("Re&place with:"), replaceWith_), 1, 0);
    grid->addWidget(replaceWith_, 1, 1);
    grid->addWidget(replace, 1, 2);
    grid->addWidget(wholeWord_, 2, 0, 1, 2);
    grid->addWidget(replaceAll, 2, 2);
    grid->addWidget(matchCase_, 3, 0, 1, 2);
    grid->addWidget(cancel_, 3, 2);
    grid->addWidget(startAt, 4, 0, 1, 2);
    connect(findNext, &QPushButton::clicked, this, &ReplaceDialog::FindNextClicked);
    connect(replace, &QPushButton::clicked, this, &ReplaceDialog::ReplaceClicked);
    connect(replaceAll, &QPushButton::clicked, this, &ReplaceDialog::ReplaceAllClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // As in FindDialog, clicked leaves out the changes made by Prepare.
    connect(top_, &QRadioButton::clicked, this, [this] { state_.TopOfFileClicked(); });
    cursorPos_->setChecked(true);
}

// Takes no target kind, unlike the Find dialog: the buttons here act on the Equations window. The
// start choice therefore always follows the state.
void ReplaceDialog::Prepare() {
    state_.Activate();
    cancel_->setText(QStringLiteral("Cancel"));
    findWhat_->setText(platform::FromWindows1252(SearchTexts.Find));
    replaceWith_->setText(platform::FromWindows1252(SearchTexts.Replace));
    findWhat_->setFocus();
    (state_.startAtCursor ? cursorPos_ : top_)->setChecked(true);
    wholeWord_->setChecked(state_.options.WholeWord);
    matchCase_->setChecked(state_.options.MatchCase);
}

// Must be called before each action on the state, so that the search sees the boxes as they are
// now. It also changes the caption, which thus reads Done even when nothing is found.
void ReplaceDialog::ReadOptions() {
    state_.options.WholeWord = wholeWord_->isChecked();
    state_.options.MatchCase = matchCase_->isChecked();
    cancel_->setText(QStringLiteral("Done"));
}

void ReplaceDialog::FindNextClicked() {
    ReadOptions();
    // The replacement text goes along although nothing is asked to be replaced yet, so the state
    // has both texts from any of the three buttons.
    state_.FindNext(EquationWindow(), EditText(findWhat_), EditText(replaceWith_), cursorPos_->isChecked());
}

void ReplaceDialog::ReplaceClicked() {
    ReadOptions();
    state_.Replace(EquationWindow(), EditText(findWhat_), EditText(replaceWith_), cursorPos_->isChecked());
}

void ReplaceDialog::ReplaceAllClicked() {
    ReadOptions();
    // Both texts are read from the boxes at the click, so edits made since the last Find Next
    // count.
    state_.ReplaceAll(EquationWindow(), EditText(findWhat_), EditText(replaceWith_), cursorPos_->isChecked());
}

}  // namespace qel
