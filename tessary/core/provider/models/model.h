#pragma once

#include "framework/core/record.h"
#include "tessary/core/provider/models/record_support.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

// One language model of one provider, as the catalogue describes it. Values like the message
// records: copy and assign to change, deep equality, qHash, JSON with every key.

namespace qd::tessary {

enum class ModelStatus { alpha, beta, deprecated, active };
enum class ProviderSource { env, config, custom, api };
// The reasoning choice the agent loop keeps; the provider layer does not read it.
enum class ReasoningPolicy { inherit };

template <>
struct EnumNames<ModelStatus> {
    static constexpr std::string_view type = "ModelStatus";
    static constexpr std::array<std::string_view, 4> values{"alpha", "beta", "deprecated", "active"};
};

template <>
struct EnumNames<ProviderSource> {
    static constexpr std::string_view type = "ProviderSource";
    static constexpr std::array<std::string_view, 4> values{"env", "config", "custom", "api"};
};

template <>
struct EnumNames<ReasoningPolicy> {
    static constexpr std::string_view type = "ReasoningPolicy";
    static constexpr std::array<std::string_view, 1> values{"inherit"};
};

// How a model is reached. Requests use the caller's model id and the provider's address instead.
struct ModelAPI {
    static constexpr std::string_view recordName = "ModelAPI";
    QString id;   // the model's id as its API knows it
    QString url;  // the model's own base address when the catalogue gives one, else its provider's
    QString npm;  // always empty

    auto fields() const {
        return std::tuple(record::named("id", id), record::named("url", url), record::named("npm", npm));
    }
    bool operator==(const ModelAPI& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct ModelLimit {
    static constexpr std::string_view recordName = "ModelLimit";
    qint64 context = 0;  // context window in tokens
    Json input;          // nothing sets it
    qint64 output = 0;   // largest number of output tokens

    auto fields() const {
        return std::tuple(record::named("context", context), record::named("input", input),
                          record::named("output", output));
    }
    bool operator==(const ModelLimit& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct ModelCost {
    static constexpr std::string_view recordName = "ModelCost";
    double input = 0;
    double output = 0;
    double cacheRead = 0;
    double cacheWrite = 0;
    Json contextOver200K;  // nothing sets it

    auto fields() const {
        return std::tuple(record::named("input", input), record::named("output", output),
                          record::named("cacheRead", cacheRead), record::named("cacheWrite", cacheWrite),
                          record::named("contextOver200K", contextOver200K));
    }
    bool operator==(const ModelCost& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct ModelModalities {
    static constexpr std::string_view recordName = "ModelModalities";
    bool text = false;
    bool audio = false;
    bool image = false;
    bool video = false;
    bool pdf = false;

    auto fields() const {
        return std::tuple(record::named("text", text), record::named("audio", audio),
                          record::named("image", image), record::named("video", video),
                          record::named("pdf", pdf));
    }
    bool operator==(const ModelModalities& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct ModelCapabilities {
    static constexpr std::string_view recordName = "ModelCapabilities";
    bool temperature = false;
    bool reasoning = false;
    bool attachment = false;
    bool toolcall = false;
    ModelModalities input;
    ModelModalities output;
    bool interleaved = false;  // always false

    auto fields() const {
        return std::tuple(record::named("temperature", temperature), record::named("reasoning", reasoning),
                          record::named("attachment", attachment), record::named("toolcall", toolcall),
                          record::named("input", input), record::named("output", output),
                          record::named("interleaved", interleaved));
    }
    bool operator==(const ModelCapabilities& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

struct Model {
    static constexpr std::string_view recordName = "Model";
    QString id;          // the provider's model id
    QString providerID;  // the provider it belongs to
    ModelAPI api;
    QString name;                   // display name
    std::optional<QString> family;  // the model pickers choose an icon by it
    ModelCapabilities capabilities;
    ModelCost cost;
    ModelLimit limit;
    ModelStatus status = ModelStatus::active;
    Json options = Json::object();   // always empty
    Json headers = Json::object();   // always empty
    Json variants = Json::object();  // always empty
    Json releaseDate;                // nothing sets it

    // "<providerID>/<id>": the key the store and the sessions know a model by; unique across
    // providers although model ids alone are not. Slashes inside the id are kept.
    QString uniqueKey() const { return providerID + u'/' + id; }

    auto fields() const {
        return std::tuple(record::named("id", id), record::named("providerID", providerID),
                          record::named("api", api), record::named("name", name),
                          record::named("family", family), record::named("capabilities", capabilities),
                          record::named("cost", cost), record::named("limit", limit),
                          record::named("status", status), record::named("options", options),
                          record::named("headers", headers), record::named("variants", variants),
                          record::named("releaseDate", releaseDate));
    }
    bool operator==(const Model& other) const { return record::sameRecord(*this, other); }
    QString toString() const { return record::debugText(*this); }
};

}  // namespace qd::tessary
