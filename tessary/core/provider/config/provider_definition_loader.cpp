#include "tessary/core/provider/config/provider_definition_loader.h"

#include "framework/config/config.h"
#include "framework/core/asset_bundle.h"
#include "framework/core/json_parse.h"
#include "framework/core/json_path.h"
#include "tessary/core/logging.h"

#include <cstdint>
#include <limits>

namespace qd::tessary {

namespace {

using framework::Json;
using framework::JsonError;
using framework::JsonPath;
using framework::toQString;

// Values of catalogue objects. An absent key and null read alike; a value of another type fails
// with a JsonError naming the key and the types, never the value.
class Fields {
public:
    Fields(const Json& object, const JsonPath& path) : object_(object), path_(path) {
        if (!object.is_object()) {
            path.failType("an object", object);
        }
    }

    const Json* present(std::string_view key) const {
        const auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }

    QString requiredText(std::string_view key) const {
        const JsonPath path(path_, key);
        const Json* value = present(key);
        if (!value) {
            path.failMissing();
        }
        return text(*value, path);
    }
    std::optional<QString> optionalText(std::string_view key) const {
        const Json* value = present(key);
        return value ? std::optional<QString>(text(*value, JsonPath(path_, key))) : std::nullopt;
    }
    bool flag(std::string_view key) const {
        const Json* value = present(key);
        if (!value) {
            return false;
        }
        if (!value->is_boolean()) {
            JsonPath(path_, key).failType("a boolean", *value);
        }
        return value->get<bool>();
    }
    double number(std::string_view key) const {
        const Json* value = present(key);
        if (!value) {
            return 0;
        }
        if (!value->is_number()) {
            JsonPath(path_, key).failType("a number", *value);
        }
        return value->get<double>();
    }
    // A JSON integer: 30000.5 and "30000" both fail.
    std::optional<qint64> wholeNumber(std::string_view key) const {
        const Json* value = present(key);
        if (!value) {
            return std::nullopt;
        }
        if (value->is_number_integer() && value->is_number_unsigned() &&
            value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) {
            JsonPath(path_, key).fail(QStringLiteral("is out of range"));
        }
        if (!value->is_number_integer()) {
            JsonPath(path_, key).failType("a whole number", *value);
        }
        return value->get<qint64>();
    }
    const Json* array(std::string_view key) const {
        const Json* value = present(key);
        if (value && !value->is_array()) {
            JsonPath(path_, key).failType("an array", *value);
        }
        return value;
    }
    const Json* object(std::string_view key) const {
        const Json* value = present(key);
        if (value && !value->is_object()) {
            JsonPath(path_, key).failType("an object", *value);
        }
        return value;
    }

private:
    static QString text(const Json& value, const JsonPath& path) {
        if (!value.is_string()) {
            path.failType("a string", value);
        }
        return toQString(value.get_ref<const std::string&>());
    }

    const Json& object_;
    const JsonPath& path_;
};

const Json kEmptyObject = Json::object();

ModelModalities readModalities(const Json* json, const JsonPath& path, bool withVideoAndPdf) {
    ModelModalities out;
    if (!json) {
        return out;
    }
    const Fields fields(*json, path);
    out.text = fields.flag("text");
    out.image = fields.flag("image");
    out.audio = fields.flag("audio");
    if (withVideoAndPdf) {
        out.video = fields.flag("video");
        out.pdf = fields.flag("pdf");
    }
    return out;
}

Model parseModel(const Json& json, const JsonPath& path, const QString& providerId,
                 const QString& providerUrl) {
    const Fields fields(json, path);
    Model model;
    model.id = fields.requiredText("id");
    model.providerID = providerId;
    model.name = fields.requiredText("name");
    model.family = fields.optionalText("family");
    const QString ownUrl = fields.optionalText("base_url").value_or(QString());
    model.api = ModelAPI{model.id, ownUrl.isEmpty() ? providerUrl : ownUrl, QString()};

    if (const Json* capabilities = fields.object("capabilities")) {
        const JsonPath capabilitiesPath(path, "capabilities");
        const Fields caps(*capabilities, capabilitiesPath);
        model.capabilities.temperature = caps.flag("temperature");
        model.capabilities.reasoning = caps.flag("reasoning");
        model.capabilities.attachment = caps.flag("attachment");
        model.capabilities.toolcall = caps.flag("toolcall");
        model.capabilities.input =
            readModalities(caps.object("input"), JsonPath(capabilitiesPath, "input"), true);
        model.capabilities.output =
            readModalities(caps.object("output"), JsonPath(capabilitiesPath, "output"), false);
    }
    const JsonPath costPath(path, "cost");
    const Json* costJson = fields.object("cost");
    const Fields cost(costJson ? *costJson : kEmptyObject, costPath);
    model.cost.input = cost.number("input");
    model.cost.output = cost.number("output");
    model.cost.cacheRead = cost.number("cache_read");
    model.cost.cacheWrite = cost.number("cache_write");

    const JsonPath limitPath(path, "limit");
    const Json* limitJson = fields.object("limit");
    const Fields limit(limitJson ? *limitJson : kEmptyObject, limitPath);
    model.limit.context = limit.wholeNumber("context").value_or(8192);
    model.limit.output = limit.wholeNumber("output").value_or(4096);
    return model;
}

Provider parseProvider(const Json& json, const JsonPath& path) {
    const Fields fields(json, path);
    Provider provider;
    provider.id = fields.requiredText("id");
    const QString baseUrl = fields.optionalText("base_url").value_or(QString());

    if (const Json* models = fields.array("models")) {
        const JsonPath modelsPath(path, "models");
        for (std::size_t i = 0; i < models->size(); ++i) {
            try {
                Model model = parseModel((*models)[i], JsonPath(modelsPath, i), provider.id, baseUrl);
                const QString id = model.id;
                provider.models.insert(id, std::move(model));
            } catch (const JsonError& error) {
                qCCritical(lcTessary).noquote()
                    << "❌ Failed to parse model in provider" << provider.id + u':' << error.message();
            }
        }
    }

    provider.name = fields.requiredText("name");
    if (const Json* env = fields.array("env")) {
        const JsonPath envPath(path, "env");
        for (std::size_t i = 0; i < env->size(); ++i) {
            const Json& name = (*env)[i];
            if (!name.is_string()) {
                JsonPath(envPath, i).failType("a string", name);
            }
            provider.env.append(toQString(name.get_ref<const std::string&>()));
        }
    }
    provider.source = ProviderSource::custom;
    provider.enabled = false;
    provider.options.baseURL = baseUrl.isEmpty() ? std::nullopt : std::optional<QString>(baseUrl);
    provider.options.timeout = fields.wholeNumber("timeout");
    return provider;
}

ProviderMap parseProviders(const Json& document) {
    const JsonPath root;
    const Fields fields(document, root);
    ProviderMap providers;
    const Json* list = fields.array("providers");
    if (!list) {
        return providers;
    }
    const JsonPath listPath(root, "providers");
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            Provider provider = parseProvider((*list)[i], JsonPath(listPath, i));
            const QString id = provider.id;
            providers.insert(id, std::move(provider));
        } catch (const JsonError& error) {
            qCCritical(lcTessary).noquote() << "❌ Failed to parse provider:" << error.message();
        }
    }
    return providers;
}

