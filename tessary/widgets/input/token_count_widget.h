#pragma once

#include "framework/core/observable.h"
#include "tessary/widgets/core/chat_message_tools.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace qd::tessary {

class CompactStore;
class MessageStore;
class ProviderStore;

// The colour level of a context share: above 0.8 red, above 0.6 orange, else calm.
enum class ContextLevel { calm, warning, critical };
ContextLevel contextLevelOf(double share);

// "~12.3k" under the chat input: the conversation's estimated tokens coloured by their share of the
// current model's context window, with the window in the tooltip. Empty conversation: no space.
class TokenCountWidget : public QWidget {
    Q_OBJECT

public:
    TokenCountWidget(MessageStore& messages, ProviderStore& providers, QWidget* parent = nullptr);
    QString text() const;
    QColor textColor() const;
    qint64 tokens() const { return model_.estimatedTokens(); }

private:
    void refresh();

    QPointer<MessageStore> messages_;
    QPointer<ProviderStore> providers_;
    ChatDisplayModel model_;
    QLabel* label_;
    framework::Subscription subscription_;
};

// The banner "正在压缩上下文，请稍候..." while a compaction runs; no height otherwise (nor without a
// compaction store).
class CompactStatusBar : public QWidget {
    Q_OBJECT

public:
    // Null: the compaction store of the service locator, when one is registered.
    explicit CompactStatusBar(std::shared_ptr<CompactStore> store = nullptr, QWidget* parent = nullptr);
    bool showsBanner() const { return banner_ != nullptr; }

private:
    void refresh();

    std::shared_ptr<CompactStore> store_;
    QWidget* banner_ = nullptr;
    framework::Subscription subscription_;
};

}  // namespace qd::tessary
