#include "tessary/core/office/readers/cell_scanner.h"

#include "tessary/core/office/readers/xml_scan.h"

#include <algorithm>
#include <cstring>

namespace qd::tessary {

namespace {

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void CellScanner::feed(QByteArrayView piece) {
    // Everything before the cell being read, or before where the next search starts, is done with.
    const qsizetype keep = pendingStart_ >= 0 ? pendingStart_ : position_;
    if (keep > 0) {
        const qsizetype rest = window_.size() - keep;
        std::memmove(window_.data(), window_.constData() + keep, size_t(rest));
        window_.resize(rest);
        position_ -= keep;
        if (pendingStart_ >= 0) {
            pendingStart_ -= keep;
            searchFrom_ -= keep;
            if (tagEnd_ >= 0) {
                tagEnd_ -= keep;
            }
        }
    }
    window_.append(piece);
    text_ = window_;
}

std::optional<CellMatch> CellScanner::next() {
    while (true) {
        if (pendingStart_ < 0) {
            const qsizetype start = xmlscan::find(text_, "<c", position_);
            if (start < 0) {
                if (!complete_) {
                    position_ = std::max(position_, text_.size() - 1);  // a last '<' may open "<c"
                }
                return std::nullopt;
            }
            if (start + 2 >= text_.size() && !complete_) {
                position_ = start;  // the byte after "<c" decides
                return std::nullopt;
            }
            position_ = start + 1;
            if (start + 2 < text_.size() && isWordByte(text_[start + 2])) {
                continue;  // "<col", "<cfRule"…
            }
            CellMatch match;
            if (const qsizetype end = usualCell(start, match); end > 0) {
                position_ = end;
                return match;
            }
            pendingStart_ = start;
            tagEnd_ = -1;
            searchFrom_ = start + 2;
        }
        const qsizetype start = pendingStart_;
        if (tagEnd_ < 0) {
            tagEnd_ = xmlscan::findChar(text_, '>', searchFrom_);
            if (tagEnd_ < 0) {
                searchFrom_ = text_.size();
                if (complete_) {
                    position_ = text_.size();  // no start tag ends: no cell follows
                    pendingStart_ = -1;
                }
                return std::nullopt;
            }
            searchFrom_ = tagEnd_ + 1;
        }
        CellMatch match;
        const qsizetype afterReference = reference(start + 2, tagEnd_, match);
        if (afterReference < 0) {
            pendingStart_ = -1;
            continue;
        }
        if (text_[tagEnd_ - 1] == '/' && tagEnd_ - 1 >= afterReference) {
            match.startTag = text_.sliced(start, tagEnd_ + 1 - start);
            position_ = tagEnd_ + 1;
            pendingStart_ = -1;
            return match;
        }
        const qsizetype closing =
            searchFrom_ >= noCloseFrom_ ? -1 : xmlscan::find(text_, "</c>", searchFrom_);
        if (closing < 0) {
            if (!complete_) {
                searchFrom_ = std::max(tagEnd_ + 1, text_.size() - 3);  // an end tag may be cut
                return std::nullopt;
            }
            noCloseFrom_ = std::min(noCloseFrom_, tagEnd_ + 1);
            pendingStart_ = -1;
            continue;
        }
        match.startTag = text_.sliced(start, tagEnd_ + 1 - start);
        match.content = text_.sliced(tagEnd_ + 1, closing - tagEnd_ - 1);
        position_ = closing + 4;
        pendingStart_ = -1;
        return match;
    }
}

qsizetype CellScanner::usualCell(qsizetype start, CellMatch& match) const {
    const char* const data = text_.data();
    const qsizetype size = text_.size();
    qsizetype i = start + 2;
    if (size - i < 4 || data[i] != ' ' || data[i + 1] != 'r' || data[i + 2] != '=' || data[i + 3] != '"') {
        return -1;
    }
    i += 4;
    const qsizetype lettersStart = i;
    while (i < size && uchar(data[i] - 'A') < 26) {
        ++i;
    }
    const qsizetype digitsStart = i;
    while (i < size && uchar(data[i] - '0') < 10) {
        ++i;
    }
    if (digitsStart == lettersStart || i == digitsStart || i == size || data[i] != '"') {
        return -1;
    }
    // No '>' comes before the reference's closing quote, so the first one after it ends the tag.
    const qsizetype tagEnd = xmlscan::findChar(text_, '>', i + 1);
    if (tagEnd < 0) {
        return -1;
    }
    match.letters = text_.sliced(lettersStart, digitsStart - lettersStart);
    match.digits = text_.sliced(digitsStart, i - digitsStart);
    match.startTag = text_.sliced(start, tagEnd + 1 - start);
    if (data[tagEnd - 1] == '/' && tagEnd - 1 > i) {
        return tagEnd + 1;
    }
    // "<v>" + a value + "</v></c>": the only '<' are those of the tags, so neither the value nor
    // the end tag can be anywhere else.
    const qsizetype valueStart = tagEnd + 4;
    if (valueStart > size || std::memcmp(data + tagEnd + 1, "<v>", 3) != 0) {
        return -1;
    }
    const qsizetype lt = xmlscan::findChar(text_, '<', valueStart);
    if (lt < 0 || size - lt < 8 || std::memcmp(data + lt, "</v></c>", 8) != 0) {
        return -1;
    }
    match.content = text_.sliced(tagEnd + 1, lt + 4 - tagEnd - 1);
    match.plainValue = text_.sliced(valueStart, lt - valueStart);
    return lt + 8;
}

qsizetype CellScanner::reference(qsizetype from, qsizetype tagEnd, CellMatch& match) const {
    const QByteArrayView tag = text_.first(tagEnd);
    for (qsizetype at = xmlscan::find(tag, R"(r=")", from); at >= 0;
         at = xmlscan::find(tag, R"(r=")", at + 1)) {
        qsizetype i = at + 3;
        const qsizetype lettersStart = i;
        while (i < tagEnd && text_[i] >= 'A' && text_[i] <= 'Z') {
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < tagEnd && text_[i] >= '0' && text_[i] <= '9') {
            ++i;
        }
        if (digitsStart > lettersStart && i > digitsStart && i < tagEnd && text_[i] == '"') {
            match.letters = text_.sliced(lettersStart, digitsStart - lettersStart);
            match.digits = text_.sliced(digitsStart, i - digitsStart);
            return i + 1;
        }
    }
    return -1;
}

}  // namespace qd::tessary
