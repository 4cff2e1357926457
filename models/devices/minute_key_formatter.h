#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <limits>

namespace qd::models {

// Keys times by their local minute and writes the key as "yyyy-MM-dd HH:mm", "/" below 1 (the
// text of `framework::formatTime`), without a time-zone lookup per call: the offset is looked up
// once per hour of UTC and reused; in an hour where it changes, per call. Years
// outside 1 to 9999 are written by QDateTime.
class MinuteKeyFormatter {
public:
    // What every time below 1 maps to.
    static constexpr qint64 kNoMinute = std::numeric_limits<qint64>::min();

    QString format(qint64 milliseconds) { return text(localMinute(milliseconds)); }
    // Minutes since 1970-01-01 00:00 local time; one-to-one with the key texts (a minute repeated
    // when the clocks go back has one key, as it has one text).
    qint64 localMinute(qint64 milliseconds);
    static QString text(qint64 localMinute);

private:
    static constexpr qint64 kBlockMs = 3'600'000;
    // Seconds east of UTC for the hour, or kUnsteady when it changes inside the hour.
    static constexpr int kUnsteady = std::numeric_limits<int>::min();
    int offsetOfBlock(qint64 block);

    QHash<qint64, int> offsets_;
    // Times mostly arrive in order: the last hour answers without a hash lookup.
    qint64 lastBlock_ = std::numeric_limits<qint64>::min();
    int lastOffset_ = 0;
};

}  // namespace qd::models
