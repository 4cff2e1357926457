#include "framework/constants/colors.h"
#include "framework/constants/common_status.h"
#include "framework/constants/flow_type.h"
#include "framework/constants/input_type.h"
#include "framework/constants/product_line.h"
#include "framework/constants/record_prop.h"
#include "framework/constants/task_status.h"
#include "framework/constants/user_status.h"
#include "framework/constants/user_type.h"
#include "framework/core/application.h"
#include "framework/core/text_checks.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace qd::framework {
namespace {

struct CodeCase {
    const char* name;
    int code;
    const char* expected;
};

std::string caseName(const ::testing::TestParamInfo<CodeCase>& info) {
    return info.param.name;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

TEST(RecordProp, EveryKeyHasItsTitle) {
    const std::pair<const char*, const char*> titles[] = {
        {"inquiry", "问诊"},
        {"diagnosis", "诊断"},
        {"diagnosisCode", "编码"},
        {"chiefComplaint", "主诉"},
        {"hisPresent", "现病史"},
        {"hisPast", "既往史"},
        {"hisSurgery", "手术史"},
        {"hisAllergy", "过敏史"},
        {"hisPersonal", "个人史"},
        {"hisFamily", "家族史"},
        {"hisMarriage", "婚育史"},
        {"hisMenstrual", "月经史"},
        {"general", "一般情况"},
        {"insight", "自知力"},
        {"cognitive", "认知活动"},
        {"emotional", "情感活动"},
        {"behavioral", "意志行为"},
        {"exaPhysical", "体格检查"},
        {"hisInfectious", "传染病史"},
        {"inquiryRecord", "问诊点评"},
        {"exaAuxiliary", "辅助检查"},
        {"exaMental", "精神检查"},
        {"mainProblem", "主要问题"},
        {"mentalPsyState", "心理状态"},
        {"socialFunctioning", "社会功能"},
        {"psyAssessment", "心理评估"},
        {"caseConceptualization", "个案概念化"},
        {"treatmentPlan", "咨询计划"},
        {"treatmentProcess", "咨询过程记录"},
        {"evaluationFeedback", "评估反馈"},
        {"age", "年龄"},
        {"gender", "性别"},
        {"length", "长度"},
        {"score", "分数"},
        {"stars", "星数"},
        {"orders", "医嘱"},
        {"treatment", "治疗"},
        {"drugReport", "用药报告"},
        {"record", "病历"},
    };
    for (const auto& [key, title] : titles) {
        EXPECT_EQ(RecordProp::toName(utf8(key)), utf8(title)) << key;
    }
}

TEST(RecordProp, OtherKeysAreUnknownAndCaseMatters) {
    for (const char* key : {"Inquiry", "INQUIRYRECORD", "inquiryrecord", "", "初步诊断", "unknownKey"}) {
        EXPECT_EQ(RecordProp::toName(utf8(key)), QStringLiteral("Unknown")) << key;
    }
}

TEST(RecordProp, OrderListHoldsThe34TitlesInDisplayOrderAsANewList) {
    QStringList list = RecordProp::orderList();
    ASSERT_EQ(list.size(), 34);
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), 34);
    EXPECT_EQ(list.first(), QStringLiteral("诊断"));
    EXPECT_EQ(list.at(1), QStringLiteral("初步诊断"));
    EXPECT_EQ(list.at(22), QStringLiteral("诊疗计划"));
    EXPECT_EQ(list.last(), QStringLiteral("评估反馈"));
    list.clear();
    EXPECT_EQ(RecordProp::orderList().size(), 34);
}

struct FlowCase {
    const char* name;
    int type;
    int subType;
    const char* expected;
};

