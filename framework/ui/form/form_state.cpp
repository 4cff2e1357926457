#include "framework/ui/form/form_state.h"

namespace qd::framework {

FormField::FormField(const QString& name, const QVariant& initialValue, FieldValidator validator, QObject* parent)
    : QObject(parent),
      name_(name),
      initialValue_(initialValue),
      value_(initialValue),
      validator_(std::move(validator)) {}

void FormField::setValue(const QVariant& value) {
    if (value_ == value && value_.typeId() == value.typeId()) {
        return;
    }
    value_ = value;
    emit valueChanged(value_);
}

std::optional<QString> FormField::check() const {
    if (!validator_ || !enabled_) {
        return std::nullopt;
    }
    return validator_(value_);
}

bool FormField::validate() {
    const std::optional<QString> error = check();
    setErrorText(error.value_or(QString()));
    return !error.has_value();
}

void FormField::reset() {
    setValue(initialValue_);
    setErrorText({});
}

void FormField::setErrorText(const QString& text) {
    if (errorText_ != text) {
        errorText_ = text;
        emit errorTextChanged(errorText_);
    }
}

FormState::FormState(QObject* parent) : QObject(parent) {}

void FormState::registerField(FormField* field) {
    unregisterField(field->name());
    fields_.append(field);
}

void FormState::unregisterField(const QString& name) {
    fields_.removeIf([&name](const QPointer<FormField>& f) { return f.isNull() || f->name() == name; });
}

FormField* FormState::field(const QString& name) const {
    for (const QPointer<FormField>& f : fields_) {
        if (f && f->name() == name) {
            return f;
        }
    }
    return nullptr;
}

QStringList FormState::fieldNames() const {
    QStringList names;
    for (const QPointer<FormField>& f : fields_) {
        if (f) {
            names << f->name();
        }
    }
    return names;
}

bool FormState::validate() {
    bool valid = true;
    for (const QPointer<FormField>& f : fields_) {
        if (f && !f->validate()) {
            valid = false;
        }
    }
    return valid;
}

void FormState::save() { saved_ = instantValue(); }

bool FormState::saveAndValidate() {
    save();
    return validate();
}

QVariantMap FormState::instantValue() const {
    QVariantMap map;
    for (const QPointer<FormField>& f : fields_) {
        if (f) {
            map.insert(f->name(), f->value());
        }
    }
    return map;
}

void FormState::reset() {
    for (const QPointer<FormField>& f : fields_) {
        if (f) {
            f->reset();
        }
    }
}

}  // namespace qd::framework
