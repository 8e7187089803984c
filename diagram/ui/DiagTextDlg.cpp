/*
 * Shows the state of session_ in widgets and passes the user's changes back to it; the decisions
 * and the changes to the diagram are left to the session. Show copies the session into the
 * widgets, and Read copies most of the entries back before a session call that depends on them.
 * While Show runs, showing_ keeps the signals it causes from being taken for user input. The
 * session is opened in the constructor and closed once, by OK, Delete, a cancelled dialog or the
 * destructor, with closed_ recording that this has happened. A second, smaller dialog edits a list
 * of strings, one per line.
 */
#include "diagram/ui/DiagTextDlg.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "diagram/model/DiagramVariables.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in a diagram text item opens this help page.

namespace {

// The session keeps colours in their stored form. They are converted only here and in StoredOf,
// which must stay the inverse of each other. After the conversion red is in bits 16 to 23 and blue
// in the lowest byte.
QColor ColorOf(uint32_t stored) {
    const uint32_t rgb = diagram::ColorRefToRgb(stored);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

uint32_t StoredOf(const QColor& c) {
    return diagram::RgbToColorRef((static_cast<uint32_t>(c.red()) << 16) | (static_cast<uint32_t>(c.green()) << 8) |
                                  static_cast<uint32_t>(c.blue()));
}

// The button's own background is the only display of the chosen colour. The name of a QColor has
// the form #rrggbb, which a style sheet accepts.
void Paint(QPushButton* b, uint32_t stored) {
    b->setStyleSheet(QString("background-color: %1").arg(ColorOf(stored).name()));
}

// Gives the widget back with its own type, so the call can be wrapped around new in an assignment.
// The object name is what findChild looks for.
template <typename T>
T* Named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

DiagTextDlg::DiagTextDlg(diagram::TDiagramModel& diagram, int32_t window, int32_t item, int32_t firstSelected,
                         int32_t clientRight, int32_t clientBottom, QWidget* parent)
    : QDialog(parent), session_(diagram, window, item, firstSelected) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    typeGroup_ = Named(new QGroupBox("Type", this), "TypeGroup");
    auto* typeBox = new QVBoxLayout(typeGroup_);
    // Radio buttons with the same parent exclude each other. The group box as parent keeps these
    // three apart from the orientation pair further down.
    textRB_ = Named(new QRadioButton("Text", typeGroup_), "TextRB");
    inputRB_ = Named(new QRadioButton("Input variable", typeGroup_), "InputRB");
    outputRB_ = Named(new QRadioButton("Output variable", typeGroup_), "OutputRB");
    for (QRadioButton* b : {textRB_, inputRB_, outputRB_}) typeBox->addWidget(b);
    top->addWidget(typeGroup_);
    auto* middle = new QVBoxLayout;
    nameCB_ = Named(new QCheckBox("Include variable name", this), "ShowNameB");
    unitsCB_ = Named(new QCheckBox("Include units", this), "ShowUnitsB");
    textLabel_ = new QLabel("Text", this);
    textEdit_ = Named(new QLineEdit(this), "TextEdit");
    editButton_ = Named(new QPushButton("Edit", this), "EditButton");
    formatCB_ = Named(new QCheckBox("Format display", this), "FormatDisplayB");
    tabLabel_ = new QLabel("Tab order", this);
    tabSpin_ = Named(new QSpinBox(this), "TabSpin");
    for (QWidget* w : std::initializer_list<QWidget*>{nameCB_, unitsCB_, textLabel_, textEdit_, editButton_, formatCB_,
                                                      tabLabel_, tabSpin_})
        middle->addWidget(w);
    top->addLayout(middle);
    listGroup_ = Named(new QGroupBox("Select input variable", this), "ListGroup");
    auto* listBox = new QVBoxLayout(listGroup_);
    list_ = Named(new QListWidget(listGroup_), "ListBox1");
    // Room for a dozen names at once, so that a model's variables can be picked
    // without scrolling five rows at a time.
    list_->setMinimumHeight(12 * list_->fontMetrics().height() + 2 * list_->frameWidth());
    hideArraysCB_ = Named(new QCheckBox("Hide array variables", listGroup_), "HideArrayVarsCB");
    listBox->addWidget(list_);
    listBox->addWidget(hideArraysCB_);
    top->addWidget(listGroup_);
    layout->addLayout(top);

    auto* look = new QHBoxLayout;
    auto* fontForm = new QFormLayout;
    fontBox_ = Named(new QComboBox(this), "FontBox");
    // The position in this list is the item's face code: Show selects by it and Read stores the
    // index. A new face belongs at the end, and the upper limit of 7 in Show must then grow with
    // the list.
    fontBox_->addItems({"Default", "Arial", "Times New Roman", "Courier New", "Symbol", "Century SchoolBk",
                        "Bookman Old Style", "MS Sans Serif"});
    sizeEdit_ = Named(new QLineEdit(this), "SizeV");
    textColor_ = Named(new QPushButton(this), "TextColorBox");
    backgroundCB_ = Named(new QCheckBox("Background", this), "OpaqueBox");
    fillColor_ = Named(new QPushButton(this), "FillColorBox");
    frameCB_ = Named(new QCheckBox("Frame text", this), "FrameBox");
    fontForm->addRow("Font", fontBox_);
    fontForm->addRow("Size", sizeEdit_);
    fontForm->addRow("Color", textColor_);
    fontForm->addRow(backgroundCB_, fillColor_);
    fontForm->addRow(frameCB_);
    look->addLayout(fontForm);
    auto* styles = new QVBoxLayout;
    orientationGroup_ = new QGroupBox("Orientation", this);
    auto* orientation = new QVBoxLayout(orientationGroup_);
    horizontalRB_ = Named(new QRadioButton("Horizontal", orientationGroup_), "HorizontalB");
    verticalRB_ = Named(new QRadioButton("Vertical", orientationGroup_), "VerticalB");
    orientation->addWidget(horizontalRB_);
    orientation->addWidget(verticalRB_);
    styles->addWidget(orientationGroup_);
    boldCB_ = Named(new QCheckBox("Bold", this), "BoldBox");
    italicCB_ = Named(new QCheckBox("Italic", this), "ItalicBox");
    underlineCB_ = Named(new QCheckBox("Underline", this), "UnderlineBox");
    for (QCheckBox* c : {boldCB_, italicCB_, underlineCB_}) styles->addWidget(c);
    look->addLayout(styles);
    positionGroup_ = Named(new QGroupBox("Position", this), "PositionGroup");
    auto* position = new QFormLayout(positionGroup_);
    leftSpin_ = Named(new QSpinBox(positionGroup_), "LeftSpin");
    topSpin_ = Named(new QSpinBox(positionGroup_), "TopSpin");
    // A spin box starts at 0 by default, which would move an item lying partly off the left or top
    // edge. The upper limits depend on the session and are set in Show.
    leftSpin_->setMinimum(-32000);
    topSpin_->setMinimum(-32000);
    position->addRow("Left", leftSpin_);
    position->addRow("Top", topSpin_);
    look->addWidget(positionGroup_);
    layout->addLayout(look);

    auto* buttons = new QHBoxLayout;
    ok_ = Named(new QPushButton("OK", this), "OKBtn");
    cancel_ = Named(new QPushButton("Cancel", this), "CancelBtn");
    delete_ = Named(new QPushButton("Delete", this), "DeleteBtn");
    apply_ = Named(new QPushButton("Apply", this), "ApplyBtn");
    // Enter in a field therefore acts as OK, possibly while the size field still has the focus; Ok
    // allows for that.
    ok_->setDefault(true);
    for (QPushButton* b : {ok_, cancel_, delete_, apply_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // The session must be open before Show, which takes everything from it. The signals are
    // connected only afterwards, so the first filling reaches no handler.
    session_.Open(clientRight, clientBottom);
    Show();
    if (session_.Kind == diagram::ItemStatic && !session_.MultiEdit) textEdit_->setFocus();

    // clicked comes from the user and not from setChecked, so these three need no test of
    // showing_. Read comes first so that entries made under the old type reach the session before
    // Show overwrites the widgets.
    connect(textRB_, &QRadioButton::clicked, this, [this] { Read(); session_.ChooseKind(diagram::ItemStatic); Show(); });
    connect(inputRB_, &QRadioButton::clicked, this, [this] { Read(); session_.ChooseKind(diagram::ItemInput); Show(); });
    connect(outputRB_, &QRadioButton::clicked, this, [this] { Read(); session_.ChooseKind(diagram::ItemOutput); Show(); });
    // Show clears and refills this list, which changes the current row. Without the test each
    // refill would choose an entry and call Show again from within itself.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_) return;
        Read();
        session_.ChooseEntry(row);
        Show();
    });
    connect(hideArraysCB_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        Read();
        session_.SetHideArrays(on);
        Show();
    });
    // One check box with two meanings: units, or the use of a string list, as its caption set by
    // Show tells. The session sorts out which applies.
    connect(unitsCB_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        Read();
        session_.SetUnitsBox(on);
        Show();
    });
    // textEdited is sent for typing only, not for the setText in Show. The text goes over in
    // Windows-1252, one byte per character, which is also how the session keeps it.
    connect(textEdit_, &QLineEdit::textEdited, this, [this](const QString& t) { session_.TextChanged(platform::ToWindows1252(t)); });
    // The size stays text until the field is left. When the session does not accept it, the focus
    // returns with the entry selected, ready to be typed over.
    connect(sizeEdit_, &QLineEdit::editingFinished, this, [this] {
        session_.SizeText = platform::ToWindows1252(sizeEdit_->text());
        if (!session_.SizeLeft()) {
            sizeEdit_->setFocus();
            sizeEdit_->selectAll();
        }
    });
    connect(backgroundCB_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        Read();
        session_.SetBackground(on);
        Show();
    });
    // Passed on directly, because Read does not carry the frame setting.
    connect(frameCB_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) session_.SetFrame(on);
    });
    // One handler serves both directions: choosing Horizontal unchecks Vertical, which arrives
    // here with on false.
    connect(verticalRB_, &QRadioButton::toggled, this, [this](bool on) {
        if (showing_) return;
        session_.SetVertical(on);
        Show();
    });
    connect(textColor_, &QPushButton::clicked, this, [this] { PickColor(false); });
    connect(fillColor_, &QPushButton::clicked, this, [this] { PickColor(true); });
    connect(editButton_, &QPushButton::clicked, this, &DiagTextDlg::EditStrings);
    connect(ok_, &QPushButton::clicked, this, &DiagTextDlg::Ok);
    connect(apply_, &QPushButton::clicked, this, &DiagTextDlg::Apply);
    connect(delete_, &QPushButton::clicked, this, &DiagTextDlg::Delete);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without having been finished. Cancel has to come before Close, as in
