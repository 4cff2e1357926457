#pragma once

#include <QList>

namespace qd::framework {

// `list` cut into consecutive pieces of `size` elements, the last shorter; empty for an empty list.
template <class T>
QList<QList<T>> chunked(const QList<T>& list, qsizetype size) {
    QList<QList<T>> pieces;
    for (qsizetype start = 0; start < list.size(); start += size) {
        pieces.append(list.mid(start, size));
    }
    return pieces;
}

struct ListUtils {
    static constexpr qsizetype kChunkSize = 500;

    // Pieces of 500 for batched writes; empty for an empty list.
    template <class T>
    static QList<QList<T>> chunkList(const QList<T>& list) {
        return chunked(list, kChunkSize);
    }
};

}  // namespace qd::framework
