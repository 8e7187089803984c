/*
 * Shows the constants in a sortable table, pastes the chosen one into the editor and lets the user
 * add new ones. ConstantDlg keeps no constants of its own in the table: it refills the grid from
 * its model after a sort or an addition, and hands row numbers back to the model. NewConstDlg
 * collects one constant and closes with OK only when the entries make a valid one. An addition
 * turns the dialog from pasting to storing, and leaving by reject cancels in the model first. The
 * size and column widths outlive the dialog in file-level variables.
 */
#include "windows/ui/ConstantDlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include "core/base/RunState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"

namespace qel {

namespace {

QString Text(const std::string& text) { return platform::FromWindows1252(text); }
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Qt would otherwise make a focused button the default one; this way Enter goes to the button
    // marked with setDefault.
    button->setAutoDefault(false);
    return button;
}

// The dialog's size and its first three column widths, kept while the program runs.
QSize KeptSize;
std::array<int, 3> KeptWidths{};

// 1.0 stands for 96 dpi, so a screen of 144 dpi gives 1.5. Without a widget or a screen the sizes
// stay unscaled.
double Scale(const QWidget* w) {
    const QScreen* screen = w ? w->screen() : nullptr;
    return screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
}

}  // namespace

NewConstDlg::NewConstDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NewConstDlg"));
    setWindowTitle(QStringLiteral("Add New Constant"));
    SetHelpTopic(this, HelpTopic::Constants);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = Edit("NameE", this);
    description_ = Edit("DescriptE", this);
    description_->setMinimumWidth(280);
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("Description"), description_);
    layout->addLayout(form);
    auto* values = new QGridLayout;
    values->addWidget(new QLabel(QStringLiteral("Value"), this), 0, 1);
    values->addWidget(new QLabel(QStringLiteral("Units"), this), 0, 2);
    siValue_ = Edit("SIValueE", this);
    siUnits_ = Edit("SIUnitsE", this);
    enValue_ = Edit("EngValueE", this);
    enUnits_ = Edit("EngUnitsE", this);
    values->addWidget(new QLabel(QStringLiteral("SI"), this), 1, 0);
    values->addWidget(siValue_, 1, 1);
    values->addWidget(siUnits_, 1, 2);
    values->addWidget(new QLabel(QStringLiteral("Eng"), this), 2, 0);
    values->addWidget(enValue_, 2, 1);
    values->addWidget(enUnits_, 2, 2);
    layout->addLayout(values);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = Button("OKBtn", "OK", this);
    ok_->setDefault(true);
    convert_ = Button("ConvertBtn", "Convert", this);
    convert_->setEnabled(false);
    auto* cancel = Button("CancelBtn", "Cancel", this);
    buttons->addWidget(ok_);
    buttons->addWidget(convert_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Either value can decide whether there is something to convert, so both are watched. The
    // check also runs when ShowValues writes the fields, since textChanged fires for changes made
    // by the program too.
    for (QLineEdit* value : {siValue_, enValue_})
        connect(value, &QLineEdit::textChanged, this, [this] { convert_->setEnabled(ConvertEnabled(Taken())); });
    connect(convert_, &QPushButton::clicked, this, [this] { ConvertClick(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The order has to follow the members of NewConstantEntries: all six are strings, so a swap would
// compile without complaint.
NewConstantEntries NewConstDlg::Taken() const {
    return {Text(name_), Text(description_), Text(siValue_), Text(siUnits_), Text(enValue_), Text(enUnits_)};
}

// Only the two values are written back; names and units stay as the user typed them.
void NewConstDlg::ShowValues(const NewConstantEntries& e) {
    siValue_->setText(Text(e.siValue));
    enValue_->setText(Text(e.englishValue));
}

// Sends the user to the field that was refused, with its text selected so that typing replaces it.
// For a field other than the name and the two values the focus stays where it is.
void NewConstDlg::ReturnTo(NewConstantField field) {
    QLineEdit* edit = field == NewConstantField::Name      ? name_
                      : field == NewConstantField::SIValue ? siValue_
                      : field == NewConstantField::EnglishValue ? enValue_
                                                                : nullptr;
    if (!edit) return;
    edit->setFocus();
    edit->selectAll();
}

void NewConstDlg::ConvertClick() {
    // Works on a copy of the entries, so a failed conversion leaves the fields as typed.
    NewConstantEntries e = Taken();
    NewConstantField field = NewConstantField::None;
    if (!ConvertConstantValues(e, field)) return ReturnTo(field);
    ShowValues(e);
}

void NewConstDlg::OKBtnClick() {
    NewConstantEntries e = Taken();
    NewConstantField field = NewConstantField::None;
    // On success constant_ holds the new constant, which the caller fetches after exec has
    // returned Accepted. On failure the dialog stays open.
    if (!MakeNewConstant(e, constant_, field)) return ReturnTo(field);
    accept();
}

ConstantDlg::ConstantDlg(EquationWindowServices& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("ConstantDlg"));
    setWindowTitle(QStringLiteral("Constants"));
    SetHelpTopic(this, HelpTopic::Constants);
    setMinimumSize(350, 200);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("ConstantGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Value"),
                                      QStringLiteral("Units")});
    QFont bold = grid_->horizontalHeader()->font();
    bold.setBold(true);
    grid_->horizontalHeader()->setFont(bold);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setWordWrap(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    paste_ = Button("OKBtn", "Paste", this);
    paste_->setDefault(true);
    store_ = Button("StoreBtn", "Store", this);
    // Store takes the place of Paste once a constant has been added; see AddBtnClick.
    store_->hide();
    add_ = Button("AddBtn", "Add", this);
    cancel_ = Button("CancelBtn", "Done", this);
    buttons->addWidget(paste_);
    buttons->addWidget(store_);
    buttons->addWidget(add_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // The column number is cast straight to ConstantColumn, so the enum must keep the order of the
    // grid's columns.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        model_.Sort(static_cast<ConstantColumn>(column));
        Fill();
    });
    // The grid's row number is used as the model's, which holds because Fill shows the rows in the
    // model's order. With no current row it is -1, and the dialog closes without pasting.
    connect(paste_, &QPushButton::clicked, this, [this] {
        const int row = grid_->currentRow();
        if (row >= 0) model_.Paste(static_cast<std::size_t>(row), editor_);
        accept();
    });
    // The first press of the double click has already made the row current, so the button's
    // handler finds it.
    connect(grid_, &QTableWidget::cellDoubleClicked, paste_, &QPushButton::click);
    connect(add_, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(store_, &QPushButton::clicked, this, [this] {
        // A file that cannot be written keeps the dialog open after its message.
        if (model_.Store()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    // finished is emitted after accept and reject alike, so the size is kept however the dialog
    // ends. The fourth width isn't kept because that column stretches.
    connect(this, &QDialog::finished, this, [this] {
        KeptSize = size();
        for (int k = 0; k < 3; ++k) KeptWidths[static_cast<std::size_t>(k)] = grid_->columnWidth(k);
    });
    Fill();
    if (grid_->rowCount() > 0) grid_->selectRow(0);
    const double scale = Scale(parent);
    // A default QSize is invalid, which marks the first opening of the run; KeptWidths is still
    // all zeros then.
    if (KeptSize.isValid()) {
        // The user's widths of the last opening, again never narrower than a text:
        // a constant added since may hold a longer value.
        FitColumns({KeptWidths[0], KeptWidths[1], KeptWidths[2]}, KeptSize);
    } else {
        // At a scale of 1.5 the columns ask for 150, 420 and 142 pixels and the dialog for 930 by
        // 540, fractions being cut off.
        FitColumns({static_cast<int>(100 * scale), static_cast<int>(280 * scale), static_cast<int>(95 * scale)},
                   QSize(static_cast<int>(620 * scale), static_cast<int>(360 * scale)));
    }
}

void ConstantDlg::FitColumns(const std::array<int, 3>& widths, QSize size) {
    // Each width widened to the column's widest text: a value or a name cut short
    // reads as another number or constant.
    int columns = 0;
    // Fits each column to its contents first and then takes the larger of that and the wanted
    // width. The fourth width is counted but not set, as the header stretches the last column.
    for (int k = 0; k < 4; ++k) {
        grid_->resizeColumnToContents(k);
        const int wanted = k < 3 ? std::max(widths[static_cast<std::size_t>(k)], grid_->columnWidth(k)) : grid_->columnWidth(k);
        if (k < 3) grid_->setColumnWidth(k, wanted);
        columns += wanted;
    }
    const QMargins margins = layout()->contentsMargins();
    // Adds what surrounds the columns: the frame on both sides, the layout's margins, a vertical
    // scroll bar and 4 spare pixels. Columns of 535 with a frame of 1, margins of 9 and a bar of
    // 16 need 575, so a dialog 620 wide keeps its width.
    const int room = columns + 2 * grid_->frameWidth() + margins.left() + margins.right() +
                     grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_) + 4;
    int width = std::max(size.width(), room);
    // The screen has the last word: if the columns need more than its width, the dialog is
    // narrower than they are.
    if (const QScreen* screen = this->screen()) width = std::min(width, screen->availableGeometry().width());
    resize(width, size.height());
}

// Rewrites the grid from the model. The table owns the items and deletes the one that setItem
// replaces, so refilling doesn't leak. The order of cells must match the header labels.
void ConstantDlg::Fill() {
    const std::vector<ConstantRow> rows = model_.Rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ConstantRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* cells[] = {&row.name, &row.description, &row.value, &row.units};
        for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem(Text(*cells[c])));
    }
}

void ConstantDlg::AddBtnClick() {
    NewConstDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The model says where the new constant stands. The grid has to be refilled before that row is
    // selected, because until then it may not exist there.
    const std::size_t row = model_.Add(dialog.Constant());
    Fill();
    grid_->selectRow(static_cast<int>(row));
    // From here on there is something to save, so Store becomes the default button and Done turns
    // into Cancel. Further constants can still be added before storing.
    paste_->hide();
    store_->show();
    store_->setDefault(true);
    cancel_->setText(QStringLiteral("Cancel"));
}

// Escape and the window's close button also arrive here, as QDialog sends both to this virtual
// method. accept doesn't, so Paste and a successful Store leave the model uncancelled.
void ConstantDlg::reject() {
    model_.Cancel();
    QDialog::reject();
}

// exec blocks until the dialog is closed, so editor, which the dialog holds by reference, only has
// to live through this call.
void ConstantsCommand(EquationWindowServices& editor, QWidget* parent) {
    ConstantDlg dialog(editor, parent);
    dialog.exec();
}

}  // namespace qel
