#include "models/devices/minute_key_formatter.h"

#include <QDateTime>

namespace qd::models {

namespace {

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 to the proleptic Gregorian date (H. Hinnant's civil_from_days).
void civilFromDays(qint64 days, qint64& year, int& month, int& day) {
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void putDigits(QChar*& out, qint64 value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + char16_t(value % 10));
        value /= 10;
    }
    out += width;
}

}  // namespace

int MinuteKeyFormatter::offsetOfBlock(qint64 block) {
    if (block == lastBlock_) {
        return lastOffset_;
    }
    int offset = 0;
    const auto cached = offsets_.constFind(block);
    if (cached != offsets_.cend()) {
        offset = *cached;
    } else {
        const qint64 start = block * kBlockMs;
        const int first = QDateTime::fromMSecsSinceEpoch(start).offsetFromUtc();
        const qint64 end = start > std::numeric_limits<qint64>::max() - kBlockMs
                               ? std::numeric_limits<qint64>::max()
                               : start + kBlockMs - 1;
        const int last = QDateTime::fromMSecsSinceEpoch(end).offsetFromUtc();
        offset = first == last ? first : kUnsteady;
        offsets_.insert(block, offset);
    }
    lastBlock_ = block;
    lastOffset_ = offset;
    return offset;
}

qint64 MinuteKeyFormatter::localMinute(qint64 milliseconds) {
    if (milliseconds < 1) {
        return kNoMinute;
    }
    int offset = offsetOfBlock(floorDiv(milliseconds, kBlockMs));
    if (offset == kUnsteady) {
        offset = QDateTime::fromMSecsSinceEpoch(milliseconds).offsetFromUtc();
    }
    return floorDiv(floorDiv(milliseconds, 1000) + offset, 60);
}

QString MinuteKeyFormatter::text(qint64 localMinute) {
    if (localMinute == kNoMinute) {
        return QStringLiteral("/");
    }
    const qint64 days = floorDiv(localMinute, 1440);
    const qint64 minuteOfDay = localMinute - days * 1440;
    qint64 year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    if (year < 1 || year > 9999) {
        const QDateTime local(QDate::fromJulianDay(days + 2440588),
                              QTime(int(minuteOfDay / 60), int(minuteOfDay % 60)));
        return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    QString text(16, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, year, 4);
    *out++ = QLatin1Char('-');
    putDigits(out, month, 2);
    *out++ = QLatin1Char('-');
    putDigits(out, day, 2);
    *out++ = QLatin1Char(' ');
    putDigits(out, minuteOfDay / 60, 2);
    *out++ = QLatin1Char(':');
    putDigits(out, minuteOfDay % 60, 2);
    return text;
}

}  // namespace qd::models
