#include "framework/ui/form/form_validators.h"

namespace qd::framework::FormBuilderValidators {

namespace {

qsizetype lengthOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        return v.toString().size();
    }
    if (v.canConvert<QVariantList>() && v.typeId() != QMetaType::QString) {
        return v.toList().size();
    }
    return 0;
}

}  // namespace

FieldValidator required(const QString& errorText) {
    return [errorText](const QVariant& v) -> std::optional<QString> {
        const bool empty = !v.isValid() || v.isNull() ||
                           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) ||
                           (v.typeId() == QMetaType::QVariantList && v.toList().isEmpty()) ||
                           (v.typeId() == QMetaType::QVariantMap && v.toMap().isEmpty());
        return empty ? std::optional(errorText) : std::nullopt;
    };
}

FieldValidator minLength(int n, const QString& errorText) {
    return [n, errorText](const QVariant& v) -> std::optional<QString> {
        return lengthOf(v) < n ? std::optional(errorText) : std::nullopt;
    };
}

FieldValidator maxLength(int n, const QString& errorText) {
    return [n, errorText](const QVariant& v) -> std::optional<QString> {
        return v.isValid() && !v.isNull() && lengthOf(v) > n ? std::optional(errorText) : std::nullopt;
    };
}

FieldValidator max(double m, const QString& errorText) {
    return [m, errorText](const QVariant& v) -> std::optional<QString> {
        if (!v.isValid() || v.isNull()) {
            return std::nullopt;
        }
        bool ok = false;
        const double number = v.toString().trimmed().toDouble(&ok);
        return ok && number > m ? std::optional(errorText) : std::nullopt;
    };
}

FieldValidator compose(const QList<FieldValidator>& validators) {
    return [validators](const QVariant& v) -> std::optional<QString> {
        for (const FieldValidator& f : validators) {
            if (auto error = f(v)) {
                return error;
            }
        }
        return std::nullopt;
    };
}

}  // namespace qd::framework::FormBuilderValidators