// done.
DiagTextDlg::~DiagTextDlg() {
    if (!closed_) {
        session_.Cancel();
        session_.Close();
    }
}

// The setters below send toggled and row signals, so showing_ must stay set until the last of
// them. A return added in between would leave the handlers deaf.
void DiagTextDlg::Show() {
    showing_ = true;
    const diagram::TDiagramTextDialogModel& s = session_;
    setWindowTitle(QString::fromStdString(s.Caption));
    typeGroup_->setVisible(!s.MultiEdit);
    positionGroup_->setVisible(s.PositionShown);
    apply_->setVisible(s.ApplyShown);
    delete_->setVisible(s.DeleteShown);
    inputRB_->setEnabled(s.VariablesEnabled);
    outputRB_->setEnabled(s.VariablesEnabled);
    textRB_->setChecked(s.Kind == diagram::ItemStatic);
    inputRB_->setChecked(s.Kind == diagram::ItemInput);
    outputRB_->setChecked(s.Kind == diagram::ItemOutput);
    // True for a single input or output. When several items are edited together, the controls for
    // the variable and the text are hidden and the common look remains.
    const bool variable = s.Kind != diagram::ItemStatic && !s.MultiEdit;
    listGroup_->setVisible(variable);
    listGroup_->setTitle(s.Kind == diagram::ItemOutput ? "Select output variable" : "Select input variable");
    nameCB_->setVisible(variable);
    nameCB_->setChecked(s.IncludeName);
    unitsCB_->setVisible(variable && s.UnitsBoxShown);
    unitsCB_->setText(s.UsesStringList ? "Use string list" : "Include units");
    unitsCB_->setChecked(s.IncludeUnits);
    textLabel_->setVisible(s.Kind == diagram::ItemStatic && !s.MultiEdit);
    textEdit_->setVisible(s.Kind == diagram::ItemStatic && !s.MultiEdit);
    // Setting the same text again would move the cursor to the end and clear the undo history, so
    // it is set only when it differs.
    if (textEdit_->text() != platform::FromWindows1252(s.Text)) textEdit_->setText(platform::FromWindows1252(s.Text));
    editButton_->setVisible(s.EditShown && !s.MultiEdit);
    formatCB_->setVisible(s.FormatDisplayShown && !s.MultiEdit);
    formatCB_->setChecked(s.FormatDisplay);
    tabLabel_->setVisible(s.TabShown);
    tabSpin_->setVisible(s.TabShown);
    // The range comes before the value, since a spin box cuts a value to its current range. A
    // TabMax of 0 still leaves the valid range 1 to 1.
    tabSpin_->setRange(1, std::max(1, s.TabMax));
    tabSpin_->setValue(s.TabOrder);
    // Rebuilt on each call because the choice of type or of hidden arrays can change it. A
    // ListChoice of -1 leaves no row selected.
    list_->clear();
    for (const auto& entry : s.List) list_->addItem(platform::FromWindows1252(entry.first));
    list_->setCurrentRow(s.ListChoice);
    hideArraysCB_->setChecked(s.HideArrays);
    hideArraysCB_->setEnabled(s.HideArraysEnabled);
    // A face code outside the list is shown as its nearest end, so 12 selects the last entry.
    fontBox_->setCurrentIndex(std::clamp<int>(s.Face, 0, 7));
    sizeEdit_->setText(QString::fromStdString(s.SizeText));
    Paint(textColor_, s.TextColor);
    Paint(fillColor_, s.FillColor);
    backgroundCB_->setChecked(s.Background);
    frameCB_->setChecked(s.Frame);
    horizontalRB_->setChecked(!s.Vertical);
    verticalRB_->setChecked(s.Vertical);
    orientationGroup_->setEnabled(!s.MultiEdit);
    // Orientation can be chosen for static texts only; for inputs and outputs the buttons show the
    // state but are disabled.
    horizontalRB_->setEnabled(s.Kind == diagram::ItemStatic);
    verticalRB_->setEnabled(s.Kind == diagram::ItemStatic);
    boldCB_->setChecked(s.Bold);
    italicCB_->setChecked(s.Italic);
    underlineCB_->setChecked(s.Underline);
    // Set before the values for the same reason as the tab range: with the default maximum of 99,
    // a left of 300 would become 99 the first time. A negative limit counts as 0.
    leftSpin_->setMaximum(std::max(0, s.LeftMax));
    topSpin_->setMaximum(std::max(0, s.TopMax));
    leftSpin_->setValue(s.Left);
    topSpin_->setValue(s.Top);
    showing_ = false;
}

