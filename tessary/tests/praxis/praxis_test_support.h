#pragma once

#include "tessary/core/praxis/praxis_source_bundle.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace qd::tessary::test {

// One bundle file as the tests write it: a header and rows by column name.
struct PraxisTable {
    QStringList header;
    QList<QMap<QString, QString>> rows;
};

// A whole bundle in memory; files() writes each table with every cell quoted and "\n" after every
// record, the way the kit's candidate build writes them.
struct PraxisBundleFixture {
    QMap<QString, PraxisTable> tables;

    QMap<QString, QString>& row(const QString& file, int index) { return tables[file].rows[index]; }
    // The row of `file` whose `column` is `value`.
    QMap<QString, QString>& rowWhere(const QString& file, const QString& column, const QString& value);
    QByteArray csv(const QString& file) const;
    // Writes the 7 files into `directory` (which must exist).
    void writeTo(const QString& directory) const;
};

// A small valid bundle: each resource type once, relations, a rule, an evidence document with two
// sections and a binding.
PraxisBundleFixture validPraxisBundle();

// Writes the fixture into a fresh temporary folder and loads it on the calling thread.
PraxisSourceBundle loadPraxisBundle(const PraxisBundleFixture& fixture);

// One cell quoted for the bundle's CSV dialect.
QByteArray quotedCsvCell(const QString& text);

}  // namespace qd::tessary::test
