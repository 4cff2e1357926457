#include "framework/utils/form_builder_validators.h"

#include "framework/core/text_checks.h"
#include "l10n/form_builder_localizations.h"

#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace qd::framework {

namespace {

using l10n::FormBuilderLocalizations;

bool isMissing(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

bool isList(const QVariant& value) {
    return value.canConvert<QVariantList>() && !isText(value) && value.typeId() != QMetaType::QByteArray;
}

bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

qsizetype lengthOf(const QVariant& value) {
    if (isMissing(value)) {
        return 0;
    }
    if (isText(value)) {
        return value.toString().size();
    }
    if (isMap(value)) {
        return value.typeId() == QMetaType::QVariantMap ? value.toMap().size() : value.toHash().size();
    }
    if (isList(value)) {
        return value.value<QVariantList>().size();
    }
    return 0;
}

bool isNumberValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

// A number written as text the way isNumber() accepts it, "Infinity" and "NaN" included.
std::optional<double> readNumber(const QString& text) {
    if (!isNumber(text)) {
        return std::nullopt;
    }
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(QStringLiteral("Infinity"))) {
        return trimmed.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                                    : std::numeric_limits<double>::infinity();
    }
    if (trimmed.endsWith(QStringLiteral("NaN"))) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

}  // namespace

FieldValidator FormBuilderValidators::required(std::optional<QString> errorText) {
    return [errorText](const QVariant& value) -> std::optional<QString> {
        const bool empty = isMissing(value) || (isText(value) && value.toString().trimmed().isEmpty()) ||
                           ((isList(value) || isMap(value)) && lengthOf(value) == 0);
        if (!empty) {
            return std::nullopt;
        }
        return errorText.value_or(FormBuilderLocalizations::current().requiredErrorText());
    };
}

FieldValidator FormBuilderValidators::minLength(int minLength, std::optional<QString> errorText) {
    return [minLength, errorText](const QVariant& value) -> std::optional<QString> {
        if (lengthOf(value) >= minLength) {
            return std::nullopt;
        }
        return errorText.value_or(FormBuilderLocalizations::current().minLengthErrorText(minLength));
    };
}

FieldValidator FormBuilderValidators::maxLength(int maxLength, std::optional<QString> errorText) {
    return [maxLength, errorText](const QVariant& value) -> std::optional<QString> {
        if (isMissing(value) || lengthOf(value) <= maxLength) {
            return std::nullopt;
        }
        return errorText.value_or(FormBuilderLocalizations::current().maxLengthErrorText(maxLength));
    };
}

FieldValidator FormBuilderValidators::max(double max, std::optional<QString> errorText) {
    return [max, errorText](const QVariant& value) -> std::optional<QString> {
        if (isMissing(value)) {
            return std::nullopt;
        }
        const std::optional<double> number =
            isNumberValue(value) ? std::optional<double>(value.toDouble()) : readNumber(value.toString());
        if (!number || !(*number > max)) {
            return std::nullopt;
        }
        return errorText.value_or(FormBuilderLocalizations::current().maxErrorText(max));
    };
}

FieldValidator FormBuilderValidators::compose(std::vector<FieldValidator> validators) {
    return [validators = std::move(validators)](const QVariant& value) -> std::optional<QString> {
        for (const FieldValidator& validator : validators) {
            if (auto error = validator(value)) {
                return error;
            }
        }
        return std::nullopt;
    };
}

}  // namespace qd::framework
