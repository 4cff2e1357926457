#include "testing/standin/standin_harness_packages.h"

#include "testing/http_request.h"
#include "testing/rest_gateway.h"
#include "testing/zip_writer.h"

#include <QCryptographicHash>

namespace qd::test {

using framework::Json;

namespace {

StandInHarnessPackage package(const char* listKey, const char* idKey, const char* id, const char* version,
                              const QList<ZipEntry>& entries) {
    StandInHarnessPackage p{QString::fromLatin1(listKey), QString::fromLatin1(idKey), QString::fromLatin1(id),
                            QString::fromLatin1(version), zipArchive(entries),        {}};
    p.sha256 = QString::fromLatin1(QCryptographicHash::hash(p.archive, QCryptographicHash::Sha256).toHex());
    return p;
}

}  // namespace

QString StandInHarnessPackage::path() const {
    return QStringLiteral("/harness/packages/%1-%2.zip").arg(id, version);
}

const QList<StandInHarnessPackage>& standInHarnessPackages() {
    static const QList<StandInHarnessPackage> packages{
        package("skills", "skillId", "followup-summary", "0.4.1",
                {ZipEntry::file(
                    QStringLiteral("followup-summary/SKILL.md"),
                    QStringLiteral("---\nname: followup-summary\ndescription: 随访小结：汇总随访记录、量表"
                                   "结果与下一步建议\ntags: [随访, 小结]\n---\n\n# 随访小结\n\n"
                                   "读取本次随访的记录与量表结果，写出三段小结：现状、变化、建议。\n")
                        .toUtf8())}),
        package(
            "plugins", "pluginId", "scale-scoring", "1.2.0",
            {ZipEntry::file(
                 QStringLiteral("scale-scoring/plugin.json"),
                 QStringLiteral(
                     R"({"name":"scale-scoring","version":"1.2.0","description":"常用心理量表的计分与分级"})")
                     .toUtf8()),
             ZipEntry::file(
                 QStringLiteral("scale-scoring/skills/phq9.md"),
                 QStringLiteral("---\nname: phq9-scoring\ndescription: PHQ-9 计分\n---\n\n九项得分相加。\n")
                     .toUtf8())}),
    };
    return packages;
}

void addStandInHarnessPackages(Json& manifest, const QString& origin) {
    if (!manifest.is_object()) {
        return;
    }
    for (const StandInHarnessPackage& p : standInHarnessPackages()) {
        Json& list = manifest[p.listKey.toStdString()];
        if (!list.is_array()) {
            list = Json::array();
        }
        Json* item = nullptr;
        for (Json& candidate : list) {
            if (candidate.is_object() &&
                candidate.value(p.idKey.toStdString(), std::string()) == p.id.toStdString()) {
                item = &candidate;
            }
        }
        if (!item) {
            list.push_back(Json{{p.idKey.toStdString(), p.id.toStdString()}, {"enabled", true}});
            item = &list.back();
        }
        (*item)["version"] = p.version.toStdString();
        (*item)["packageUrl"] = (origin + p.path()).toStdString();
        (*item)["sha256"] = p.sha256.toStdString();
    }
}

QString standInOrigin(const HttpRequest& request) {
    return QStringLiteral("http://") + QString::fromLatin1(request.header("host"));
}

void installStandInHarnessPackages(RestGateway& gateway) {
    for (const StandInHarnessPackage& p : standInHarnessPackages()) {
        gateway.onOutsideBase("GET", p.path(), RestReply::file(p.archive, "application/zip"));
    }
}

}  // namespace qd::test
