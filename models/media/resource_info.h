#pragma once

#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Media types of the content library; the code is the type of the listing path.
enum class ResType { audio, video, pic };

// Sub-types; each belongs to one type and is numbered from 1 within it.
enum class ResSubTypes {
    mp3Meditation,
    mp3WhiteNoise,
    mp3Marketing,
    movEdu,
    movMarketing,
    movCourse,
    picCover,
    picFigure,
    picMarketing,
    picHead,
    picVideo,
};

struct ResTypeInfo {
    static int code(ResType type);          // 3, 4, 7
    static QString key(ResType type);       // "AUDIO", "VIDEO", "PIC"
    static QString label(ResType type);     // "音频", "视频", "图片"
    static QString toString(ResType type);  // "ResType.audio"
    static QList<ResType> values();
};

struct ResSubTypesInfo {
    static int typeCode(ResSubTypes subtype);  // the code of the type it belongs to
    static int code(ResSubTypes subtype);
    static QString key(ResSubTypes subtype);
    static QString label(ResSubTypes subtype);     // shown in the library's drop-down
    static QString toString(ResSubTypes subtype);  // "ResSubTypes.picCover"
    static QList<ResSubTypes> values();
    // The sub-types of one type in the order of their codes.
    static QList<ResSubTypes> of(ResType type);
};

// One item of the backend's media library. Every field may be absent; the reader converts what it
// can (numbers from decimal texts, texts from any value) and never fails on a field.
struct ResourceInfo {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> tenant;
    std::optional<QString> merchant;
    std::optional<QString> url;
    std::optional<qint64> type;     // ResType code
    std::optional<qint64> subtype;  // ResSubTypes code
    std::optional<qint64> uploaderId;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    std::optional<QString> img;  // cover or preview picture
    std::optional<QString> uuid;

    static ResourceInfo fromJson(const framework::Json& object);
    // All twelve keys in order, absent as null.
    framework::Json toJson() const;
    friend bool operator==(const ResourceInfo&, const ResourceInfo&) = default;
};

}  // namespace qd::models
