/*
 * Lets the user pick one problem from a textbook section and read its help before accepting. The
 * constructor loads the section into index_ and builds the titles and the list from it. After that
 * a selected row goes through Choose into index_, which decides whether OK and Help are enabled.
 * The widgets hold no rules of their own, so the buttons must be refreshed after each change of
 * choice.
 */
#include "shell/ui/IndexDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/ui/HelpWindow.h"

namespace qel {

// F1 in Select Problem opens this help page.

IndexDlg::IndexDlg(const std::string& textbookFile, int32_t section,
                                         const std::string& sectionCaption, QWidget* parent)
    : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Textbooks);
    setObjectName(QStringLiteral("IndexDlg"));
    setWindowTitle(QStringLiteral("Select problem from ") + platform::FromWindows1252(sectionCaption));
    // The titles, rows and button states below are read from index_, so loading comes first.
    index_.Load(textbookFile, section);
    auto* layout = new QVBoxLayout(this);
    const std::string lines[3] = {index_.Section().Title1, index_.Section().Title2, index_.Section().Title3};
    for (int i = 0; i < 3; ++i) {
        titles_[i] = new QLabel(platform::FromWindows1252(lines[i]), this);
        titles_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        titles_[i]->setAlignment(Qt::AlignHCenter);
        QFont font = titles_[i]->font();
        font.setPixelSize(i == 0 ? 13 : 11);
        font.setBold(i == 0);
        titles_[i]->setFont(font);
        layout->addWidget(titles_[i]);
    }
    titles_[0]->setStyleSheet(QStringLiteral("color: red"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("theList"));
    // Rows are added in entry order and not sorted, so a list row is also the entry's index: row 2
    // is Entries[2].
    for (const TextbookEntry& entry : index_.Section().Entries) list_->addItem(platform::FromWindows1252(entry.Name));
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    help_ = new QPushButton(QStringLiteral("&Help"), this);
    help_->setObjectName(QStringLiteral("HelpBtn"));
    row->addWidget(ok_);
    row->addWidget(cancel);
    row->addWidget(help_);
    layout->addLayout(row);
    // A negative index means no initial choice. The selection signal is not connected yet, so this
    // does not reach Choose, and the button states are set directly below.
    if (index_.Selected() >= 0) list_->setCurrentRow(index_.Selected());
    ok_->setEnabled(index_.OkEnabled());
    help_->setEnabled(index_.HelpEnabled());
    // A choice is a selected row: the list's focus alone makes a row current, not chosen.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        // The list allows one selected row, so the first is the only one. A cleared selection is
        // ignored, and index_ keeps its last choice.
        if (!chosen.isEmpty()) Choose(list_->row(chosen.front()));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        // Double-click obeys the same condition as the OK button, so it cannot accept while OK is
        // disabled.
        if (index_.OkEnabled()) accept();
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, &IndexDlg::ShowProblemHelp);
    resize(460, 360);
}

void IndexDlg::Choose(int row) {
    index_.Select(row);
    ok_->setEnabled(index_.OkEnabled());
    help_->setEnabled(index_.HelpEnabled());
}

void IndexDlg::ShowProblemHelp() {
    // The method is public and can be called without the button, so it checks the condition again.
    if (!index_.HelpEnabled()) return;
    HelpWindowContent content;
    content.HelpFileName = index_.HelpPath();
    content.HelpSubject = index_.ChosenName();
    ShowHelpWindow(content, this);
}

}  // namespace qel
