#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// Cards that a local runtime builds on the device instead of receiving them: their kind, their
// content and the user's answer. No JSON form.
namespace qd::models {

enum class LocalCardKind { start, text, input, select, slider, date, image, summary, completed, end };

// "LocalCardKind.<name>".
QString localCardKindText(LocalCardKind kind);

struct LocalCardOption {
    QString text;
    QString value;
    friend bool operator==(const LocalCardOption&, const LocalCardOption&) = default;
};

struct LocalCardMessage {
    LocalCardKind kind = LocalCardKind::text;
    QString text;
    QVariantMap values;  // the values collected so far in the run
    std::optional<QString> key;
    QList<LocalCardOption> options;
    bool multiple = false;
    std::optional<QString> placeholder;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    QVariant value;
    std::optional<QUrl> asset;
    std::optional<QString> altText;
};

// The user's answer to a local card; none for the kinds that take no answer.
struct LocalCardAction {
    QVariant answer;
};

}  // namespace qd::models
