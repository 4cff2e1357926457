#include "tessary/core/scenario/runtime/scenario_runtime_controller.h"

#include "tessary/core/scenario/models/json_coercion.h"

#include <QAssociativeIterable>
#include <QDateTime>
#include <QSequentialIterable>

namespace qd::tessary {

void ScenarioRuntimeController::setFormValue(const QString& key, Json value) {
    setFormValueWithMetadata(key, std::move(value), QStringLiteral("user"));
}

void ScenarioRuntimeController::setFormValueWithMetadata(const QString& key, Json value,
                                                         const QString& source) {
    formState_.set(key, std::move(value));
    Json record = Json::object();
    record["source"] = source.toStdString();
    formFieldMetadata_[key.toStdString()] = std::move(record);
}

void ScenarioRuntimeController::setUiValue(const QString& key, Json value) {
    uiState_.set(key, std::move(value));
}

void ScenarioRuntimeController::mergeFormState(const Json& map) {
    if (!map.is_object()) {
        return;
    }
    for (const auto& [key, value] : map.items()) {
        setFormValueWithMetadata(toQString(key), value, QStringLiteral("initial"));
    }
}

void ScenarioRuntimeController::mergeUiState(const Json& map) {
    if (!map.is_object()) {
        return;
    }
    Json copy = cloneMap(map);
    for (auto& [key, value] : copy.items()) {
        uiState_.set(toQString(key), std::move(value));
    }
}

Json ScenarioRuntimeController::formFieldMetadata() const {
    Json copy = Json::object();
    for (const auto& [key, record] : formFieldMetadata_.items()) {
        copy[key] = record.is_object() ? cloneMap(record) : Json::object();
    }
    return copy;
}

Json ScenarioRuntimeController::snapshot() const {
    Json json = Json::object();
    json["formState"] = snapshotFormState();
    json["uiState"] = snapshotUiState();
    json["formFieldMetadata"] = formFieldMetadata();
    return json;
}

void ScenarioRuntimeController::replaceFormState() {
    formState_.clear();
    formFieldMetadata_ = Json::object();
}

void ScenarioRuntimeController::replaceUiState() {
    uiState_.clear();
}

void ScenarioRuntimeController::clear() {
    formState_.clear();
    uiState_.clear();
    formFieldMetadata_ = Json::object();
}

Json ScenarioRuntimeController::cloneMap(const Json& map) {
    Json copy = Json::object();
    if (map.is_object()) {
        for (const auto& [key, value] : map.items()) {
            copy[key] = cloneValue(value);
        }
    }
    return copy;
}

Json ScenarioRuntimeController::cloneValue(const Json& value) {
    // JSON keys are text already; a copy is the whole deep copy.
    return value;
}

Json ScenarioRuntimeController::cloneQtValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return nullptr;
    }
    const QMetaType type = value.metaType();
    switch (type.id()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            return value.toLongLong();
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return value.toULongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QString:
            return value.toString().toStdString();
        case QMetaType::QDateTime:
            return isoDateTimeText(value.toDateTime()).toStdString();
        default:
            break;
    }
    if (value.canConvert<QAssociativeIterable>()) {
        Json copy = Json::object();
        const QAssociativeIterable map = value.value<QAssociativeIterable>();
        for (auto it = map.begin(); it != map.end(); ++it) {
            copy[it.key().toString().toStdString()] = cloneQtValue(it.value());
        }
        return copy;
    }
    if (value.canConvert<QSequentialIterable>()) {
        Json list = Json::array();
        const QSequentialIterable items = value.value<QSequentialIterable>();
        for (const QVariant& item : items) {
            list.push_back(cloneQtValue(item));
        }
        return list;
    }
    return value.toString().toStdString();
}

}  // namespace qd::tessary
