/*
 * Lets the user choose a table, its columns, a row range and a polynomial form, then fits the
 * equation and shows it as a picture. Changes to the table, variables, order or cross terms end in
 * MakeEqn(), which rebuilds the terms in regression_ and calls DrawEqn() to lay them out for the
 * present width. OKBtnClick() reads the rows, fits, and turns the same button into Copy. The flag
 * filling_ is raised while code changes the lists or radio buttons, so that their signals do not
 * start a rebuild halfway.
 */
#include "tables/ui/LinearRegressionDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/TableWindows.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "tables/TableForm.h"
#include "tables/fit/CurveFitDialogModel.h"
#include "tables/ui/CurveFitDlg.h"

namespace qel {

namespace {

// The argument type picks the direction: Windows-1252 bytes of the model to Qt text, or Qt text
// back to those bytes.
QString Text(const std::string& s) { return platform::FromWindows1252(s); }
std::string Text(const QString& s) { return platform::ToWindows1252(s); }

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Select All in the list of independent variables leaves out the dependent one: it
// would otherwise be taken as a regressor and the dependent choice cleared.
class SelectAllButDependent : public QObject {
public:
    // The filter is a child of the independent list, so that list deletes it and the dialog keeps
    // no pointer.
    SelectAllButDependent(QListWidget* independents, QListWidget* dependent)
        : QObject(independents), independents_(independents), dependent_(dependent) {}

protected:
    // Returning false leaves the event to the list; returning true after Select All keeps the list
    // from running its own, which would take in the dependent row too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != independents_ || event->type() != QEvent::KeyPress) return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) return false;
        // With no dependent variable chosen this is -1, so no row is left out.
        const int skip = dependent_->currentRow();
        QItemSelection all;
        for (int i = 0; i < independents_->count(); ++i) {
            if (i == skip) continue;
            const QModelIndex index = independents_->model()->index(i, 0);
            all.select(index, index);
        }
        // The selection is replaced in one call, so itemSelectionChanged comes once for the whole
        // set and not once per row.
        independents_->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
        return true;
    }

private:
    QListWidget* independents_;
    QListWidget* dependent_;
};

}  // namespace

