#include "models/charts/chart_option.h"

#include "models/common/decimal_text.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <utility>

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

constexpr std::array<QRgb, ChartOptionSeries::kPoolSize> kColorPool{
    0xFF7148EF, 0xFF1E88E5, 0xFF26A69A, 0xFF66BB6A, 0xFFFFA726, 0xFFEF5350, 0xFFAB47BC,
    0xFFEC407A, 0xFF5C6BC0, 0xFF29B6F6, 0xFF00ACC1, 0xFF66BB6A, 0xFF9CCC65, 0xFFFDD835,
    0xFFFB8C00, 0xFFEF5350, 0xFF8D6E63, 0xFF78909C, 0xFF546E7A, 0xFF607D8B,
};

// Chart key -> the colours given to that chart's series, in series order. Lives for the whole
// process; charts are drawn on the UI thread only.
QHash<QString, QList<QRgb>>& chartColorCache() {
    static QHash<QString, QList<QRgb>> cache;
    return cache;
}

// FNV-1a over the key's UTF-8 bytes: the same key gives the same seed in every run and build.
std::uint32_t stableSeed(const QString& key) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : key.toUtf8()) {
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

// SplitMix64: small, fully specified, identical on every platform (unlike the standard
// distributions, whose output the library is free to choose).
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed) {}
    // Uniform in [0, bound].
    int upTo(int bound) { return int(next() % std::uint64_t(bound + 1)); }

private:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

}  // namespace

const framework::RecordSchema<ChartRodStackItem>& ChartRodStackItem::schema() {
    using R = ChartRodStackItem;
    static const framework::RecordSchema<R> s{
        field("fromY", &R::fromY, Required),
        field("toY", &R::toY, Required),
        field("title", &R::title, Required),
    };
    return s;
}

const framework::RecordSchema<ChartOptionXAxis>& ChartOptionXAxis::schema() {
    using R = ChartOptionXAxis;
    static const framework::RecordSchema<R> s{
        field("type", &R::type, Required),
        field("data", &R::data, Required),
        field("dataIds", &R::dataIds),
    };
    return s;
}

const framework::RecordSchema<ChartOptionYAxis>& ChartOptionYAxis::schema() {
    using R = ChartOptionYAxis;
    static const framework::RecordSchema<R> s{
        field("type", &R::type, Required),
    };
    return s;
}

const framework::RecordSchema<ChartOptionSeries>& ChartOptionSeries::schema() {
    using R = ChartOptionSeries;
    static const framework::RecordSchema<R> s{
        field("data", &R::data, Required), field("type", &R::type, Required), field("title", &R::title),
        field("color", &R::color),         field("stack", &R::stack),         field("rods", &R::rods),
    };
    return s;
}

const framework::RecordSchema<ChartOption>& ChartOption::schema() {
    using R = ChartOption;
    static const framework::RecordSchema<R> s{
        field("xAxis", &R::xAxis, Required),
        field("yAxis", &R::yAxis, Required),
        field("series", &R::series, Required),
    };
    return s;
}

QRgb ChartOptionSeries::poolColor(int index) {
    const int slot = ((index % kPoolSize) + kPoolSize) % kPoolSize;
    return kColorPool[std::size_t(slot)];
}

QColor ChartOptionSeries::chartColor() {
    if (!assignedColor) {
        assignedColor = poolColor(color);
    }
    return QColor::fromRgba(*assignedColor);
}

QString ChartOptionSeries::generateChartKey(const QList<ChartOptionSeries>& series,
                                            const QList<QString>& labels) {
    QString key = labels.join(QLatin1Char(','));
    for (const ChartOptionSeries& s : series) {
        key += s.title;
        for (qsizetype i = 0; i < s.data.size(); ++i) {
            if (i > 0) {
                key += QLatin1Char(',');
            }
            key += decimalText(s.data[i]);
        }
    }
    return key;
}

void ChartOptionSeries::assignChartColors(QList<ChartOptionSeries>& series, const QList<QString>& labels) {
    if (series.isEmpty()) {
        return;
    }
    const QString key = generateChartKey(series, labels);
    auto& cache = chartColorCache();
    if (const auto cached = cache.constFind(key); cached != cache.cend() && !cached->isEmpty()) {
        for (qsizetype i = 0; i < series.size(); ++i) {
            series[i].assignedColor = cached->at(i % cached->size());
        }
        return;
    }
    std::array<QRgb, kPoolSize> pool = kColorPool;
    SeededRandom random(stableSeed(key));
    for (int k = kPoolSize - 1; k >= 1; --k) {
        std::swap(pool[std::size_t(k)], pool[std::size_t(random.upTo(k))]);
    }
    QList<QRgb> colors;
    colors.reserve(series.size());
    for (qsizetype i = 0; i < series.size(); ++i) {
        const QRgb c = pool[std::size_t(i % kPoolSize)];
        series[i].assignedColor = c;
        colors.append(c);
    }
    cache.insert(key, std::move(colors));
}

}  // namespace qd::models
