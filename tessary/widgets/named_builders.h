#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace qd::tessary {

// The map of a view registry: builders by name, with the names in the order first registered.
template <class Builder>
class NamedBuilders {
public:
    bool isEmpty() const { return builders_.isEmpty(); }
    qsizetype size() const { return builders_.size(); }
    // Stores `builder` under `name`, replacing an earlier one.
    void insert(const QString& name, Builder builder) {
        if (!builders_.contains(name)) {
            order_.append(name);
        }
        builders_.insert(name, std::move(builder));
    }
    // The builder of exactly `name`, or null.
    const Builder* find(const QString& name) const {
        const auto it = builders_.constFind(name);
        return it == builders_.cend() ? nullptr : &*it;
    }
    const QStringList& names() const { return order_; }

private:
    QHash<QString, Builder> builders_;
    QStringList order_;
};

}  // namespace qd::tessary
