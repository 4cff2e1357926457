#include "tessary/widgets/chat_panel_helpers.h"

#include "tessary/stores/chat_message.h"
#include "tessary/widgets/chat_view_kit.h"

#include <QBoxLayout>

namespace qd::tessary {

StatChip::StatChip(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent) {
    label_ = kit::text(text, {.size = 11, .color = color, .weight = 500, .wrap = false});
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(color, 0.1);
    decoration.border = framework::BoxBorder::uniform(kit::withAlpha(color, 0.3), 1);
    decoration.radii = framework::CornerRadii::all(8);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kit::box(label_, decoration, framework::EdgeInsets::symmetric(6, 2)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString StatChip::text() const {
    return label_->text();
}

void StatChip::setText(const QString& text) {
    label_->setText(text);
}

}  // namespace qd::tessary

namespace qd::tessary {

QString fmtTokens(qint64 tokens) {
    if (tokens < 1000) {
        return QString::number(tokens);
    }
    return QString::number(double(tokens) / 1000.0, 'f', 1) + u'k';
}

qint64 estimateTextTokens(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    // The length of text.simplified() without building it.
    qint64 length = 0;
    bool inSpace = false;
    bool started = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inSpace = started;
            continue;
        }
        if (inSpace) {
            ++length;
            inSpace = false;
        }
        started = true;
        ++length;
    }
    return (length + 3) / 4;
}

qint64 estimateMessageTokens(const ChatMessage& message) {
    qint64 tokens = estimateTextTokens(message.content);
    if (message.reasoningContent) {
        tokens += estimateTextTokens(*message.reasoningContent);
    }
    return tokens;
}

QColor parseAgentColor(const std::optional<QString>& text) {
    const QColor blue(0x21, 0x96, 0xF3);
    if (!text || text->isEmpty()) {
        return blue;
    }
    QString digits = *text;
    digits.remove(u'#');
    digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok) {
        return blue;
    }
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFull));
}

}  // namespace qd::tessary
