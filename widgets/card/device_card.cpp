#include "widgets/card/device_card.h"

#include "framework/core/clock.h"
#include "framework/models/common/time_format.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/devices/device_info.h"
#include "widgets/card/card_parts.h"
#include "widgets/card/record_card_frame.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcDeviceCard, "quillondesk.widgets.card")

namespace Palette = framework::Palette;
using framework::TextLabel;

struct DeviceKind {
    qint64 type;
    const char* icon;
};

constexpr DeviceKind kDeviceKinds[] = {
    {1, "circle_outlined"}, {2, "watch_outlined"}, {3, "looks"}, {4, "phone_iphone"}, {5, "android"},
};

framework::TagContainer* roundTag(const QString& text, const QColor& color, QWidget* parent) {
    framework::TagContainer::Options options;
    options.maxRadius = true;
    options.marginRight = 0;
    return new framework::TagContainer(text, {{}, 12, 400, color}, options, parent);
}

}  // namespace

QString DeviceCard::iconPath(qint64 type) {
    for (const DeviceKind& kind : kDeviceKinds) {
        if (kind.type == type) {
            return framework::materialIconPath(QString::fromLatin1(kind.icon));
        }
    }
    return framework::materialIconPath(QStringLiteral("device_unknown"));
}

QColor DeviceCard::cleanColor(qint64 cleanStrategy) {
    switch (cleanStrategy) {
        case 0:
            return Palette::grey();
        case 1:
            return Palette::orange();
        default:
            return Palette::red();
    }
}

DeviceCard::DeviceCard(const models::DeviceInfo& device, Params params, QWidget* parent) : QWidget(parent) {
    const framework::Clock& clock = params.clock != nullptr ? *params.clock : framework::Clock::system();
    const QColor clean = cleanColor(device.cleanStrategy);
    iconColor_ = device.userId < 1 ? Palette::grey() : framework::AppColors::mainColor();

    auto* content = new QWidget;
    QVBoxLayout* column = bareColumn(content);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(10, 10, 0, 0);
    top->setSpacing(0);
    auto* kind = new QVBoxLayout;
    kind->setSpacing(0);
    kind->addWidget(
        new framework::IconView(framework::svgIcon(iconPath(device.type), iconColor_), 48, content), 0,
        Qt::AlignHCenter);
    id_ = new TextLabel(QString::number(device.id), {{}, 12, 400, clean}, content);
    id_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    kind->addWidget(id_);
    top->addLayout(kind);
    top->addSpacing(10);

    auto* info = new QWidget;
    QVBoxLayout* infoColumn = bareColumn(info);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    nameRow->addWidget(new TextLabel(device.name, {{}, 14, 700, Palette::black87()}, info));
    if (!device.userName.isEmpty()) {
        nameRow->addSpacing(4);
        framework::TagContainer::Options wearer;
        wearer.marginRight = 0;
        nameRow->addWidget(
            new framework::TagContainer(device.userName, {{}, 12, 400, Palette::green()}, wearer, info));
    }
    nameRow->addStretch();
    infoColumn->addLayout(nameRow);
    infoColumn->addSpacing(5);
    auto* tags = new QHBoxLayout;
    tags->setSpacing(0);
    tags->addSpacing(8);
    tags->addWidget(roundTag(device.cleanStrategyText(), clean, info));
    tags->addSpacing(8);
    tags->addWidget(roundTag(QStringLiteral("电量: %1%").arg(device.batteryLevel), Palette::black38(), info));
    tags->addStretch();
    infoColumn->addLayout(tags);
    top->addWidget(framework::sidewaysRow(info, content), 1);
    top->addSpacing(10);
    column->addLayout(top);

    auto* reported = new QHBoxLayout;
    reported->setSpacing(0);
    reported->addStretch();
    reported->addWidget(new TextLabel(QStringLiteral("更新时间: "), {{}, 12, 400, Palette::grey()}, content));
    const QString time =
        device.reportTime == 0 ? QStringLiteral("无") : framework::formatTime(device.reportTime);
    reportTime_ = new TextLabel(time, {{}, 12, 400, device.reportColor(clock)}, content);
    reported->addWidget(reportTime_);
    reported->addStretch();
    column->addLayout(reported);
    column->addSpacing(5);

    auto* band = new CardBand(CardBand::lightBlueStops(), 15, true, content);
    band->row()->setContentsMargins(0, 0, 0, 5);
    band->row()->addWidget(fixedGap(0, 50, band));
    band->row()->addSpacing(10);
    auto* remark = new TextLabel(device.remark.value_or(QString()), {{}, 16, 400, Palette::black54()}, band);
    remark->setMaxLines(1);
    band->row()->addWidget(remark, 1);
    band->row()->addSpacing(10);
    if (device.type == 1 || device.type == 3) {
        const QString mac = device.macAddress;
        const qint64 id = device.id;
        const QString name = device.name;
        const qint64 type = device.type;
        auto onConnect = params.onConnect;
        connect_ = RecordCardFrame::actionButton(QStringLiteral("连接"), [onConnect, mac, id, name, type] {
            qCDebug(lcDeviceCard) << "Bluetooth supported by this device";
            qCDebug(lcDeviceCard) << "有蓝牙权限";
            if (onConnect) {
                onConnect(mac, id, name, type);
            }
        });
        band->row()->addWidget(connect_);
    } else {
        band->row()->addWidget(fixedGap(0, 40, band));
    }
    band->row()->addSpacing(10);
    detail_ = RecordCardFrame::actionButton(QStringLiteral("详情"), params.onDetail);
    band->row()->addWidget(detail_);
    band->row()->addSpacing(10);
    column->addWidget(band);

    box_ = cardBox(this, content, -1, 0, params.selected);
}

DeviceCard::~DeviceCard() = default;

}  // namespace qd::widgets
