#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/record_codecs.h"

#include <QHash>
#include <QList>

#include <optional>
#include <utility>

namespace qd::framework {

// Values by key in the order their keys first arrived, where QMap would sort them: answers by
// question, scores by dimension, catalogue entries by id. Putting a value under a known key
// replaces it in place; removing a key closes its gap. Two maps are equal when they hold the
// same keys in the same order with equal values. Lookups go through a hash of the keys.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename QList<Entry>::iterator;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            insert(entry.first, entry.second);
        }
    }

    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool contains(const K& key) const { return index_.contains(key); }

    // Null when the key is not there.
    const V* find(const K& key) const {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &entries_[it.value()].second;
    }
    V* find(const K& key) {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &entries_[it.value()].second;
    }
    std::optional<V> value(const K& key) const {
        const V* found = find(key);
        return found ? std::optional<V>(*found) : std::nullopt;
    }

    void insert(const K& key, V value) {
        if (V* found = find(key)) {
            *found = std::move(value);
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append(Entry(key, std::move(value)));
    }
    // The value under `key`, a default one appended when the key is new.
    V& operator[](const K& key) {
        if (V* found = find(key)) {
            return *found;
        }
        index_.insert(key, entries_.size());
        entries_.append(Entry(key, V{}));
        return entries_.last().second;
    }
    // False when the key was not there.
    bool remove(const K& key) {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) {
            return false;
        }
        const qsizetype at = it.value();
        index_.erase(it);
        entries_.removeAt(at);
        for (qsizetype i = at; i < entries_.size(); ++i) {
            index_[entries_[i].first] = i;
        }
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(qsizetype size) {
        entries_.reserve(size);
        index_.reserve(size);
    }

    QList<K> keys() const {
        QList<K> out;
        out.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            out.append(entry.first);
        }
        return out;
    }
    QList<V> values() const {
        QList<V> out;
        out.reserve(entries_.size());
        for (const Entry& entry : entries_) {
            out.append(entry.second);
        }
        return out;
    }

    // Entries in arrival order; the keys are not to be changed through them.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    QList<Entry> entries_;
    QHash<K, qsizetype> index_;
};

// An object whose members keep their order; integer keys travel as decimal texts. Two member
// names for one integer ("4", "04") give one entry, in the first one's place with the last value.
template <detail::JsonMapKey K, class V>
struct JsonCodec<OrderedMap<K, V>> {
    static void read(const Json& json, OrderedMap<K, V>& out, const JsonPath& path) {
        if (!json.is_object()) {
            path.failType("an object", json);
        }
        const auto& members = *json.get_ptr<const Json::object_t*>();
        out.clear();
        out.reserve(qsizetype(members.size()));
        for (const auto& [text, value] : members) {
            const JsonPath valuePath(path, text);
            V item{};
            JsonCodec<V>::read(value, item, valuePath);
            out.insert(detail::mapKeyFrom<K>(text, path), std::move(item));
        }
    }
    static Json write(const OrderedMap<K, V>& map) {
        Json object = detail::newObject(std::size_t(map.size()));
        for (const auto& [key, value] : map) {
            detail::appendMember(object, detail::mapKeyText(key), JsonCodec<V>::write(value));
        }
        return object;
    }
};

}  // namespace qd::framework
