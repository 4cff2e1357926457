#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/messages/message_body.h"
#include "models/nodes/control_node_data.h"

#include <QList>
#include <QString>

#include <tuple>

// Cards of exercises, reports and flow control, and the navigation request.
namespace qd::models {

// The text card the local flow engine builds for text and end nodes.
class TextCardMessage : public Message<TextCardMessage, 400> {
public:
    QString text;  // the title
    QString content;
    QList<framework::OptionItem> options;
    bool showImg = false;
    QString img;
    qint64 imgWidth = 300;
    qint64 imgHeight = 250;
    qint64 ttsVoice = 0;

    static const framework::RecordSchema<TextCardMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, text, content, framework::toJson(options),
                               showImg, img, imgWidth, imgHeight);
    }

    // The engine's card: robot author, ids -1. `img` empty takes the deployment's default card
    // picture.
    static TextCardMessage fromEngine(const QString& content, const QString& id, qint64 nodeId,
                                      const QList<framework::OptionItem>& options, const QString& text,
                                      const QString& img = {}, bool showImg = false);
};

class BreathMessage : public Message<BreathMessage, 129> {
public:
    BreathNodeData info;

    static const framework::RecordSchema<BreathMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, tplId, info.toJson()); }
};

class RestingMessage : public Message<RestingMessage, 144> {
public:
    RestingNodeData info;

    static const framework::RecordSchema<RestingMessage>& schema();
    auto props() const { return std::make_tuple(author, timestamp, id, sendObj, info.toJson(), type); }
};

class DeviceSettingMessage : public Message<DeviceSettingMessage, 560> {
public:
    DeviceSettingNodeData info;

    static const framework::RecordSchema<DeviceSettingMessage>& schema();
};

class DataVisualMessage : public Message<DataVisualMessage, 530> {
public:
    DataVisualNodeData info;
    QString content;  // for visual types 101 and 103, the JSON of a subject report

    static const framework::RecordSchema<DataVisualMessage>& schema();
};

// A choice among activities.
class ActivitiesMessage : public Message<ActivitiesMessage, 215> {
public:
    bool multiple = false;
    QString text;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<ActivitiesMessage>& schema();
};

// A card for creating an activity; each option is one action.
class ActivityCreateMessage : public Message<ActivityCreateMessage, 215> {
public:
    ActivityCreateNodeData info;
    std::optional<QString> text;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<ActivityCreateMessage>& schema();
    auto props() const { return std::make_tuple(info.toJson(), text, framework::toJson(options)); }
};

// The psychological report with the marks of the run.
class PsyReportMessage : public Message<PsyReportMessage, 531> {
public:
    PsyReportNodeData info;
    QList<MarkItemNodeData> marks;

    static const framework::RecordSchema<PsyReportMessage>& schema();
    auto props() const {
        return std::make_tuple(author, id, returnable, nodeId, tplId, info.toJson(), marks);
    }
};

// A navigation request; `navigateBack` leaves the current page.
class RedirectActionMessage : public Message<RedirectActionMessage, 508> {
public:
    QString page;
    bool navigateTo = false;
    bool navigateBack = false;

    static const framework::RecordSchema<RedirectActionMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, page, navigateTo, navigateBack);
    }
};

}  // namespace qd::models
