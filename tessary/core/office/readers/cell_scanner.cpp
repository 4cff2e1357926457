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
