/*
 * Shows the functions of one category at a time, with an example call that can be edited and
 * pasted. info_ holds the state: a handler passes the user's choice to it and then reads back what
 * to show. ShowState does this for the whole dialog when it opens and after a change of category,
 * while a chosen function refreshes only the example and the View button, and a chosen substance
 * only the example. Help and paste requests leave through two callbacks, either of which may be
 * empty.
 */
#include "windows/ui/FuncInfoDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in Function Information opens this help page.

namespace {

// Clearing the list and setting its row would raise itemSelectionChanged, and the handler would
// report the row back to info_ as a user's choice. The blocker prevents that until the function
// returns, so the caller has to refresh the example itself.
void FillList(QListWidget* list, const std::vector<std::string>& names, int32_t selected) {
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& name : names) list->addItem(platform::FromWindows1252(name));
    list->setCurrentRow(selected);
}

}  // namespace

// info is kept by reference and has to outlive the dialog. The choices made here stay in it after
// the dialog closes.
FuncInfoDlg::FuncInfoDlg(FunctionInfo& info, std::function<void(const FunctionHelpRequest&)> help,
                                       std::function<void(const std::string&)> paste, QWidget* parent)
    : QDialog(parent), info_(info), help_(std::move(help)), pasteTo_(std::move(paste)) {
    SetHelpTopic(this, HelpTopic::FunctionInfo);
    setObjectName(QStringLiteral("FuncInfoDlg"));
    setWindowTitle(QStringLiteral("Function Information"));
    auto* layout = new QVBoxLayout(this);
    auto* radios = new QGridLayout;
    const struct {
        int32_t category;
        const char* name;
        const char* caption;
    } kinds[] = {{fcMath, "Mathfunctions", "Math functions"},
                 {fcThermo, "ThermoFunctions", "Thermophysical properties"},
                 {fcUserLibrary, "Userlibrary", "User library routines"},
                 {fcExternal, "Externalfunctions", "External routines"}};
    for (const auto& kind : kinds) {
        auto* button = new QRadioButton(QString::fromLatin1(kind.caption), this);
        button->setObjectName(QString::fromLatin1(kind.name));
        categories_[kind.category] = button;
        // Numbers from 1 fill the grid column by column: category 3 gives row 2 % 2 = 0 and column
        // 2 / 2 = 1, category 4 row 1 and column 1.
        radios->addWidget(button, (kind.category - 1) % 2, (kind.category - 1) / 2);
        const int32_t category = kind.category;
        // A change of category toggles two buttons, the old one off and the new one on; only the
        // second counts. filling_ drops the toggles that ShowState causes itself.
        connect(button, &QRadioButton::toggled, this, [this, category](bool on) {
            if (!on || filling_) return;
            info_.ShowCategory(category);
            ShowState();
        });
    }
    layout->addLayout(radios);
    auto* lists = new QHBoxLayout;
    functions_ = new QListWidget(this);
    functions_->setObjectName(QStringLiteral("ListBox1"));
    substances_ = new QListWidget(this);
    substances_->setObjectName(QStringLiteral("ListBox2"));
    lists->addWidget(functions_, 3);
    lists->addWidget(substances_, 2);
    layout->addLayout(lists, 1);
    auto* exampleRow = new QHBoxLayout;
    exampleRow->addWidget(new QLabel(QStringLiteral("Ex:"), this));
    example_ = new QLineEdit(this);
    example_->setObjectName(QStringLiteral("Example"));
    exampleRow->addWidget(example_, 1);
    layout->addLayout(exampleRow);
    auto* buttons = new QHBoxLayout;
    paste_ = new QPushButton(QStringLiteral("Paste"), this);
    paste_->setObjectName(QStringLiteral("OKBtn"));
    paste_->setDefault(true);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("CancelBtn"));
    helpButton_ = new QPushButton(QStringLiteral("Function Info"), this);
    helpButton_->setObjectName(QStringLiteral("HelpBtn"));
    fluidInfo_ = new QPushButton(QStringLiteral("Fluid Info"), this);
    fluidInfo_->setObjectName(QStringLiteral("FluidInfo"));
    view_ = new QPushButton(QStringLiteral("View"), this);
    view_->setObjectName(QStringLiteral("View"));
    for (QPushButton* b : {paste_, done, helpButton_, fluidInfo_, view_}) buttons->addWidget(b);
    layout->addLayout(buttons);

    // A choice is a selected row: the list's focus alone makes a row current, not chosen.
    connect(functions_, &QListWidget::itemSelectionChanged, this, [this] {
        // An empty selection keeps the last choice in info_ and the example on screen.
        const QList<QListWidgetItem*> chosen = functions_->selectedItems();
        if (chosen.isEmpty()) return;
        info_.SelectRow(functions_->row(chosen.front()));
        example_->setText(platform::FromWindows1252(info_.Example()));
        view_->setVisible(info_.ViewShown());
    });
    connect(substances_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = substances_->selectedItems();
        if (chosen.isEmpty()) return;
        info_.SelectSubstance(substances_->row(chosen.front()));
        example_->setText(platform::FromWindows1252(info_.Example()));
    });
    // Paste puts the example, as the user may have edited it, at the caret; "not
    // applicable" is no call, and Paste is off while the field shows it.
    connect(example_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Connected before the first ShowState, so the example set there already switches the
        // button. Text the user types goes through the same check.
        paste_->setEnabled(ExamplePastes(platform::ToWindows1252(text)));
    });
    connect(paste_, &QPushButton::clicked, this, [this] {
        const std::string example = platform::ToWindows1252(example_->text());
        if (!ExamplePastes(example)) return;
        // The example is handed over before the dialog closes, and the dialog closes even when
        // there is no callback.
        if (pasteTo_) pasteTo_(example);
        accept();
    });
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    // The help buttons leave the dialog open, so the user can read the help and still paste.
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (help_) help_(info_.HelpFor());
    });
    connect(view_, &QPushButton::clicked, this, [this] {
        if (help_) help_(info_.ViewRequest());
    });
    connect(fluidInfo_, &QPushButton::clicked, this, &FuncInfoDlg::FluidInfo);

    // Activate comes first because ShowState only displays what info_ holds at that moment.
    info_.Activate();
    ShowState();
    resize(560, 420);
}

