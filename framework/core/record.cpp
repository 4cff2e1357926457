#include "framework/core/record.h"

#include <stdexcept>

namespace qd::framework::detail {

RecordKeyIndex::RecordKeyIndex(const std::vector<std::string_view>& keys, const std::vector<bool>& required)
    : keys_(keys), requiredBits_(keys.size(), 0) {
    int requiredCount = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (!slots_.emplace(keys_[i], int(i)).second) {
            throw std::logic_error("record field list names key '" + std::string(keys_[i]) + "' twice");
        }
        if (required[i]) {
            if (requiredCount == 64) {
                throw std::logic_error("record field list has more than 64 required keys");
            }
            requiredBits_[i] = std::uint64_t(1) << requiredCount++;
            requiredMask_ |= requiredBits_[i];
        }
    }
}

int RecordKeyIndex::findSlow(std::string_view key) const {
    const auto it = slots_.find(key);
    return it == slots_.end() ? -1 : it->second;
}

void RecordKeyIndex::failMissing(std::uint64_t seen, const JsonPath& path) const {
    // The first missing key in declared order, so the message does not depend on the input's order.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (requiredBits_[i] != 0 && (seen & requiredBits_[i]) == 0) {
            JsonPath(path, keys_[i]).failMissing();
        }
    }
    path.fail(QStringLiteral("is missing a required key"));
}

void failTooDeep(const JsonPath& path) {
    path.fail(QStringLiteral("is nested too deeply"));
}

}  // namespace qd::framework::detail
