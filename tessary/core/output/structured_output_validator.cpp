#include "tessary/core/output/structured_output_validator.h"

#include "tessary/core/output/output_json_text.h"
#include "tessary/core/provider/models/json_values.h"
#include "tessary/core/scenario/models/json_coercion.h"

#include <variant>

namespace qd::tessary {

namespace {

// One step of a value's path; the text is only built for an error.
struct PathStep {
    const PathStep* parent = nullptr;
    std::variant<std::monostate, const std::string*, std::size_t> step;

    QString text() const {
        if (!parent) {
            return QStringLiteral("$");
        }
        QString out = parent->text();
        if (const auto* name = std::get_if<const std::string*>(&step)) {
            out += u'.';
            out += QString::fromUtf8((*name)->data(), qsizetype((*name)->size()));
        } else {
            out += QStringLiteral("[%1]").arg(std::get<std::size_t>(step));
        }
        return out;
    }
};

class NodeChecker {
public:
    explicit NodeChecker(QStringList& errors) : errors_(errors) {}

    void check(const Json& value, const Json& schema, const PathStep& path, int depth) {
        if (depth > StructuredOutputValidator::kMaxDepth) {
            fail(
                path,
                QStringLiteral(" is nested deeper than %1 levels").arg(StructuredOutputValidator::kMaxDepth));
            return;
        }
        if (const Json* constant = jsonMember(schema, "const"); constant && !sameJson(value, *constant)) {
            fail(path, QStringLiteral(" must equal ") + outputValueText(*constant));
            return;
        }
        if (const Json* options = jsonMember(schema, "enum"); options && options->is_array()) {
            bool found = false;
            for (const Json& option : *options) {
                if (sameJson(value, option)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                fail(path, QStringLiteral(" must be one of ") + outputValueText(*options));
                return;
            }
        }
        const std::optional<QString> type = outputMemberText(schema, "type");
        if (!type) {
            return;
        }
        if (*type == u"object") {
            checkObject(value, schema, path, depth);
        } else if (*type == u"array") {
            checkArray(value, schema, path, depth);
        } else if (*type == u"string") {
            expect(value.is_string(), path, " must be a string");
        } else if (*type == u"integer") {
            expect(value.is_number_integer(), path, " must be an integer");
        } else if (*type == u"number") {
            expect(value.is_number(), path, " must be a number");
        } else if (*type == u"boolean") {
            expect(value.is_boolean(), path, " must be a boolean");
        } else if (*type == u"null") {
            expect(value.is_null(), path, " must be null");
        }
    }

private:
    void fail(const PathStep& path, const QString& what) { errors_.append(path.text() + what); }

    void expect(bool holds, const PathStep& path, const char* what) {
        if (!holds) {
            fail(path, QLatin1String(what));
        }
    }

    void checkObject(const Json& value, const Json& schema, const PathStep& path, int depth) {
        if (!value.is_object()) {
            fail(path, QStringLiteral(" must be an object"));
            return;
        }
        if (const Json* required = jsonMember(schema, "required"); required && !required->is_null()) {
            if (!required->is_array()) {
                fail(path, QStringLiteral(" has a schema whose \"required\" is not a list"));
            } else {
                for (const Json& name : *required) {
                    const QString text = outputValueText(name);
                    if (!jsonMember(value, text.toStdString())) {
                        fail(path, QStringLiteral(" is missing required property \"%1\"").arg(text));
                    }
                }
            }
        }
        const Json* properties = jsonMember(schema, "properties");
        if (!properties || !properties->is_object()) {
            return;
        }
        for (auto it = properties->begin(); it != properties->end(); ++it) {
            const Json* member = jsonMember(value, it.key());
            if (member && it.value().is_object()) {
                check(*member, it.value(), PathStep{&path, &it.key()}, depth + 1);
            }
        }
        if (const Json* additional = jsonMember(schema, "additionalProperties");
            additional && additional->is_boolean() && !additional->get<bool>()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!jsonMember(*properties, it.key())) {
                    fail(path, QStringLiteral(" contains unexpected property \"%1\"")
                                   .arg(QString::fromStdString(it.key())));
                }
            }
        }
    }

    void checkArray(const Json& value, const Json& schema, const PathStep& path, int depth) {
        if (!value.is_array()) {
            fail(path, QStringLiteral(" must be an array"));
            return;
        }
        const Json* items = jsonMember(schema, "items");
        if (!items || !items->is_object()) {
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            check(value[i], *items, PathStep{&path, i}, depth + 1);
        }
    }

    QStringList& errors_;
};

}  // namespace

StructuredOutputValidationResult StructuredOutputValidator::validate(const Json& data, const Json& schema) {
    StructuredOutputValidationResult result;
    if (schema.is_null() || (schema.is_object() && schema.empty())) {
        if (!data.is_object()) {
            result.errors.append(QStringLiteral("Structured JSON output must be a JSON object."));
        }
    } else {
        NodeChecker(result.errors).check(data, schema, PathStep{}, 0);
    }
    result.validatedSuccessfully = result.errors.isEmpty();
    return result;
}

}  // namespace qd::tessary