// Brings every control in line with info_. The order matters little to info_, as both the radio
// buttons and the lists are kept from reporting back while they are filled.
void FuncInfoDlg::ShowState() {
    filling_ = true;
    for (int32_t c = fcMath; c <= fcExternal; ++c) {
        categories_[c]->setEnabled(info_.CategoryEnabled(c));
        // The buttons exclude each other, so the old one cannot simply be unchecked; it goes off
        // when the new one is checked. Going from category 1 to 3, button 1 stays on until the
        // loop reaches 3.
        categories_[c]->setChecked(c == info_.Category());
    }
    filling_ = false;
    FillList(functions_, info_.Names(), info_.SelectedRow());
    substances_->setVisible(info_.SubstancesShown());
    // A hidden substance list keeps its old entries, and they are replaced before it is used
    // again.
    if (info_.SubstancesShown()) FillList(substances_, info_.SubstanceNames(), info_.SelectedSubstanceRow());
    fluidInfo_->setVisible(info_.FluidInfoShown());
    view_->setVisible(info_.ViewShown());
    // The lists were filled with their signals blocked, so the example is set here; its
    // textChanged also updates Paste.
    example_->setText(platform::FromWindows1252(info_.Example()));
}

void FuncInfoDlg::FluidInfo() {
    std::string description;
    // The call may fill description. A text is shown in a message box and takes precedence; only
    // without one does the request go to the help callback, unless its kind is None.
    const FunctionHelpRequest request = info_.FluidInfoRequest(description);
    if (!description.empty()) ShowMessageDialog(description, mkInformation, false);
    else if (request.kind != FunctionHelpRequest::None && help_) help_(request);
}

}  // namespace qel
