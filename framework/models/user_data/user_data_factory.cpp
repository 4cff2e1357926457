#include "framework/models/user_data/user_data_factory.h"

#include "framework/models/user_data/common_user_data.h"
#include "framework/models/user_data/user_message.h"
#include "framework/models/user_data/user_task.h"

#include <mutex>

namespace qd::framework {

namespace {

UserDataPtr readCommon(const Json& object, const JsonPath& path) {
    auto record = std::make_shared<CommonUserData>();
    CommonUserData::schema().read(object, *record, path);
    return record;
}

}  // namespace

UserDataFactory::UserDataFactory() {
    registerKind<UserTask>(QStringLiteral("user_task"));
    registerKind<UserMessage>(QStringLiteral("user_message"));
}

UserDataFactory& UserDataFactory::shared() {
    static UserDataFactory factory;
    return factory;
}

void UserDataFactory::registerKind(const QString& tableName, Reader reader) {
    std::unique_lock lock(mutex_);
    readers_.insert(tableName, std::move(reader));
}

bool UserDataFactory::hasKind(const QString& tableName) const {
    std::shared_lock lock(mutex_);
    return readers_.contains(tableName);
}

UserDataFactory::Reader UserDataFactory::readerFor(const QString& tableName) const {
    std::shared_lock lock(mutex_);
    return readers_.value(tableName, Reader(readCommon));
}

UserDataPtr UserDataFactory::read(const Json& object) const {
    return read(object, JsonPath());
}

UserDataPtr UserDataFactory::read(const Json& object, const JsonPath& path) const {
    if (!object.is_object()) {
        path.failType("an object", object);
    }
    QString tableName = QStringLiteral("unknown");
    const auto it = object.find("tableName");
    if (it != object.end() && !it->is_null()) {
        if (!it->is_string()) {
            JsonPath(path, "tableName").failType("a string", *it);
        }
        tableName = toQString(it->get_ref<const Json::string_t&>());
    }
    return readerFor(tableName)(object, path);
}

QList<UserDataPtr> UserDataFactory::readList(const Json& array) const {
    if (!array.is_array()) {
        JsonPath().failType("an array", array);
    }
    QList<UserDataPtr> list;
    list.reserve(qsizetype(array.size()));
    const JsonPath root;
    for (std::size_t i = 0; i < array.size(); ++i) {
        list.append(read(array[i], JsonPath(root, i)));
    }
    return list;
}

}  // namespace qd::framework
