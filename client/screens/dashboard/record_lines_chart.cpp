#include "client/screens/dashboard/record_lines_chart.h"

#include "framework/ui/theme/app_colors.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QLabel>
#include <QSplineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace qd::client {

namespace {

constexpr int kLastX = 6;
constexpr qint64 kLabelStep = 5;
const QColor kGreen(0x7B, 0xB6, 0x62);
const QColor kGrey(0x98, 0xA2, 0xB3);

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

}  // namespace

qint64 RecordLinesChart::axisTop(const QList<models::CountLineItem>& first,
                                 const QList<models::CountLineItem>& second) {
    qint64 maxY = 0;
    for (const auto* list : {&first, &second}) {
        for (const models::CountLineItem& item : *list) {
            maxY = std::max(maxY, item.count);
        }
    }
    return maxY + kLabelStep;
}

QList<qint64> RecordLinesChart::leftLabelValues(qint64 top) {
    QList<qint64> values;
    for (qint64 value = 0; value <= top; value += kLabelStep) {
        values << value;
    }
    return values;
}

QList<std::pair<int, QString>> RecordLinesChart::bottomLabels(const QList<models::CountLineItem>& first) {
    QList<std::pair<int, QString>> labels;
    for (int x = 0; x <= kLastX && x < first.size(); ++x) {
        labels.append({x, first.at(x).date});
    }
    return labels;
}

RecordLinesChart::RecordLinesChart(QList<models::CountLineItem> first, QString firstTitle,
                                   QList<models::CountLineItem> second, QString secondTitle, QWidget* parent)
    : QWidget(parent), titles_{std::move(firstTitle), std::move(secondTitle)} {
    const QColor main = framework::AppColors::mainColor();
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->legend()->hide();
    // Room for the last date label, which is centred on the right end of the axis.
    chart->setMargins(QMargins(0, 4, 24, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(250);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));

    QSplineSeries* lines[] = {seriesOf(first, titles_[0], main, Qt::RoundCap, false),
                              seriesOf(second, titles_[1], kGreen, Qt::SquareCap, true)};

    QFont labelFont = font();
    labelFont.setPixelSize(12);
    axisY_ = new QValueAxis;
    axisY_->setRange(0, qreal(axisTop(first, second)));
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    axisY_->setTickInterval(qreal(kLabelStep));
    axisY_->setMinorTickCount(0);
    axisY_->setLabelFormat(QStringLiteral("%d"));
    axisY_->setLabelsFont(labelFont);
    axisY_->setLabelsColor(kGrey);
    axisY_->setLinePen(QPen(withAlpha(main, 0.1), 1));
    axisY_->setGridLinePen(QPen(withAlpha(kGrey, 0.25), 1));

    axisX_ = new QCategoryAxis;
    axisX_->setRange(0, kLastX);
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const auto& [x, date] : bottomLabels(first)) {
        axisX_->append(date, qreal(x));
    }
    axisX_->setLabelsFont(labelFont);
    axisX_->setLabelsColor(kGrey);
    axisX_->setGridLineVisible(false);
    axisX_->setLinePen(QPen(withAlpha(main, 0.1), 1));

    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    for (int i = 0; i < 2; ++i) {
        chart->addSeries(lines[i]);
        lines[i]->attachAxis(axisX_);
        lines[i]->attachAxis(axisY_);
        connect(lines[i], &QSplineSeries::hovered, this,
                [this, i](const QPointF& point, bool state) { showTip(i, point, state); });
    }

    view_ = new QChartView(chart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setStyleSheet(QStringLiteral("background: transparent;"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setInteractive(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 20, 0);
    layout->addWidget(view_);

    tip_ = new QLabel(this);
    tip_->setObjectName(QStringLiteral("chartTip"));
    tip_->setAlignment(Qt::AlignCenter);
    tip_->setMaximumWidth(120);
    tip_->setWordWrap(true);
    tip_->setStyleSheet(
        QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 14px;"
                       " background: rgba(96, 125, 139, 204); border-radius: 6px;"
                       " padding: 8px 16px; }"));
    tip_->hide();
}

QString RecordLinesChart::tipText(int series, qreal count) const {
    return titles_[std::clamp(series, 0, 1)] + QStringLiteral(": ") +
           QString::number(qint64(std::lround(count)));
}

void RecordLinesChart::showTip(int series, const QPointF& point, bool entering) {
    if (!entering) {
        tip_->hide();
        return;
    }
    tip_->setText(tipText(series, point.y()));
    tip_->adjustSize();
    const QPointF at = view_->mapToParent(view_->mapFromScene(view_->chart()->mapToPosition(point)));
    const int x = std::clamp(int(at.x()) - tip_->width() / 2, 0, std::max(0, width() - tip_->width()));
    const int y = std::max(0, int(at.y()) - tip_->height() - 10);
    tip_->move(x, y);
    tip_->raise();
    tip_->show();
}

}  // namespace qd::client
