#pragma once

#include "tessary/core/praxis/praxis_source_bundle.h"

#include <QHash>
#include <QLatin1StringView>

namespace qd::tessary {

// Reads cells by column name where the name is a string literal: each name is looked up once per
// header (rows of one file share theirs) instead of once per row. Use it within one pass over a
// bundle that stays alive meanwhile.
class PraxisColumnIndex {
public:
    // The text of `column` in `row`; "" when the header has no such column.
    QString operator()(const PraxisSourceRow& row, const char* column) {
        const PraxisCsvHeader* header = row.header();
        if (header != header_) {
            header_ = header;
            positions_.clear();
        }
        auto found = positions_.constFind(column);
        if (found == positions_.constEnd()) {
            found = positions_.insert(column, header ? header->names.indexOf(QLatin1StringView(column)) : -1);
        }
        const qsizetype at = *found;
        return at < 0 || at >= row.cells().size() ? QString() : row.cells().at(at);
    }

private:
    const PraxisCsvHeader* header_ = nullptr;
    QHash<const char*, qsizetype> positions_;
};

}  // namespace qd::tessary
