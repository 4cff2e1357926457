#include "framework/data/local/embedding.h"

#include "framework/data/local/local_row_fields.h"

namespace qd::framework {

Embedding Embedding::fromRow(const SqliteRow& row) {
    using namespace local_rows;
    optionalInt64(row, "dataId");
    Embedding item;
    item.id = optionalInt64(row, "id");
    item.type = optionalInt(row, "type");
    item.embedding = optionalText(row, "embedding");
    return item;
}

}  // namespace qd::framework
