#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/form/form_text_field_rules.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_field.h"
#include "framework/ui/widgets/inputs/text_fields.h"
#include "framework/ui/widgets/text/text_label.h"

#include "widget_test_support.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace qd::framework {
namespace {

FormTextFieldParams params(const QString& label) {
    FormTextFieldParams p;
    p.name = QStringLiteral("field");
    p.label = label;
    return p;
}

TEST(FormTextFieldRules, SettlesLinesKeyboardAndCounter) {
    struct Case {
        const char* name;
        int minLines;
        int maxLines;
        int maxLength;
        KeyboardType keyboard;
        int wantMaxLines;
        KeyboardType wantKeyboard;
        std::optional<int> wantCounter;
    };
    const Case cases[] = {
        {"one line, plain", 1, 1, 11, KeyboardType::text, 1, KeyboardType::text, std::nullopt},
        {"three lines with 200", 3, 1, 200, KeyboardType::text, 3, KeyboardType::multiline, 200},
        {"limit above 999 has no counter", 3, 1, 1000, KeyboardType::text, 3, KeyboardType::multiline, std::nullopt},
        {"max raised to min", 4, 1, 0, KeyboardType::text, 4, KeyboardType::multiline, std::nullopt},
        {"number keyboard kept", 1, 3, 0, KeyboardType::number, 3, KeyboardType::number, std::nullopt},
        {"no limit on two lines", 2, 2, 0, KeyboardType::text, 2, KeyboardType::multiline, std::nullopt},
    };
    for (const Case& c : cases) {
        FormTextFieldParams p = params(QStringLiteral("备注"));
        p.minLines = c.minLines;
        p.maxLines = c.maxLines;
        p.maxLength = c.maxLength;
        p.keyboardType = c.keyboard;
        const FormTextFieldSettings s = settleFormTextField(p);
        EXPECT_EQ(s.maxLines, c.wantMaxLines) << c.name;
        EXPECT_EQ(s.keyboard, c.wantKeyboard) << c.name;
        EXPECT_EQ(s.fieldMaxLength, c.wantCounter) << c.name;
    }
}

TEST(FormTextFieldRules, ValidatorsInOrderWithTheirMessages) {
    struct Case {
        const char* name;
        bool require;
        int minLength;
        int maxLength;
        int maxNum;
        QVariant value;
        std::optional<QString> error;
    };
    const QString wrong = QStringLiteral("请输入正确的年龄");
    const Case cases[] = {
        {"required and empty", true, 2, 0, 0, QString(), QStringLiteral("年龄不能为空")},
        {"required and blank", true, 0, 0, 0, QStringLiteral("   "), QStringLiteral("年龄不能为空")},
        {"too short", true, 2, 0, 0, QStringLiteral("1"), wrong},
        {"12 characters over a limit of 11", false, 0, 11, 0, QStringLiteral("123456789012"), wrong},
        {"11 characters pass", false, 0, 11, 0, QStringLiteral("12345678901"), std::nullopt},
        {"above the numeric maximum", false, 0, 0, 120, QStringLiteral("121"), wrong},
        {"at the numeric maximum", false, 0, 0, 120, QStringLiteral("120"), std::nullopt},
        {"not a number passes the maximum", false, 0, 0, 120, QStringLiteral("abc"), std::nullopt},
        {"nothing asked", false, 0, 0, 0, QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        FormTextFieldParams p = params(QStringLiteral("年龄"));
        p.require = c.require;
        p.minLength = c.minLength;
        p.maxLength = c.maxLength;
        p.maxNum = c.maxNum;
        EXPECT_EQ(settleFormTextField(p).validator(c.value), c.error) << c.name;
    }
}

TEST(FormTextFieldRules, KeyboardForLinesOfThePlainFields) {
    EXPECT_EQ(keyboardForLines(KeyboardType::text, 5), KeyboardType::multiline);
    EXPECT_EQ(keyboardForLines(KeyboardType::text, 1), KeyboardType::text);
    EXPECT_EQ(keyboardForLines(std::nullopt, 1), KeyboardType::text);
    EXPECT_EQ(keyboardForLines(std::nullopt, std::nullopt), KeyboardType::multiline);
    EXPECT_EQ(keyboardForLines(KeyboardType::phone, 3), KeyboardType::phone);
}

TEST(FormState, ValidatesSavesAndReadsByName) {
    FormState form;
    FormField name(QStringLiteral("name"), QString(), FormBuilderValidators::required(QStringLiteral("必填")));
    FormField age(QStringLiteral("age"), 30, {});
    form.registerField(&name);
    form.registerField(&age);
    EXPECT_FALSE(form.saveAndValidate());
    EXPECT_EQ(name.errorText(), QStringLiteral("必填"));
    name.setValue(QStringLiteral("王"));
    EXPECT_TRUE(form.saveAndValidate());
    EXPECT_TRUE(name.errorText().isEmpty());
    EXPECT_EQ(form.value(), (QVariantMap{{QStringLiteral("name"), QStringLiteral("王")}, {QStringLiteral("age"), 30}}));
    {
        FormField gone(QStringLiteral("gone"), 1, {});
        form.registerField(&gone);
    }
    EXPECT_EQ(form.fieldNames(), (QStringList{QStringLiteral("name"), QStringLiteral("age")}));
}

class FormWidgets : public testing::WidgetTest {};

TEST_F(FormWidgets, LabelRowAndRequiredMarker) {
    FormState form;
    FormTextFieldParams p = params(QStringLiteral("姓名"));
    p.require = true;
    FormTextField required(&form, p);
    ASSERT_NE(required.labelRow(), nullptr);
    auto* marker = required.labelRow()->findChild<TextLabel*>(QStringLiteral("requiredMarker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(), QStringLiteral("*"));

    FormTextFieldParams other = params(QString());
    other.name = QStringLiteral("other");
    FormTextField unlabelled(&form, other);
    EXPECT_EQ(unlabelled.labelRow(), nullptr);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(required.input()->errorText(), QStringLiteral("姓名不能为空"));
}

TEST_F(FormWidgets, CounterStopsTypingOnlyWhenTheFieldLimits) {
    FormState form;
    FormTextFieldParams limited = params(QStringLiteral("备注"));
    limited.name = QStringLiteral("note");
    limited.minLines = 3;
    limited.maxLength = 5;
    FormTextField note(&form, limited);
    FormTextFieldParams phone = params(QStringLiteral("手机号"));
    phone.name = QStringLiteral("phone");
    phone.maxLength = 11;
    FormTextField mobile(&form, phone);
    testing::render(&note, QSize(300, 160));
    testing::render(&mobile, QSize(300, 80));

    auto* editor = qobject_cast<QPlainTextEdit*>(note.input()->editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("abcdefgh"));
    EXPECT_EQ(note.field()->value().toString(), QStringLiteral("abcde"));

    auto* line = qobject_cast<QLineEdit*>(mobile.input()->editor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("138001380001"));
    EXPECT_EQ(mobile.field()->value().toString(), QStringLiteral("138001380001"));
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(mobile.input()->errorText(), QStringLiteral("请输入正确的手机号"));
}

TEST_F(FormWidgets, InitialValueUnlessAControllerIsGiven) {
    FormState form;
    FormTextFieldParams p = params(QStringLiteral("年龄"));
    p.initialValue = 42;
    FormTextField plain(&form, p);
    EXPECT_EQ(plain.input()->text(), QStringLiteral("42"));
    TextEditingController controller(QStringLiteral("7"));
    p.controller = &controller;
    p.name = QStringLiteral("other");
    FormTextField bound(&form, p);
    EXPECT_EQ(bound.input()->text(), QStringLiteral("7"));
    controller.setText(QStringLiteral("8"));
    EXPECT_EQ(bound.field()->value().toString(), QStringLiteral("8"));
}

TEST_F(FormWidgets, RadioGroupsAreRequired) {
    FormState form;
    FormRadioGroup type(&form, QStringLiteral("type"), QStringLiteral("类型"), QVariant(),
                        {{1, QStringLiteral("评分")}, {2, QStringLiteral("对话")}, {3, QStringLiteral("被试")}});
    FormGenderRadioGroup gender(&form, 2);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(type.field()->errorText(), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(gender.field()->errorText().isEmpty());
    type.buttons()->button(1)->click();
    EXPECT_TRUE(form.saveAndValidate());
    EXPECT_EQ(form.value().value(QStringLiteral("type")), QVariant(2));
    EXPECT_EQ(form.value().value(QStringLiteral("gender")), QVariant(2));
    EXPECT_TRUE(gender.buttons()->button(1)->isChecked());
    EXPECT_EQ(gender.buttons()->button(0)->text(), QStringLiteral("男"));
}

TEST_F(FormWidgets, UnderlineTurnsToTheMainColourWhenFocused) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new UnderlineTextField(QStringLiteral("昵称"), 1);
    auto* elsewhere = new QLineEdit;
    column->addWidget(field);
    column->addWidget(elsewhere);
    testing::render(&window, QSize(240, 160));
    QApplication::setActiveWindow(&window);
    elsewhere->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->currentBorderColor().alpha(), int(0.4 * 255 + 0.5));
    field->editor()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->currentBorderColor(), AppColors::mainColor());
    EXPECT_EQ(field->config().keyboard, KeyboardType::text);
    UnderlineTextField multi(QStringLiteral("简介"), 5);
    EXPECT_EQ(multi.config().keyboard, KeyboardType::multiline);
    EXPECT_TRUE(multi.isMultiLine());
}

}  // namespace
}  // namespace qd::framework