// The picture of the equation: paints what the dialog's picture holds and passes
// presses and new widths back to the dialog.
class RegressionImage : public QWidget {
public:
    // Keeps references and no copies, so a repaint shows what the dialog's picture and regression
    // hold at that moment.
    RegressionImage(const TRegressionEquationPicture& picture, const TLinearRegression& regression, QWidget* parent)
        : QWidget(parent), picture_(picture), regression_(regression) {
        setObjectName(QStringLiteral("Image"));
        // With this attribute Qt does not clear the background first, so paintEvent() has to cover
        // the whole widget; its white fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(int32_t, int32_t)> Pressed;
    std::function<void()> Resized;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        platform::QtDrawingSurface surface(painter);
        picture_.Draw(surface, regression_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The position is in the image's own pixels, the same ones the picture is drawn in, so
        // scrolling needs no correction.
        if (event->button() == Qt::LeftButton && Pressed) Pressed(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void resizeEvent(QResizeEvent*) override {
        if (Resized) Resized();
    }

private:
    const TRegressionEquationPicture& picture_;
    const TLinearRegression& regression_;
};

// Defined here because the header only declares RegressionImage; the conversion to QWidget* needs
// the complete class.
QWidget* LinearRegressionDlg::Image() const { return image_; }

LinearRegressionDlg::LinearRegressionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Linear Regression"));
    SetHelpTopic(this, HelpTopic::CurveFit);
    setObjectName(QStringLiteral("LinearRegressionDlg"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Dependent variable"), this), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Independent variable(s)"), this), 0, 1);
    dependent_ = new QListWidget(this);
    dependent_->setObjectName(QStringLiteral("ListBox1"));
    independents_ = new QListWidget(this);
    independents_->setObjectName(QStringLiteral("ListBox2"));
    independents_->setSelectionMode(QAbstractItemView::MultiSelection);
    independents_->installEventFilter(new SelectAllButDependent(independents_, dependent_));
    top->addWidget(dependent_, 1, 0);
    top->addWidget(independents_, 1, 1);
    auto* tableBox = new QGroupBox(QStringLiteral("Table"), this);
    tableBox->setObjectName(QStringLiteral("TableBox"));
    auto* tableLayout = new QVBoxLayout(tableBox);
    const char* names[] = {"Parametric", "Lookup", "Arrays", "Integrals"};
    for (int k = 0; k < 4; ++k) {
        tables_[static_cast<std::size_t>(k)] = new QRadioButton(QString::fromLatin1(names[k]), tableBox);
        tables_[static_cast<std::size_t>(k)]->setObjectName(QString::fromLatin1(names[k]));
        // Button k stands for table kind k + 1, so index 0 is kind 1. A kind without a window
        // cannot be chosen.
        tables_[static_cast<std::size_t>(k)]->setEnabled(TableWindowOf(k + 1) != nullptr);
        tableLayout->addWidget(tables_[static_cast<std::size_t>(k)]);
    }
    top->addWidget(tableBox, 1, 2);
    layout->addLayout(top);

    auto* rows = new QHBoxLayout;
    fromRow_ = new QLineEdit(QStringLiteral("1"), this);
    fromRow_->setObjectName(QStringLiteral("FromRowV"));
    toRow_ = new QLineEdit(QStringLiteral("20"), this);
    toRow_->setObjectName(QStringLiteral("ToRowV"));
    rows->addWidget(new QLabel(QStringLiteral("First Row"), this));
    rows->addWidget(fromRow_);
    rows->addWidget(new QLabel(QStringLiteral("Last Row"), this));
    rows->addWidget(toRow_);
    layout->addLayout(rows);

    auto* formBox = new QGroupBox(QStringLiteral("Equation form"), this);
    auto* form = new QHBoxLayout(formBox);
    order_ = new QSpinBox(formBox);
    order_->setObjectName(QStringLiteral("SpinDIG"));
    order_->setRange(0, MaxRegressionOrder);
    order_->setValue(2);
    form->addWidget(order_);
    form->addWidget(new QLabel(QStringLiteral("Polynomial order"), formBox));
    cross_ = new QCheckBox(QStringLiteral("Include cross-terms"), formBox);
    cross_->setObjectName(QStringLiteral("CrossTermsBox"));
    form->addWidget(cross_);
    layout->addWidget(formBox);

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setMinimumHeight(90);
    image_ = new RegressionImage(picture_, regression_, scrollBox_);
    scrollBox_->setWidget(image_);
    layout->addWidget(scrollBox_, 1);

    auto* buttons = new QHBoxLayout;
    excludeBtn_ = Button("Exclude", "ExcludeBtn", this);
    buttons->addWidget(excludeBtn_);
    buttons->addStretch();
    okBtn_ = Button("Fit", "OKBtn", this);
    okBtn_->setDefault(true);
    statsBtn_ = Button("Stats", "StatsBtn", this);
    cancelBtn_ = Button("Cancel", "Cancel", this);
    buttons->addWidget(okBtn_);
    buttons->addWidget(statsBtn_);
    buttons->addWidget(cancelBtn_);
    layout->addLayout(buttons);

    for (int k = 0; k < 4; ++k) {
        // A change of table toggles two buttons, the one left and the one chosen; testing on loads
        // the lists just for the latter.
        connect(tables_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on && !filling_) ChooseTable(k + 1);
        });
    }
    const auto rebuild = [this] {
        if (!filling_) MakeEqn();
    };
    connect(order_, &QSpinBox::valueChanged, this, rebuild);
    connect(cross_, &QCheckBox::toggled, this, rebuild);
    connect(dependent_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        // A dependent variable is no independent one at the same time.
        if (row >= 0 && independents_->item(row) && independents_->item(row)->isSelected()) {
            // Unselecting the row fires itemSelectionChanged. With filling_ raised that handler
            // returns at once, and the equation is rebuilt one time, below.
            filling_ = true;
            independents_->item(row)->setSelected(false);
            filling_ = false;
        }
        MakeEqn();
    });
    connect(independents_, &QListWidget::itemSelectionChanged, this, [this] {
        if (filling_) return;
        const int row = dependent_->currentRow();
        if (row >= 0 && independents_->item(row) && independents_->item(row)->isSelected()) {
            filling_ = true;
            // The reverse case: the newest choice wins, so the dependent list loses its row. Row
            // -1 leaves no dependent variable, and MakeEqn() then disables Fit.
            dependent_->setCurrentRow(-1);
            filling_ = false;
        }
        MakeEqn();
    });
    image_->Pressed = [this](int32_t x, int32_t y) { ImagePressed(x, y); };
    // DrawEqn() sets the image's minimum size, which can resize the image and lead back here. The
    // comparison with laidOutWidth_ ends that circle as soon as the viewport width stays the same.
    image_->Resized = [this] {
        // A new width lays the equation out again when its lines would break elsewhere.
        if (scrollBox_->viewport()->width() != laidOutWidth_) DrawEqn();
    };
    connect(excludeBtn_, &QPushButton::clicked, this, [this] {
        // After a fit the terms stay as they were fitted; excluding works again once MakeEqn() has
        // built new ones.
        if (regression_.Fitted()) return;
        picture_.ToggleSelected(regression_);
        DrawEqn();
    });
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(statsBtn_, &QPushButton::clicked, this, [this] { StatsBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);

    // The first table that exists, Parametric first.
    int32_t kind = 4;
    // If no table window exists, kind stays 4, the lists stay empty and Fit is disabled.
    for (int32_t k = 1; k <= 4; ++k) {
        if (TableWindowOf(k)) {
            kind = k;
            break;
        }
    }
    // Checking the button would call ChooseTable() through its signal; with filling_ raised the
    // load is left to the explicit call below.
    filling_ = true;
    tables_[static_cast<std::size_t>(kind - 1)]->setChecked(true);
    filling_ = false;
    ChooseTable(kind);
}

