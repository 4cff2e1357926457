#include "client/screens/dashboard/record_lines_chart.h"

#include "client/logging.h"
#include "framework/ui/theme/app_colors.h"
#include "plat/qt/app_module.h"

#include <QLabel>
#include <QVBoxLayout>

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

RecordChartFactory chartFactory() {
    static const auto factory = plat::appModuleEntry<RecordChartFactory>(kRecordChartModule, kRecordChartEntry,
                                                                         lcClient, "The line chart cannot be drawn:");
    return factory;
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
    RecordChartSetup setup;
    setup.titles[0] = titles_[0];
    setup.titles[1] = titles_[1];
    setup.colors[0] = main;
    setup.colors[1] = kGreen;
    setup.axisLine = withAlpha(main, 0.1);
    setup.labels = kGrey;
    setup.grid = withAlpha(kGrey, 0.25);
    setup.labelFont = font();
    setup.labelFont.setPixelSize(12);
    setup.top = axisTop(first, second);
    setup.labelStep = kLabelStep;
    setup.lastX = kLastX;
    setup.bottomLabels = bottomLabels(first);
    setup.lines[0] = std::move(first);
    setup.lines[1] = std::move(second);
    setup.hovered = [this](int series, QPointF inView, qreal count, bool entering) {
        showTip(series, inView, count, entering);
    };
    if (const RecordChartFactory factory = chartFactory()) {
        const RecordChartParts parts = factory(setup, this);
        view_ = parts.view;
        axisY_ = parts.axisY;
        axisX_ = parts.axisX;
    } else {
        view_ = new QWidget(this);
    }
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

void RecordLinesChart::showTip(int series, QPointF inView, qreal count, bool entering) {
    if (!entering) {
        tip_->hide();
        return;
    }
    tip_->setText(tipText(series, count));
    tip_->adjustSize();
    const QPointF at = view_->mapToParent(inView);
    const int x = std::clamp(int(at.x()) - tip_->width() / 2, 0, std::max(0, width() - tip_->width()));
    const int y = std::max(0, int(at.y()) - tip_->height() - 10);
    tip_->move(x, y);
    tip_->raise();
    tip_->show();
}

}  // namespace qd::client
