#include "framework/core/record.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace qd::framework {
namespace {

enum class Gender { Unknown = 0, Male = 1, Female = 2 };

struct PageInfo {
    int size = 10;
    int total = 0;
    int current = 1;
    static const RecordSchema<PageInfo>& schema();
};

struct UserInfo {
    qint64 id = -1;
    QString nickName;
    int status = -1;
    double score = 1.5;
    bool active = true;
    unsigned flags = 7;
    std::optional<QString> avatar;
    std::optional<qint64> loginTime;
    QList<QString> roles;
    PageInfo page;
    Gender gender = Gender::Unknown;
    QMap<QString, bool> permissions;
    QMap<int, QList<qint64>> groups;
    int level = 0;
    Json extra;
    static const RecordSchema<UserInfo>& schema();
};

}  // namespace

template <>
struct JsonCodec<Gender> {
    static void read(const Json& json, Gender& out, const JsonPath& path) {
        int code = 0;
        JsonCodec<int>::read(json, code, path);
        if (code < 0 || code > 2) {
            path.fail(QStringLiteral("is not a gender code: %1").arg(code));
        }
        out = Gender(code);
    }
    static Json write(Gender value) { return Json(int(value)); }
};

namespace {

const RecordSchema<PageInfo>& PageInfo::schema() {
    static const RecordSchema<PageInfo> s{
        field("size", &PageInfo::size, Required),
        field("total", &PageInfo::total),
        field("current", &PageInfo::current),
    };
    return s;
}

// The backend sends "level" either as a number or as a decimal text.
void readLevel(const Json& value, UserInfo& user, const JsonPath& path) {
    if (value.is_string()) {
        bool ok = false;
        user.level = toQString(value.get<std::string>()).toInt(&ok);
        if (!ok) {
            path.fail(QStringLiteral("is not a level"));
        }
        return;
    }
    JsonCodec<int>::read(value, user.level, path);
}

Json writeLevel(const UserInfo& user) {
    return user.level;
}

const RecordSchema<UserInfo>& UserInfo::schema() {
    static const RecordSchema<UserInfo> s{
        field("id", &UserInfo::id, Required),
        field("nickName", &UserInfo::nickName),
        field("status", &UserInfo::status),
        field("score", &UserInfo::score),
        field("active", &UserInfo::active),
        field("flags", &UserInfo::flags),
        field("avatar", &UserInfo::avatar, OmitIfNull),
        field("loginTime", &UserInfo::loginTime),
        field("roles", &UserInfo::roles),
        field("page", &UserInfo::page),
        field("gender", &UserInfo::gender),
        field("permissions", &UserInfo::permissions),
        field("groups", &UserInfo::groups),
        custom<UserInfo>("level", readLevel, writeLevel),
        field("extra", &UserInfo::extra),
    };
    return s;
}

UserInfo readUser(const char* text) {
    return fromJson<UserInfo>(Json::parse(text));
}

struct ReadCase {
    const char* name;
    const char* json;
    std::function<void(const UserInfo&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.json;
}

class RecordReaderReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RecordReaderReads, Case) {
    GetParam().check(readUser(GetParam().json));
}

const ReadCase kReadCases[] = {
    {"MissingKeysTakeMemberDefaults", R"({"id":5})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.id, 5);
         EXPECT_EQ(u.nickName, QString());
         EXPECT_EQ(u.status, -1);
         EXPECT_EQ(u.score, 1.5);
         EXPECT_TRUE(u.active);
         EXPECT_EQ(u.flags, 7u);
         EXPECT_EQ(u.avatar, std::nullopt);
         EXPECT_TRUE(u.roles.isEmpty());
         EXPECT_EQ(u.page.size, 10);
         EXPECT_EQ(u.page.current, 1);
         EXPECT_EQ(u.level, 0);
         EXPECT_TRUE(u.extra.is_null());
     }},
    {"NullForPlainMembersKeepsDefaults",
     R"({"id":5,"status":null,"score":null,"active":null,"roles":null,"page":null,"gender":null})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.status, -1);
         EXPECT_EQ(u.score, 1.5);
         EXPECT_TRUE(u.active);
         EXPECT_TRUE(u.roles.isEmpty());
         EXPECT_EQ(u.page.size, 10);
         EXPECT_EQ(u.gender, Gender::Unknown);
     }},
    {"NullOptionalIsNullopt", R"({"id":5,"avatar":null,"loginTime":null})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.avatar, std::nullopt);
         EXPECT_EQ(u.loginTime, std::nullopt);
     }},
    {"PresentOptionalHasValue", R"({"id":5,"avatar":"a.png","loginTime":1700000000123})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.avatar, QStringLiteral("a.png"));
         EXPECT_EQ(u.loginTime, 1700000000123);
     }},
    {"FractionsAreCutTowardZero",
     R"({"id":12.9,"status":-7.9,"flags":3.5,"page":{"size":0.2},"loginTime":4.99})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.id, 12);
         EXPECT_EQ(u.status, -7);
         EXPECT_EQ(u.flags, 3u);
         EXPECT_EQ(u.page.size, 0);
         EXPECT_EQ(u.loginTime, 4);
     }},
    {"IntegerForDouble", R"({"id":1,"score":3})", [](const UserInfo& u) { EXPECT_EQ(u.score, 3.0); }},
    {"ChineseText", R"({"id":1,"nickName":"张三 👩‍⚕️"})",
     [](const UserInfo& u) { EXPECT_EQ(u.nickName, QStringLiteral("张三 👩‍⚕️")); }},
    {"UnknownKeysAreIgnored", R"({"zzz":[1,{"a":2}],"id":1,"nickName":"n","unknown":null})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.id, 1);
         EXPECT_EQ(u.nickName, QStringLiteral("n"));
     }},
    {"KeysInReverseOrder", R"({"extra":1,"page":{"current":3,"size":4},"roles":["r"],"status":2,"id":9})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.id, 9);
         EXPECT_EQ(u.status, 2);
         EXPECT_EQ(u.roles, QList<QString>{QStringLiteral("r")});
         EXPECT_EQ(u.page.size, 4);
         EXPECT_EQ(u.page.current, 3);
         EXPECT_EQ(u.extra, Json(1));
     }},
    {"NestedRecordKeepsItsOwnDefaults", R"({"id":1,"page":{"size":20}})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.page.size, 20);
         EXPECT_EQ(u.page.total, 0);
         EXPECT_EQ(u.page.current, 1);
     }},
    {"PassthroughKeepsAnyValue", R"({"id":1,"extra":{"b":[1,2.0,"x"],"a":null}})",
     [](const UserInfo& u) { EXPECT_EQ(u.extra.dump(), R"({"b":[1,2.0,"x"],"a":null})"); }},
    {"MapsWithDynamicKeys",
     R"({"id":1,"permissions":{"edit":true,"drop":false},"groups":{"3":[1,2],"-1":[]}})",
     [](const UserInfo& u) {
         EXPECT_EQ(u.permissions.value(QStringLiteral("edit")), true);
         EXPECT_EQ(u.permissions.value(QStringLiteral("drop"), true), false);
         EXPECT_EQ(u.groups.value(3), (QList<qint64>{1, 2}));
         EXPECT_TRUE(u.groups.contains(-1));
     }},
    {"CodecForOwnEnum", R"({"id":1,"gender":2})",
     [](const UserInfo& u) { EXPECT_EQ(u.gender, Gender::Female); }},
    {"CustomRuleAcceptsText", R"({"id":1,"level":"12"})", [](const UserInfo& u) { EXPECT_EQ(u.level, 12); }},
    {"CustomRuleAcceptsNumber", R"({"id":1,"level":12.5})",
     [](const UserInfo& u) { EXPECT_EQ(u.level, 12); }},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordReaderReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    const char* json;
    const char* key;
    const char* message;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.json;
}

class RecordReaderRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RecordReaderRejects, NamingTheKey) {
    const RejectCase& c = GetParam();
    try {
        readUser(c.json);
        FAIL() << "accepted " << c.json;
    } catch (const JsonError& e) {
        EXPECT_EQ(e.key(), QString::fromUtf8(c.key));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
}

const RejectCase kRejectCases[] = {
    {"MissingRequiredKey", R"({"nickName":"x"})", "id", "Missing required key 'id'"},
    {"NullRequiredKey", R"({"id":null})", "id", "Key 'id' must not be null"},
    {"MissingNestedRequiredKey", R"({"id":1,"page":{"total":3}})", "page.size",
     "Missing required key 'page.size'"},
    {"TextForInteger", R"({"id":"7"})", "id", "Key 'id' must be a number, got string"},
    {"BoolForInteger", R"({"id":true})", "id", "Key 'id' must be a number, got boolean"},
    {"NumberForText", R"({"id":1,"nickName":5})", "nickName", "Key 'nickName' must be a string, got number"},
    {"NumberForBool", R"({"id":1,"active":1})", "active", "Key 'active' must be a boolean, got number"},
    {"TextForDouble", R"({"id":1,"score":"1.5"})", "score", "Key 'score' must be a number, got string"},
    {"ObjectForList", R"({"id":1,"roles":{}})", "roles", "Key 'roles' must be an array, got object"},
    {"WrongListElement", R"({"id":1,"roles":["a","b",3]})", "roles[2]",
     "Key 'roles[2]' must be a string, got number"},
    {"NullListElement", R"({"id":1,"roles":["a",null]})", "roles[1]",
     "Key 'roles[1]' must be a string, got null"},
    {"ArrayForNestedRecord", R"({"id":1,"page":[]})", "page", "Key 'page' must be an object, got array"},
    {"WrongNestedType", R"({"id":1,"page":{"size":"big"}})", "page.size",
     "Key 'page.size' must be a number, got string"},
    {"WrongOptionalType", R"({"id":1,"avatar":false})", "avatar",
     "Key 'avatar' must be a string, got boolean"},
    {"IntegerAboveRange", R"({"id":1,"status":2147483648})", "status",
     "Key 'status' is out of range for its integer type, got 2147483648"},
    {"IntegerBelowRange", R"({"id":1,"status":-2147483649})", "status",
     "Key 'status' is out of range for its integer type, got -2147483649"},
    {"FloatAboveRange", R"({"id":1e19})", "id", "Key 'id' is out of range for its integer type, got 1e+19"},
    {"NegativeForUnsigned", R"({"id":1,"flags":-1})", "flags",
     "Key 'flags' is out of range for its integer type, got -1"},
    {"MapValueType", R"({"id":1,"permissions":{"edit":"yes"}})", "permissions.edit",
     "Key 'permissions.edit' must be a boolean, got string"},
    {"MapKeyNotDecimal", R"({"id":1,"groups":{"3a":[]}})", "groups",
     "Key 'groups' has a key that is not a decimal integer: '3a'"},
    {"MapValueListElement", R"({"id":1,"groups":{"3":[1,"x"]}})", "groups.3[1]",
     "Key 'groups.3[1]' must be a number, got string"},
    {"OwnCodecRejects", R"({"id":1,"gender":9})", "gender", "Key 'gender' is not a gender code: 9"},
    {"CustomRuleRejects", R"({"id":1,"level":"high"})", "level", "Key 'level' is not a level"},
    {"ArrayInsteadOfRecord", R"([{"id":1}])", "", "Value must be an object, got array"},
    {"NullInsteadOfRecord", "null", "", "Value must be an object, got null"},
    {"TextInsteadOfRecord", R"("{\"id\":1}")", "", "Value must be an object, got string"},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordReaderRejects, ::testing::ValuesIn(kRejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordWriter, WritesDeclaredOrderNullsAndNumberKinds) {
    UserInfo u;
    u.id = 7;
    u.nickName = QStringLiteral("张三");
    u.score = 7.0;
    u.roles = {QStringLiteral("a"), QStringLiteral("b")};
    u.gender = Gender::Male;
    u.groups[12] = {3};
    u.level = 4;
    EXPECT_EQ(toJson(u).dump(),
              R"({"id":7,"nickName":"张三","status":-1,"score":7.0,"active":true,"flags":7,"loginTime":null,)"
              R"("roles":["a","b"],"page":{"size":10,"total":0,"current":1},"gender":1,"permissions":{},)"
              R"("groups":{"12":[3]},"level":4,"extra":null})");
}

TEST(RecordWriter, OmitIfNullWritesOnlyPresentValues) {
    UserInfo u;
    u.avatar = QStringLiteral("a.png");
    const Json j = toJson(u);
    ASSERT_TRUE(j.contains("avatar"));
    EXPECT_EQ(j["avatar"], "a.png");
    EXPECT_EQ(j.size(), UserInfo::schema().size());
}

TEST(RecordRoundTrip, ReadThenWriteGivesTheCanonicalForm) {
    const char* text =
        R"({"id":9,"nickName":"李四","status":1,"score":0.25,"active":false,"flags":0,"avatar":"x",)"
        R"("loginTime":1700000000000,"roles":["管理员"],"page":{"size":5,"total":100,"current":2},"gender":2,)"
        R"("permissions":{"a":true,"b":false},"groups":{"-2":[],"7":[8,9]},"level":3,"extra":{"z":[1.5]}})";
    EXPECT_EQ(toJson(readUser(text)).dump(), text);
}

TEST(RecordList, ReadsAndWritesArrays) {
    const Json array = Json::parse(R"([{"size":1},{"size":2,"current":5}])");
    const QList<PageInfo> pages = listFromJson<PageInfo>(array);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].size, 2);
    EXPECT_EQ(pages[1].current, 5);
    EXPECT_EQ(listToJson(pages).dump(),
              R"([{"size":1,"total":0,"current":1},{"size":2,"total":0,"current":5}])");
}

