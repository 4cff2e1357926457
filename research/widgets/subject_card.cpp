#include "research/widgets/subject_card.h"

#include "framework/config/config.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "framework/utils/date_util.h"
#include "models/research/research_phases.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::research {

using framework::TextLabel;
namespace Palette = framework::Palette;

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr int kLogoSize = 48;

QColor pink() {
    return QColor::fromRgba(0xFFE91E63);
}

QString number(qint64 value) {
    return QString::number(value);
}

SubjectCardLook::Tag progressTag(const QString& letter, int progress, int figure, const QString& tipHead,
                                 const QString& tipTail) {
    return {
        letter + u' ' + number(progress) + QStringLiteral("% ") + number(figure),
        SubjectCard::progressColor(progress),
        tipHead + number(progress) + QStringLiteral("%\n") + tipTail + number(figure) + QStringLiteral("个")};
}

QList<SubjectCardLook::Dot> dotsOf(const models::ActivityMap& map, const QStringList& days,
                                   const QColor& color) {
    QList<SubjectCardLook::Dot> dots;
    for (const QString& day : days) {
        std::optional<qint64> count;
        for (const auto& [key, value] : map) {
            if (key == day) {
                count = value;
                break;
            }
        }
        if (count && *count == 0) {
            dots << SubjectCardLook::Dot{4, QColor(158, 158, 158, 100)};
        } else {
            dots << SubjectCardLook::Dot{6, color};
        }
    }
    return dots;
}

QIcon icon(const char* name, const QColor& color) {
    return framework::svgIcon(framework::materialIconPath(QString::fromLatin1(name)), color);
}

// Seven dots of one activity row.
class DotRow : public QWidget {
public:
    DotRow(QList<SubjectCardLook::Dot> dots, QWidget* parent) : QWidget(parent), dots_(std::move(dots)) {
        setFixedSize(7 * 10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < dots_.size(); ++i) {
            const qreal d = dots_[i].diameter;
            painter.setBrush(dots_[i].color);
            painter.drawEllipse(QRectF(i * 10 + 5 - d / 2, 5 - d / 2, d, d));
        }
    }

private:
    QList<SubjectCardLook::Dot> dots_;
};

QLabel* logo(qreal opacity, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(kLogoSize, kLogoSize);
    const qreal ratio = parent->devicePixelRatioF();
    const QPixmap full = framework::renderSvg(QStringLiteral(":/assets/icons/appicon.svg"),
                                              QSize(kLogoSize, kLogoSize), ratio);
    if (opacity >= 1 || full.isNull()) {
        label->setPixmap(full);
        return label;
    }
    QPixmap faded(full.size());
    faded.setDevicePixelRatio(full.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, full);
    painter.end();
    label->setPixmap(faded);
    return label;
}

}  // namespace

std::optional<QDateTime> SubjectCard::nextVisit(qint64 baseTime, const std::optional<QString>& phases,
                                                qint64 nowMs) {
    if (baseTime <= 0) {
        return std::nullopt;
    }
    const qint64 midnight =
        QDateTime(QDateTime::fromMSecsSinceEpoch(nowMs).date(), QTime(0, 0)).toMSecsSinceEpoch();
    for (const QString& code : models::ResearchPhases::parse(phases)) {
        const qint64 candidate = baseTime + models::ResearchPhases::offsetDays(code) * kDayMs;
        if (candidate >= midnight) {
            return QDateTime::fromMSecsSinceEpoch(candidate);
        }
    }
    return std::nullopt;
}

QColor SubjectCard::progressColor(int progress) {
    if (progress >= 80) {
        return Palette::green();
    }
    return progress >= 50 ? Palette::orange() : Palette::red();
}

SubjectCardLook SubjectCard::lookOf(const Params& p, qint64 nowMs, bool internal) {
    const models::UserSubject& s = p.subject;
    const bool active = s.status != 0;
    const QColor main = framework::AppColors::mainColor();
    SubjectCardLook look;
    look.logoOpacity = active ? 1.0 : 0.2;
    look.male = s.gender == 1;
    look.genderColor = look.male ? Palette::blue() : pink();
    look.nameColor = active ? Palette::black() : Palette::grey();
    look.accountColor = active && s.userId > 0 ? main : Palette::grey();
    look.hospitalColor = active && s.clinicalId && *s.clinicalId > 0 ? main : Palette::grey();
    if (s.mainProgress >= 0 && s.mainAverage >= 0) {
        look.tags << progressTag(QStringLiteral("Z"), s.mainProgress, s.mainAverage,
                                 QStringLiteral("主试进度："), QStringLiteral("平均完成："));
    }
    if (s.subProgress >= 0 && s.subAverage >= 0) {
        look.tags << progressTag(QStringLiteral("B"), s.subProgress, s.subAverage,
                                 QStringLiteral("被试进度："), QStringLiteral("平均完成："));
    }
    if (s.taskProgress >= 0 && s.taskTotal >= 0) {
        look.tags << progressTag(QStringLiteral("R"), s.taskProgress, s.taskTotal,
                                 QStringLiteral("任务进度："), QStringLiteral("任务总数："));
    }
    const QColor infoGrey = Palette::black38();
    look.tags << SubjectCardLook::Tag{number(s.age) + QStringLiteral("岁"), infoGrey, {}};
    if (s.hasIndex()) {
        look.tags << SubjectCardLook::Tag{s.subjectIndex.value_or(QString()), infoGrey, {}};
    }
    look.tags << SubjectCardLook::Tag{s.subjectNumStr(), infoGrey, {}};
    look.marker = p.isMine;
    if (internal) {
        if (const std::optional<QDateTime> visit = nextVisit(s.baseTime, p.phases, nowMs)) {
            look.visitText = QStringLiteral("下次随访 ") + visit->toString(QStringLiteral("MM-dd"));
        }
    } else {
        look.codeText = QStringLiteral("邀请码：") + s.code.value_or(QStringLiteral("无"));
    }
    const QStringList days = framework::buildUsageList(QDateTime::fromMSecsSinceEpoch(nowMs));
    look.reportDots = dotsOf(s.reportActivityMap(), days, Palette::green());
    look.deviceDots = dotsOf(s.deviceActivityMap(), days, Palette::orange());
    look.buttonTextColor = active ? Palette::black() : Palette::grey();
    return look;
}