class FlowTypeName : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowTypeName, MatchesTheTable) {
    EXPECT_EQ(FlowType::toName(GetParam().type, GetParam().subType), utf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowTypeName,
    ::testing::Values(FlowCase{"Controller", 1, 0, "控制器"},
                      FlowCase{"QuestionnaireIgnoresSubType", 7, 12, "问卷"}, FlowCase{"Tool", 8, -1, "工具"},
                      FlowCase{"Document", 39, 3, "文书生成"}, FlowCase{"WorkflowTool", 39, 6, "工具"},
                      FlowCase{"PreInquiry", 39, 10, "预问诊"}, FlowCase{"Agent", 39, 11, "智能体"},
                      FlowCase{"AssistedInquiry", 39, 12, "辅助问诊"},
                      FlowCase{"OtherWorkflow", 39, 99, "工作流"},
                      FlowCase{"UnknownTypeWithKnownSubType", 38, 3, "未知"}, FlowCase{"Zero", 0, 0, "未知"}),
    [](const auto& info) { return std::string(info.param.name); });

class ProductLineName : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ProductLineName, MatchesTheTable) {
    EXPECT_EQ(ProductLine::toName(GetParam().code), utf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductLineName,
                         ::testing::Values(CodeCase{"All", -1, "所有"}, CodeCase{"General", 0, "通用"},
                                           CodeCase{"Research", 1, "科研"}, CodeCase{"Teaching", 2, "教学"},
                                           CodeCase{"Assistant", 3, "助手"},
                                           CodeCase{"Counselling", 4, "咨询"}, CodeCase{"School", 5, "学校"},
                                           CodeCase{"Community", 6, "社区"}, CodeCase{"Hospital", 7, "医院"},
                                           CodeCase{"DigitalTherapy", 8, "数疗"},
                                           CodeCase{"Family", 9, "家庭"}, CodeCase{"MinusTwo", -2, "未知"},
                                           CodeCase{"Ten", 10, "未知"}),
                         caseName);

TEST(ProductLine, ServesAsAFunctionValue) {
    QString (*name)(int) = &ProductLine::toName;
    EXPECT_EQ(name(1), QStringLiteral("科研"));
}

class TaskStatusName : public ::testing::TestWithParam<CodeCase> {};

TEST_P(TaskStatusName, MatchesTheTable) {
    EXPECT_EQ(TaskStatus::toName(GetParam().code), utf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskStatusName,
                         ::testing::Values(CodeCase{"Discarded", 0, "已废弃"},
                                           CodeCase{"NotStarted", 1, "未开始"},
                                           CodeCase{"Running", 2, "进行中"}, CodeCase{"Done", 3, "已完成"},
                                           CodeCase{"Expired", 4, "已过期"}, CodeCase{"Saved", 5, "已保存"},
                                           CodeCase{"InReview", 6, "审核中"},
                                           CodeCase{"MinusOne", -1, "未知"}, CodeCase{"Seven", 7, "未知"}),
                         caseName);

class UserTypeName : public ::testing::TestWithParam<CodeCase> {};

TEST_P(UserTypeName, MatchesTheTable) {
    EXPECT_EQ(UserType::toName(GetParam().code), utf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, UserTypeName,
                         ::testing::Values(CodeCase{"Admin", 0, "管理员"}, CodeCase{"Visitor", 1, "访客"},
                                           CodeCase{"User", 2, "用户"}, CodeCase{"Expert", 100, "专家"},
                                           CodeCase{"Individual", 101, "个人"},
                                           CodeCase{"Therapist", 200, "治疗师"},
                                           CodeCase{"Nurse", 210, "护理"}, CodeCase{"Tester", 500, "测试"},
                                           CodeCase{"SuperAdmin", 1000, "超管理员"},
                                           CodeCase{"Three", 3, "未知"}, CodeCase{"MinusOne", -1, "未知"}),
                         caseName);

struct StatusCase {
    const char* name;
    int code;
    const char* text;
    QColor color;
};

constexpr QColor kOrange40{0xFF, 0x98, 0x00, 102};
constexpr QColor kGrey40{0x9E, 0x9E, 0x9E, 102};
constexpr QColor kGrey10{0x9E, 0x9E, 0x9E, 26};

class UserStatusLookup : public ::testing::TestWithParam<StatusCase> {};

TEST_P(UserStatusLookup, GivesNameAndTagColour) {
    EXPECT_EQ(UserStatus::toName(GetParam().code), utf8(GetParam().text));
    EXPECT_EQ(UserStatus::toColor(GetParam().code).rgba(), GetParam().color.rgba());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserStatusLookup,
    ::testing::Values(StatusCase{"UnderReview", 0, "审核中", kOrange40},
                      StatusCase{"Normal", 1, "正常", kGrey10}, StatusCase{"Disabled", 2, "禁用", kGrey40},
                      StatusCase{"Offline", 3, "下线", kGrey40},
                      StatusCase{"NotActivated", 4, "未激活", kGrey40},
                      StatusCase{"AwaitingReview", 5, "待审核", kOrange40},
                      StatusCase{"Rejected", 6, "拒绝", kGrey40}, StatusCase{"OnTrial", 7, "试用中", kGrey10},
                      StatusCase{"Cancelled", 10, "已注销", kGrey10}, StatusCase{"Eight", 8, "未知", kGrey10},
                      StatusCase{"MinusOne", -1, "未知", kGrey10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommonStatus, OffersDisabledThenNormal) {
    const QList<CommonStatus::Option> expected{{0, QStringLiteral("停用")}, {1, QStringLiteral("正常")}};
    EXPECT_EQ(CommonStatus::getOptions(), expected);
}

TEST(Colors, UnDoneColorIsMaterialRedWithAlpha200) {
    EXPECT_EQ(unDoneColor.rgba(), qRgba(0xF4, 0x43, 0x36, 200));
}

// Records the "toast" events emitted while it lives.
class ToastRecorder {
public:
    ToastRecorder() { Application::on(QStringLiteral("toast"), listener_, {.multi = true}); }
    ~ToastRecorder() { Application::off(QStringLiteral("toast"), listener_); }
    const QStringList& toasts() const { return toasts_; }

private:
    QStringList toasts_;
    EventListener listener_{[this](const QVariant& text) { toasts_.append(text.toString()); }};
};

struct ValidateCase {
    const char* name;
    const char* text;
    int type;
    bool valid;
    const char* toast;  // "" when none
};

class InputTypeValidate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(InputTypeValidate, AcceptsOrToastsWhatIsExpected) {
    const ValidateCase& c = GetParam();
    ToastRecorder recorder;
    EXPECT_EQ(InputType::validate(utf8(c.text), c.type), c.valid);
    const QStringList expected = *c.toast ? QStringList{utf8(c.toast)} : QStringList{};
    EXPECT_EQ(recorder.toasts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTypeValidate,
    ::testing::Values(ValidateCase{"EmptyAnyType", "", 1, false, "请输入内容"},
                      ValidateCase{"EmptyNumberType", "", 2, false, "请输入内容"},
                      ValidateCase{"LettersAsNumber", "abc", 2, false, "请输入数字"},
                      ValidateCase{"FractionAsNumber", "3.25", 2, true, ""},
                      ValidateCase{"PaddedNegativeExponent", " -1.5e3 ", 2, true, ""},
                      ValidateCase{"DigitsAsEnglish", "abc1", 3, false, "请输入英文"},
                      ValidateCase{"English", "abc", 3, true, ""},
                      ValidateCase{"LatinAsChinese", "中a", 4, false, "请输入中文"},
                      ValidateCase{"Chinese", "中文", 4, true, ""},
                      ValidateCase{"BadEmail", "a@b", 5, false, "请输入正确的邮箱"},
                      ValidateCase{"Email", "Name.Last@Example.com", 5, true, ""},
                      ValidateCase{"ShortMobile", "1381234567", 6, false, "请输入正确的手机号"},
                      ValidateCase{"Mobile", "13812345678", 6, true, ""},
                      ValidateCase{"LettersOnlyPassword", "abcdefgh", 7, false, "请输入正确的密码"},
                      ValidateCase{"Password", "abcd1234", 7, true, ""},
                      ValidateCase{"SymbolAsEnAndNum", "ab_12", 8, false, "请输入英文/数字"},
                      ValidateCase{"EnAndNum", "ab12", 8, true, ""},
                      ValidateCase{"AnyTextType9", "!!", 9, true, ""},
                      ValidateCase{"AnyTextDefaultType", "任何", 1, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    bool (*check)(const QString&);
    const char* text;
    bool expected;
};

class TextCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TextCheck, MatchesTheWholeText) {
    EXPECT_EQ(GetParam().check(utf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCheck,
    ::testing::Values(CheckCase{"NumberInteger", &isNumber, "42", true},
                      CheckCase{"NumberLeadingDot", &isNumber, ".5", true},
                      CheckCase{"NumberTrailingDot", &isNumber, "5.", true},
                      CheckCase{"NumberNaN", &isNumber, "NaN", true},
                      CheckCase{"NumberSignedInfinity", &isNumber, "-Infinity", true},
                      CheckCase{"NumberBlank", &isNumber, "  ", false},
                      CheckCase{"NumberLoneDot", &isNumber, ".", false},
                      CheckCase{"NumberHex", &isNumber, "0x10", false},
                      CheckCase{"NumberTwoDots", &isNumber, "1.2.3", false},
                      CheckCase{"EnglishTrailingNewline", &isEnglish, "abc\n", false},
                      CheckCase{"EnglishAccented", &isEnglish, "é", false},
                      CheckCase{"ChineseOutsideRange", &isChinese, "〇", false},
                      CheckCase{"ChineseRangeEnd", &isChinese, "龥", true},
                      CheckCase{"MobileSecondDigitTwo", &isMobile, "12812345678", false},
                      CheckCase{"MobileTwelveDigits", &isMobile, "138123456789", false},
                      CheckCase{"PasswordSeven", &isPassword, "abc1234", false},
                      CheckCase{"PasswordDigitsOnly", &isPassword, "12345678", false},
                      CheckCase{"PasswordSymbol", &isPassword, "abcd123!", false},
                      CheckCase{"NumericNegative", &isNumeric, "-12", true},
                      CheckCase{"NumericPlus", &isNumeric, "+12", false},
                      CheckCase{"NumericFraction", &isNumeric, "1.5", false},
                      CheckCase{"EmailSubdomain", &isEmail, "a.b@mail.example.org", true},
                      CheckCase{"EmailPlusTag", &isEmail, "x+tag@example.cn", true},
                      CheckCase{"EmailNonAsciiLocal", &isEmail, "用户@example.com", true},
                      CheckCase{"EmailQuotedLocal", &isEmail, "\"john doe\"@example.com", true},
                      CheckCase{"EmailNoAt", &isEmail, "example.com", false},
                      CheckCase{"EmailDigitTld", &isEmail, "a@example.c0", false},
                      CheckCase{"EmailDoubleDot", &isEmail, "a..b@example.com", false},
                      CheckCase{"EmailSpace", &isEmail, "a b@example.com", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct MediaCase {
    const char* name;
    const char* fileName;
    const char* expected;
};

class InputTypeMediaType : public ::testing::TestWithParam<MediaCase> {};

TEST_P(InputTypeMediaType, FollowsTheEnding) {
    EXPECT_EQ(InputType::toMediaType(utf8(GetParam().fileName)), utf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTypeMediaType,
    ::testing::Values(
        MediaCase{"Empty", "", "unknown"}, MediaCase{"JpegInCapitals", "SCAN.JPEG", "image/jpeg"},
        MediaCase{"Jpg", "photo.jpg", "image/jpeg"}, MediaCase{"Tiff", "a.tiff", "image/tiff"},
        MediaCase{"Tif", "a.tif", "image/tiff"}, MediaCase{"Icon", "favicon.ico", "image/vnd.microsoft.icon"},
        MediaCase{"Svg", "logo.svg", "image/svg+xml"}, MediaCase{"Matroska", "clip.mkv", "video/x-matroska"},
        MediaCase{"Wmv", "clip.wmv", "video/x-ms-wmv"}, MediaCase{"Mp3", "voice.mp3", "audio/mp3"},
        MediaCase{"Aac", "voice.aac", "audio/aac"}, MediaCase{"NotListed", "report.pdf", "unknown"},
        MediaCase{"NoEnding", "README", "unknown"}, MediaCase{"EndingWithoutDot", "xpng", "unknown"},
        MediaCase{"EndingOnlyInTheMiddle", "a.png.txt", "unknown"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qd::framework
