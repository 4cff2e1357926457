#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace qd::framework {
class Clock;
class CommonContainer;
class TextLabel;
}  // namespace qd::framework

namespace qd::models {
struct DeviceInfo;
}

namespace qd::widgets {

// One wearable of the account: its kind (icon, grey while bound to nobody) and id in the colour
// of its clean mode, name, wearer, clean mode and battery; when it last reported (green within
// 8 h, orange within 24 h, else red); its remark, "连接" for rings and kind-3 devices and
// "详情". The card decides nothing: both buttons call the screen's actions.
class DeviceCard : public QWidget {
    Q_OBJECT

public:
    // MAC address, device id, name, type.
    using ConnectAction = std::function<void(const QString&, qint64, const QString&, qint64)>;

    struct Params {
        std::function<void()> onDetail;
        bool selected = false;
        ConnectAction onConnect;
        const framework::Clock* clock = nullptr;  // none: the system clock (report age)
    };

    DeviceCard(const models::DeviceInfo& device, Params params, QWidget* parent = nullptr);
    ~DeviceCard() override;

    // The icon file of a device type (assets/icons/material/).
    static QString iconPath(qint64 type);
    // The clean mode's colour (its text is the record's `cleanStrategyText`).
    static QColor cleanColor(qint64 cleanStrategy);

    framework::TextLabel* reportTimeLabel() const { return reportTime_; }
    framework::TextLabel* idLabel() const { return id_; }
    QWidget* connectButton() const { return connect_; }
    QWidget* detailButton() const { return detail_; }
    framework::CommonContainer* box() const { return box_; }
    // The icon's colour: grey for a device bound to nobody, else the main colour.
    QColor iconColor() const { return iconColor_; }

private:
    framework::TextLabel* reportTime_ = nullptr;
    framework::TextLabel* id_ = nullptr;
    QWidget* connect_ = nullptr;
    QWidget* detail_ = nullptr;
    framework::CommonContainer* box_ = nullptr;
    QColor iconColor_;
};

}  // namespace qd::widgets
