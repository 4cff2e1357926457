#include "framework/data/local/local_res.h"

#include "framework/data/local/local_row_fields.h"

namespace qd::framework {

LocalRes LocalRes::fromRow(const SqliteRow& row) {
    using namespace local_rows;
    LocalRes item;
    item.id = optionalInt64(row, "id");
    item.objectId = optionalInt64(row, "objectId");
    item.dataId = optionalInt64(row, "dataId");
    item.path = optionalText(row, "path");
    item.title = optionalText(row, "title");
    item.content = optionalText(row, "content");
    item.type = optionalInt(row, "type");
    item.stat = optionalInt(row, "stat");
    item.size = optionalInt64(row, "size");
    item.date = optionalInt64(row, "date");
    item.status = optionalInt(row, "status");
    return item;
}

}  // namespace qd::framework