// Null when the kind has no window or its window is not a TTableForm, so callers test the result.
TTableForm* LinearRegressionDlg::Table() const { return dynamic_cast<TTableForm*>(TableWindowOf(tableKind_)); }

// Refills both lists and the row range from the chosen table, then rebuilds the equation once.
// Without filling_, clearing and adding entries would run MakeEqn() on half filled lists.
void LinearRegressionDlg::ChooseTable(int32_t kind) {
    tableKind_ = kind;
    filling_ = true;
    dependent_->clear();
    independents_->clear();
    if (TTableForm* table = Table()) {
        // Both lists get the same columns in the same order. The handlers and OKBtnClick() rely on
        // this: row i means the same column in either list.
        for (const TTableColumn& c : table->Columns) {
            dependent_->addItem(Text(table->ColumnName(c.Number)));
            independents_->addItem(Text(table->ColumnName(c.Number)));
        }
        // Kept as a member because OKBtnClick() later checks the typed rows against it.
        range_ = RegressionTableRange(*table);
        fromRow_->setText(QString::number(range_.First));
        toRow_->setText(QString::number(range_.Last));
    }
    if (dependent_->count() > 0) dependent_->setCurrentRow(0);
    filling_ = false;
    MakeEqn();
}

// Returns the dialog to its state before a fit: new terms from the present choices, no chosen
// term, captions Fit and Cancel, and no statistics. The variables, order and cross terms are set
// before BuildTerms(), which works from them.
void LinearRegressionDlg::MakeEqn() {
    std::vector<std::string> names;
    for (int i = 0; i < independents_->count(); ++i) {
        if (independents_->item(i)->isSelected()) names.push_back(Text(independents_->item(i)->text()));
    }
    const int dep = dependent_->currentRow();
    regression_.SetVariables(dep >= 0 ? Text(dependent_->item(dep)->text()) : std::string{}, names);
    regression_.SetOrder(order_->value());
    regression_.SetCrossTerms(cross_->isChecked());
    regression_.BuildTerms();
    // A chosen term belonged to the old set of terms, so the choice is dropped before the new
    // picture is laid out.
    picture_.ClearSelection();
    okBtn_->setText(QStringLiteral("Fit"));
    cancelBtn_->setText(QStringLiteral("Cancel"));
    statsBtn_->setEnabled(false);
    // A fit needs a dependent variable and at least one independent one.
    okBtn_->setEnabled(dep >= 0 && !names.empty());
    DrawEqn();
}

void LinearRegressionDlg::DrawEqn() {
    // Stored before the minimum size is set below, since a resize caused by that compares against
    // this width.
    laidOutWidth_ = scrollBox_->viewport()->width();
    // Texts are measured on a scratch picture in the font the screen draws with.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    platform::QtDrawingSurface measure(painter);
    picture_.Layout(regression_, laidOutWidth_, measure);
    image_->setMinimumSize(picture_.Width(), picture_.Height());
    image_->update();
    ShowExcludeBtn();
}

