#pragma once

#include "framework/utils/form_builder_validators.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

namespace qd::framework {


// One named field of a form: its current value, its validator and the error text of the last
// validation. Views edit `value`; the form reads it.
class FormField : public QObject {
    Q_OBJECT

public:
    FormField(const QString& name, const QVariant& initialValue, FieldValidator validator, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    void setValue(const QVariant& value);
    const QVariant& initialValue() const { return initialValue_; }
    // The error text of the last `validate`, empty when it passed.
    const QString& errorText() const { return errorText_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Runs the validator on the current value and shows (or clears) its error text.
    bool validate();
    // The validator's verdict without showing it.
    std::optional<QString> check() const;
    void reset();

signals:
    void valueChanged(const QVariant& value);
    void errorTextChanged(const QString& errorText);

private:
    void setErrorText(const QString& text);

    QString name_;
    QVariant initialValue_;
    QVariant value_;
    FieldValidator validator_;
    QString errorText_;
    bool enabled_ = true;
};

// A form: fields registered under their names, validated and read together. The screen owns it;
// form views register their fields in it. A name registered twice keeps the newest field.
class FormState : public QObject {
    Q_OBJECT

public:
    explicit FormState(QObject* parent = nullptr);

    // The form takes no ownership; a destroyed field leaves the form.
    void registerField(FormField* field);
    void unregisterField(const QString& name);
    FormField* field(const QString& name) const;
    QStringList fieldNames() const;

    // Validates every field (each shows its error text); true when all pass.
    bool validate();
    // Takes the fields' current values as the saved value map.
    void save();
    // `save` then `validate`.
    bool saveAndValidate();
    // The values saved by the last `save`, by field name.
    const QVariantMap& value() const { return saved_; }
    // The fields' current values, by field name.
    QVariantMap instantValue() const;
    void reset();

private:
    QList<QPointer<FormField>> fields_;
    QVariantMap saved_;
};

}  // namespace qd::framework
