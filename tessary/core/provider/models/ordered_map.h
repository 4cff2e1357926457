#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/record_codecs.h"
#include "tessary/core/provider/models/record_support.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qd::tessary {

// Values by text key in the order their keys were first added, as the catalogue and the stores
// keep providers and models. Putting a value under a known key replaces it in place. Two maps are
// equal when they hold the same keys in the same order with equal values.
template <class V>
class OrderedMap {
public:
    using Entry = std::pair<QString, V>;
    using const_iterator = typename QList<Entry>::const_iterator;

    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool contains(const QString& key) const { return index_.contains(key); }

    // Null when the key is not there.
    const V* find(const QString& key) const {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &entries_[it.value()].second;
    }
    std::optional<V> value(const QString& key) const {
        const V* found = find(key);
        return found ? std::optional<V>(*found) : std::nullopt;
    }

    void insert(const QString& key, V value) {
        if (const auto it = index_.constFind(key); it != index_.constEnd()) {
            entries_[it.value()].second = std::move(value);
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append(Entry(key, std::move(value)));
    }

    QStringList keys() const {
        QStringList out;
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

    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

    // "{key: value, ...}" with each value's debug text.
    QString toString() const {
        QString out(u'{');
        for (qsizetype i = 0; i < entries_.size(); ++i) {
            if (i > 0) {
                out += QStringLiteral(", ");
            }
            out += entries_[i].first + QStringLiteral(": ") + record::debugValue(entries_[i].second);
        }
        out += u'}';
        return out;
    }

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

}  // namespace qd::tessary

namespace qd::framework {

// An object, key order kept.
template <class V>
struct JsonCodec<qd::tessary::OrderedMap<V>> {
    static void read(const Json& json, qd::tessary::OrderedMap<V>& out, const JsonPath& path) {
        if (!json.is_object()) {
            path.failType("an object", json);
        }
        for (const auto& [key, value] : json.items()) {
            const JsonPath valuePath(path, key);
            V item{};
            JsonCodec<V>::read(value, item, valuePath);
            out.insert(toQString(key), std::move(item));
        }
    }
    static Json write(const qd::tessary::OrderedMap<V>& map) {
        Json object = Json::object();
        for (const auto& [key, value] : map) {
            object[key.toStdString()] = JsonCodec<V>::write(value);
        }
        return object;
    }
};

}  // namespace qd::framework
