#include "widgets/card/quiz_settle_card.h"

#include "framework/core/errors.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "models/user/user_quiz.h"
#include "widgets/card/card_parts.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcQuizCard, "quillondesk.widgets.card")

namespace Palette = framework::Palette;
using framework::TextLabel;

}  // namespace

ScoreRing::ScoreRing(double original, double total, QWidget* parent)
    : QWidget(parent), progress_(progress(original, total)) {
    setFixedSize(80, 80);
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch();
    centre->addWidget(
        new TextLabel(QuizSettleCard::scoreText(original), {{}, 22, 700, Palette::black()}, this), 0,
        Qt::AlignVCenter);
    centre->addWidget(new TextLabel(QStringLiteral("分"), {{}, 16, 400, Palette::black()}, this), 0,
                      Qt::AlignVCenter);
    centre->addStretch();
}

double ScoreRing::progress(double original, double total) {
    const double quotient = original / total;
    if (std::isnan(quotient)) {
        return 0;
    }
    return std::clamp(quotient, 0.0, 1.0);
}

void ScoreRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr qreal kStroke = 10;
    const QRectF ring = QRectF(rect()).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    painter.setPen(QPen(framework::paperColor(Qt::white), kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    if (progress_ > 0) {
        painter.setPen(QPen(framework::AppColors::mainColor(), kStroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(std::lround(360 * 16 * progress_)));
    }
}

QString QuizSettleCard::scoreText(double score) {
    if (std::isfinite(score) && score == std::trunc(score) && std::abs(score) < 1e15) {
        return QString::number(score, 'f', 1);
    }
    return QString::number(score, 'g', QLocale::FloatingPointShortest);
}

QuizSettleCard::QuizSettleCard(const models::UserQuiz& quiz, Params params, QWidget* parent)
    : RecordCardFrame(parent) {
    QList<models::QuizSettleItemData> items;
    try {
        items = quiz.settleItems();
    } catch (const framework::Error& error) {
        // A result whose dimensions cannot be read is still listed, with an empty body.
        qCDebug(lcQuizCard) << "result dimensions unreadable:" << error.message();
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(10, 20, 10, 0);
    column->setSpacing(0);
    for (const models::QuizSettleItemData& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(new ScoreRing(item.original, item.originalTotal, body), 0, Qt::AlignTop);
        row->addSpacing(10);
        auto* text = new QVBoxLayout;
        text->setSpacing(5);
        text->addWidget(
            new TextLabel(item.text.value_or(QString()), {{}, 16, 800, Palette::black87()}, body));
        const QString line = scoreText(item.original) + QStringLiteral("/") + scoreText(item.originalTotal) +
                             QStringLiteral(" ") + item.explain.value_or(QString());
        scoreLines_ << line;
        auto* explain = new TextLabel(line, {{}, 14, 400, Palette::black54()}, body);
        explain->setMaxLines(3);
        text->addWidget(explain);
        text->addStretch();
        row->addLayout(text, 1);
        column->addLayout(row);
    }

    RecordCardParts parts;
    parts.head = headTitle(quiz.text);
    parts.body = body;
    parts.time = framework::formatLocalTime(quiz.createTime, QStringLiteral("yyyy-MM-dd HH:mm"));
    parts.actions = {fixedGap(0, 40)};
    if (params.onDetail) {
        detailButton_ = actionButton(QStringLiteral("详情"), params.onDetail);
        parts.actions << detailButton_ << fixedGap(10, 0);
    }
    parts.width = params.width;
    parts.margin = params.margin;
    build(std::move(parts));
}

}  // namespace qd::widgets
