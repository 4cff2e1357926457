#pragma once

#include "framework/core/errors.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace qd::tessary {

// One file of a praxis source bundle: its name and the columns its header must and may hold.
struct PraxisCsvContract {
    QString fileName;
    QStringList requiredHeaders;
    QStringList optionalHeaders;

    // The names a header may use: the required ones, then the optional ones, each once.
    QStringList headers() const;
};

// The 7 files of a bundle, in load order.
const QList<PraxisCsvContract>& praxisSourceContracts();

// A bundle file that cannot be read as its contract says. `file` is the bundle file name (or the
// directory given to load when that is missing).
class PraxisSourceFormatException : public framework::Error {
public:
    PraxisSourceFormatException(const QString& file, const QString& message);

    const QString& file() const noexcept { return file_; }
    // "PraxisSourceFormatException(<file>): <message>".
    QString toString() const;

private:
    QString file_;
};

// The column names of one file's header and their positions; the file's rows share it.
struct PraxisCsvHeader {
    explicit PraxisCsvHeader(QStringList columnNames);

    QStringList names;
    QHash<QString, qsizetype> positions;
};

// One data row of a bundle file: every column of the file's header with its text.
class PraxisSourceRow {
public:
    PraxisSourceRow() = default;
    // `cells` line up with the header's names.
    PraxisSourceRow(QString file, int rowNumber, std::shared_ptr<const PraxisCsvHeader> header,
                    QStringList cells);

    const QString& file() const noexcept { return file_; }
    // The header is row 1, the first data row row 2.
    int rowNumber() const noexcept { return rowNumber_; }
    // The text of `column`; "" when the header has no such column.
    QString value(const QString& column) const;
    // Column name → text, exactly the header's columns.
    QMap<QString, QString> values() const;

    // The header the row was read with (rows of one file share it) and the cells in its order.
    const PraxisCsvHeader* header() const noexcept { return header_.get(); }
    const QStringList& cells() const noexcept { return cells_; }

private:
    QString file_;
    int rowNumber_ = 0;
    std::shared_ptr<const PraxisCsvHeader> header_;
    QStringList cells_;
};

// The rows of one loaded source bundle, each list in file order. Built once by load, read only
// afterwards; the release list holds exactly one row.
class PraxisSourceBundle {
public:
    // Largest bundle file read; a bigger one fails its load rather than filling memory.
    static constexpr qint64 kMaxFileBytes = qint64(512) << 20;

    QList<PraxisSourceRow> releaseRows;
    QList<PraxisSourceRow> resourceRows;
    QList<PraxisSourceRow> relationRows;
    QList<PraxisSourceRow> ruleRows;
    QList<PraxisSourceRow> evidenceDocumentRows;
    QList<PraxisSourceRow> evidenceSectionRows;
    QList<PraxisSourceRow> bindingRows;

    // Reads the bundle directory on a worker thread. Fails with PraxisSourceFormatException for a
    // bundle that breaks its contracts, with framework::IoError when a file cannot be read.
    static QCoro::Task<PraxisSourceBundle> load(QString directoryPath);
    // The same, on the calling thread.
    static PraxisSourceBundle loadNow(const QString& directoryPath);

    const PraxisSourceRow& releaseRow() const { return releaseRows.first(); }
};

}  // namespace qd::tessary
