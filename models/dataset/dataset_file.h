#pragma once

#include "models/dataset/dataset_message.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

namespace qd::models {

// How a dataset file holds its rows.
enum class DatasetFileLayout {
    JsonLines,   // one JSON object per line
    JsonArray,   // one JSON array of objects
    JsonObject,  // a single object: one row
};

struct DatasetLoadLimits {
    qint64 maxFileBytes = qint64(2) << 30;
    qint64 maxRowBytes = qint64(64) << 20;
};

// A row that could not be read: its line (1-based; for arrays the line where the element starts)
// and why, naming the key but never the row's text.
struct DatasetLineError {
    qint64 line = 0;
    QString reason;
    friend bool operator==(const DatasetLineError&, const DatasetLineError&) = default;
};

struct DatasetLoad {
    DatasetFileLayout layout = DatasetFileLayout::JsonLines;
    QList<DatasetRow> rows;
    // Bad rows, in file order; every other row is in `rows`.
    QList<DatasetLineError> errors;
};

// Reads and writes training-dataset files. A bad row (malformed JSON, nesting past 512 levels, a
// number past the double range, wrong kinds, a blank line in a JSON-lines file) is skipped and
// reported with its line; the other rows load. Rows are read by `DatasetRowReader`. The layout is
// taken from the content: "[" starts an array; otherwise lines, unless the first line is not JSON
// and the whole text is one object.
class DatasetFile {
public:
    // Reads the file in pieces. Throws framework::IoError when it cannot be read or is larger than
    // the limit (nothing is returned then).
    static DatasetLoad load(const QString& path, int format, const DatasetLoadLimits& limits = {});
    static DatasetLoad parse(QByteArrayView bytes, int format, const DatasetLoadLimits& limits = {});

    // `load` on a worker thread. QFuture hands an IoError on wrapped in QUnhandledException
    // (its `exception()` holds it); `loadAsync` rethrows the IoError itself.
    static QFuture<DatasetLoad> loadInBackground(const QString& path, int format,
                                                 const DatasetLoadLimits& limits = {});
    static QCoro::Task<DatasetLoad> loadAsync(QString path, int format, DatasetLoadLimits limits = {});

    static QByteArray toJsonLines(const QList<DatasetRow>& rows);
    static QByteArray toJsonArray(const QList<DatasetRow>& rows);
    // Replaces the file atomically; the old file survives any failure (framework::IoError).
    static void save(const QString& path, const QList<DatasetRow>& rows, DatasetFileLayout layout);
};

}  // namespace qd::models
