#pragma once

#include <QString>

#include <optional>

namespace qd::framework {

class SqliteRow;

// One cached text embedding, as stored in "embedding.db".
struct Embedding {
    std::optional<qint64> id;          // the embedded item
    std::optional<int> type;           // the embedding type
    std::optional<QString> embedding;  // the vector as a JSON array of numbers

    // dataId must be an integer where present but is not kept.
    static Embedding fromRow(const SqliteRow& row);

    friend bool operator==(const Embedding&, const Embedding&) = default;
};

}  // namespace qd::framework