// Nested JSON strings unwrap one level per round; a hostile document cannot recurse without end.
constexpr int kMaxWrapping = 16;

std::optional<ProviderMap> loadFromText(const QString& text, int wrapping) {
    try {
        framework::JsonParseFailure failure;
        Json decoded = framework::parseJson(text.toStdString(), &failure);
        if (decoded.is_discarded()) {
            // Only the position is logged: the text may hold keys.
            throw JsonError(failure.describe());
        }
        if (decoded.is_string()) {
            if (wrapping >= kMaxWrapping) {
                throw JsonError(QStringLiteral("Provider config is wrapped too deeply"));
            }
            return loadFromText(toQString(decoded.get_ref<const std::string&>()), wrapping + 1);
        }
        if (!decoded.is_object()) {
            throw JsonError(QStringLiteral("Provider config must be a JSON object"));
        }
        return ProviderDefinitionLoader::loadFromJsonMap(decoded);
    } catch (const JsonError& error) {
        qCWarning(lcTessary).noquote() << "⚠️  Failed to parse provider JSON string:" << error.message();
        return std::nullopt;
    }
}

}  // namespace

QCoro::Task<std::optional<ProviderMap>> ProviderDefinitionLoader::loadFromAssets() {
    const QString path = resolveAssetPath();
    try {
        std::optional<ProviderMap> providers = loadFromJsonString(framework::AssetBundle::loadString(path));
        if (providers) {
            qCInfo(lcTessary).noquote() << "✅ Loaded" << providers->size() << "providers from" << path;
        }
        co_return providers;
    } catch (const framework::Error& error) {
        qCWarning(lcTessary).noquote() << "⚠️  Failed to load providers from"
                                       << path + QStringLiteral(", using fallback:") << error.message();
        co_return std::nullopt;
    }
}

std::optional<ProviderMap> ProviderDefinitionLoader::loadFromJsonString(const QString& text) {
    return loadFromText(text, 0);
}

std::optional<ProviderMap> ProviderDefinitionLoader::loadFromJsonMap(const Json& map) {
    try {
        return parseProviders(map);
    } catch (const JsonError& error) {
        qCWarning(lcTessary).noquote() << "⚠️  Failed to parse provider JSON map:" << error.message();
        return std::nullopt;
    }
}

QString ProviderDefinitionLoader::resolveAssetPath(bool internalEnvironment, const QString& merchantCode) {
    if (internalEnvironment) {
        if (merchantCode.compare(QStringLiteral("quenby"), Qt::CaseInsensitive) == 0) {
            return kQuenbyAsset.toString();
        }
        if (merchantCode.compare(QStringLiteral("tarnell"), Qt::CaseInsensitive) == 0) {
            return kTarnellAsset.toString();
        }
    }
    return kDefaultAsset.toString();
}

QString ProviderDefinitionLoader::resolveAssetPath() {
    return resolveAssetPath(framework::Config::isInternal, framework::Config::merchant);
}

}  // namespace qd::tessary
