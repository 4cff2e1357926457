#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <limits>
#include <optional>

namespace qd::tessary {

// One cell of a worksheet: its start tag, its content (empty for a self-closing cell) and the
// letters and digits of its reference. The views point into the scanner's bytes and hold until it
// is fed again.
struct CellMatch {
    QByteArrayView startTag;
    QByteArrayView content;
    QByteArrayView letters;
    QByteArrayView digits;
    // For the usual content, a value alone ("<v>12.5</v>"): the value, as `<v[^>]*>([^<]*)</v>`
    // finds it in the content. Else not looked for.
    std::optional<QByteArrayView> plainValue;
};

// Finds the cells of a worksheet part as the pattern
// `<c\b[^>]*?r="([A-Z]+)(\d+)"[^>]*?(?:/>|>(.*?)</c>)` (dot matching line ends) finds them. A
// self-closing cell ("<c r="B2" s="1"/>") is a cell of its own: it must not swallow the text up to
// the next cell's end tag.
//
// The part is either given whole or fed in pieces as it is inflated: then only the bytes from the
// cell being read on are kept, and a cell, a tag or an end tag cut by a piece's edge is read once
// the next piece completes it. Searches go on where they stopped, so a cell that never closes costs
// one pass however many pieces follow it.
class CellScanner {
public:
    // Over a whole part.
    explicit CellScanner(QByteArrayView part) : text_(part), complete_(true) {}
    // Over a part that arrives in pieces: feed() each, then finish().
    CellScanner() = default;

    void feed(QByteArrayView piece);
    // No more pieces follow.
    void finish() { complete_ = true; }

    // The next cell; none when the bytes so far hold no more (after finish(): when the part does).
    std::optional<CellMatch> next();

private:
    // The usual cell, `<c r="A1"` and a start tag that ends it ("/>") or is followed by
    // "<v>value</v></c>", read in one go: the offset after it, or -1 when the cell is not like
    // that or not all there yet (the general way then reads it).
    qsizetype usualCell(qsizetype start, CellMatch& match) const;
    // The first `r="[A-Z]+\d+"` between `from` and `tagEnd`; the offset after its closing quote.
    qsizetype reference(qsizetype from, qsizetype tagEnd, CellMatch& match) const;

    QByteArray window_;
    QByteArrayView text_;
    bool complete_ = false;
    qsizetype position_ = 0;
    // The cell being read: its "<c", the '>' ending its start tag (-1 until found) and where the
    // search for the '>' or the end tag goes on.
    qsizetype pendingStart_ = -1;
    qsizetype tagEnd_ = -1;
    qsizetype searchFrom_ = 0;
    // Once no end tag follows some point, none follows any later one.
    qsizetype noCloseFrom_ = std::numeric_limits<qsizetype>::max();
};

}  // namespace qd::tessary
