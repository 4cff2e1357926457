#pragma once

#include "framework/ui/form/form_state.h"

namespace qd::framework::FormBuilderValidators {

FieldValidator required(const QString& errorText = QStringLiteral("This field cannot be empty."));
FieldValidator minLength(int n, const QString& errorText);
FieldValidator maxLength(int n, const QString& errorText);
FieldValidator max(double m, const QString& errorText);
FieldValidator compose(const QList<FieldValidator>& validators);

}  // namespace qd::framework::FormBuilderValidators
