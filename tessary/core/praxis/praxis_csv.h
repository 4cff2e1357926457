#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qd::tessary {

struct PraxisCsvContract;
class PraxisSourceRow;

// Reads the bytes of one bundle file as its contract says: strict UTF-8 (one leading byte-order
// mark dropped), records ending at "\n" ("\r" is data), fields split at ",", a field that starts
// with '"' quoted with '""' for a quote, nothing trimmed or converted. The first record is the
// header; every further record becomes a row. Fails with PraxisSourceFormatException naming the
// contract's file: bad UTF-8, an empty text, a repeated, missing or unknown column, and a record
// with more cells than the header (an unquoted comma would otherwise shift every later column
// unnoticed). Malformed quoting is no error: its characters stay in the values.
QList<PraxisSourceRow> readPraxisCsv(const PraxisCsvContract& contract, QByteArrayView bytes);

// Where `bytes` stop being UTF-8 ("invalid byte sequence at byte 12"), or "" when they are UTF-8.
QString describeUtf8Fault(QByteArrayView bytes);

}  // namespace qd::tessary
