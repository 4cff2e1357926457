#pragma once

#include <QString>

namespace qd::l10n {

// Messages of the form validators. Only the English table exists; it is the default.
class FormBuilderLocalizations {
public:
    virtual ~FormBuilderLocalizations() = default;

    virtual QString localeName() const = 0;
    // "This field cannot be empty."
    virtual QString requiredErrorText() const = 0;
    virtual QString minLengthErrorText(int minLength) const = 0;
    virtual QString maxLengthErrorText(int maxLength) const = 0;
    virtual QString maxErrorText(double max) const = 0;

    // The table in use: the English one, made on first use.
    static const FormBuilderLocalizations& current();
};

class FormBuilderLocalizationsImplEn final : public FormBuilderLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
    QString requiredErrorText() const override { return QStringLiteral("This field cannot be empty."); }
    QString minLengthErrorText(int minLength) const override;
    QString maxLengthErrorText(int maxLength) const override;
    QString maxErrorText(double max) const override;
};

}  // namespace qd::l10n