SubjectCard::SubjectCard(Params p, QWidget* parent) : QWidget(parent) {
    const qint64 now = p.nowMs > 0 ? p.nowMs : QDateTime::currentMSecsSinceEpoch();
    look_ = lookOf(p, now, p.internal.value_or(framework::Config::isInternal));
    const SubjectCardLook& look = look_;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(6);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(10);
    upper->addWidget(logo(look.logoOpacity, content), 0, Qt::AlignTop);
    auto* info = new QVBoxLayout;
    info->setSpacing(6);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(
        new framework::IconView(icon(look.male ? "male" : "female", look.genderColor), 16, content));
    auto* name = new TextLabel(p.subject.name, {{}, 14, 700, framework::inkColor(look.nameColor)}, content);
    name->setMaxLines(1);
    nameLine->addWidget(name, 1);
    nameLine->addWidget(
        new framework::IconView(icon("account_circle_outlined", look.accountColor), 16, content));
    nameLine->addWidget(
        new framework::IconView(icon("local_hospital_outlined", look.hospitalColor), 16, content));
    info->addLayout(nameLine);

    auto* tagStrip = new QWidget;
    auto* tags = new QHBoxLayout(tagStrip);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(0);
    framework::TagContainer::Options pill;
    pill.maxRadius = true;
    pill.padding = 2;
    for (const SubjectCardLook::Tag& tag : look.tags) {
        const QColor ink = tag.tooltip.isEmpty() ? framework::inkColor(tag.color) : tag.color;
        auto* view = new framework::TagContainer(tag.text, {{}, 12, 400, ink}, pill, tagStrip);
        view->setToolTip(tag.tooltip);
        tags->addWidget(view);
    }
    tags->addStretch();
    QScrollArea* tagRow = framework::sidewaysRow(tagStrip, content);
    // A scroll bar would cover the tags in this narrow row; a row too long is cut at the edge.
    tagRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tagRow->setFixedHeight(tagStrip->sizeHint().height());
    info->addWidget(tagRow);
    upper->addLayout(info, 1);
    column->addLayout(upper);

    if (p.hideFooter) {
        column->addSpacing(20);
    } else {
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(0, 4, 0, 10);
        footer->setSpacing(8);
        if (look.marker) {
            footer->addWidget(new framework::IconView(icon("bookmark", Palette::red()), 16, content));
        }
        if (!look.visitText.isEmpty()) {
            footer->addWidget(new framework::IconView(
                icon("event_available", framework::AppColors::mainColor()), 14, content));
            auto* visit = new TextLabel(look.visitText,
                                        {{}, 12, 400, framework::inkColor(Palette::black54())}, content);
            visit->setMaxLines(1);
            footer->addWidget(visit, 1);
        } else if (!look.codeText.isEmpty()) {
            auto* code =
                new TextLabel(look.codeText, {{}, 16, 400, framework::inkColor(Palette::black54())}, content);
            code->setMaxLines(1);
            footer->addWidget(code, 1);
        } else {
            footer->addStretch(1);
        }
        auto* activity = new QVBoxLayout;
        activity->setSpacing(2);
        activity->addWidget(new DotRow(look.reportDots, content));
        activity->addWidget(new DotRow(look.deviceDots, content));
        footer->addLayout(activity);
        button_ = framework::cardTextButton(p.actionText, framework::inkColor(look.buttonTextColor),
                                            p.onTap ? p.onTap : std::function<void()>([] {}), content);
        footer->addWidget(button_);
        column->addLayout(footer);
    }

    framework::CommonContainer::Options box;
    box.radius = 15;
    box.padding = 0;
    box.noBorder = true;
    box.bgColor = p.bgColor.value_or(Qt::white);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new framework::CommonContainer(content, -1, box, this));
}

}  // namespace qd::research
