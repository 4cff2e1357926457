#include "models/api/tools_json.h"

#include <cmath>

namespace qd::models {

using framework::Json;

namespace {

Json text(const QString& value) {
    return framework::toStdString(value);
}

template <class T>
Json optional(const std::optional<T>& value) {
    if (!value) {
        return Json();
    }
    if constexpr (std::is_same_v<T, QString>) {
        return text(*value);
    } else {
        return Json(*value);
    }
}

// Writes the members in order and leaves out the null ones.
Json withoutNulls(std::initializer_list<std::pair<const char*, Json>> members) {
    Json out = Json::object();
    for (const auto& [key, value] : members) {
        if (!value.is_null()) {
            out[key] = value;
        }
    }
    return out;
}

std::optional<qint64> integerOf(const Json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_float()) {
        const double v = std::trunc(value->get<double>());
        if (std::isfinite(v) && std::abs(v) < 9.2e18) {
            return qint64(v);
        }
        return std::nullopt;
    }
    if (value->is_string()) {
        bool ok = false;
        const qint64 v = framework::toQString(value->get_ref<const std::string&>()).toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    }
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(const Json& map) : map_(map) {}

    qint64 requiredInteger(const char* key) const {
        const std::optional<qint64> value = integerOf(find(key));
        if (!value) {
            missing(key);
        }
        return *value;
    }
    QString requiredText(const char* key) const {
        const Json* value = find(key);
        if (value == nullptr || !value->is_string()) {
            missing(key);
        }
        return framework::toQString(value->get_ref<const std::string&>());
    }
    std::optional<qint64> optionalInteger(const char* key) const { return integerOf(find(key)); }
    std::optional<QString> optionalText(const char* key) const {
        const Json* value = find(key);
        return value != nullptr && value->is_string()
                   ? std::optional<QString>(framework::toQString(value->get_ref<const std::string&>()))
                   : std::nullopt;
    }

private:
    const Json* find(const char* key) const {
        if (!map_.is_object()) {
            return nullptr;
        }
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : &*it;
    }
    [[noreturn]] static void missing(const char* key) {
        throw ToolsJsonFormatError(QStringLiteral("Missing or invalid ") + QLatin1String(key));
    }

    const Json& map_;
};

void readSummary(const Reader& r, ToolsJsonSummary& s) {
    s.id = r.requiredInteger("id");
    s.name = r.requiredText("name");
    s.subName = r.optionalText("subName");
    s.intro = r.optionalText("intro");
    s.status = r.requiredInteger("status");
    s.authorId = r.requiredInteger("authorId");
    s.userId = r.optionalInteger("userId");
    s.twinId = r.optionalInteger("twinId");
    s.minutes = r.optionalInteger("minutes");
    s.img = r.optionalText("img");
    s.language = r.optionalInteger("language");
    s.updateTime = r.requiredInteger("updateTime");
    s.createTime = r.requiredInteger("createTime");
}

}  // namespace

Json ToolsJsonIdRequest::toJson() const {
    return withoutNulls({{"toolsJsonId", toolsJsonId}});
}

Json ForkToolsJsonRequest::toJson() const {
    return withoutNulls({{"toolsJsonId", toolsJsonId},
                         {"userId", optional(userId)},
                         {"twinId", optional(twinId)},
                         {"clientRequestId", text(clientRequestId)}});
}

Json CreateToolsJsonRequest::toJson() const {
    return withoutNulls({{"name", text(name)},
                         {"json", text(json)},
                         {"subName", optional(subName)},
                         {"intro", optional(intro)},
                         {"language", optional(language)},
                         {"minutes", optional(minutes)},
                         {"img", optional(img)},
                         {"userId", optional(userId)},
                         {"twinId", optional(twinId)},
                         {"clientRequestId", text(clientRequestId)}});
}

Json UpdateToolsJsonRequest::toJson() const {
    return withoutNulls({{"toolsJsonId", toolsJsonId},
                         {"name", optional(name)},
                         {"subName", optional(subName)},
                         {"intro", optional(intro)},
                         {"language", optional(language)},
                         {"minutes", optional(minutes)},
                         {"img", optional(img)},
                         {"json", optional(json)},
                         {"userId", optional(userId)},
                         {"twinId", optional(twinId)},
                         {"expectedUpdateTime", expectedUpdateTime},
                         {"clientRequestId", text(clientRequestId)}});
}

Json QueryMyToolsJsonRequest::toJson() const {
    return withoutNulls({{"pageNo", pageNo},
                         {"pageSize", pageSize},
                         {"keyword", optional(keyword)},
                         {"statuses", statuses.value_or(Json())},
                         {"updatedAfter", updatedAfter.value_or(Json())},
                         {"userId", optional(userId)},
                         {"twinId", optional(twinId)}});
}

Json SubmitToolsJsonReviewRequest::toJson() const {
    return withoutNulls({{"toolsJsonId", toolsJsonId}, {"clientRequestId", text(clientRequestId)}});
}

ToolsJsonSummary ToolsJsonSummary::fromJson(const Json& map) {
    ToolsJsonSummary s;
    readSummary(Reader(map), s);
    return s;
}

ToolsJsonDetail ToolsJsonDetail::fromJson(const Json& map) {
    const Reader r(map);
    ToolsJsonDetail d;
    readSummary(r, d);
    d.json = r.requiredText("json");
    d.toolsConfigId = r.optionalInteger("toolsConfigId");
    return d;
}

DraftReceipt DraftReceipt::fromJson(const Json& map) {
    const Reader r(map);
    return DraftReceipt{r.requiredInteger("toolsJsonId"), r.requiredInteger("status"),
                        r.requiredInteger("updateTime"), r.requiredInteger("acceptedAt")};
}

ReviewSubmissionReceipt ReviewSubmissionReceipt::fromJson(const Json& map) {
    const Reader r(map);
    return ReviewSubmissionReceipt{r.requiredInteger("toolsJsonId"), r.requiredInteger("status"),
                                   r.requiredInteger("acceptedAt")};
}

}  // namespace qd::models
