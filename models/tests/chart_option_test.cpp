#include "models/charts/chart_option.h"
#include "framework/core/errors.h"
#include "models/charts/count_line_item.h"

#include <gtest/gtest.h>

namespace qd::models {
namespace {

using framework::Json;

ChartOptionSeries series(const QString& title, QList<double> data) {
    ChartOptionSeries s;
    s.type = QStringLiteral("bar");
    s.title = title;
    s.data = std::move(data);
    return s;
}

QList<QRgb> colorsOf(QList<ChartOptionSeries>& list) {
    QList<QRgb> out;
    for (ChartOptionSeries& s : list) {
        out.append(s.chartColor().rgba());
    }
    return out;
}

TEST(ChartOption, ReadsAndWritesTheDocument) {
    const Json in = Json::parse(R"({
        "xAxis": {"type": "category", "data": ["周一", "周二"], "dataIds": [11, 12.7]},
        "yAxis": {"type": "value"},
        "series": [
            {"data": [1, 2.5], "type": "bar", "title": "步数", "color": 4.9, "stack": true,
             "rods": [[{"fromY": 0, "toY": 1, "title": "a"}], []]},
            {"data": [], "type": "line", "title": null, "stack": null, "rods": null}
        ]})");
    const auto option = framework::fromJson<ChartOption>(in);
    EXPECT_EQ(option.xAxis.dataIds, (QList<qint64>{11, 12}));
    EXPECT_EQ(option.series[0].color, 4);
    EXPECT_EQ(option.series[1].color, 1) << "absent colour index";
    EXPECT_FALSE(option.series[1].stack);
    EXPECT_TRUE(option.series[1].rods.isEmpty());

    const Json golden = Json::parse(R"({
        "xAxis": {"type": "category", "data": ["周一", "周二"], "dataIds": [11, 12]},
        "yAxis": {"type": "value"},
        "series": [
            {"data": [1.0, 2.5], "type": "bar", "title": "步数", "color": 4, "stack": true,
             "rods": [[{"fromY": 0.0, "toY": 1.0, "title": "a"}], []]},
            {"data": [], "type": "line", "title": "", "color": 1, "stack": false, "rods": []}
        ]})");
    EXPECT_EQ(framework::toJson(option).dump(), golden.dump());
}

TEST(ChartOption, StrictReadingRules) {
    EXPECT_THROW(framework::fromJson<ChartOptionXAxis>(Json::parse(R"({"type": "c", "data": ["a", 1]})")),
                 framework::JsonError);
    EXPECT_TRUE(
        framework::fromJson<ChartOptionXAxis>(Json::parse(R"({"type": "c", "data": [], "dataIds": null})"))
            .dataIds.isEmpty());
    EXPECT_THROW(framework::fromJson<ChartOption>(Json::parse(R"({"xAxis": {"type": "c", "data": []},
                                                                  "yAxis": {"type": "v"}})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<ChartOptionSeries>(Json::parse(R"({"data": ["1"], "type": "bar"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<ChartRodStackItem>(Json::parse(R"({"fromY": 0, "toY": 1})")),
                 framework::JsonError);
}

TEST(ChartOption, SeriesColourFromItsIndex) {
    const struct {
        int color;
        QRgb expected;
    } cases[] = {{1, 0xFF1E88E5},  {0, 0xFF7148EF},   {21, 0xFF1E88E5},
                 {-1, 0xFF607D8B}, {-21, 0xFF607D8B}, {40, 0xFF7148EF}};
    for (const auto& c : cases) {
        ChartOptionSeries s;
        s.color = c.color;
        EXPECT_EQ(s.chartColor().rgba(), c.expected) << c.color;
    }
    ChartOptionSeries s;
    EXPECT_EQ(s.chartColor().rgba(), 0xFF1E88E5u);
    s.color = 5;
    EXPECT_EQ(s.chartColor().rgba(), 0xFF1E88E5u) << "an assigned colour stays";
}

TEST(ChartOption, ChartKeyJoinsLabelsTitlesAndValues) {
    const QList<ChartOptionSeries> list{series(QStringLiteral("x"), {1, 2}), series(QString(), {}),
                                        series(QStringLiteral("y"), {0.5})};
    EXPECT_EQ(ChartOptionSeries::generateChartKey(list, {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a,bx1.0,2.0y0.5"));
}

TEST(ChartOption, SameChartDataGetsTheSameColoursEveryTime) {
    const QList<QString> labels{QStringLiteral("一月"), QStringLiteral("二月")};
    QList<ChartOptionSeries> first{series(QStringLiteral("心率"), {60, 70}),
                                   series(QStringLiteral("血氧"), {97, 98}),
                                   series(QStringLiteral("步数"), {1000, 2000})};
    QList<ChartOptionSeries> second = first;
    ChartOptionSeries::assignChartColors(first, labels);
    ChartOptionSeries::assignChartColors(second, labels);
    EXPECT_EQ(colorsOf(first), colorsOf(second));
    // Pinned: the key's hash and the shuffle must not change between builds, or charts saved by
    // users change colour after an update.
    EXPECT_EQ(colorsOf(first), (QList<QRgb>{0xFFFB8C00, 0xFFEF5350, 0xFF8D6E63}));

    QList<ChartOptionSeries> changed = first;
    changed[0].data[0] = 61;
    for (auto& s : changed) {
        s.assignedColor.reset();
    }
    ChartOptionSeries::assignChartColors(changed, labels);
    EXPECT_NE(colorsOf(changed), colorsOf(first)) << "other data, another permutation";
}

TEST(ChartOption, ColoursAreAPermutationAndRepeatFromSeriesTwenty) {
    QList<ChartOptionSeries> many;
    for (int i = 0; i < 21; ++i) {
        many.append(series(QStringLiteral("s%1").arg(i), {double(i)}));
    }
    ChartOptionSeries::assignChartColors(many, {QStringLiteral("only")});
    const QList<QRgb> colors = colorsOf(many);
    EXPECT_EQ(colors[20], colors[0]);
    QList<QRgb> pool;
    QList<QRgb> firstTwenty = colors.first(20);
    for (int i = 0; i < 20; ++i) {
        pool.append(ChartOptionSeries::poolColor(i));
    }
    std::sort(pool.begin(), pool.end());
    std::sort(firstTwenty.begin(), firstTwenty.end());
    EXPECT_EQ(firstTwenty, pool);

    QList<ChartOptionSeries> none;
    ChartOptionSeries::assignChartColors(none, {QStringLiteral("only")});
    EXPECT_TRUE(none.isEmpty());
}

TEST(CountLineItem, AllKeysRequired) {
    const auto item =
        framework::fromJson<CountLineItem>(Json::parse(R"({"index": 2.0, "date": "12-01", "count": 7})"));
    EXPECT_EQ(framework::toJson(item).dump(), R"({"index":2,"date":"12-01","count":7})");
    EXPECT_THROW(framework::fromJson<CountLineItem>(Json::parse(R"({"index": 2, "date": "12-01"})")),
                 framework::JsonError);
    EXPECT_THROW(framework::fromJson<CountLineItem>(Json::parse(R"({"index": 2, "date": 1, "count": 7})")),
                 framework::JsonError);
}

}  // namespace
}  // namespace qd::models
