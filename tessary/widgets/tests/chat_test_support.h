#pragma once

#include "framework/core/json_parse.h"
#include "tessary/stores/chat_message.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace qd::tessary::chat_test {

// A message of the chat tests, at one fixed time; `metadata` is JSON text or null.
inline ChatMessage chatMessage(const QString& id, const QString& role, const QString& content,
                               const char* metadata = nullptr) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime::fromString(QStringLiteral("2026-01-02T03:04:05.000Z"), Qt::ISODateWithMs);
    if (metadata) {
        m.metadata = framework::parseJson(metadata);
    }
    return m;
}

// A PNG picture of `w` x `h` in `color` with a darker disc in the middle.
inline QByteArray pngBytes(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setBrush(color.darker(150));
    painter.drawEllipse(QRect(w / 4, h / 4, w / 2, h / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace qd::tessary::chat_test
