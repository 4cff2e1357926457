#include "tessary/core/provider/models/provider.h"

namespace qd::tessary {

using framework::custom;
using framework::field;
using framework::JsonPath;
using framework::RecordSchema;

namespace {

// An object that may be absent: null stays null, anything but an object is a type error.
template <class R>
auto objectField(std::string_view key, Json R::*member) {
    return custom<R>(
        key,
        [member](const Json& value, R& record, const JsonPath& path) {
            if (!value.is_null() && !value.is_object()) {
                path.failType("an object", value);
            }
            record.*member = value;
        },
        [member](const R& record) { return record.*member; });
}

}  // namespace

// Serves the reading only: the JSON form is written from fields(), which keeps the key out.
const RecordSchema<ProviderConfig>& ProviderConfig::schema() {
    static const RecordSchema<ProviderConfig> s{
        field("apiKey", &ProviderConfig::apiKey),
        field("baseURL", &ProviderConfig::baseURL),
        field("timeout", &ProviderConfig::timeout),
        field("useCompletionUrls", &ProviderConfig::useCompletionUrls),
        objectField("headers", &ProviderConfig::headers),
        objectField("extraOptions", &ProviderConfig::extraOptions),
    };
    return s;
}

ProviderConfig ProviderConfig::fromJson(const Json& json) {
    return framework::fromJson<ProviderConfig>(json);
}

const Model* ModelMap::find(const QString& id) const {
    for (const Entry& entry : entries_) {
        if (entry.first == id) {
            return &entry.second;
        }
    }
    return nullptr;
}

std::optional<Model> ModelMap::value(const QString& id) const {
    if (const Model* model = find(id)) {
        return *model;
    }
    return std::nullopt;
}

void ModelMap::insert(const QString& id, Model model) {
    for (Entry& entry : entries_) {
        if (entry.first == id) {
            entry.second = std::move(model);
            return;
        }
    }
    entries_.append(Entry(id, std::move(model)));
}

bool ModelMap::remove(const QString& id) {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == id) {
            entries_.removeAt(i);
            return true;
        }
    }
    return false;
}

QStringList ModelMap::keys() const {
    QStringList keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        keys.append(entry.first);
    }
    return keys;
}

QList<Model> ModelMap::values() const {
    QList<Model> values;
    values.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        values.append(entry.second);
    }
    return values;
}

bool ModelMap::operator==(const ModelMap& other) const {
    if (size() != other.size()) {
        return false;
    }
    for (const Entry& entry : entries_) {
        const Model* model = other.find(entry.first);
        if (!model || !(*model == entry.second)) {
            return false;
        }
    }
    return true;
}

QString ModelMap::toString() const {
    QString out(u'{');
    bool first = true;
    for (const Entry& entry : entries_) {
        if (!first) {
            out += QStringLiteral(", ");
        }
        first = false;
        out += entry.first + QStringLiteral(": ") + entry.second.toString();
    }
    out += u'}';
    return out;
}

std::size_t qHash(const ModelMap& value, std::size_t seed) {
    // Summed so that the order of the entries does not matter, as for equality.
    std::size_t sum = 0;
    for (const auto& [id, model] : value) {
        sum += qHash(model, qHash(id, 0));
    }
    return ::qHash(qsizetype(value.size()), seed) ^ sum;
}

}  // namespace qd::tessary

namespace qd::framework {

void JsonCodec<qd::tessary::ModelMap>::read(const Json&, qd::tessary::ModelMap&, const JsonPath& path) {
    path.fail(QStringLiteral("cannot be read"));
}

Json JsonCodec<qd::tessary::ModelMap>::write(const qd::tessary::ModelMap& map) {
    Json object = Json::object();
    for (const auto& [id, model] : map) {
        detail::appendMember(object, detail::toUtf8(id), toJson(model));
    }
    return object;
}

}  // namespace qd::framework
