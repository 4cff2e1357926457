#pragma once

#include "framework/core/record.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// One stacked segment of a bar.
struct ChartRodStackItem {
    double fromY = 0;
    double toY = 0;
    QString title;

    static const framework::RecordSchema<ChartRodStackItem>& schema();
};

// The category axis: label i belongs to position i of every series.
struct ChartOptionXAxis {
    QString type;
    QList<QString> data;
    // The records behind the labels; the chart view sends them with its detail request.
    QList<qint64> dataIds;

    static const framework::RecordSchema<ChartOptionXAxis>& schema();
};

struct ChartOptionYAxis {
    QString type;

    static const framework::RecordSchema<ChartOptionYAxis>& schema();
};

// One line or bar series. Its colour comes from a fixed pool of 20: by its own `color` index, or
// per chart through `assignChartColors`, which gives the same chart data the same colours in
// every run.
struct ChartOptionSeries {
    static constexpr int kPoolSize = 20;

    QList<double> data;
    QString type;
    QString title;
    int color = 1;  // index into the pool
    bool stack = false;
    // Element i: the stacked segments of the bar at position i.
    QList<QList<ChartRodStackItem>> rods;
    // Set by `chartColor` or `assignChartColors`; not written.
    std::optional<QRgb> assignedColor;

    static const framework::RecordSchema<ChartOptionSeries>& schema();

    // The assigned colour; without one, the pool entry at `color` (non-negative remainder by 20),
    // which then becomes the assigned colour.
    QColor chartColor();

    static QRgb poolColor(int index);
    // The labels joined by ",", then per series its title and its values joined by ",", with no
    // separator between the parts.
    static QString generateChartKey(const QList<ChartOptionSeries>& series, const QList<QString>& labels);
    // Colours every series from the process-wide cache under the chart key, or from a permutation
    // of the pool seeded by the key (then cached). An empty list leaves everything untouched.
    static void assignChartColors(QList<ChartOptionSeries>& series, const QList<QString>& labels);
};

// One category chart: its two axes and the series drawn in list order.
struct ChartOption {
    ChartOptionXAxis xAxis;
    ChartOptionYAxis yAxis;
    QList<ChartOptionSeries> series;

    static const framework::RecordSchema<ChartOption>& schema();
};

}  // namespace qd::models
