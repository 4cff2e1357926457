#pragma once

#include "framework/models/navigation/option_item.h"
#include "models/item/category_item_data.h"
#include "models/messages/message_body.h"
#include "models/nodes/question_node_data.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

// Messages that ask the user for something: options, the input bar, a summary, a dialog.
namespace qd::models {

class OptionsMessage : public Message<OptionsMessage, 200> {
public:
    std::optional<QString> value;
    bool multiple = false;
    QList<framework::OptionItem> options;

    static const framework::RecordSchema<OptionsMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, multiple, framework::toJson(options), value);
    }
};

class InputMessage : public Message<InputMessage, 203> {
public:
    InputNodeData info;
    std::optional<QList<framework::OptionItem>> options;
    bool revert = true;

    static const framework::RecordSchema<InputMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, info.toJson(), framework::toJson(options));
    }
    bool voiceSupport() const { return info.supportsChannel(10); }
    bool textSupport() const { return info.supportsChannel(1); }
};

// An input card; every own key may be left out. Neither "type", "timestamp" nor "sendObj" is
// read or written.
class CardInputMessage : public Message<CardInputMessage, kNoTypeCode> {
public:
    std::optional<InputNodeData> info;
    std::optional<QString> text;
    std::optional<QString> input;
    std::optional<QString> placeholder;
    std::optional<qint64> max;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<QList<CategoryItemData>> preCategories;

    static const framework::RecordSchema<CardInputMessage>& schema();
    auto props() const {
        return std::make_tuple(author, timestamp, id, sendObj, text, framework::toJson(options), preCategories,
                               max, placeholder);
    }
    bool imageSupport() const { return info && info->supportsChannel(9); }
    bool textSupport() const { return info && info->supportsChannel(1); }
};

// A summary to confirm; "categories" is the JSON text of a list of category items.
class SummaryMessage : public Message<SummaryMessage, 123> {
public:
    NodeDataPtr info;
    QString categories;
    QList<framework::OptionItem> options;  // absent or null: empty

    static const framework::RecordSchema<SummaryMessage>& schema();
    auto props() const { return std::make_tuple(framework::toJson(info), categories); }
};

// A modal dialog (not a message record).
struct AlertDialogMessage {
    QList<framework::OptionItem> options;
    QString text;
    QString style;

    static const framework::RecordSchema<AlertDialogMessage>& schema();
};

}  // namespace qd::models
