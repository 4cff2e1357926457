#pragma once

#include "tessary/core/provider/models/model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <tuple>
#include <utility>

namespace qd::tessary {

// Connection settings of one provider. The JSON and debug forms never show the API key: the
// writer puts null under "apiKey" and the debug text leaves it out.
struct ProviderConfig {
    static constexpr std::string_view recordName = "ProviderConfig";
    std::optional<QString> apiKey;
    std::optional<QString> baseURL;  // absent: the provider's default address
    std::optional<qint64> timeout;   // request time-out in milliseconds
    bool useCompletionUrls = false;
    Json headers;       // extra HTTP headers: an object, or null when absent
    Json extraOptions;  // an object, or null when absent

    // Reads the framework configuration's form: absent or null keys take the defaults; a value
    // of another type raises JsonError naming the key; a fractional time-out is cut toward zero.
    static ProviderConfig fromJson(const Json& json);

    auto fields() const {
        return std::tuple(record::secret("apiKey", apiKey), record::named("baseURL", baseURL),
                          record::named("timeout", timeout),
                          record::named("useCompletionUrls", useCompletionUrls),
                          record::named("headers", headers), record::named("extraOptions", extraOptions));
    }
    bool operator==(const ProviderConfig& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
    static const framework::RecordSchema<ProviderConfig>& schema();
};

// A provider's models by model id, in the order they were added. Equal when they hold the same
// entries, whatever the order.
class ModelMap {
public:
    using Entry = std::pair<QString, Model>;
    using const_iterator = QList<Entry>::const_iterator;

    ModelMap() = default;

    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool contains(const QString& id) const { return find(id) != nullptr; }
    // Null when the id is not there.
    const Model* find(const QString& id) const;
    std::optional<Model> value(const QString& id) const;
    // A known id keeps its place and gets the new model.
    void insert(const QString& id, Model model);
    bool remove(const QString& id);
    QStringList keys() const;
    QList<Model> values() const;

    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

    bool operator==(const ModelMap& other) const;
    QString toString() const;

private:
    QList<Entry> entries_;
};

// One provider with its models. Like its configuration, its JSON form writes null under "key" and
// its debug text leaves the key out.
struct Provider {
    static constexpr std::string_view recordName = "Provider";
    QString id;
    QString name;  // display name
    ProviderSource source = ProviderSource::custom;
    QStringList env;             // names of the key definitions that may hold its key
    std::optional<QString> key;  // the key in force; absent or empty: the provider cannot be called
    ProviderConfig options;
    ModelMap models;
    bool enabled = true;

    auto fields() const {
        return std::tuple(record::named("id", id), record::named("name", name),
                          record::named("source", source), record::named("env", env),
                          record::secret("key", key), record::named("options", options),
                          record::named("models", models), record::named("enabled", enabled));
    }
    bool operator==(const Provider& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

std::size_t qHash(const ModelMap& value, std::size_t seed = 0);

}  // namespace qd::tessary

namespace qd::framework {

// An object keyed by model id. Written only; the models are not read back from this form.
template <>
struct JsonCodec<qd::tessary::ModelMap> {
    static void read(const Json& json, qd::tessary::ModelMap& out, const JsonPath& path);
    static Json write(const qd::tessary::ModelMap& map);
};

}  // namespace qd::framework