// Leaves out the type, size, colours, background, frame, orientation and hidden arrays, which
// their own handlers hand to the session. Hidden controls are read too; they still hold what Show
// last put there, so nothing is lost by it.
void DiagTextDlg::Read() {
    diagram::TDiagramTextDialogModel& s = session_;
    s.Text = platform::ToWindows1252(textEdit_->text());
    s.IncludeName = nameCB_->isChecked();
    s.IncludeUnits = unitsCB_->isChecked();
    s.FormatDisplay = formatCB_->isChecked();
    s.TabOrder = tabSpin_->value();
    // -1 when no row is selected.
    s.ListChoice = list_->currentRow();
    s.Face = static_cast<int16_t>(fontBox_->currentIndex());
    s.Bold = boldCB_->isChecked();
    s.Italic = italicCB_->isChecked();
    s.Underline = underlineCB_->isChecked();
    s.Left = leftSpin_->value();
    s.Top = topSpin_->value();
}

void DiagTextDlg::PickColor(bool fill) {
    const QColor c = QColorDialog::getColor(ColorOf(fill ? session_.FillColor : session_.TextColor), this);
    // A cancelled colour dialog gives an invalid colour, and nothing has been changed by then.
    if (!c.isValid()) return;
    Read();
    if (fill) {
        session_.FillColor = StoredOf(c);
        // Choosing a fill colour also switches the background on, so the colour does not have to
        // be enabled separately.
        session_.SetBackground(true);
    } else {
        session_.TextColor = StoredOf(c);
    }
    Show();
}

