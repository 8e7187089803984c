/*
 * Builds and runs one dialog that serves three jobs, chosen by items_: runs of the Parametric
 * table, rows of the Lookup table or columns of the Lookup table. The constructor creates and
 * connects the widgets and asks the table, if there is one, for an undo copy. OK packs the radio
 * buttons and the two raw entry texts into a TReshapeRequest and hands it to the column or the row
 * function, whose outcome decides whether the dialog closes. Cancel gives the undo copy up.
 */
#include "tables/ui/InsertDeleteDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/OkCancelRow.h"
#include "platform/qt/NamedWidget.h"
#include "platform/qt/TextCodec.h"
#include "tables/TableWindowShow.h"
#include "tables/ui/TableChgDlg.h"

namespace qel {

namespace {

using platform::NamedWidget;

QRadioButton* NamedRadio(const char* name, const QString& text, QWidget* parent) {
    return NamedWidget<QRadioButton>(name, text, parent);
}

}  // namespace

// Rows and columns of the Lookup table share one kind, so the choice between those two has to be
// made on items_ and not on this value.
int32_t InsertDeleteDlg::TableKind() const {
    return items_ == TReshapeItems::ParametricRuns ? ParametricTableKind : LookupTableKind;
}

InsertDeleteDlg::InsertDeleteDlg(TReshapeItems items, QWidget* parent) : QDialog(parent), items_(items) {
    setObjectName(items == TReshapeItems::LookupColumns ? QStringLiteral("InsertColsDlg") : QStringLiteral("InsertRunsDlg"));
    // CustomizeWindowHint drops the default title bar controls, so the window has a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const bool columns = items == TReshapeItems::LookupColumns;
    // TableKind() reads items_, which the initializer list has already set. These texts serve runs
    // and rows; columns have their own literals.
    const TInsertRowsTexts texts = InsertRowsTextsOf(TableKind());
    setWindowTitle(columns ? QStringLiteral("Insert or Delete Lookup Table Columns") : QString::fromLatin1(texts.Caption));
    SetHelpTopic(this, HelpTopic::TablesMenu);
    auto* layout = new QVBoxLayout(this);
    auto* mode = new QGroupBox(this);
    auto* modeLayout = new QVBoxLayout(mode);
    insert_ = NamedRadio("InsertButton", columns ? QStringLiteral("Insert Columns") : QString::fromLatin1(texts.InsertButton), mode);
    delete_ = NamedRadio("DeleteButton", columns ? QStringLiteral("Delete Columns") : QString::fromLatin1(texts.DeleteButton), mode);
    modeLayout->addWidget(insert_);
    modeLayout->addWidget(delete_);
    // Radio buttons exclude one another among the children of one parent, so a second group box
    // keeps the place independent of the insert or delete choice.
    auto* place = new QGroupBox(this);
    auto* placeLayout = new QGridLayout(place);
    // Created without a caption, as ModeChanged() words these two for the mode and the items.
    atTop_ = NamedRadio("Attop", {}, place);
    atBottom_ = NamedRadio("Atbottom", {}, place);
    afterRow_ = NamedRadio("AfterRow", columns ? QStringLiteral("After column") : QString::fromLatin1(texts.AfterButton), place);
    afterRowEdit_ = NamedWidget<QLineEdit>("AfterRowEdit", QStringLiteral("2"), place);
    afterRowEdit_->setMaximumWidth(60);
    placeLayout->addWidget(atTop_, 0, 0);
    placeLayout->addWidget(atBottom_, 1, 0);
    placeLayout->addWidget(afterRow_, 2, 0);
    placeLayout->addWidget(afterRowEdit_, 2, 1);
    auto* top = new QGridLayout;
    top->addWidget(mode, 0, 0);
    top->addWidget(place, 0, 1);
    layout->addLayout(top);
    auto* count = new QGridLayout;
    countEdit_ = new QLineEdit(columns ? QStringLiteral("4") : QStringLiteral("1"), this);
    countEdit_->setObjectName(columns ? QStringLiteral("ColsEdit") : QStringLiteral("RowsEdit"));
    auto* number = NamedWidget<QLabel>("Number", columns ? QStringLiteral("No. of Columns") : QString::fromLatin1(texts.CountLabel), this);
    count->addWidget(number, 0, 0);
    count->addWidget(countEdit_, 0, 1);
    layout->addLayout(count);
    const platform::OkCancelButtons buttons = platform::AddOkCancelRow(this, layout);
    okBtn_ = buttons.ok;
    cancelBtn_ = buttons.cancel;
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Choosing Delete unchecks insert_, so this one signal covers both directions.
    connect(insert_, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    for (QRadioButton* b : {atTop_, atBottom_, afterRow_})
        connect(b, &QRadioButton::toggled, this, [this] { afterRowEdit_->setEnabled(afterRow_->isChecked()); });
    insert_->setChecked(true);
    atTop_->setChecked(true);
    ModeChanged();
    afterRowEdit_->setEnabled(false);
    // The table's Undo reverses the whole change.
    if (TTableForm* table = TableFormOf(TableKind())) table->MakeUndo();
}

void InsertDeleteDlg::ModeChanged() {
    const bool inserting = insert_->isChecked();
    if (items_ == TReshapeItems::LookupColumns) {
        atTop_->setText(inserting ? QStringLiteral("At left") : QStringLiteral("From left"));
        atBottom_->setText(inserting ? QStringLiteral("At right") : QStringLiteral("From right"));
        // Deleting columns starts at the left rather than at the right.
        if (!inserting && atBottom_->isChecked()) atTop_->setChecked(true);
    } else {
        atTop_->setText(inserting ? QStringLiteral("At top") : QStringLiteral("From the top"));
        atBottom_->setText(inserting ? QStringLiteral("At bottom") : QStringLiteral("From the bottom"));
    }
}

// Sends the entries on as text, so that a bad number comes back as an outcome. For columns, After
// column with the initial entries gives Insert true, Position ReshapeAfter, AfterText "2" and
// CountText "4".
void InsertDeleteDlg::OKBtnClick() {
    TReshapeRequest request;
    request.Insert = insert_->isChecked();
    // With neither end checked the place is after a number. AfterText is filled in whatever the
    // position.
    request.Position = atTop_->isChecked() ? ReshapeAtTop : atBottom_->isChecked() ? ReshapeAtBottom : ReshapeAfter;
    request.AfterText = platform::ToWindows1252(afterRowEdit_->text());
    request.CountText = platform::ToWindows1252(countEdit_->text());
    const TReshapeResult result = items_ == TReshapeItems::LookupColumns ? InsertDeleteLookupColumns(request)
                                                                         : InsertDeleteRows(TableKind(), request);
    // A refused entry returns before accept(), so the dialog stays open. Outcomes other than
    // Changed close it without bringing up the table.
    switch (result.Outcome) {
        case TReshapeOutcome::CountRefused: RefuseEntry(countEdit_); return;
        case TReshapeOutcome::AfterRefused: RefuseEntry(afterRowEdit_); return;
        case TReshapeOutcome::Changed: ShowTableWindow(TableKind()); break;
        default: break;
    }
    accept();
}

void InsertDeleteDlg::CancelBtnClick() {
    // Nothing was changed, so the copy asked for in the constructor is given up. The table may be
    // absent, hence the test.
    if (TTableForm* table = TableFormOf(TableKind())) table->DisposeUndo();
    reject();
}

}  // namespace qel
