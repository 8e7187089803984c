/*
 * Builds the dialogs that edit hot areas and diagram buttons. A constructor fills its widgets from
 * state the caller passes by reference, and the OK handler copies them back before closing; Cancel
 * rejects without that copy. Radio choices in the plot and link dialogs are the exception: they go
 * into the state as soon as they are made, so a caller that may cancel should pass a scratch copy.
 * The referenced state must outlive the dialog. The result code tells the caller how the dialog
 * ended, and some Delete buttons end with a code of their own while others end as accepted.
 */
#include "diagram/ui/DiagramButtonDlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "diagram/view/DiagramButtons.h"
#include "platform/Platform.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in the diagram's hot areas and buttons opens this help page.

namespace {

// Strings are kept as Windows-1252 bytes outside the widgets and as QString inside them. Q is the
// way in and S the way back, so text read from a widget must go through S before it is stored.
QString Q(const std::string& s) { return platform::FromWindows1252(s); }
std::string S(const QString& s) { return platform::ToWindows1252(s); }

// Ends the dialog with the given result rather than accept(), so the caller can tell Delete from
// OK and Cancel by what exec() returns. The button is created even when it is not shown, which
// suits a dialog that adds something new and has nothing to delete.
QPushButton* AddDelete(QDialog* dialog, QBoxLayout* layout, int result, bool shown = true) {
    auto* b = new QPushButton("Delete", dialog);
    b->setObjectName("DeleteBtn");
    b->setVisible(shown);
    layout->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return b;
}

// Returns an empty string both when the user cancels and when no file comes back. Callers test for
// that and leave the field's present text alone.
std::string Browse(const std::string& title, const std::string& filter, const std::string& extension) {
    platform::FileDialogRequest r;
    r.title = title;
    r.filter = filter;
    r.defaultExtension = extension;
    r.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(r);
    return chosen && !chosen->files.empty() ? chosen->files.front() : std::string();
}

}  // namespace

