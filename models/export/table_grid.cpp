#include "models/export/table_grid.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<TableHeader>& TableHeader::schema() {
    using R = TableHeader;
    static const framework::RecordSchema<R> s{
        field("label", &R::label, Required),
        field("prop", &R::prop, Required),
    };
    return s;
}

const framework::RecordSchema<TableGrid>& TableGrid::schema() {
    using R = TableGrid;
    static const framework::RecordSchema<R> s{
        field("prop", &R::prop, Required),
        field("value", &R::value),
    };
    return s;
}

const framework::RecordSchema<TableRow>& TableRow::schema() {
    using R = TableRow;
    static const framework::RecordSchema<R> s{
        field("id", &R::id),
        field("grids", &R::grids, Required),
    };
    return s;
}

framework::Json TableRow::getValue(const QString& prop) const {
    for (const TableGrid& grid : grids) {
        if (grid.prop == prop) {
            return grid.value;
        }
    }
    return nullptr;
}

}  // namespace qd::models
