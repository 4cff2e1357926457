// The dashboard's line chart drawn with Qt Charts, built as a module of its own: Qt Charts and the
// OpenGL libraries it pulls in are loaded when the first chart shows, not when the application
// starts.

#include "client/screens/dashboard/record_lines_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QSplineSeries>
#include <QValueAxis>

namespace qd::client {

namespace {

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

QSplineSeries* seriesOf(const QList<models::CountLineItem>& items, const QString& title, const QColor& color,
                        Qt::PenCapStyle cap, bool dots) {
    auto* series = new QSplineSeries;
    series->setName(title);
    for (const models::CountLineItem& item : items) {
        series->append(qreal(item.index), qreal(item.count));
    }
    QPen pen(withAlpha(color, 0.6));
    pen.setWidthF(4);
    pen.setCapStyle(cap);
    series->setPen(pen);
    series->setPointsVisible(dots);
    if (dots) {
        series->setMarkerSize(8);
        series->setColor(withAlpha(color, 0.6));
    }
    return series;
}

RecordChartParts buildRecordChart(const RecordChartSetup& setup, QWidget* parent) {
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    // Room for the last date label, which is centred on the right end of the axis.
    chart->setMargins(QMargins(0, 4, 24, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(250);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));

    QSplineSeries* lines[] = {seriesOf(setup.lines[0], setup.titles[0], setup.colors[0], Qt::RoundCap, false),
                              seriesOf(setup.lines[1], setup.titles[1], setup.colors[1], Qt::SquareCap, true)};

    auto* axisY = new QValueAxis;
    axisY->setRange(0, qreal(setup.top));
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(qreal(setup.labelStep));
    axisY->setMinorTickCount(0);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setLabelsFont(setup.labelFont);
    axisY->setLabelsColor(setup.labels);
    axisY->setLinePen(QPen(setup.axisLine, 1));
    axisY->setGridLinePen(QPen(setup.grid, 1));

    auto* axisX = new QCategoryAxis;
    axisX->setRange(0, setup.lastX);
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto& [x, date] : setup.bottomLabels) {
        axisX->append(date, qreal(x));
    }
    axisX->setLabelsFont(setup.labelFont);
    axisX->setLabelsColor(setup.labels);
    axisX->setGridLineVisible(false);
    axisX->setLinePen(QPen(setup.axisLine, 1));

    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    auto* view = new QChartView(chart, parent);
    for (int i = 0; i < 2; ++i) {
        chart->addSeries(lines[i]);
        lines[i]->attachAxis(axisX);
        lines[i]->attachAxis(axisY);
        QObject::connect(lines[i], &QSplineSeries::hovered, view,
                         [view, i, hovered = setup.hovered](const QPointF& point, bool entering) {
                             if (hovered) {
                                 const QPointF inView = view->mapFromScene(view->chart()->mapToPosition(point));
                                 hovered(i, inView, point.y(), entering);
                             }
                         });
    }
    view->setRenderHint(QPainter::Antialiasing);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setFrameShape(QFrame::NoFrame);
    view->setInteractive(false);
    return {view, axisY, axisX};
}

}  // namespace

}  // namespace qd::client

extern "C" Q_DECL_EXPORT qd::client::RecordChartParts qd_record_chart(const qd::client::RecordChartSetup& setup,
                                                                       QWidget* parent) {
    return qd::client::buildRecordChart(setup, parent);
}
