// Reading the Equations text for the compiler: physical lines, statement
// separators, control characters and comments. Brace comments nest, double-quote
// comments do not, and both may span lines; every comment that holds a character
// is recorded as a comment span so that the editor can colour it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelStore.h"

namespace qel {

// The longest line the compiler takes, comments removed.
inline constexpr int32_t MaxLineLength = 253;
// The longest statement text (a short string).
inline constexpr int32_t MaxStatementLength = 255;

// A piece of statement text and, for each character, its position in the text being compiled
// (-1 for text that does not stand there: diagram inputs and included files).
// The first Clean characters have had their comments removed already.
struct TTextPiece {
    std::string Text;
    std::vector<int32_t> Positions;
    std::size_t Clean = 0;

    // Text standing at start.. in the text being compiled.
    static TTextPiece At(std::string text, int32_t start);
    // Text from elsewhere.
    static TTextPiece Detached(const std::string& text);
    std::size_t Size() const { return Text.size(); }
    bool Empty() const { return Text.empty(); }
    // Position of character i (0-based); -1 when unknown or out of range.
    int32_t PositionAt(std::size_t i) const;
    TTextPiece Sub(std::size_t pos, std::size_t count = std::string::npos) const;
    void Append(const TTextPiece& other);
    void Truncate(std::size_t length);
    void EraseAt(std::size_t pos, std::size_t count);
    // Blanks and control characters removed at both ends, then cut to maxLen.
    void Trim(std::size_t maxLen);
};

// Reading and comment state of one compile run; each run (an equation library
// compiled from inside another compile included) has its own.
struct TLineReader {
    int32_t ReadPosition = 0;
    int32_t CommentDepth = 0;
    // Position of the opening delimiter of the comment that is open (-1: unknown).
    int32_t CommentOpenPosition = -1;
    // Physical lines taken from the text so far, and where the last one began and
    // ended (one past its last character, before the CR LF).
    int32_t LinesRead = 0;
    int32_t LastLineStart = 0;
    int32_t LastLineEnd = 0;
};

// The next line: the first of DiagramLines once the main program has an equation
// (fromDiagram set), else the next physical line of the text being compiled (advancing the read
// position past its CR LF). A line of more than 253 characters has its comments
// removed here; when it is still too long: ErrLineTooLong with EquationTextStart..
// EquationTextEnd on its first 253 characters, and an empty line. False when
// there was nothing left to read.
bool ReadNextLine(TLineReader& reader, bool& fromDiagram, TTextPiece& line);
// The same, always from the text (continuation lines).
bool ReadNextTextLine(TLineReader& reader, TTextPiece& line);
// Length of the physical line that ReadNextTextLine would read next; -1 at the end.
int32_t NextTextLineLength(const TLineReader& reader);

// 1-based position of the character that separates a second statement, 0 when
// none. With a decimal comma a separator that ends the statement is deleted.
int32_t FindStatementSeparator(std::string& statement);

// The first line feed, the first character 26, every TAB and every NUL become blanks.
void BlankControlCharacters(std::string& statement);

// Removes the comments from the characters of text after its clean prefix,
// carrying the comment state over to the next call, and records their spans.
void StripComments(TLineReader& reader, TTextPiece& text);
// StripComments on a line longer than a line may be: when it is still too long, the
// blanks that only separated a comment do not count either (those next to a removed
// comment become one blank between two pieces of text and none at an end of the
// line; blanks at its end go), and are removed.
void StripCommentsToFit(TLineReader& reader, TTextPiece& text);

enum class TDelimiterKind { None, Opening, Closing, StrayClose };
// The earliest comment delimiter of text at or after from, by the comment state:
// outside a double-quote comment "{" and "}", outside a brace comment a double quote.
TDelimiterKind FindCommentDelimiter(const std::string& text, std::size_t from, int32_t depth,
                                    std::size_t& position);

// Records a comment whose text runs from start to its closing delimiter at finish
// (positions in the text being compiled), colours it and takes units from its "[...]" start.
void RecordCommentSpan(int32_t start, int32_t finish, bool quoted);

// What the comment span record has no field for: the double-quote flag and the
// checksum by which a double-quote comment finds its attributes of the last compile.
struct TCommentSpanInfo {
    uint8_t IsQuoted = 0;
    int32_t Checksum = 0;
};
bool GetCommentSpanInfo(const TCommentSpan* span, TCommentSpanInfo& info);
// At the start of a compile (after the comment list was recycled): forgets what is
// known of spans that are gone.
void PruneCommentSpanInfo();

// The reading globals back to their start values.
void ResetLineReaderState();

}  // namespace qel