void LinearRegressionDlg::ImagePressed(int32_t x, int32_t y) {
    // Terms can be chosen only until the fit, as with the Exclude button.
    if (regression_.Fitted()) return;
    picture_.Press(x, y);
    image_->update();
    ShowExcludeBtn();
}

// Called after each layout and each press, because the button's state and its caption both depend
// on the term chosen in the picture.
void LinearRegressionDlg::ShowExcludeBtn() {
    excludeBtn_->setEnabled(picture_.ExcludeEnabled());
    excludeBtn_->setText(Text(picture_.ExcludeCaption(regression_)));
}

// One button with two jobs. Before a fit it checks the terms and rows, reads the columns and fits;
// after it, the button reads Copy, puts the equation on the clipboard and closes the dialog.
void LinearRegressionDlg::OKBtnClick() {
    if (regression_.Fitted()) {
        platform::ClipboardText().SetText(regression_.EquationText(true));
        accept();
        return;
    }
    if (regression_.TooManyTerms()) {
        // The limit is set as parameter 1 before the message text is loaded and shown.
        SetMessageParam(1, std::to_string(RegressionTermLimitShown));
        ShowMessageDialog(LoadMessageText(ErrTooManyFitTerms), mkError, true);
        return;
    }
    bool okFirst = false, okLast = false;
    const Extended first = ParseValueText(Text(fromRow_->text()), okFirst);
    const Extended last = ParseValueText(Text(toRow_->text()), okLast);
    // Code 1 refuses the first row, 2 the last row, and 0 neither. A row has to be a whole number:
    // "1.5" becomes 1 when cast, 1.5 differs from 1, and the first entry is refused. The range
    // check runs only when both passed.
    int32_t refused = (!okFirst || first != static_cast<int32_t>(first)) ? 1 : 0;
    if (refused == 0 && (!okLast || last != static_cast<int32_t>(last))) refused = 2;
    if (refused == 0) refused = CheckRegressionRows(static_cast<int32_t>(first), static_cast<int32_t>(last), range_);
    if (refused != 0) {
        QLineEdit* edit = refused == 1 ? fromRow_ : toRow_;
        ThrottledBeep();
        edit->setFocus();
        edit->selectAll();
        return;
    }
    TTableForm* table = Table();
    if (!table) return;
    // The dependent column comes first and the independent ones follow in list order, the order
    // MakeEqn() names them in. List rows count from 0 and columns from 1, hence the + 1. The
    // vector starts with one element, so the loop stops at MaxRegressionVariables + 1.
    std::vector<int32_t> columns = {dependent_->currentRow() + 1};
    for (int i = 0; i < independents_->count() && columns.size() <= MaxRegressionVariables; ++i) {
        if (independents_->item(i)->isSelected()) columns.push_back(i + 1);
    }
    const auto values = ReadRegressionColumns(*table, columns, static_cast<int32_t>(first), static_cast<int32_t>(last));
    // A fault leaves the button as Fit, so the user can change the choices and try again.
    if (const std::optional<TFault> fault = regression_.Fit(values)) {
        ShowMessageDialog(FaultText(*fault), mkError, true);
        return;
    }
    // Marks the fitted state in the buttons; MakeEqn() undoes these three settings at the next
    // change of the equation.
    okBtn_->setText(QStringLiteral("Copy"));
    cancelBtn_->setText(QStringLiteral("Done"));
    statsBtn_->setEnabled(true);
    DrawEqn();
}

// The caller owns the result, but the dialog is also its Qt parent, so the pointer has to be
// released or destroyed before this dialog goes.
std::unique_ptr<CFStatsDlg> LinearRegressionDlg::MakeStatsDialog() {
    auto stats = std::make_unique<CFStatsDlg>(RegressionStatisticsLines(regression_),
                                                       RegressionStatsRows(regression_), this);
    stats->setWindowTitle(QStringLiteral("Linear Regression Coefficients"));
    SetHelpTopic(stats.get(), HelpTopic::CurveFit);
    return stats;
}

// The temporary pointer lives until exec() returns, so the statistics window is built afresh from
// regression_ at each click and deleted when closed.
void LinearRegressionDlg::StatsBtnClick() { MakeStatsDialog()->exec(); }

}  // namespace qel
