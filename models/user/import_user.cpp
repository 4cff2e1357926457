#include "models/user/import_user.h"

#include <QDebug>

namespace qd::models {

using framework::field;

namespace {

// A cell as text: numbers in their usual decimal form (whole numbers without a fraction).
std::optional<QString> cellText(const QVariantMap& row, const char* column) {
    const auto it = row.constFind(QString::fromUtf8(column));
    if (it == row.constEnd() || it->isNull()) {
        return std::nullopt;
    }
    if (it->typeId() == QMetaType::Double || it->typeId() == QMetaType::Float) {
        const double number = it->toDouble();
        if (number == double(qint64(number))) {
            return QString::number(qint64(number));
        }
    }
    return it->toString();
}

std::optional<QString> trimmed(const std::optional<QString>& text) {
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

std::optional<qint64> parseInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

const framework::RecordSchema<ImportUserParams>& ImportUserParams::schema() {
    using R = ImportUserParams;
    static const framework::RecordSchema<R> s{
        field("phone", &R::phone),
        field("pwd", &R::pwd),
        field("nickName", &R::nickName),
        field("age", &R::age),
        field("gender", &R::gender),
        field("workUnit", &R::workUnit),
        field("userType", &R::userType),
        field("channel", &R::channel),
        field("unionId", &R::unionId),
    };
    return s;
}

ImportUserParams ImportUserParams::fromExcelRow(const QVariantMap& row) {
    ImportUserParams params;
    params.phone = trimmed(cellText(row, "手机号")).value_or(QString());
    params.pwd = trimmed(cellText(row, "密码")).value_or(QString());
    params.nickName = trimmed(cellText(row, "昵称"));
    params.age = parseInteger(cellText(row, "年龄").value_or(QStringLiteral("0")));
    params.gender = parseGender(cellText(row, "性别"));
    params.workUnit = trimmed(cellText(row, "科室部门"));
    const std::optional<QString> userType = cellText(row, "用户类型");
    params.userType = userType ? parseInteger(*userType).value_or(1) : 1;
    params.unionId = trimmed(cellText(row, "工号"));
    return params;
}

std::optional<QString> ImportUserParams::validate() const {
    if (phone.isEmpty() && (!unionId || unionId->isEmpty())) {
        return QStringLiteral("手机号和工号至少填写一个");
    }
    if (!phone.isEmpty() && phone.size() != 11) {
        return QStringLiteral("手机号格式不正确");
    }
    if (pwd.isEmpty()) {
        return QStringLiteral("密码不能为空");
    }
    if (pwd.size() < 6 || pwd.size() > 15) {
        return QStringLiteral("密码长度必须在6-15个字符之间");
    }
    return std::nullopt;
}

int ImportUserParams::parseGender(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        return 0;
    }
    const QString lower = text->toLower();
    if (lower == QLatin1String("1") || lower == QStringLiteral("男") || lower == QLatin1String("male")) {
        return 1;
    }
    if (lower == QLatin1String("2") || lower == QStringLiteral("女") || lower == QLatin1String("female")) {
        return 2;
    }
    return 0;
}

QDebug operator<<(QDebug debug, const ImportUserParams& params) {
    const QDebugStateSaver saver(debug);
    debug.nospace() << "ImportUserParams(phone: " << params.phone << ", unionId: " << params.unionId.value_or(QString())
                    << ", userType: " << params.userType << ", password: " << (params.pwd.isEmpty() ? "none" : "set")
                    << ')';
    return debug;
}

const framework::RecordSchema<ImportUserResult>& ImportUserResult::schema() {
    using R = ImportUserResult;
    static const framework::RecordSchema<R> s{
        field("index", &R::index),
        field("phone", &R::phone),
        field("nickName", &R::nickName),
        field("unionId", &R::unionId),
        field("status", &R::status),
        field("userId", &R::userId),
        field("message", &R::message),
    };
    return s;
}

ImportUserResult ImportUserResult::success(qint64 index, const std::optional<QString>& nickName,
                                           const std::optional<QString>& phone,
                                           const std::optional<QString>& unionId, qint64 userId) {
    return {index, phone, nickName, unionId, QStringLiteral("success"), userId, QStringLiteral("导入成功")};
}

ImportUserResult ImportUserResult::failed(qint64 index, const QString& message,
                                          const std::optional<QString>& nickName,
                                          const std::optional<QString>& phone,
                                          const std::optional<QString>& unionId) {
    return {index, phone, nickName, unionId, QStringLiteral("failed"), std::nullopt, message};
}

}  // namespace qd::models