void DiagTextDlg::EditStrings() {
    Read();
    // With a negative item number there is no entry in TextItems to look up, so a default item
    // takes its place. Without a variable the caption is built with an empty name.
    const TVariableRecord* v = diagram::ItemVariable(session_.Item() >= 0 ? diagram::Diagram().TextItems.at(static_cast<std::size_t>(session_.Item())) : diagram::TDiagramTextItem{});
    // The strings are edited in a copy, and the session gets them only when the strings dialog
    // ends with OK.
    std::vector<std::string> strings = session_.AllowedStrings();
    if (RunDiagramStringsDialog(this, diagram::StringsCaption(v ? v->Name : ""), strings)) session_.SetAllowedStrings(strings);
    Show();
}

void DiagTextDlg::Ok() {
    // The size is not part of Read, and leaving the field may not have been signalled yet, so it
    // is handed over here first.
    if (sizeEdit_->hasFocus()) {
        session_.SizeText = platform::ToWindows1252(sizeEdit_->text());
        session_.SizeLeft();
    }
    Read();
    // A string input without its strings asks for them first.
    if (session_.NeedsStrings()) EditStrings();
    // A refused commit leaves the dialog and its session open for correction. Only after a
    // successful one is the session closed, and closed_ then keeps the destructor from cancelling
    // what was just committed.
    if (session_.Ok() == diagram::TextCommit::StaysOpen) return;
    session_.Close();
    closed_ = true;
    accept();
}

