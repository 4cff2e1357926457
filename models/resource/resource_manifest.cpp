#include "models/resource/resource_manifest.h"

#include "models/resource/json_text_form.h"

namespace qd::models {

using framework::custom;
using framework::Json;
using framework::JsonPath;
using framework::OmitIfNull;

namespace {

// The text elements of a list, in order; anything else gives none.
QStringList textElements(const Json& value) {
    QStringList out;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (item.is_string()) {
                out.append(framework::toQString(item.get_ref<const std::string&>()));
            }
        }
    }
    return out;
}

Json listOrNull(const QStringList& list) {
    return list.isEmpty() ? Json() : framework::JsonCodec<QStringList>::write(list);
}

template <class R>
auto textListField(std::string_view key, QStringList R::*member) {
    return custom<R>(
        key, [member](const Json& v, R& r) { r.*member = textElements(v); },
        [member](const R& r) { return listOrNull(r.*member); }, OmitIfNull);
}

}  // namespace

const framework::RecordSchema<ResourceTrigger>& ResourceTrigger::schema() {
    static const framework::RecordSchema<ResourceTrigger> s{
        custom<ResourceTrigger>(
            "type",
            [](const Json& v, ResourceTrigger& r, const JsonPath& path) {
                if (v.is_null()) {
                    return;
                }
                if (!v.is_string()) {
                    path.failType("a string", v);
                }
                r.type = framework::toQString(v.get_ref<const std::string&>());
            },
            [](const ResourceTrigger& r) { return framework::JsonCodec<QString>::write(r.type); }),
        custom<ResourceTrigger>(
            "value",
            [](const Json& v, ResourceTrigger& r) {
                r.values.clear();
                if (v.is_array()) {
                    for (const Json& item : v) {
                        r.values.append(jsonTextForm(item));
                    }
                } else if (v.is_string()) {
                    r.values.append(framework::toQString(v.get_ref<const std::string&>()));
                }
            },
            [](const ResourceTrigger& r) { return framework::JsonCodec<QStringList>::write(r.values); }),
    };
    return s;
}

ResourceTrigger ResourceTrigger::fromJson(const Json& object) {
    return framework::fromJson<ResourceTrigger>(object);
}

Json ResourceTrigger::toJson() const {
    return framework::toJson(*this);
}

QString ResourceTrigger::toString() const {
    return QStringLiteral("ResourceTrigger(type=") + type + QStringLiteral(", values=[") +
           values.join(QStringLiteral(", ")) + QStringLiteral("])");
}

const framework::RecordSchema<ResourceRollout>& ResourceRollout::schema() {
    static const framework::RecordSchema<ResourceRollout> s{
        framework::field("percentage", &ResourceRollout::percentage, OmitIfNull),
        textListField("merchantAllowlist", &ResourceRollout::merchantAllowlist),
        textListField("merchantDenylist", &ResourceRollout::merchantDenylist),
        custom<ResourceRollout>(
            "hashSalt",
            [](const Json& v, ResourceRollout& r, const JsonPath& path) {
                if (!v.is_null()) {
                    framework::JsonCodec<QString>::read(v, r.hashSalt, path);
                }
            },
            [](const ResourceRollout& r) {
                return r.hashSalt.isEmpty() ? Json() : Json(framework::toStdString(r.hashSalt));
            },
            OmitIfNull),
    };
    return s;
}

ResourceRollout ResourceRollout::fromJson(const Json& object) {
    return framework::fromJson<ResourceRollout>(object);
}

Json ResourceRollout::toJson() const {
    return framework::toJson(*this);
}

const framework::RecordSchema<ResourceManifest>& ResourceManifest::schema() {
    static const framework::RecordSchema<ResourceManifest> s{
        textListField("provides", &ResourceManifest::provides),
        textListField("requires", &ResourceManifest::requires_),
        custom<ResourceManifest>(
            "exposes",
            [](const Json& v, ResourceManifest& r) {
                r.exposes.clear();
                for (const QString& text : textElements(v)) {
                    if (auto urn = ResourceUrn::tryParse(text)) {
                        r.exposes.append(std::move(*urn));
                    }
                }
            },
            [](const ResourceManifest& r) {
                if (r.exposes.isEmpty()) {
                    return Json();
                }
                Json list = Json::array();
                for (const ResourceUrn& urn : r.exposes) {
                    list.push_back(framework::toStdString(urn.toString()));
                }
                return list;
            },
            OmitIfNull),
        custom<ResourceManifest>(
            "triggers",
            [](const Json& v, ResourceManifest& r, const JsonPath& path) {
                r.triggers.clear();
                if (!v.is_array()) {
                    return;
                }
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (v[i].is_object()) {
                        ResourceTrigger trigger;
                        ResourceTrigger::schema().read(v[i], trigger, JsonPath(path, i));
                        r.triggers.append(std::move(trigger));
                    }
                }
            },
            [](const ResourceManifest& r) {
                return r.triggers.isEmpty() ? Json()
                                            : framework::JsonCodec<QList<ResourceTrigger>>::write(r.triggers);
            },
            OmitIfNull),
        framework::field("rollout", &ResourceManifest::rollout, OmitIfNull),
    };
    return s;
}

ResourceManifest ResourceManifest::fromJson(const Json& value) {
    if (value.is_null()) {
        return {};
    }
    return framework::fromJson<ResourceManifest>(value);
}

Json ResourceManifest::toJson() const {
    return framework::toJson(*this);
}

bool ResourceManifest::isEmpty() const {
    return provides.isEmpty() && requires_.isEmpty() && exposes.isEmpty() && triggers.isEmpty() && !rollout;
}

}  // namespace qd::models
