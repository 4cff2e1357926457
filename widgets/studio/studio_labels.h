#pragma once

#include <QColor>
#include <QString>

namespace qd::widgets {

// The names of the studio template keys ("tmp-chat" → "智能对话"); compared exactly, "无" for any
// other key.
struct JsonKeys {
    static QString toName(const QString& key);
};

// The scene colours of the studio template types (1 amber … 11 purple accent, else grey).
struct StudioSceneType {
    static QColor color(int type);
    // The scene colour at alpha 150.
    static QColor rightColor(int type);
};

// The labels of the studio dataset types ("预训练", "用户会话", …, "未知" for any other).
struct StudioDatasetType {
    static QString toName(int type);
};

}  // namespace qd::widgets
