#include "plat/json/json_parse.h"

namespace qd::plat {

namespace {

using Json = nlohmann::ordered_json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// The library's own tree builder, stopped at the first container past the depth limit (the parse
// then ends at once) and keeping the position of a syntax error instead of throwing it. The
// library's parser calls these members directly (the handler type is a template parameter), so
// hiding the base's members is enough.
class DepthCappedBuilder : public DomBuilder {
public:
    DepthCappedBuilder(Json& root, int maxDepth) : DomBuilder(root, false), maxDepth_(maxDepth) {}

    bool start_object(std::size_t size) { return enter() && DomBuilder::start_object(size); }
    bool end_object() {
        --depth_;
        return DomBuilder::end_object();
    }
    bool start_array(std::size_t size) { return enter() && DomBuilder::start_array(size); }
    bool end_array() {
        --depth_;
        return DomBuilder::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        errorByte_ = position;
        return DomBuilder::parse_error(position, token, error);
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorByte() const { return errorByte_; }

private:
    bool enter() {
        if (++depth_ > maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorByte_ = 0;
};

}  // namespace

QString JsonParseFailure::describe() const {
    switch (kind) {
        case Kind::None:
            return QString();
        case Kind::Syntax:
            return QStringLiteral("invalid JSON at byte %1").arg(qulonglong(byte));
        case Kind::TooDeep:
            return QStringLiteral("JSON nested deeper than %1 levels").arg(maxDepth);
    }
    return QString();
}

Json parseJson(std::string_view text, JsonParseFailure* failure, int maxDepth) {
    Json result;
    DepthCappedBuilder builder(result, maxDepth);
    JsonParseFailure outcome;
    outcome.maxDepth = maxDepth;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const nlohmann::json::exception&) {
        // The builder reports syntax errors instead of throwing; this is the library refusing a
        // container size, which a text cannot reach. Treated as any other malformed text.
        parsed = false;
    }
    if (parsed && !builder.is_errored()) {
        if (failure) {
            *failure = outcome;
        }
        return result;
    }
    if (builder.tooDeep()) {
        outcome.kind = JsonParseFailure::Kind::TooDeep;
    } else {
        outcome.kind = JsonParseFailure::Kind::Syntax;
        outcome.byte = builder.errorByte();
    }
    if (failure) {
        *failure = outcome;
    }
    // The partial tree goes here; the library takes containers apart without recursion.
    return Json(Json::value_t::discarded);
}

}  // namespace qd::plat