TEST(RecordList, ErrorNamesTheElement) {
    struct Case {
        const char* name;
        const char* json;
        const char* key;
    };
    const Case cases[] = {
        {"MissingKeyInElement", R"([{"size":1},{"total":2}])", "[1].size"},
        {"ElementNotAnObject", R"([{"size":1},3])", "[1]"},
        {"NotAnArray", R"({"size":1})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            listFromJson<PageInfo>(Json::parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.key(), QString::fromUtf8(c.key));
        }
    }
}

TEST(RecordHelpers, PossiblyNullValues) {
    EXPECT_EQ(optionalFromJson<PageInfo>(Json()), std::nullopt);
    EXPECT_EQ(optionalFromJson<PageInfo>(Json::parse(R"({"size":3})"))->size, 3);
    EXPECT_EQ(fromJsonOrDefault<PageInfo>(Json()).size, 10);
    EXPECT_THROW(fromJsonOrDefault<PageInfo>(Json::parse("{}")), JsonError);
}

struct IntegerCase {
    const char* name;
    const char* json;
    std::optional<long long> asInt;
    std::optional<long long> asInt64;
    std::optional<unsigned long long> asUnsigned;
};

// Every integer member type takes any number, cuts it toward zero and rejects what it cannot hold.
TEST(RecordNumbers, IntegerMembersOfEverySize) {
    const IntegerCase cases[] = {
        {"Zero", "0", 0, 0, 0u},
        {"NegativeFraction", "-7.9", -7, -7, std::nullopt},
        {"SmallNegativeFraction", "-0.5", 0, 0, 0u},
        {"Exponent", "1.5e3", 1500, 1500, 1500u},
        {"IntMax", "2147483647", 2147483647, 2147483647, 2147483647u},
        {"BeyondInt", "2147483648", std::nullopt, 2147483648LL, 2147483648u},
        {"UnsignedMax", "4294967295", std::nullopt, 4294967295LL, 4294967295u},
        {"BeyondUnsigned", "4294967296", std::nullopt, 4294967296LL, std::nullopt},
        {"Int64Max", "9223372036854775807", std::nullopt, 9223372036854775807LL, std::nullopt},
        {"BeyondInt64", "9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
        {"Int64MinAsFloat", "-9223372036854775808.0", std::nullopt, std::numeric_limits<qint64>::min(),
         std::nullopt},
        {"HugeFloat", "1e300", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json j = Json::parse(c.json);
        if (c.asInt) {
            EXPECT_EQ(fromJson<int>(j), *c.asInt);
        } else {
            EXPECT_THROW(fromJson<int>(j), JsonError);
        }
        if (c.asInt64) {
            EXPECT_EQ(fromJson<qint64>(j), *c.asInt64);
        } else {
            EXPECT_THROW(fromJson<qint64>(j), JsonError);
        }
        if (c.asUnsigned) {
            EXPECT_EQ(fromJson<unsigned>(j), *c.asUnsigned);
        } else {
            EXPECT_THROW(fromJson<unsigned>(j), JsonError);
        }
    }
}

TEST(RecordNumbers, NotANumberFromCodeIsRejected) {
    EXPECT_THROW(fromJson<int>(Json(std::nan(""))), JsonError);
    EXPECT_THROW(fromJson<qint64>(Json(std::numeric_limits<double>::infinity())), JsonError);
}

struct TreeNode {
    int id = 0;
    QList<TreeNode> children;
    static const RecordSchema<TreeNode>& schema();
};

const RecordSchema<TreeNode>& TreeNode::schema() {
    static const RecordSchema<TreeNode> s{
        field("id", &TreeNode::id),
        field("children", &TreeNode::children),
    };
    return s;
}

TEST(RecordNesting, SelfNestingRecordsReadUntilTooDeep) {
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += R"({"id":1,"children":[)";
        }
        for (int i = 0; i < depth; ++i) {
            text += "]}";
        }
        return Json::parse(text);
    };
    EXPECT_EQ(fromJson<TreeNode>(nested(50)).children.at(0).children.size(), 1);
    EXPECT_THROW(fromJson<TreeNode>(nested(5000)), JsonError);
}

struct Twice {
    int a = 0;
    int b = 0;
};

TEST(RecordSchemaDefinition, RejectsAKeyListedTwice) {
    EXPECT_THROW(RecordSchema<Twice>(field("a", &Twice::a), field("a", &Twice::b)), std::logic_error);
}

struct BaseRecord {
    int node = -1;
};
struct DerivedRecord : BaseRecord {
    QString label;
    static const RecordSchema<DerivedRecord>& schema();
};

const RecordSchema<DerivedRecord>& DerivedRecord::schema() {
    static const RecordSchema<DerivedRecord> s{
        field<DerivedRecord>("node", &DerivedRecord::node),
        field("label", &DerivedRecord::label),
    };
    return s;
}

TEST(RecordSchemaDefinition, InheritedMembers) {
    const auto r = fromJson<DerivedRecord>(Json::parse(R"({"label":"x","node":4})"));
    EXPECT_EQ(r.node, 4);
    EXPECT_EQ(toJson(r).dump(), R"({"node":4,"label":"x"})");
}

}  // namespace
}  // namespace qd::framework
