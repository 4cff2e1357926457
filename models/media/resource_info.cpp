#include "models/media/resource_info.h"

#include "models/kivo/kivo_value_rules.h"

namespace qd::models {

using framework::Json;

namespace {

struct TypeEntry {
    ResType type;
    int code;
    const char* key;
    const char16_t* label;
    const char* name;
};

constexpr TypeEntry kTypes[] = {
    {ResType::audio, 3, "AUDIO", u"音频", "audio"},
    {ResType::video, 4, "VIDEO", u"视频", "video"},
    {ResType::pic, 7, "PIC", u"图片", "pic"},
};

struct SubtypeEntry {
    ResSubTypes subtype;
    int typeCode;
    int code;
    const char* key;
    const char16_t* label;
    const char* name;
};

constexpr SubtypeEntry kSubtypes[] = {
    {ResSubTypes::mp3Meditation, 3, 1, "MP3_MEDITATION", u"正念音频", "mp3Meditation"},
    {ResSubTypes::mp3WhiteNoise, 3, 2, "MP3_WHITE_NOISE", u"白噪音", "mp3WhiteNoise"},
    {ResSubTypes::mp3Marketing, 3, 3, "MP3_MARKETING", u"营销音频", "mp3Marketing"},
    {ResSubTypes::movEdu, 4, 1, "MOV_EDU", u"科普视频", "movEdu"},
    {ResSubTypes::movMarketing, 4, 2, "MOV_MARKETING", u"营销视频", "movMarketing"},
    {ResSubTypes::movCourse, 4, 3, "MOV_COURSE", u"课件视频", "movCourse"},
    {ResSubTypes::picCover, 7, 1, "PIC_COVER", u"封面图", "picCover"},
    {ResSubTypes::picFigure, 7, 2, "PIC_FIGURE", u"配图", "picFigure"},
    {ResSubTypes::picMarketing, 7, 3, "PIC_MARKETING", u"营销图", "picMarketing"},
    {ResSubTypes::picHead, 7, 4, "PIC_HEAD", u"头像", "picHead"},
    {ResSubTypes::picVideo, 7, 5, "PIC_VIDEO", u"视频图", "picVideo"},
};

const TypeEntry& typeEntry(ResType type) {
    return kTypes[int(type)];
}

const SubtypeEntry& subtypeEntry(ResSubTypes subtype) {
    return kSubtypes[int(subtype)];
}

const Json& valueOf(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

QString textForm(const Json& value) {
    return value.is_string() ? framework::toQString(value.get_ref<const std::string&>())
                             : framework::toQString(value.dump());
}

std::optional<qint64> integerOf(const Json& value) {
    return kivo_rules::optionalInteger(value);
}

std::optional<QString> textOf(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    QString text = textForm(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
}

Json write(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json();
}

Json write(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json();
}

}  // namespace

int ResTypeInfo::code(ResType type) {
    return typeEntry(type).code;
}

QString ResTypeInfo::key(ResType type) {
    return QString::fromLatin1(typeEntry(type).key);
}

QString ResTypeInfo::label(ResType type) {
    return QString::fromUtf16(typeEntry(type).label);
}

QString ResTypeInfo::toString(ResType type) {
    return QStringLiteral("ResType.") + QString::fromLatin1(typeEntry(type).name);
}

QList<ResType> ResTypeInfo::values() {
    return {ResType::audio, ResType::video, ResType::pic};
}

int ResSubTypesInfo::typeCode(ResSubTypes subtype) {
    return subtypeEntry(subtype).typeCode;
}

int ResSubTypesInfo::code(ResSubTypes subtype) {
    return subtypeEntry(subtype).code;
}

QString ResSubTypesInfo::key(ResSubTypes subtype) {
    return QString::fromLatin1(subtypeEntry(subtype).key);
}

QString ResSubTypesInfo::label(ResSubTypes subtype) {
    return QString::fromUtf16(subtypeEntry(subtype).label);
}

QString ResSubTypesInfo::toString(ResSubTypes subtype) {
    return QStringLiteral("ResSubTypes.") + QString::fromLatin1(subtypeEntry(subtype).name);
}

QList<ResSubTypes> ResSubTypesInfo::values() {
    QList<ResSubTypes> all;
    for (const SubtypeEntry& e : kSubtypes) {
        all.append(e.subtype);
    }
    return all;
}

QList<ResSubTypes> ResSubTypesInfo::of(ResType type) {
    QList<ResSubTypes> subtypes;
    for (const SubtypeEntry& e : kSubtypes) {
        if (e.typeCode == ResTypeInfo::code(type)) {
            subtypes.append(e.subtype);
        }
    }
    return subtypes;
}

ResourceInfo ResourceInfo::fromJson(const Json& object) {
    ResourceInfo r;
    r.id = integerOf(valueOf(object, "id"));
    r.name = textOf(valueOf(object, "name"));
    r.tenant = textOf(valueOf(object, "tenant"));
    r.merchant = textOf(valueOf(object, "merchant"));
    r.url = textOf(valueOf(object, "url"));
    r.type = integerOf(valueOf(object, "type"));
    r.subtype = integerOf(valueOf(object, "subtype"));
    r.uploaderId = integerOf(valueOf(object, "uploaderId"));
    r.createTime = integerOf(valueOf(object, "createTime"));
    r.updateTime = integerOf(valueOf(object, "updateTime"));
    r.img = textOf(valueOf(object, "img"));
    r.uuid = textOf(valueOf(object, "uuid"));
    return r;
}

Json ResourceInfo::toJson() const {
    Json json = Json::object();
    json["id"] = write(id);
    json["name"] = write(name);
    json["tenant"] = write(tenant);
    json["merchant"] = write(merchant);
    json["url"] = write(url);
    json["type"] = write(type);
    json["subtype"] = write(subtype);
    json["uploaderId"] = write(uploaderId);
    json["createTime"] = write(createTime);
    json["updateTime"] = write(updateTime);
    json["img"] = write(img);
    json["uuid"] = write(uuid);
    return json;
}

}  // namespace qd::models
