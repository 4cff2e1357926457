#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <shared_mutex>

namespace qd::framework {

// Builds the kind of `UserData` that an object's "tableName" names. Missing or null counts as
// "unknown"; a name without a kind of its own gives `CommonUserData`. The framework registers
// "user_task" and "user_message"; other folders add their kinds with `registerKind`, usually on
// `shared()` during start-up. Readers may run on worker threads.
class UserDataFactory {
public:
    using Reader = std::function<UserDataPtr(const Json& object, const JsonPath& path)>;

    // Knows the framework kinds.
    UserDataFactory();
    UserDataFactory(const UserDataFactory&) = delete;
    UserDataFactory& operator=(const UserDataFactory&) = delete;

    // The process-wide table that list readers (`JsonCodec<UserDataPtr>`) use.
    static UserDataFactory& shared();

    // A later registration under the same name replaces the earlier one.
    void registerKind(const QString& tableName, Reader reader);
    template <JsonRecord Kind>
    requires std::derived_from<Kind, UserData>
    void registerKind(const QString& tableName) {
        registerKind(tableName, [](const Json& object, const JsonPath& path) -> UserDataPtr {
            auto record = std::make_shared<Kind>();
            Kind::schema().read(object, *record, path);
            return record;
        });
    }
    bool hasKind(const QString& tableName) const;

    // Throws JsonError when `object` is not an object, its "tableName" is not a text, or the
    // kind's reader fails.
    UserDataPtr read(const Json& object) const;
    UserDataPtr read(const Json& object, const JsonPath& path) const;
    QList<UserDataPtr> readList(const Json& array) const;

private:
    Reader readerFor(const QString& tableName) const;

    mutable std::shared_mutex mutex_;
    QHash<QString, Reader> readers_;
};

// Mixed lists inside other records: read through `UserDataFactory::shared()`, written with each
// kind's writer. A null pointer is written as null.
template <>
struct JsonCodec<UserDataPtr> {
    static void read(const Json& json, UserDataPtr& out, const JsonPath& path) {
        out = UserDataFactory::shared().read(json, path);
    }
    static Json write(const UserDataPtr& value) { return value ? value->toJson() : Json(); }
};

}  // namespace qd::framework