// The entry is read once, here. Nothing goes back to the diagram until OK applies it or Delete
// removes the area, so Cancel needs no undo.
ModifyHotAreaDlg::ModifyHotAreaDlg(diagram::TDiagramModel& d, int32_t area, QWidget* parent)
    : QDialog(parent), d_(d), area_(area) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    setWindowTitle("Modify Hot Area Information");
    const diagram::THotAreaEntry e = diagram::LoadHotAreaEntry(d, area);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(Q(e.Name), this);
    name_->setObjectName("NameBox");
    form->addRow("Name:", name_);
    host_ = new QComboBox(this);
    host_->setObjectName("AccessedFromBox");
    // The window number travels as the item's data, so the caption is free to be any text and
    // Accept() can still recover the number. If no choice matches e.Host, the combo box stays on
    // its first item.
    for (const diagram::THostChoice& c : diagram::HostChoices(d, area)) {
        host_->addItem(Q(c.Caption), c.Window);
        if (c.Window == e.Host) host_->setCurrentIndex(host_->count() - 1);
    }
    form->addRow("Accessed from:", host_);
    layout->addLayout(form);
    enabled_ = new QCheckBox("Enabled", this);
    enabled_->setObjectName("EnabledRB");
    enabled_->setChecked(e.Enabled);
    layout->addWidget(enabled_);
    auto* position = new QGroupBox("Position", this);
    auto* grid = new QGridLayout(position);
    static const char* const names[4] = {"LeftBox", "TopBox", "WidthBox", "HeightBox"};
    static const char* const labels[4] = {"Left", "Top", "Width", "Height"};
    // The four boxes fill a grid two pairs wide, with the label in an even column and its box to
    // the right. For i = 3 (Height) the label lands in row 1, column 2 and the box in row 1,
    // column 3. This index order is also the one Accept() uses for e.Boxes and for the box named
    // in a refusal.
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = new QLineEdit(Q(e.Boxes[static_cast<std::size_t>(i)]), position);
        boxes_[i]->setObjectName(names[i]);
        grid->addWidget(new QLabel(labels[i], position), i / 2, (i % 2) * 2);
        grid->addWidget(boxes_[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(position);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    auto* del = new QPushButton("Delete", this);
    del->setObjectName("Delete");
    layout->addWidget(del);
    connect(buttons.ok, &QPushButton::clicked, this, &ModifyHotAreaDlg::Accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Delete ends as accepted, just like OK. RunHotAreaDialog tells the two apart by comparing the
    // number of hot areas before and after. After the cascade area_ may no longer name the same
    // area, so nothing here uses it again.
    connect(del, &QPushButton::clicked, this, [this] {
        diagram::DeleteHotAreaCascade(d_, area_);
        accept();
    });
    enabled_->setFocus();
}

// Collects the widgets into a fresh entry and lets ApplyHotAreaEntry judge it. Message id 0 means
// it was taken and the dialog closes; otherwise the message is shown and the dialog stays open
// with the typed text intact.
void ModifyHotAreaDlg::Accept() {
    diagram::THotAreaEntry e;
    e.Name = S(name_->text());
    e.Enabled = enabled_->isChecked();
    // The numbers are handed over as typed text; this dialog does not parse or range check them.
    for (int i = 0; i < 4; ++i) e.Boxes[static_cast<std::size_t>(i)] = S(boxes_[i]->text());
    // Typed text that chooses no entry names no window.
    e.Host = host_->currentIndex() >= 0 && host_->currentText() == host_->itemText(host_->currentIndex())
                 ? host_->currentData().toInt()
                 : -1;
    const diagram::THotAreaRefusal r = diagram::ApplyHotAreaEntry(d_, area_, e);
    if (r.MessageId == 0) {
        accept();
        return;
    }
    SetMessageParam(1, r.Param);
    ShowMessageDialog(LoadMessageText(r.MessageId), mkError, true);
    // Box 0 to 3 is Left, Top, Width or Height, and selecting its text lets the user type over the
    // bad value. A value outside that range means the refusal is not about a box, and the focus
    // goes to the window choice.
    if (r.Box >= 0 && r.Box < 4) {
        boxes_[r.Box]->setFocus();
        boxes_[r.Box]->selectAll();
    } else {
        host_->setFocus();
    }
}

// The state must be prepared before this runs: Enabled is read at indexes 1 to 10, so it needs at
// least 11 entries, with index 0 unused here.
DiagPlotButtonDlg::DiagPlotButtonDlg(diagram::TPlotButtonDialogModel& s, QWidget* parent) : QDialog(parent), s_(s) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    setWindowTitle("Show Plot Window Button");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Button Caption", this));
    caption_ = new QLineEdit(Q(s.Caption), this);
    caption_->setObjectName("Edit1");
    layout->addWidget(caption_);
    bitmap_ = new QCheckBox("Show bitmap", this);
    bitmap_->setObjectName("ShowBitmapB");
    bitmap_->setChecked(s.ShowBitmap);
    layout->addWidget(bitmap_);
    auto* group = new QGroupBox("Plot Window", this);
    auto* grid = new QGridLayout(group);
    // Plot numbers start at 1 but the array at 0, so plot n is radios_[n - 1]. The grid has five
    // to a row: plot 7 gives 6 / 5 = 1 and 6 % 5 = 1, the second button of the second row.
    for (int n = 1; n <= 10; ++n) {
        radios_[n - 1] = new QRadioButton(QString::number(n), group);
        radios_[n - 1]->setObjectName(QString("RadioButton%1").arg(n));
        radios_[n - 1]->setEnabled(s.Enabled[static_cast<std::size_t>(n)]);
        radios_[n - 1]->setChecked(n == s.PlotNumber);
        grid->addWidget(radios_[n - 1], (n - 1) / 5, (n - 1) % 5);
        // Connected after setChecked, so filling in the dialog does not fire it. A change of
        // choice toggles two radios, one off and one on, and just the one going on may set the
        // number. If PlotNumber starts outside 1 to 10, no radio is checked and the number stays
        // until the user picks one.
        connect(radios_[n - 1], &QRadioButton::toggled, this, [this, n](bool on) {
            if (on) s_.PlotNumber = n;
        });
    }
    layout->addWidget(group);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    AddDelete(this, layout, diagram::ButtonDialogDeleted, s.DeleteShown);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        // The cut comes after the conversion to one byte per character, so it counts characters as
        // well as bytes: a caption of 300 keeps its first 255.
        s_.Caption = S(caption_->text()).substr(0, 255);
        s_.ShowBitmap = bitmap_->isChecked();
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The click handlers below hold references to caption, file and showBitmap, so the caller's
// variables must live until the dialog is gone. HelpButtonSetup meets this by passing locals and
// running the dialog with exec().
HelpButtonInfoDlg::HelpButtonInfoDlg(std::string& caption, std::string& file, bool& showBitmap, QWidget* parent)
    : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    setWindowTitle("Help Button Information");
    auto* layout = new QFormLayout(this);
    auto* captionBox = new QLineEdit(Q(caption), this);
    captionBox->setObjectName("Edit1");
    layout->addRow("Button Caption:", captionBox);
    file_ = new QLineEdit(Q(file), this);
    file_->setObjectName("Edit2");
    layout->addRow("Help File Name:", file_);
    auto* bitmap = new QCheckBox("Show bitmap", this);
    bitmap->setObjectName("CheckBox1");
    bitmap->setChecked(showBitmap);
    layout->addRow(bitmap);
    auto* browse = new QPushButton("Browse", this);
    browse->setObjectName("Browse");
    layout->addRow(browse);
    auto* row = new QHBoxLayout;
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, row);
    ok_ = buttons.ok;
    auto* del = new QPushButton("Delete", this);
    del->setObjectName("DeleteBtn");
    row->addWidget(del);
    layout->addRow(row);
    // textChanged fires just on a change, so the state of OK for the starting file name has to be
    // set by hand.
    ok_->setEnabled(diagram::HelpDialogAccepts(file));
    connect(file_, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(diagram::HelpDialogAccepts(S(file_->text()))); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const std::string chosen = Browse("Browse for help file",
                                          "Help files (*.hlp)|*.hlp|Text files (*.txt)|*.txt|HTML files (*.htm)|*.htm|All files (*.*)|*.*",
                                          "hlp");
        // setText raises textChanged when the name differs, which brings the OK button up to date
        // as if the name had been typed.
        if (!chosen.empty()) file_->setText(Q(chosen));
    });
    connect(ok_, &QPushButton::clicked, this, [this, captionBox, bitmap, &caption, &file, &showBitmap] {
        caption = S(captionBox->text());
        file = S(file_->text());
        showBitmap = bitmap->isChecked();
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Delete reports itself through the data, not the result code: the dialog ends as accepted
    // with both strings empty. It does not pass through the HelpDialogAccepts check, and
    // showBitmap keeps the caller's value.
    connect(del, &QPushButton::clicked, this, [this, &caption, &file] {
        caption.clear();
        file.clear();
        accept();
    });
}

DiagLinkButtonDlg::DiagLinkButtonDlg(diagram::TLinkButtonDialogModel& s, QWidget* parent) : QDialog(parent), s_(s) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    setWindowTitle("Link Button Properties");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Button Caption", this));
    auto* caption = new QLineEdit(Q(s.Caption), this);
    caption->setObjectName("Edit1");
    layout->addWidget(caption);
    layout->addWidget(new QLabel("Button Bitmap", this));
    auto* image = new QComboBox(this);
    image->setObjectName("ImageBox");
    for (int i = 0; i <= 24; ++i) image->addItem(QString::number(i));
    // The item's position is the bitmap number, so no item data is needed. A stored number outside
    // 0 to 24 is pulled to the nearest end, for example 30 to 24, and OK then writes back 24.
    image->setCurrentIndex(std::clamp(s.GlyphIndex, 0, 24));
    layout->addWidget(image);
    auto* grid = new QGridLayout;
    static const char* const captions[5] = {"Start External Program", "Open QEL File", "Open Distributable File",
                                            "Open Child Window", "Play Macro (adapted)"};
    static const char* const names[5] = {"ExternalRB", "OpenQELRB", "DistributableRB", "ChildWindowRB", "PlayRB"};
    // Link kinds run from 1 to 5 in the order of these captions, and kind k sits in grid row k -
    // 1. No radio may be checked inside this loop: toggled would run Choose(), which touches
    // fields that are not created until further down.
    for (int k = 1; k <= 5; ++k) {
        radios_[k - 1] = new QRadioButton(captions[k - 1], this);
        radios_[k - 1]->setObjectName(names[k - 1]);
        grid->addWidget(radios_[k - 1], k - 1, 0);
        connect(radios_[k - 1], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) Choose(k);
        });
    }
    program_ = new QLineEdit(Q(s.ProgramText), this);
    program_->setObjectName("ExternalEdit");
    browseProgram_ = new QPushButton("Browse", this);
    browseProgram_->setObjectName("BrowseExt");
    // An empty model text shows as the pattern *.QEL, and if the user leaves it there, OK puts
    // that pattern into ModelText.
    model_ = new QLineEdit(Q(s.ModelText.empty() ? "*.QEL" : s.ModelText), this);
    model_->setObjectName("OpenQELEdit");
    browseModel_ = new QPushButton("Browse", this);
    browseModel_->setObjectName("BrowseQEL");
    distributable_ = new QSpinBox(this);
    distributable_->setObjectName("DistribEdit");
    distributable_->setRange(1, 5);
    // The spin box holds its value within 1 to 5, so a stored 0 shows as 1, and OK writes back 1.
    distributable_->setValue(s.DistributableModel);
    child_ = new QComboBox(this);
    child_->setObjectName("ChildNameList");
    for (const std::string& n : s.ChildNames) child_->addItem(Q(n));
    // ChildChoice counts from 1, with 0 for no choice, while the combo box counts from 0. Choice 3
    // selects index 2, and OK turns it back into 3. An empty list has index -1, which OK stores as
    // 0.
    if (s.ChildChoice > 0) child_->setCurrentIndex(s.ChildChoice - 1);
    macro_ = new QLineEdit(Q(s.MacroText), this);
    macro_->setObjectName("MacroInfoEdit");
    grid->addWidget(program_, 0, 1);
    grid->addWidget(browseProgram_, 0, 2);
    grid->addWidget(model_, 1, 1);
    grid->addWidget(browseModel_, 1, 2);
    grid->addWidget(distributable_, 2, 1);
    grid->addWidget(child_, 3, 1);
    grid->addWidget(macro_, 4, 1);
    layout->addLayout(grid);
    radios_[diagram::LinkChildWindow - 1]->setEnabled(s.ChildWindowEnabled);
    const int kind = std::clamp(s.LinkKind, 1, 5);
    // This has to wait until the input fields exist. Choose() also stores the clamped kind, so a
    // LinkKind of 0 becomes 1 in the state before the user does anything.
    Choose(kind);
    radios_[kind - 1]->setChecked(true);
    connect(browseProgram_, &QPushButton::clicked, this, [this] {
        const std::string f = Browse({}, "Applications (*)|*", {});
        if (!f.empty()) program_->setText(Q(f));
    });
    connect(browseModel_, &QPushButton::clicked, this, [this] {
        const std::string f = Browse({}, "QEL files (.QEL)|*.QEL", "QEL");
        if (!f.empty()) model_->setText(Q(f));
    });
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    AddDelete(this, layout, diagram::ButtonDialogDeleted, s.DeleteShown);
    // LinkKind is missing from this copy because Choose() has kept it current. The text of
    // disabled fields is copied too. The state's own Accept() comes after the copies, since it
    // takes no arguments and has just the state to work from.
    connect(buttons.ok, &QPushButton::clicked, this, [this, caption, image] {
        s_.Caption = S(caption->text());
        s_.GlyphIndex = image->currentIndex();
        s_.ProgramText = S(program_->text());
        s_.ModelText = S(model_->text());
        s_.DistributableModel = distributable_->value();
        s_.ChildChoice = child_->currentIndex() + 1;
        s_.MacroText = S(macro_->text());
        s_.Accept();
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Records the kind and enables the inputs that belong to it, a Browse button together with its
// edit. The other inputs are disabled but not cleared, so switching back to a kind finds its text
// still there.
void DiagLinkButtonDlg::Choose(int kind) {
    s_.LinkKind = kind;
    program_->setEnabled(kind == diagram::LinkProgram);
    browseProgram_->setEnabled(kind == diagram::LinkProgram);
    model_->setEnabled(kind == diagram::LinkModelFile);
    browseModel_->setEnabled(kind == diagram::LinkModelFile);
    distributable_->setEnabled(kind == diagram::LinkDistributable);
    child_->setEnabled(kind == diagram::LinkChildWindow);
    macro_->setEnabled(kind == diagram::LinkMacro);
}

CalcButtonDlg::CalcButtonDlg(std::string& caption, int16_t& action, bool& showBitmap, bool& skip, QWidget* parent)
    : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::DiagramEditing);
    setWindowTitle("Calculate Button Characteristics");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Caption", this));
    auto* captionBox = new QLineEdit(Q(caption), this);
    captionBox->setObjectName("Edit1");
    layout->addWidget(captionBox);
    auto* bitmap = new QCheckBox("Show bitmap", this);
    bitmap->setObjectName("ShowBitmapB");
    bitmap->setChecked(showBitmap);
    layout->addWidget(bitmap);
    auto* box = new QGroupBox("Action", this);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    int tag = 0;
    // The button's id in the group is the action number, counted from 0 in the order listed, so
    // Min/Max is 2. Reordering this list would change the meaning of stored actions.
    for (const char* c : {"Solve", "Solve Table", "Min/Max", "Min/Max Table"}) {
        auto* r = new QRadioButton(c, box);
        group->addButton(r, tag++);
        column->addWidget(r);
    }
    // An action outside 0 to 3 selects the nearest end. One radio is thus checked from the start,
    // and since the group is exclusive a click cannot uncheck it, so checkedId() below does not
    // return -1.
    if (QAbstractButton* checked = group->button(std::clamp<int>(action, 0, 3))) checked->setChecked(true);
    layout->addWidget(box);
    auto* skipBox = new QCheckBox("Skip confirmations", this);
    skipBox->setObjectName("SkipConfirmsCB");
    skipBox->setChecked(skip);
    layout->addWidget(skipBox);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    AddDelete(this, layout, diagram::CalcDialogDeleted);
    // The arguments are written here and nowhere else. Cancel and Delete leave them as they came,
    // and Delete is known by its result code. They are captured by reference and must outlive the
    // dialog, while the widget pointers are copied.
    connect(buttons.ok, &QPushButton::clicked, this, [=, this, &caption, &action, &showBitmap, &skip] {
        caption = S(captionBox->text());
        showBitmap = bitmap->isChecked();
        skip = skipBox->isChecked();
        action = static_cast<int16_t>(group->checkedId());
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace qel
