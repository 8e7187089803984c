// Shows comments in the Equations editor by category while the user types: the
// comment colours and screen styles of the preferences; plain text in the typing colour.
#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace qel {

class CommentHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit CommentHighlighter(QTextDocument* document);
    // Takes the colours and styles from the preferences again.
    void ReadPreferences();
    // The format given to a category (-1 plain, 0 comment, 1 "!" comment).
    QTextCharFormat FormatOf(int category) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat plain_;
    QTextCharFormat comment_[2];
};

}  // namespace qel
