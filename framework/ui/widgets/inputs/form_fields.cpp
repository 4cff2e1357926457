#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/theme/color_ops.h"
#include "framework/ui/theme/theme_style_sheet.h"

#include "framework/utils/form_builder_validators.h"
#include "framework/ui/widgets/box/decorated_box.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qd::framework {

namespace {

// The field's light grey box; the dark theme's highest surface there.
QColor fieldBackground() {
    return currentTheme().brightness == Brightness::Dark ? currentTheme().colorScheme.surfaceContainerHighest
                                                         : QColor::fromRgba(0xFFF3F5FA);
}

QString initialText(const QVariant& value) { return value.isValid() && !value.isNull() ? value.toString() : QString(); }

}  // namespace

FormTextField::FormTextField(FormState* form, FormTextFieldParams params, QWidget* parent)
    : QWidget(parent), settings_(settleFormTextField(params)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!params.label.isEmpty()) {
        labelRow_ = new QWidget(this);
        auto* row = new QHBoxLayout(labelRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        auto* marker = new TextLabel(params.require ? QStringLiteral("*") : QStringLiteral(" "),
                                     {{}, 14, 400, Palette::red()}, labelRow_);
        marker->setObjectName(QStringLiteral("requiredMarker"));
        row->addWidget(marker);
        row->addWidget(new TextLabel(params.label, {{}, 14, 400, Palette::black()}, labelRow_), 1);
        column->addWidget(labelRow_);
        column->addSpacing(5);
    }
    TextField::Config config;
    config.decoration.hint = params.hint;
    config.decoration.hintStyle = {{}, 16, 400, withAlpha(Palette::grey(), 0.7)};
    config.decoration.contentPadding = EdgeInsets::only(0, 8, 8, 8);
    config.decoration.showCounter = true;
    config.controller = params.controller;
    config.minLines = settings_.minLines;
    config.maxLines = settings_.maxLines;
    config.keyboard = settings_.keyboard;
    config.maxLength = settings_.fieldMaxLength;
    config.formatters = params.inputFormatters;
    config.obscureText = params.obscureText;
    config.enabled = params.enabled;
    config.autofocus = params.focus;
    input_ = new TextField(std::move(config));
    if (params.controller == nullptr) {
        input_->setText(initialText(params.initialValue));
    }
    auto* box = new DecoratedBox(input_, this);
    box->setDecoration({fieldBackground(), {}, CornerRadii::all(10), {}});
    box->setPadding(EdgeInsets::only(15, 0, 5, 0));
    column->addWidget(box);

    field_ = new FormField(params.name, input_->text(), settings_.validator, this);
    field_->setEnabled(params.enabled);
    connect(input_->controller(), &TextEditingController::textChanged, field_,
            [this](const QString& text) { field_->setValue(text); });
    connect(field_, &FormField::valueChanged, input_,
            [this](const QVariant& value) { input_->setText(value.toString()); });
    connect(field_, &FormField::errorTextChanged, input_, &TextField::setErrorText);
    if (form != nullptr) {
        form->registerField(field_);
    }
    setFocusProxy(input_);
}

FormRadioGroup::FormRadioGroup(FormState* form, const QString& name, const QString& label,
                               const QVariant& initialValue, const QList<RadioOption>& options, QWidget* parent)
    : FormRadioGroup(form, name, label, initialValue, options, Look{}, parent) {}

FormRadioGroup::FormRadioGroup(FormState* form, const QString& name, const QString& label,
                               const QVariant& initialValue, const QList<RadioOption>& options, const Look& look,
                               QWidget* parent)
    : QWidget(parent),
      look_(look),
      field_(new FormField(name, initialValue, FormBuilderValidators::required(), this)),
      buttons_(new QButtonGroup(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, look.underline ? 4 : 0);
    column->setSpacing(4);
    auto* title = new TextLabel(label, look.labelStyle, this);
    title->setContentsMargins(int(look.labelIndent), 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(int(look.labelIndent), 0, 0, 0);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (int i = 0; i < options.size(); ++i) {
        auto* radio = new QRadioButton(options[i].label, this);
        buttons_->addButton(radio, i);
        row->addWidget(radio);
        if (options[i].value == initialValue) {
            radio->setChecked(true);
        }
    }
    row->addStretch();
    column->addLayout(row);
    error_ = new TextLabel({}, {{}, 12, 400, QColor::fromRgba(0xFFB3261E)}, this);
    error_->hide();
    column->addWidget(error_);
    connect(buttons_, &QButtonGroup::idClicked, field_, [this, options](int id) { field_->setValue(options[id].value); });
    connect(field_, &FormField::valueChanged, this, [this, options](const QVariant& value) {
        for (int i = 0; i < options.size(); ++i) {
            if (options[i].value == value) {
                buttons_->button(i)->setChecked(true);
                return;
            }
        }
        buttons_->setExclusive(false);
        for (QAbstractButton* b : buttons_->buttons()) {
            b->setChecked(false);
        }
        buttons_->setExclusive(true);
    });
    connect(field_, &FormField::errorTextChanged, this, [this](const QString& text) {
        error_->setText(text);
        error_->setVisible(!text.isEmpty());
    });
    if (form != nullptr) {
        form->registerField(field_);
    }
}

void FormRadioGroup::paintEvent(QPaintEvent*) {
    if (!look_.underline) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), withAlpha(Palette::white(), 0.2));
}

FormGenderRadioGroup::FormGenderRadioGroup(FormState* form, const QVariant& initialValue, bool noBorder,
                                           QWidget* parent)
    : FormRadioGroup(form, QStringLiteral("gender"), QStringLiteral("性别"), initialValue,
                     {{1, QStringLiteral("男")}, {2, QStringLiteral("女")}},
                     Look{{{}, 20, 400, Palette::black()}, 15, !noBorder}, parent) {}

}  // namespace qd::framework
