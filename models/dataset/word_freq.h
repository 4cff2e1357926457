#pragma once

#include "framework/core/record.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace qd::models {

// One word with its frequency, the element of the word lists of chat-format training records.
struct WordFreq {
    QString word;
    qint64 freq = 0;

    static const framework::RecordSchema<WordFreq>& schema();
    friend bool operator==(const WordFreq&, const WordFreq&) = default;
};

// A word-list map ("rows", "roles"): name → entries, in the order the document gives them.
using WordFreqMap = QList<QPair<QString, QList<WordFreq>>>;

}  // namespace qd::models

namespace qd::framework {

// Written as an object in list order; read from an object whose values are arrays of entries.
template <>
struct JsonCodec<models::WordFreqMap> {
    static void read(const Json& json, models::WordFreqMap& out, const JsonPath& path);
    static Json write(const models::WordFreqMap& map);
};

}  // namespace qd::framework
