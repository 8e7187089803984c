/*
 * Builds and runs the dialog that edits a table column's format. The constructor makes a
 * TColumnFormatDialogModel, fills the widgets from it and connects them back. Colour, style,
 * digits and target position go to the model as they change, while title and units are read only
 * on OK. After a style or digit change ShowExample redraws the format group from the model, so the
 * widgets keep no format state of their own. OK calls the model's Apply, Delete calls its
 * DeleteColumn, and Cancel closes without calling either.
 */
#include "tables/ui/FormatTableDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/Platform.h"
#include "platform/qt/NamedWidget.h"
#include "platform/qt/TextCodec.h"
#include "tables/TableCellDisplay.h"

namespace qel {

namespace {

// Unpacks a colour stored as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the
// lowest 24 are ignored.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// One entry of the style menu: the action's object name, its caption with an optional '&' shortcut
// mark, and the format kind passed to SetKind.
struct TStyleItem {
    const char* name;
    const char* caption;
    uint8_t kind;
};
// Without its '&', a caption must equal what StyleText() returns for that kind, or the menu opens
// with no item marked. ShowExample finds the "String1" entry by that name.
constexpr TStyleItem StyleItems[] = {
    {"A1", "&Auto format", FormatAutomatic},
    {"F1", "&Fixed decimal", FormatFixed},
    {"E1", "Exponential", FormatExponential},
    {"String1", "String", FormatString},
};

}  // namespace

FormatTableDlg::FormatTableDlg(TTableForm& table, int32_t column, const TGridRect& selection, QWidget* parent)
    : QDialog(parent), session_(std::make_unique<TColumnFormatDialogModel>(table, column, selection)) {
    setObjectName(QStringLiteral("FormatTableDlg"));
    // CustomizeWindowHint turns off the default title bar controls, so only the title named here
    // is requested and no close button. Esc and Cancel still reject the dialog.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(platform::FromWindows1252(session_->Caption()));
    SetHelpTopic(this, HelpTopic::TableColumn);
    auto* layout = new QVBoxLayout(this);

    headerGroup_ = new QGroupBox(QStringLiteral("Column Header"), this);
    auto* header = new QGridLayout(headerGroup_);
    title_ = platform::NamedWidget<QLineEdit>("Title", platform::FromWindows1252(session_->Title), headerGroup_);
    title_->setMaxLength(30);
    units_ = platform::NamedWidget<QLineEdit>("Units", platform::FromWindows1252(session_->Units), headerGroup_);
    units_->setMaxLength(30);
    header->addWidget(new QLabel(QStringLiteral("Title"), headerGroup_), 0, 0);
    header->addWidget(title_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Units"), headerGroup_), 1, 0);
    header->addWidget(units_, 1, 1);
    title_->setEnabled(session_->TitleEnabled());

    formatGroup_ = platform::NamedWidget<QGroupBox>("FormatGroup", this);
    auto* format = new QGridLayout(formatGroup_);
    stylebox_ = platform::NamedWidget<QPushButton>("Stylebox", formatGroup_);
    digitBox_ = platform::NamedWidget<QPushButton>("DigitBox", formatGroup_);
    digitLabel_ = new QLabel(QStringLiteral("Digits"), formatGroup_);
    format->addWidget(new QLabel(QStringLiteral("Style"), formatGroup_), 0, 0);
    format->addWidget(stylebox_, 0, 1);
    format->addWidget(digitLabel_, 0, 2);
    format->addWidget(digitBox_, 0, 3);
    colorBox_ = platform::NamedWidget<QComboBox>("ColorBox", formatGroup_);
    for (std::size_t i = 0; i < TableColors.size(); ++i) {
        QPixmap swatch(24, 12);
        swatch.fill(FromRgb(TableColors[i]));
        colorBox_->addItem(QIcon(swatch), QString::fromLatin1(TableColorNames[i]));
    }
    colorBox_->setCurrentIndex(session_->ColorIndex);
    format->addWidget(new QLabel(QStringLiteral("Background"), formatGroup_), 1, 0);
    format->addWidget(colorBox_, 1, 1, 1, 3);
    // Connected only after the box is filled and its index set: adding the first item to an empty
    // combo box moves its index from -1 to 0, which would overwrite the model's ColorIndex.
    connect(colorBox_, &QComboBox::currentIndexChanged, this, [this](int index) { session_->ColorIndex = index; });

    stylePopUp_ = platform::NamedWidget<QMenu>("StylePopUp", this);
    for (const TStyleItem& item : StyleItems) {
        QAction* a = stylePopUp_->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setCheckable(true);
        const uint8_t kind = item.kind;
        connect(a, &QAction::triggered, this, [this, kind] {
            session_->SetKind(kind);
            ShowExample();
        });
    }
    digitPopUp_ = platform::NamedWidget<QMenu>("DigitPopUp", this);
    for (int16_t d = 0; d <= 9; ++d) {
        QAction* a = digitPopUp_->addAction(QString::number(d));
        // The final '1' is appended separately because "%11" would be read as place marker 11.
        // Digit 3 gives the name "N31".
        a->setObjectName(QStringLiteral("N%1").arg(d) + QLatin1Char('1'));
        a->setCheckable(true);
        // The digit is captured by value, since the action fires long after the loop variable is
        // gone.
        connect(a, &QAction::triggered, this, [this, d] {
            session_->SetDigits(d);
            ShowExample();
        });
    }
    // The popups open at their panel, the current item marked.
    connect(stylebox_, &QPushButton::clicked, this, [this] {
        // Marks are set anew at each opening because a checkable action toggles itself when
        // clicked. text() returns a copy, so removing '&' leaves the menu's shortcut intact.
        for (QAction* a : stylePopUp_->actions()) a->setChecked(a->text().remove('&') == QString::fromStdString(session_->StyleText()));
        stylePopUp_->exec(stylebox_->mapToGlobal(QPoint(0, stylebox_->height())));
    });
    connect(digitBox_, &QPushButton::clicked, this, [this] {
        for (QAction* a : digitPopUp_->actions()) a->setChecked(a->text().toInt() == session_->Format().Digits);
        digitPopUp_->exec(digitBox_->mapToGlobal(QPoint(0, digitBox_->height())));
    });

    positionGroup_ = new QGroupBox(QStringLiteral("Position"), this);
    auto* position = new QHBoxLayout(positionGroup_);
    position->addWidget(new QLabel(QStringLiteral("Move to column number "), positionGroup_));
    colEdit_ = platform::NamedWidget<QLineEdit>("ColEdit", QString::number(session_->Target()), positionGroup_);
    // Each 9 permits a digit but does not require one, so the box takes zero to three digits.
    colEdit_->setInputMask(QStringLiteral("999"));
    colEdit_->setMaximumWidth(48);
    position->addWidget(colEdit_);
    spinUp_ = platform::NamedWidget<QToolButton>("SpinCOLUp", positionGroup_);
    spinUp_->setArrowType(Qt::UpArrow);
    spinDown_ = platform::NamedWidget<QToolButton>("SpinCOLDown", positionGroup_);
    spinDown_->setArrowType(Qt::DownArrow);
    position->addWidget(spinUp_);
    position->addWidget(spinDown_);
    position->addStretch();
    // Writes back the model's own target, which need not be the number typed. setText does not
    // emit textEdited, so this never re-enters the typing handler below.
    auto showTarget = [this] { colEdit_->setText(QString::number(session_->Target())); };
    connect(spinUp_, &QToolButton::clicked, this, [this, showTarget] {
        session_->SpinUp();
        showTarget();
    });
    connect(spinDown_, &QToolButton::clicked, this, [this, showTarget] {
        session_->SpinDown();
        showTarget();
    });
    // Each keystroke reaches the model, but the box is not rewritten here, so a half-typed number
    // is left alone.
    connect(colEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { session_->TargetTyped(platform::ToWindows1252(text.trimmed())); });
    connect(colEdit_, &QLineEdit::editingFinished, this, [this, showTarget] {
        session_->TargetTyped(platform::ToWindows1252(colEdit_->text().trimmed()));
        // An emptied box stays empty instead of being refilled with the target.
        if (!colEdit_->text().trimmed().isEmpty()) showTarget();
    });

    auto* buttons = new QHBoxLayout;
    deleteBtn_ = platform::NamedWidget<QPushButton>("DeleteBtn", QStringLiteral("Delete"), this);
    okBtn_ = platform::NamedWidget<QPushButton>("OKBtn", QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = platform::NamedWidget<QPushButton>("CancelBtn", QStringLiteral("Cancel"), this);
    buttons->addWidget(deleteBtn_);
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteBtn_, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

    // Several columns: the format group first, nothing of header or position.
    const bool many = session_->ManyColumns();
    if (!many) layout->addWidget(headerGroup_);
    layout->addWidget(formatGroup_);
    if (!many) layout->addWidget(positionGroup_);
    // Both groups remain children of the dialog even when left out of the layout, so they must be
    // hidden or they would show unplaced. They are still created because OKBtnClick reads their
    // edits in either case.
    headerGroup_->setVisible(!many);
    positionGroup_->setVisible(!many);
    deleteBtn_->setVisible(session_->DeleteShown());
    layout->addLayout(buttons);
    // Needs the style menu, both buttons and the digit label to exist already.
    ShowExample();
    if (session_->TitleEnabled()) title_->setFocus();
    else units_->setFocus();
}

FormatTableDlg::~FormatTableDlg() = default;

// Call after any change of kind or digits: the caption, both button texts and what is enabled all
// come from the model, and a new style may switch the digits on or off.
void FormatTableDlg::ShowExample() {
    formatGroup_->setTitle(platform::FromWindows1252(session_->FormatGroupCaption()));
    stylebox_->setText(QString::fromStdString(session_->StyleText()));
    stylebox_->setEnabled(session_->StyleEnabled());
    digitBox_->setText(QString::number(session_->Format().Digits));
    digitBox_->setEnabled(session_->DigitsEnabled());
    digitLabel_->setEnabled(session_->DigitsEnabled());
    for (QAction* a : stylePopUp_->actions())
        if (a->objectName() == QLatin1String("String1")) a->setEnabled(session_->StringStyleEnabled());
}

// The edits are copied into the model first, since TitleTooLong and Apply work on the model and
// not on the widgets.
void FormatTableDlg::OKBtnClick() {
    session_->Title = platform::ToWindows1252(title_->text());
    session_->Units = platform::ToWindows1252(units_->text());
    session_->TargetTyped(platform::ToWindows1252(colEdit_->text().trimmed()));
    if (session_->TitleTooLong()) {
        SetMessageParam(1, std::to_string(ColumnTitleLimit));
        // Yes returns to the title with the dialog still open and nothing applied; any other
        // answer goes on to Apply with the long title.
        if (ShowMessageDialog(LoadMessageText(MsgColumnTitleTooLong), mkWarningYesNo, false) == platform::mrYes) {
            title_->setFocus();
            title_->selectAll();
            return;
        }
    }
    session_->Apply();
    accept();
}

// Closes with DeleteResult, 6, which differs from QDialog's Accepted (1) and Rejected (0), so the
// caller can tell a deletion from OK or Cancel. Pending edits are not applied.
void FormatTableDlg::DeleteBtnClick() {
    session_->DeleteColumn();
    done(DeleteResult);
}

}  // namespace qel
