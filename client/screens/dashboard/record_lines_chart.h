#pragma once

#include "models/charts/count_line_item.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QValueAxis;
QT_END_NAMESPACE

namespace qd::client {

// What the chart module draws: both lines with their titles and colours, the axes' ranges and
// labels, and where hovering a point reports to (the point's series, its place in the view's
// coordinates, its count, and whether the pointer entered or left it).
struct RecordChartSetup {
    QList<models::CountLineItem> lines[2];
    QString titles[2];
    QColor colors[2];
    QColor axisLine;
    QColor labels;
    QColor grid;
    QFont labelFont;
    qint64 top = 0;
    qint64 labelStep = 0;
    int lastX = 0;
    QList<std::pair<int, QString>> bottomLabels;
    std::function<void(int series, QPointF inView, qreal count, bool entering)> hovered;
};

// The chart view the module builds, and its two axes.
struct RecordChartParts {
    QWidget* view = nullptr;
    QValueAxis* axisY = nullptr;
    QCategoryAxis* axisX = nullptr;
};

// Qt Charts (and the OpenGL libraries it needs) is loaded with the first chart, from the module
// beside the application library: "qd_record_chart" in "libqd_record_chart.so".
using RecordChartFactory = RecordChartParts (*)(const RecordChartSetup& setup, QWidget* parent);
inline constexpr const char* kRecordChartModule = "libqd_record_chart.so";
inline constexpr const char* kRecordChartEntry = "qd_record_chart";

// The dashboard's line chart of two daily series (questionnaire answers and card entries): x from
// 0 to 6, y from 0 to the largest count plus 5, the first series a plain curve in the main colour,
// the second a curve with dots in green, horizontal grid lines, labels at every multiple of 5 on
// the left and the first series' dates below. Hovering a point shows "<series>: <count>".
class RecordLinesChart : public QWidget {
    Q_OBJECT

public:
    RecordLinesChart(QList<models::CountLineItem> first, QString firstTitle,
                     QList<models::CountLineItem> second, QString secondTitle, QWidget* parent = nullptr);

    // The top of the y axis: the largest count of both lists (0 when both are empty) plus 5.
    static qint64 axisTop(const QList<models::CountLineItem>& first,
                          const QList<models::CountLineItem>& second);
    // The values labelled on the left: every multiple of 5 from 0 up to `top`.
    static QList<qint64> leftLabelValues(qint64 top);
    // The labels below the x axis: at each whole x from 0 to 6 the date of the first list's item at
    // that position; positions without an item get none.
    static QList<std::pair<int, QString>> bottomLabels(const QList<models::CountLineItem>& first);

    QValueAxis* axisY() const { return axisY_; }
    QCategoryAxis* axisX() const { return axisX_; }
    // The text the hover tip shows for a point of series `series` (0 or 1) with `count`.
    QString tipText(int series, qreal count) const;

private:
    void showTip(int series, QPointF inView, qreal count, bool entering);

    QString titles_[2];
    QWidget* view_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QLabel* tip_ = nullptr;
};

}  // namespace qd::client
