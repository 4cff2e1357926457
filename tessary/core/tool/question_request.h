#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

// A question the agent asks the user through the chat, answered by the user's next message.
struct QuestionRequest {
    QString question;
    // Suggested answers; none lets the user answer freely.
    std::optional<QStringList> options;
    // The answer meant when the user just confirms.
    std::optional<QString> defaultAnswer = std::nullopt;
    // Whether several options may be chosen.
    bool allowMultiple = false;

    bool operator==(const QuestionRequest&) const = default;
};

}  // namespace qd::tessary
