/*
 * Lets the user change how a group of variables is displayed. The menus, the units field and the
 * colour boxes each write to selection_ as soon as they are used; the menus and the units field
 * then call ShowChoice, which reads selection_ back to set captions and enabled states. OK and
 * Cancel only close the dialog with their result. The choices go to the variables in Apply, which
 * neither button calls.
 */
#include "windows/ui/FormatSolnDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/base/RunState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/settings/Settings.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in Format Selected Variables opens this help page.

namespace {

// Entries are added in the order of the colour numbers, so a box index is itself a colour number
// and the handlers can pass it on unchanged: entry 3 shows table(3) and is labelled 3.
QComboBox* ColourBox(uint32_t (*table)(int32_t), int current) {
    auto* box = new QComboBox;
    for (int i = 0; i <= 9; ++i) {
        QPixmap swatch(40, 12);
        swatch.fill(QColor::fromRgb(table(i)));
        box->addItem(QIcon(swatch), QString::number(i));
    }
    box->setCurrentIndex(current);
    return box;
}

// A click only opens the menu. The button does not own the menu, which belongs to the dialog, and
// it gets its own parent when the grid layout takes it in.
QPushButton* Panel(QMenu* menu) {
    auto* b = new QPushButton;
    b->setMenu(menu);
    return b;
}

}  // namespace

FormatSolnDlg::FormatSolnDlg(int32_t module, int32_t variable, QWidget* parent)
    : QDialog(parent), selection_(module, variable) {
    SetHelpTopic(this, HelpTopic::SolutionWindow);
    setWindowTitle(QStringLiteral("Format Selected Variables"));
    kindMenu_ = new QMenu(this);
    // The comma runs the setter first and ShowChoice second, so the captions are read from the
    // changed selection.
    kindMenu_->addAction(QStringLiteral("Auto format"), this, [this] { selection_.SetKind(FormatAutomatic), ShowChoice(); });
    kindMenu_->addAction(QStringLiteral("&Fixed decimal"), this, [this] { selection_.SetKind(FormatFixed), ShowChoice(); });
    kindMenu_->addAction(QStringLiteral("&Exponential"), this, [this] { selection_.SetKind(FormatExponential), ShowChoice(); });
    digitMenu_ = new QMenu(this);
    // d is captured by value because the loop variable is gone by the time an item is chosen.
    for (int d = 0; d <= 9; ++d) digitMenu_->addAction(QString::number(d), this, [this, d] { selection_.SetDigits(d), ShowChoice(); });
    styleMenu_ = new QMenu(this);
    const char* styles[] = {"Normal", "Underline", "Bold", "Box"};
    // Styles count from 1 and the array from 0, so style 3 takes styles[2], Bold. Hidden is added
    // apart, with its value from dsHidden.
    for (int s = 1; s <= 4; ++s)
        styleMenu_->addAction(QString::fromLatin1(styles[s - 1]), this, [this, s] { selection_.SetStyle(s), ShowChoice(); });
    styleMenu_->addSeparator();
    styleMenu_->addAction(QStringLiteral("Hidden"), this, [this] { selection_.SetStyle(dsHidden), ShowChoice(); });
    complexMenu_ = new QMenu(this);
    const char* forms[] = {"Rectangular", "Polar (degrees)", "Polar (radians)"};
    for (int f = 0; f <= 2; ++f)
        complexMenu_->addAction(QString::fromLatin1(forms[f]), this, [this, f] { selection_.SetComplexForm(f), ShowChoice(); });

    kind_ = Panel(kindMenu_);
    digits_ = Panel(digitMenu_);
    style_ = Panel(styleMenu_);
    complex_ = Panel(complexMenu_);
    units_ = new QLineEdit(platform::FromWindows1252(selection_.Choice().Units));
    units_->setMaxLength(30);
    // Connected after the field is filled, so opening the dialog does not write the units back.
    connect(units_, &QLineEdit::textChanged, this, [this](const QString& t) {
        selection_.Choice().Units = platform::ToWindows1252(t);
        ShowChoice();
    });
    foreground_ = ColourBox(&DisplayTextColor, selection_.Choice().Parts.TextColor);
    background_ = ColourBox(&DisplayHighlightColor, selection_.Choice().Parts.Highlight);
    // ColourBox has set the current entry before this connection, so only later changes reach the
    // selection.
    connect(foreground_, &QComboBox::currentIndexChanged, this, [this](int i) { selection_.SetTextColor(i); });
    connect(background_, &QComboBox::currentIndexChanged, this, [this](int i) { selection_.SetHighlight(i); });

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    formatLabel_ = new QLabel(QStringLiteral("Format:"));
    grid->addWidget(formatLabel_, 0, 0);
    grid->addWidget(kind_, 0, 1);
    grid->addWidget(digits_, 0, 2);
    grid->addWidget(complex_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Units:")), 1, 0);
    grid->addWidget(units_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Hilite:")), 2, 0);
    grid->addWidget(style_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("FG:")), 3, 0);
    grid->addWidget(foreground_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("BG:")), 3, 2);
    grid->addWidget(background_, 3, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The button already has a parent through the grid; made visible without one, it would open as
    // a window of its own.
    complex_->setVisible(Preferences.ComplexMode != 0);
    ShowChoice();
    units_->setFocus();
}

// Only reads the selection and leaves the units field alone, so a call from that field's handler
// cannot raise another textChanged.
void FormatSolnDlg::ShowChoice() {
    const TFormatChoice& c = selection_.Choice();
    kind_->setText(QString::fromStdString(selection_.KindCaption()));
    digits_->setText(QString::number(c.Format.Digits));
    style_->setText(QString::fromStdString(selection_.StyleCaption()));
    complex_->setText(QString::fromStdString(selection_.ComplexCaption()));
    kind_->setEnabled(selection_.KindEnabled());
    formatLabel_->setEnabled(c.Parts.Style != dsHidden);
    digits_->setEnabled(selection_.DigitsEnabled());
    complex_->setEnabled(selection_.ComplexEnabled());
}

// Marks the document as unsaved on every call, even when the choices equal the formats the
// variables already had.
void FormatSolnDlg::Apply(TFormatUndoList& undo) {
    selection_.Apply(undo);
    DocumentSaved = 0;
}

}  // namespace qel
