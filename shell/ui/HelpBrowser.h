// The program's own help window: the help pages shown as they are installed (their
// links followed inside the window, Back, Forward and Contents), beside the index of
// the pages' titles and headings with a search field over them. The index and the
// pages' paths come from the display-free HelpContents; this only shows
// them.
#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include "shell/help/HelpContents.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace qel {

class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    // folder: the help folder; the window is a top-level window of its own.
    explicit HelpBrowser(const std::string& folder, QWidget* parent = nullptr);

    // Shows a page (a full path, a "#anchor" may follow) and brings the window up.
    void ShowPage(const std::string& path);
    // The page shown: its file name inside the help folder.
    std::string PageShown() const;

    const HelpContents& Contents() const { return *contents_; }
    QTextBrowser* Page() const { return page_; }
    QLineEdit* SearchField() const { return search_; }
    QListWidget* IndexList() const { return index_; }
    QToolButton* BackButton() const { return back_; }
    QToolButton* ForwardButton() const { return forward_; }
    QToolButton* ContentsButton() const { return home_; }

private:
    void FillIndex();
    // Marks the index entry of the page shown (nothing when it has none).
    void MarkShownEntry();
    void OpenEntry(int row);
    void PageChanged();

    std::unique_ptr<HelpContents> contents_;
    std::vector<HelpIndexEntry> shown_;  // the index entries listed, in order
    QTextBrowser* page_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* index_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
};

// The one help window of the program (made at its first use, under parent) and the
// hook that routes every help page to it; the desktop's start-up calls it.
void InstallHelpBrowser(QWidget* parent);
// The help window while it exists (tests look at it).
HelpBrowser* CurrentHelpBrowser();

}  // namespace qel
