#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qd::models {

// A column of a backend export table.
struct TableHeader {
    QString label;  // column title
    QString prop;   // the property the column's cells carry

    static const framework::RecordSchema<TableHeader>& schema();
    friend bool operator==(const TableHeader&, const TableHeader&) = default;
};

// A cell of a backend export table: its column's property and the value as received.
struct TableGrid {
    QString prop;
    framework::Json value;

    static const framework::RecordSchema<TableGrid>& schema();
};

struct TableRow {
    qint64 id = 0;  // 0 when the reply has none
    QList<TableGrid> grids;

    static const framework::RecordSchema<TableRow>& schema();
    // The value of the first grid carrying `prop`; null when none does.
    framework::Json getValue(const QString& prop) const;
};

}  // namespace qd::models
