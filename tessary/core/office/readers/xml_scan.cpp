#include "tessary/core/office/readers/xml_scan.h"

namespace qd::tessary::xmlscan {

std::optional<Element> nextElement(QByteArrayView text, std::string_view open, std::string_view close,
                                   qsizetype from, ElementSearch* search) {
    ElementSearch ignored;
    ElementSearch& at = search ? *search : ignored;
    const qsizetype start = find(text, open, from);
    if (start < 0) {
        at = {};
        return std::nullopt;
    }
    const qsizetype tagEnd = findChar(text, '>', start + std::max(qsizetype(open.size()), at.tagSearched));
    if (tagEnd < 0) {
        at = {start, text.size() - start, 0};
        return std::nullopt;
    }
    const qsizetype closing = find(text, close, start + std::max(tagEnd + 1 - start, at.closeSearched));
    if (closing < 0) {
        // A close cut at the end is looked for again.
        at = {start, tagEnd - start, std::max(tagEnd + 1, text.size() - qsizetype(close.size() - 1)) - start};
        return std::nullopt;
    }
    at = {};
    return Element{start, tagEnd + 1, closing, closing + qsizetype(close.size())};
}

std::optional<QByteArrayView> firstQuotedValue(QByteArrayView text, std::string_view prefix, bool allowEmpty) {
    qsizetype position = 0;
    while (true) {
        const qsizetype at = find(text, prefix, position);
        if (at < 0) {
            return std::nullopt;
        }
        const qsizetype valueStart = at + qsizetype(prefix.size());
        const qsizetype quote = findChar(text, '"', valueStart);
        if (quote < 0) {
            return std::nullopt;  // a later prefix holds a quote this one would have ended at
        }
        if (quote > valueStart || allowEmpty) {
            return text.sliced(valueStart, quote - valueStart);
        }
        position = at + 1;
    }
}

void appendDecoded(QByteArray& out, QByteArrayView text) {
    // References cannot overlap (each begins with '&' and ends at its only ';'), so one pass from
    // the left decodes exactly what replacing each reference in turn would.
    static constexpr std::pair<std::string_view, char> kReferences[] = {
        {"&lt;", '<'},   {"&gt;", '>'},   {"&quot;", '"'}, {"&apos;", '\''},
        {"&#10;", '\n'}, {"&#13;", '\r'}, {"&#9;", '\t'},  {"&amp;", '&'},
    };
    qsizetype done = 0;
    qsizetype amp = findChar(text, '&', 0);
    while (amp >= 0) {
        for (const auto& [reference, character] : kReferences) {
            if (startsWithAt(text, amp, reference)) {
                out.append(text.sliced(done, amp - done));
                out.append(character);
                done = amp + qsizetype(reference.size());
                break;
            }
        }
        amp = findChar(text, '&', amp + 1);
        if (amp >= 0 && amp < done) {
            amp = findChar(text, '&', done);
        }
    }
    out.append(text.sliced(done));
}

}  // namespace qd::tessary::xmlscan
