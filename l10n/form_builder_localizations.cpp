#include "l10n/form_builder_localizations.h"

namespace qd::l10n {

const FormBuilderLocalizations& FormBuilderLocalizations::current() {
    static const FormBuilderLocalizationsImplEn english;
    return english;
}

QString FormBuilderLocalizationsImplEn::minLengthErrorText(int minLength) const {
    return QStringLiteral("Value must have a length greater than or equal to %1.").arg(minLength);
}

QString FormBuilderLocalizationsImplEn::maxLengthErrorText(int maxLength) const {
    return QStringLiteral("Value must have a length less than or equal to %1.").arg(maxLength);
}

QString FormBuilderLocalizationsImplEn::maxErrorText(double max) const {
    return QStringLiteral("Value must be less than or equal to %1.").arg(max);
}

}  // namespace qd::l10n
