#include "models/dataset/word_freq.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<WordFreq>& WordFreq::schema() {
    static const framework::RecordSchema<WordFreq> s{
        field("word", &WordFreq::word, Required),
        field("freq", &WordFreq::freq, Required),
    };
    return s;
}

}  // namespace qd::models

namespace qd::framework {

void JsonCodec<models::WordFreqMap>::read(const Json& json, models::WordFreqMap& out, const JsonPath& path) {
    if (!json.is_object()) {
        path.failType("an object", json);
    }
    out.clear();
    out.reserve(qsizetype(json.size()));
    for (const auto& [key, value] : *json.get_ptr<const Json::object_t*>()) {
        const JsonPath valuePath(path, key);
        QList<models::WordFreq> entries;
        JsonCodec<QList<models::WordFreq>>::read(value, entries, valuePath);
        out.append({toQString(key), std::move(entries)});
    }
}

Json JsonCodec<models::WordFreqMap>::write(const models::WordFreqMap& map) {
    Json object = detail::newObject(std::size_t(map.size()));
    for (const auto& [key, entries] : map) {
        // Duplicate names cannot come from a read; a later one replaces an earlier one.
        object[detail::toUtf8(key)] = JsonCodec<QList<models::WordFreq>>::write(entries);
    }
    return object;
}

}  // namespace qd::framework
