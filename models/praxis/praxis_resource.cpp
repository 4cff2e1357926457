#include "models/praxis/praxis_resource.h"

#include "models/kivo/kivo_value_rules.h"

namespace qd::models {

using framework::Json;

namespace {

template <class E>
struct WireEntry {
    E value;
    const char* text;
};

constexpr WireEntry<PraxisResourceType> kTypes[] = {
    {PraxisResourceType::atomic, "atomic"},     {PraxisResourceType::bundle, "bundle"},
    {PraxisResourceType::solution, "solution"}, {PraxisResourceType::drug, "drug"},
    {PraxisResourceType::lab, "lab"},           {PraxisResourceType::exam, "exam"},
    {PraxisResourceType::therapy, "therapy"},   {PraxisResourceType::nursing, "nursing"},
    {PraxisResourceType::rule, "rule"},         {PraxisResourceType::evidence, "evidence"},
};
constexpr WireEntry<PraxisResourceLifecycleStatus> kLifecycles[] = {
    {PraxisResourceLifecycleStatus::draft, "draft"},
    {PraxisResourceLifecycleStatus::published, "published"},
    {PraxisResourceLifecycleStatus::archived, "archived"},
};
constexpr WireEntry<PraxisReviewStatus> kReviews[] = {
    {PraxisReviewStatus::pending, "pending"},
    {PraxisReviewStatus::approved, "approved"},
    {PraxisReviewStatus::rejected, "rejected"},
};

template <class E, std::size_t N>
E fromWire(const WireEntry<E> (&table)[N], const std::optional<QString>& text, E fallback) {
    if (text) {
        for (const auto& entry : table) {
            if (*text == QLatin1String(entry.text)) {
                return entry.value;
            }
        }
    }
    return fallback;
}

template <class E, std::size_t N>
QString toWire(const WireEntry<E> (&table)[N], E value) {
    for (const auto& entry : table) {
        if (entry.value == value) {
            return QString::fromLatin1(entry.text);
        }
    }
    return QStringLiteral("unknown");
}

const Json& valueOf(const Json& map, const char* key) {
    static const Json null;
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

// A value's text form; absent for null.
std::optional<QString> textForm(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_string()) {
        return framework::toQString(value.get_ref<const std::string&>());
    }
    return framework::toQString(value.dump());
}

QString requiredText(const Json& map, const char* key) {
    const Json& value = valueOf(map, key);
    if (value.is_string()) {
        const QString text = framework::toQString(value.get_ref<const std::string&>());
        if (!text.trimmed().isEmpty()) {
            return text;
        }
    }
    throw PraxisFormatError(QStringLiteral("Praxis %1 is required").arg(QLatin1String(key)));
}

QList<QString> textList(const Json& value) {
    QList<QString> list;
    if (value.is_array()) {
        for (const Json& element : value) {
            list.append(textForm(element).value_or(QStringLiteral("null")));
        }
    }
    return list;
}

Json textArray(const QList<QString>& list) {
    Json array = Json::array();
    for (const QString& text : list) {
        array.push_back(text.toStdString());
    }
    return array;
}

qint64 versionOf(const Json& value) {
    return kivo_rules::optionalInteger(value).value_or(1);
}

}  // namespace

PraxisResourceType PraxisWire::typeFromWireValue(const std::optional<QString>& text) {
    return fromWire(kTypes, text, PraxisResourceType::unknown);
}

PraxisResourceLifecycleStatus PraxisWire::lifecycleFromWireValue(const std::optional<QString>& text) {
    return fromWire(kLifecycles, text, PraxisResourceLifecycleStatus::unknown);
}

PraxisReviewStatus PraxisWire::reviewFromWireValue(const std::optional<QString>& text) {
    return fromWire(kReviews, text, PraxisReviewStatus::unknown);
}

QString PraxisWire::wireValue(PraxisResourceType type) {
    return toWire(kTypes, type);
}

QString PraxisWire::wireValue(PraxisResourceLifecycleStatus status) {
    return toWire(kLifecycles, status);
}

QString PraxisWire::wireValue(PraxisReviewStatus status) {
    return toWire(kReviews, status);
}

PraxisEvidenceSource PraxisEvidenceSource::fromJson(const Json& map) {
    PraxisEvidenceSource source;
    source.type = textForm(valueOf(map, "type")).value_or(QString());
    source.title = textForm(valueOf(map, "title")).value_or(QString());
    source.locator = textForm(valueOf(map, "locator"));
    return source;
}

Json PraxisEvidenceSource::toJson() const {
    Json json = Json::object();
    json["type"] = type.toStdString();
    json["title"] = title.toStdString();
    if (locator) {
        json["locator"] = locator->toStdString();
    }
    return json;
}

PraxisResource PraxisResource::fromJson(const Json& map) {
    if (!map.is_object()) {
        throw PraxisFormatError(QStringLiteral("Praxis resourceId is required"));
    }
    PraxisResource r;
    r.resourceId = requiredText(map, "resourceId");
    r.name = requiredText(map, "name");
    r.updatedAt = requiredText(map, "updatedAt");
    r.resourceType = PraxisWire::typeFromWireValue(textForm(valueOf(map, "resourceType")));
    r.resourceSubtype = textForm(valueOf(map, "resourceSubtype"));
    r.aliases = textList(valueOf(map, "aliases"));
    r.tags = textList(valueOf(map, "tags"));
    const Json& scope = valueOf(map, "scope");
    r.scope = scope.is_object() ? scope : Json::object();
    const Json& payload = valueOf(map, "payload");
    r.payload = payload.is_object() ? payload : Json::object();
    const Json& evidence = valueOf(map, "evidence");
    if (evidence.is_array()) {
        for (const Json& element : evidence) {
            if (element.is_object()) {
                r.evidence.append(PraxisEvidenceSource::fromJson(element));
            }
        }
    }
    r.resourceVersion = versionOf(valueOf(map, "resourceVersion"));
    const Json& lifecycle = valueOf(map, "lifecycleStatus");
    r.lifecycleStatus = PraxisWire::lifecycleFromWireValue(
        textForm(lifecycle.is_null() ? valueOf(map, "status") : lifecycle));
    r.reviewStatus = PraxisWire::reviewFromWireValue(textForm(valueOf(map, "reviewStatus")));
    return r;
}

Json PraxisResource::toJson() const {
    Json json = Json::object();
    json["resourceId"] = resourceId.toStdString();
    json["resourceType"] = PraxisWire::wireValue(resourceType).toStdString();
    if (resourceSubtype) {
        json["resourceSubtype"] = resourceSubtype->toStdString();
    }
    json["name"] = name.toStdString();
    json["aliases"] = textArray(aliases);
    json["tags"] = textArray(tags);
    json["scope"] = scope;
    json["payload"] = payload;
    Json sources = Json::array();
    for (const PraxisEvidenceSource& source : evidence) {
        sources.push_back(source.toJson());
    }
    json["evidence"] = std::move(sources);
    json["resourceVersion"] = resourceVersion;
    json["lifecycleStatus"] = PraxisWire::wireValue(lifecycleStatus).toStdString();
    json["reviewStatus"] = PraxisWire::wireValue(reviewStatus).toStdString();
    json["updatedAt"] = updatedAt.toStdString();
    return json;
}

PraxisApiFailure::PraxisApiFailure(QString errorCode, QString errorMsg, std::optional<qint64> resultCode,
                                   std::optional<int> httpStatus)
    : Error(errorMsg),
      errorCode_(std::move(errorCode)),
      errorMsg_(std::move(errorMsg)),
      resultCode_(resultCode),
      httpStatus_(httpStatus) {}

QString PraxisApiFailure::toString() const {
    const auto number = [](auto value) { return value ? QString::number(*value) : QStringLiteral("null"); };
    return QStringLiteral("PraxisApiFailure(%1, result=%2, http=%3)")
        .arg(errorCode_, number(resultCode_), number(httpStatus_));
}

const Json& decodePraxisResponse(const Json& envelope) {
    const Json* code = envelope.is_object() ? &valueOf(envelope, "code") : nullptr;
    if (!code || !(code->is_number_integer() || code->is_number_unsigned())) {
        throw PraxisApiFailure(QStringLiteral("invalid_response"),
                               QStringLiteral("Praxis Result.code must be an integer"));
    }
    const qint64 resultCode = code->get<qint64>();
    if (resultCode == 200) {
        return envelope;
    }
    const Json& errorCode = valueOf(envelope, "errorCode");
    QString codeText = QStringLiteral("request_failed");
    if (errorCode.is_string()) {
        const QString text = framework::toQString(errorCode.get_ref<const std::string&>());
        if (!text.trimmed().isEmpty()) {
            codeText = text;
        }
    }
    const Json& errorMsg = valueOf(envelope, "errorMsg");
    const QString message = errorMsg.is_string()
                                ? framework::toQString(errorMsg.get_ref<const std::string&>())
                                : QStringLiteral("Praxis request failed");
    throw PraxisApiFailure(codeText, message, resultCode);
}

}  // namespace qd::models
