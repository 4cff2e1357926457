#include "models/dataset/sharegpt_rlhf_json.h"

namespace qd::models {

using framework::field;
using framework::Required;

const framework::RecordSchema<SharegptRlhfJson>& SharegptRlhfJson::schema() {
    static const framework::RecordSchema<SharegptRlhfJson> s{
        field("conversations", &SharegptRlhfJson::conversations, Required),
        field("chosen", &SharegptRlhfJson::chosen),
        field("rejected", &SharegptRlhfJson::rejected),
    };
    return s;
}

framework::Json SharegptRlhfJson::toJson() const {
    return schema().write(*this);
}

bool SharegptRlhfJson::contains(const DatasetKeywords& keywords) const {
    for (const SharegptConversation& turn : conversations) {
        if (keywords.anyIn(QStringView(turn.value))) {
            return true;
        }
    }
    return false;
}

bool SharegptRlhfJson::filter(const QString& field, qint64 min, qint64 max) const {
    for (const SharegptConversation& turn : conversations) {
        if (turn.from == field && turn.value.size() >= min && turn.value.size() <= max) {
            return true;
        }
    }
    return false;
}

std::size_t SharegptRlhfJson::hash() const {
    std::size_t h = std::size_t(type());
    for (const SharegptConversation& turn : conversations) {
        h = datasetHash(turn, h);
    }
    for (const auto* turn : {&chosen, &rejected}) {
        h = *turn ? datasetHash(**turn, h) : qHash(-1, h);
    }
    return h;
}

bool SharegptRlhfJson::equals(const DatasetMessage& other) const {
    const auto& o = static_cast<const SharegptRlhfJson&>(other);
    return conversations == o.conversations && chosen == o.chosen && rejected == o.rejected;
}

}  // namespace qd::models
