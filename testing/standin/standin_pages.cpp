#include "testing/standin/standin_pages.h"

#include "testing/rest_gateway.h"
#include "testing/rest_reply.h"

#include <QString>

namespace qd::test {

namespace {

QByteArray page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\"><title>%1</title></head>\n"
               "<body><h1>%1</h1>\n%2\n<p>本页面由本地演示服务提供，仅供开发与试用，不构成正式协议。</p>\n"
               "</body></html>\n")
        .arg(title, body)
        .toUtf8();
}

QByteArray userAgreement() {
    return page(
        QStringLiteral("用户协议"),
        QStringLiteral("<p>欢迎使用 Quillondesk。使用本软件即表示你同意遵守本协议。</p>\n"
                       "<h2>一、账号</h2><p>请妥善保管账号与密码，不得将账号转借他人使用。</p>\n"
                       "<h2>二、数据</h2><p>你录入的研究数据归你所在机构所有，请按机构规定使用。</p>\n"
                       "<h2>三、变更</h2><p>协议变更时将在软件内提示。</p>"));
}

QByteArray privacyPolicy() {
    return page(QStringLiteral("隐私政策"),
                QStringLiteral("<p>我们重视你的隐私。本政策说明软件收集哪些信息以及如何使用。</p>\n"
                               "<h2>一、收集的信息</h2><p>手机号、昵称及登录记录，用于识别账号。</p>\n"
                               "<h2>二、使用与保存</h2><p>密码仅以加盐摘要保存，不以明文保存。</p>\n"
                               "<h2>三、联系我们</h2><p>如有疑问，请联系你所在机构的管理员。</p>"));
}

}  // namespace

void installAgreementPages(RestGateway& gateway) {
    const QByteArray html = "text/html; charset=utf-8";
    for (const QString& prefix : {QString(), QStringLiteral("/assist")}) {
        gateway.onOutsideBase("GET", prefix + QStringLiteral("/user.html"),
                              RestReply::raw(200, userAgreement(), html));
        gateway.onOutsideBase("GET", prefix + QStringLiteral("/private.html"),
                              RestReply::raw(200, privacyPolicy(), html));
    }
}

}  // namespace qd::test
