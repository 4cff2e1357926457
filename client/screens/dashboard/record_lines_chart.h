#pragma once

#include "models/charts/count_line_item.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChartView;
class QValueAxis;
QT_END_NAMESPACE

namespace qd::client {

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
    void showTip(int series, const QPointF& point, bool entering);

    QString titles_[2];
    QChartView* view_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QLabel* tip_ = nullptr;
};

}  // namespace qd::client
