#pragma once

#include "framework/ui/form/form_state.h"
#include "framework/ui/form/form_text_field_rules.h"
#include "framework/ui/widgets/box/box_style.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QButtonGroup;

namespace qd::framework {

class TextField;
class TextLabel;

// A labelled text field of a form, registered in `form` under its name. The form reads the text
// as the field's value; validation messages show under the field.
class FormTextField : public QWidget {
    Q_OBJECT

public:
    FormTextField(FormState* form, FormTextFieldParams params, QWidget* parent = nullptr);

    FormField* field() const { return field_; }
    TextField* input() const { return input_; }
    const FormTextFieldSettings& settings() const { return settings_; }
    // The label row (marker and label), absent for an empty label.
    QWidget* labelRow() const { return labelRow_; }

private:
    FormTextFieldSettings settings_;
    FormField* field_;
    TextField* input_;
    QWidget* labelRow_ = nullptr;
};

// One choice of a radio group: the value the form gets and the text shown.
struct RadioOption {
    QVariant value;
    QString label;
};

struct FormRadioGroupLook {
    TextStyle labelStyle = {{}, 12, 400, QColor(0, 0, 0, 153)};
    qreal labelIndent = 0;
    bool underline = false;  // white at 20%, rounded top corners
};

// A required radio group of a form: a floating label above a row of options.
class FormRadioGroup : public QWidget {
    Q_OBJECT

public:
    using Look = FormRadioGroupLook;

    FormRadioGroup(FormState* form, const QString& name, const QString& label, const QVariant& initialValue,
                   const QList<RadioOption>& options, QWidget* parent = nullptr);
    FormRadioGroup(FormState* form, const QString& name, const QString& label, const QVariant& initialValue,
                   const QList<RadioOption>& options, const Look& look, QWidget* parent = nullptr);

    FormField* field() const { return field_; }
    QButtonGroup* buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    FormField* field_;
    QButtonGroup* buttons_;
    TextLabel* error_;
};

// The gender choice of subject and registration forms, registered as "gender": 男 = 1, 女 = 2.
class FormGenderRadioGroup : public FormRadioGroup {
    Q_OBJECT

public:
    FormGenderRadioGroup(FormState* form, const QVariant& initialValue, bool noBorder = false,
                         QWidget* parent = nullptr);
};

}  // namespace qd::framework
