/*
 * Shows the installed help pages in a single reusable window, with a searchable index beside the
 * page. InstallHelpBrowser sets the ShowHelpPage hook, which creates the window at first use or
 * moves it under the right parent, then calls ShowPage. Links, history moves and direct requests
 * all end in PageChanged, which updates the title and, while the search field is empty, the marked
 * index row. The rows of the list and the entries in shown_ run in parallel, so a row number
 * serves as the index into both.
 */
#include "shell/ui/HelpBrowser.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include "platform/FileNames.h"
#include "platform/qt/CloseKeys.h"
#include "platform/qt/IconButton.h"
#include "shell/MainWindowState.h"
#include "shell/help/ProgramHelp.h"

namespace qel {

namespace {

// Both pointers turn null when their widget is destroyed. If a dialog that owns the help window is
// destroyed, the window goes with it and the next request makes a new one.
QPointer<HelpBrowser> browser;
QPointer<QWidget> browserParent;

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The picture with its word beside it.
QToolButton* NavigationButton(const char* name, const QString& text, QStyle::StandardPixmap icon, QWidget* parent) {
    QToolButton* button = platform::IconButton(name, text, icon, parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// A page asked for as a path with an optional "#anchor".
QUrl PageUrl(const std::string& path) {
    // With "units.htm#area" the file part is "units.htm" and the fragment "area". Without a "#",
    // find gives npos and substr returns the whole path.
    const std::size_t hash = path.find('#');
    QUrl url = QUrl::fromLocalFile(Utf8(path.substr(0, hash)));
    if (hash != std::string::npos) url.setFragment(Utf8(path.substr(hash + 1)));
    return url;
}

// While a modal dialog is up only its own windows take input: the help window opens
// as one of them, so that F1 in the dialog gives a page the user can read and scroll.
QWidget* ParentForHelp() {
    QWidget* modal = QApplication::activeModalWidget();
    // The help window must not become its own parent, so it is passed over if it is itself the
    // active modal widget.
    return modal && modal != browser.data() ? modal : browserParent.data();
}

}  // namespace

HelpBrowser::HelpBrowser(const std::string& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), contents_(std::make_unique<HelpContents>(folder)) {
    setObjectName(QStringLiteral("HelpBrowser"));
    setWindowTitle(QStringLiteral("QEL Help"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    back_ = NavigationButton("BackBtn", QStringLiteral("Back"), QStyle::SP_ArrowBack, this);
    forward_ = NavigationButton("ForwardBtn", QStringLiteral("Forward"), QStyle::SP_ArrowForward, this);
    home_ = NavigationButton("ContentsBtn", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon, this);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home_);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* splitter = new QSplitter(this);
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(side);
    search_->setObjectName(QStringLiteral("SearchE"));
    search_->setPlaceholderText(QStringLiteral("Search titles"));
    search_->setClearButtonEnabled(true);
    index_ = new QListWidget(side);
    index_->setObjectName(QStringLiteral("IndexList"));
    sideLayout->addWidget(new QLabel(QStringLiteral("Index"), side));
    sideLayout->addWidget(search_);
    sideLayout->addWidget(index_);
    page_ = new QTextBrowser(splitter);
    page_->setObjectName(QStringLiteral("HelpPage"));
    page_->setOpenLinks(true);
    page_->setOpenExternalLinks(false);
    // Relative names in the pages are looked up in the help folder.
    page_->setSearchPaths({Utf8(contents_->Folder())});
    splitter->addWidget(side);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({230, 670});
    layout->addWidget(splitter);
    resize(900, 620);

    connect(back_, &QToolButton::clicked, page_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, page_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, this,
            [this] { ShowPage(contents_->PathOf(HelpTopicPage(HelpTopic::Contents))); });
    connect(page_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    // Links, Back and Forward: the title follows once the history holds the page.
    connect(page_, &QTextBrowser::sourceChanged, this, [this] { PageChanged(); });
    connect(page_, &QTextBrowser::historyChanged, this, [this] { PageChanged(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { FillIndex(); });
    // Enter in the search field opens the first title found.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // A row already current, such as one chosen by hand, is opened in preference to the first.
        if (index_->count() > 0) OpenEntry(index_->currentRow() >= 0 ? index_->currentRow() : 0);
    });
    connect(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenEntry(index_->row(item)); });
    connect(index_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OpenEntry(index_->row(item)); });
    // Both buttons start disabled because the page has no history yet; the availability signals
    // switch them from then on.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    platform::CloseOnEscapeOrCtrlW(this);
    // Comes last because it reads the search field, the list and the page, which must all exist by
    // now.
    FillIndex();
}

void HelpBrowser::FillIndex() {
    // shown_ is replaced together with the list's items; changing one without the other would make
    // OpenEntry open the wrong page.
    shown_ = contents_->Search(search_->text().toStdString());
    index_->clear();
    for (const HelpIndexEntry& e : shown_) {
        // A heading names the page it stands on.
        const std::string text = e.Anchor.empty() ? e.Title : e.Title + "  (" + e.PageTitle + ")";
        index_->addItem(Utf8(text));
    }
    // Typed words: Enter opens the first title found; else the page shown is marked.
    if (!search_->text().isEmpty() && index_->count() > 0) index_->setCurrentRow(0);
    else MarkShownEntry();
}

// Looks first for an entry with the same page and anchor, then for the page's own title. For a
// page at "#area" without an entry for that heading, the title row is marked. Setting the current
// row sends neither itemClicked nor itemActivated, so marking a row does not open its page again.
void HelpBrowser::MarkShownEntry() {
    const std::string page = PageShown();
    const std::string anchor = page_->source().fragment().toStdString();
    int row = -1;
    for (std::size_t i = 0; i < shown_.size() && row < 0; ++i)
        if (shown_[i].Page == page && shown_[i].Anchor == anchor) row = static_cast<int>(i);
    // A heading without its own entry marks its page's title.
    for (std::size_t i = 0; i < shown_.size() && row < 0; ++i)
        if (shown_[i].Page == page && shown_[i].Anchor.empty()) row = static_cast<int>(i);
    if (row >= 0) {
        index_->setCurrentRow(row);
        index_->scrollToItem(index_->item(row));
    } else {
        index_->setCurrentRow(-1);
        index_->clearSelection();
    }
}

void HelpBrowser::OpenEntry(int row) {
    // Rejects a row outside the listed entries, including the -1 Qt gives for no row.
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    const HelpIndexEntry& e = shown_[static_cast<std::size_t>(row)];
    const std::string path = platform::JoinPath(contents_->Folder(), e.Page);
    ShowPage(e.Anchor.empty() ? path : path + "#" + e.Anchor);
}

void HelpBrowser::ShowPage(const std::string& path) {
    const QUrl url = PageUrl(path);
    // A page already shown is not loaded again, which keeps the reader's place in it.
    if (page_->source() != url) page_->setSource(url);
    // Called directly as well, since no source signal comes when the page was already shown.
    PageChanged();
    if (!isVisible()) show();
    raise();
    activateWindow();
}

// Only the file name is kept, without folder or anchor, to match the Page field of the index
// entries.
std::string HelpBrowser::PageShown() const { return QFileInfo(page_->source().toLocalFile()).fileName().toStdString(); }

void HelpBrowser::PageChanged() {
    // The page's own title as the page shown holds it, else as the index read it;
    // the index page's title is the window's own.
    QString title = page_->documentTitle().simplified();
    if (title.isEmpty()) title = Utf8(contents_->TitleOf(PageShown()));
    const QString own = QStringLiteral("QEL Help");
    setWindowTitle(title.isEmpty() || title == own ? own : own + QStringLiteral(" - ") + title);
    // During a search the current row belongs to the results, so a page change leaves it alone.
    if (search_->text().isEmpty()) MarkShownEntry();
}

void InstallHelpBrowser(QWidget* parent) {
    browserParent = parent;
    ShowHelpPage = [](const std::string& path) {
        // The host is worked out anew at each request, because a modal dialog may have opened or
        // closed since the last one.
        QWidget* host = ParentForHelp();
        if (!browser) {
            browser = new HelpBrowser(platform::JoinPath(ProgramDir, "help"), host);
        } else if (browser->parentWidget() != host) {
            // setParent hides the window and may lose its place, so the geometry is saved before
            // and restored after; ShowPage then makes it visible again.
            const QRect where = browser->geometry();
            browser->setParent(host, Qt::Window);
            browser->setGeometry(where);
        }
        browser->ShowPage(path);
    };
}

HelpBrowser* CurrentHelpBrowser() { return browser.data(); }

}  // namespace qel