// Commits like OK but keeps the session open and shows its new state. The text is selected
// afterwards, so that typing replaces it at once.
void DiagTextDlg::Apply() {
    Read();
    if (session_.NeedsStrings()) EditStrings();
    session_.Apply();
    Show();
    textEdit_->setFocus();
    textEdit_->selectAll();
}

// Read is not needed, since the entries no longer matter. The dialog ends as accepted, so its
// caller sees the same result as after OK.
void DiagTextDlg::Delete() {
    session_.Delete();
    session_.Close();
    closed_ = true;
    accept();
}

// The Cancel button, Esc and the window's close box all end here through reject. Ok and Delete
// have closed the session before they call accept, so that result passes straight through.
void DiagTextDlg::done(int result) {
    if (result != QDialog::Accepted && !closed_) {
        session_.Cancel();
        session_.Close();
        closed_ = true;
    }
    QDialog::done(result);
}

// Gives true and replaces strings only on OK; after a cancel the caller's list is unchanged. Empty
// lines are dropped, so an emptied field gives true with an empty list.
bool RunDiagramStringsDialog(QWidget* parent, const std::string& caption, std::vector<std::string>& strings) {
    QDialog dialog(parent);
    dialog.setObjectName("GetDiagramStrings");
    dialog.setWindowTitle(platform::FromWindows1252(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* memo = Named(new QPlainTextEdit(&dialog), "theChoices");
    // Without wrapping, each visible row is exactly one string, however long.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const std::string& s : strings) lines << platform::FromWindows1252(s);
    memo->setPlainText(lines.join('\n'));
    layout->addWidget(memo);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    if (dialog.exec() != QDialog::Accepted) return false;
    strings.clear();
    for (const QString& line : memo->toPlainText().split('\n'))
        if (!line.isEmpty()) strings.push_back(platform::ToWindows1252(line));
    return true;
}

// Runs modally on the global diagram and returns when the dialog has ended. True means OK or
// Delete, so a caller can't tell from the result alone whether the item still exists.
bool RunDiagramTextDialog(QWidget* parent, int32_t window, int32_t item, int32_t firstSelected, int32_t clientRight,
                          int32_t clientBottom) {
    DiagTextDlg dialog(diagram::Diagram(), window, item, firstSelected, clientRight, clientBottom, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qel
