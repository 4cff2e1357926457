#pragma once

#include <QtGlobal>

namespace qd::framework {

// A search hit of the embedding store: an item and its cosine similarity to the query vector.
struct IdVector {
    qint64 id = 0;
    double similarity = 0.0;

    friend bool operator==(const IdVector&, const IdVector&) = default;
};

}  // namespace qd::framework
