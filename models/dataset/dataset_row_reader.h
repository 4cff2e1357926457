#pragma once

#include "models/dataset/dataset_message.h"

#include <QByteArrayView>
#include <QString>

namespace qd::models {

// One row read from the text of a dataset file: the row, or why there is none.
struct DatasetRowOutcome {
    DatasetRow row;
    QString error;         // never quotes the row's text
    QString key;           // the key path a record error names
    bool notJson = false;  // the text is not JSON at all (the single-object test of a file uses it)
};

// Reads the text of one row into its record.
//
// The usual rows (plain and pre-training texts, chats, instruction pairs, conversations and their
// preference pairs) are decoded by a reader that goes from the bytes straight into the record, with
// no JSON tree in between. Whatever that reader does not take whole goes the general way: the
// depth-capped parse, then the record's field list. It hands over malformed text, nesting past the
// depth cap, wrong kinds, nulls where a value is needed, duplicate or escaped keys, numbers it cannot
// check, word lists and every format it has no reader for. Both ways give the same row; errors are
// always the general way's.
class DatasetRowReader {
public:
    // Never throws an error of the text (only running out of memory).
    static DatasetRowOutcome read(QByteArrayView text, int format);

    // The direct reader alone: null when the row needs the general way.
    static DatasetRow readDirect(QByteArrayView text, int format);
    // The general way alone.
    static DatasetRowOutcome readGeneral(QByteArrayView text, int format);
};

}  // namespace qd::models
