#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

// Plain scans over the UTF-8 bytes of an Office XML part. Each one finds exactly what the
// readers' patterns describe, without turning the whole part into UTF-16 or running a regular
// expression engine over it: a 100 MB worksheet is read at memchr speed.
namespace qd::tessary::xmlscan {

// Offset of `c` at or after `from`; -1 when absent. What the readers look for is mostly a few
// bytes away, where a plain loop beats a library call; farther off, memchr's wide compares win.
inline qsizetype findChar(QByteArrayView text, char c, qsizetype from) {
    const char* const data = text.data();
    qsizetype i = std::max<qsizetype>(from, 0);
    const qsizetype nearEnd = std::min(text.size(), i + 16);
    for (; i < nearEnd; ++i) {
        if (data[i] == c) {
            return i;
        }
    }
    if (i >= text.size()) {
        return -1;
    }
    const void* at = std::memchr(data + i, c, size_t(text.size() - i));
    return at ? qsizetype(static_cast<const char*>(at) - data) : -1;
}

// Offset of `needle` (not empty) at or after `from`; -1 when absent.
inline qsizetype find(QByteArrayView text, std::string_view needle, qsizetype from) {
    const char* const data = text.data();
    const qsizetype length = qsizetype(needle.size());
    const qsizetype last = text.size() - length;
    for (qsizetype i = findChar(text, needle[0], from); i >= 0 && i <= last; i = findChar(text, needle[0], i + 1)) {
        qsizetype k = 1;
        while (k < length && data[i + k] == needle[size_t(k)]) {
            ++k;
        }
        if (k == length) {
            return i;
        }
    }
    return -1;
}

inline bool startsWithAt(QByteArrayView text, qsizetype at, std::string_view prefix) {
    return at >= 0 && text.size() - at >= qsizetype(prefix.size()) &&
           std::string_view(text.data() + at, prefix.size()) == prefix;
}

// One element found as `<open[^>]*>(.*?)<close>` (dot matching line ends): the start tag runs from
// `start` to `bodyStart`, the body to `bodyEnd`, and the element ends at `end`.
struct Element {
    qsizetype start = 0;
    qsizetype bodyStart = 0;
    qsizetype bodyEnd = 0;
    qsizetype end = 0;
};

// How far a search for an element got in a text that goes on in a later piece: where the start tag
// it found begins (-1: none), and how far, from that start, the tag's end and the close were looked
// for (0: not yet).
struct ElementSearch {
    qsizetype start = -1;
    qsizetype tagSearched = 0;
    qsizetype closeSearched = 0;
};

// The first such element at or after `from`. When one start tag finds no close, no later one can.
// With `search`: a text that begins at the start tag `search` left off with goes on from where it
// stopped, and a search that finds no element records how far it got there.
std::optional<Element> nextElement(QByteArrayView text, std::string_view open, std::string_view close,
                                   qsizetype from, ElementSearch* search = nullptr);

// Calls `each(content)` for every match of `<open[^>]*>([^<]*)<close>`, in order; stops early when
// `each` returns false.
template <typename Each>
void forEachTextElement(QByteArrayView text, std::string_view open, std::string_view close, Each&& each) {
    qsizetype position = 0;
    while (true) {
        const qsizetype start = find(text, open, position);
        if (start < 0) {
            return;
        }
        const qsizetype tagEnd = findChar(text, '>', start + qsizetype(open.size()));
        if (tagEnd < 0) {
            return;
        }
        const qsizetype lt = findChar(text, '<', tagEnd + 1);
        if (lt < 0) {
            return;
        }
        if (startsWithAt(text, lt, close)) {
            if (!each(text.sliced(tagEnd + 1, lt - tagEnd - 1))) {
                return;
            }
            position = lt + qsizetype(close.size());
        } else {
            position = start + 1;  // the pattern tries again at the next start
        }
    }
}

// The value of the first `<prefix>([^"]+)"` (prefix ending in the opening quote); none when absent.
std::optional<QByteArrayView> firstQuotedValue(QByteArrayView text, std::string_view prefix, bool allowEmpty);

// Appends `text` with the five named and three numeric references of the formats decoded, each
// once, to `out`.
void appendDecoded(QByteArray& out, QByteArrayView text);

}  // namespace qd::tessary::xmlscan
