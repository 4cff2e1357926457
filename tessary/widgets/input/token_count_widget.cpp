#include "tessary/widgets/input/token_count_widget.h"

#include "framework/core/locator.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "tessary/stores/compact_store.h"
#include "tessary/stores/message_store.h"
#include "tessary/stores/provider_store.h"
#include "tessary/widgets/chat_panel_helpers.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>

namespace qd::tessary {

ContextLevel contextLevelOf(double share) {
    if (share > 0.8) {
        return ContextLevel::critical;
    }
    if (share > 0.6) {
        return ContextLevel::warning;
    }
    return ContextLevel::calm;
}

TokenCountWidget::TokenCountWidget(MessageStore& messages, ProviderStore& providers, QWidget* parent)
    : QWidget(parent), messages_(&messages), providers_(&providers) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = kit::text(QString(), {.size = 12, .color = kit::scheme().onSurfaceVariant, .wrap = false});
    layout->addWidget(label_);
    subscription_ = framework::observe({&messages.messages(), &providers.currentModel()}, this, [this] { refresh(); });
    refresh();
}

QString TokenCountWidget::text() const {
    return isHidden() ? QString() : label_->text();
}

QColor TokenCountWidget::textColor() const {
    return label_->palette().color(QPalette::WindowText);
}

void TokenCountWidget::refresh() {
    if (!messages_ || !providers_) {
        return;
    }
    const QList<ChatMessage>& list = messages_->messages().get();
    model_.update(list);
    if (list.isEmpty()) {
        hide();
        return;
    }
    const auto& model = providers_->currentModel().get();
    const qint64 window = model ? model->limit.context : kDefaultContextWindow;
    const qint64 tokens = model_.estimatedTokens();
    const double share = window > 0 ? double(tokens) / double(window) : 1.0;
    QColor color;
    switch (contextLevelOf(share)) {
    case ContextLevel::critical: color = QColor(0xEF, 0x53, 0x50); break;
    case ContextLevel::warning: color = QColor(0xFB, 0x8C, 0x00); break;
    case ContextLevel::calm: color = kit::withAlpha(kit::scheme().onSurfaceVariant, 0.6); break;
    }
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, color);
    label_->setPalette(palette);
    label_->setText(u'~' + fmtTokens(tokens));
    label_->setToolTip(QStringLiteral("上下文使用量: ~") + fmtTokens(tokens) + QStringLiteral(" / ") + fmtTokens(window));
    // Without a parent yet, showing would open a window of its own; the layout shows it.
    if (isHidden() && parentWidget()) {
        show();
    }
}

CompactStatusBar::CompactStatusBar(std::shared_ptr<CompactStore> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(0);
    if (!store_ && framework::Locator::instance().isReady<CompactStore>()) {
        store_ = framework::Locator::instance().get<CompactStore>();
    }
    if (store_) {
        subscription_ = framework::observe(store_->isCompacting(), this, [this] { refresh(); });
    }
    refresh();
}

void CompactStatusBar::refresh() {
    const bool compacting = store_ && store_->isCompacting().get();
    if (compacting == (banner_ != nullptr)) {
        return;
    }
    if (!compacting) {
        banner_->deleteLater();
        layout()->removeWidget(banner_);
        banner_ = nullptr;
        setFixedHeight(0);
        return;
    }
    const framework::ColorScheme& colors = kit::scheme();
    auto* spinner = new framework::ProgressCircle(13);
    spinner->setStrokeWidth(2);
    spinner->setColor(colors.onPrimaryContainer);
    QWidget* content = kit::row({spinner,
                                 kit::text(QStringLiteral("正在压缩上下文，请稍候..."),
                                           {.size = 12, .color = colors.onPrimaryContainer, .weight = 500, .wrap = false}),
                                 nullptr},
                                10);
    framework::BoxDecoration strip;
    strip.fill = kit::withAlpha(colors.primaryContainer, 0.55);
    banner_ = kit::box(content, strip, framework::EdgeInsets::symmetric(16, 8));
    banner_->setObjectName(QStringLiteral("compacting"));
    layout()->addWidget(banner_);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
}

}  // namespace qd::tessary
