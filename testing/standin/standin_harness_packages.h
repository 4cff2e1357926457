#pragma once

#include "framework/core/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qd::test {

class HttpRequest;
class RestGateway;

// The harness packages the stand-in serves itself, so that a login against it installs real
// packages: the sample skill "followup-summary" 0.4.1 and the sample plug-in "scale-scoring"
// 1.2.0, each a ZIP archive made once per process.
struct StandInHarnessPackage {
    QString listKey;  // "skills" or "plugins"
    QString idKey;    // "skillId" or "pluginId"
    QString id;
    QString version;
    QByteArray archive;
    QString sha256;

    QString path() const;  // "/harness/packages/<id>-<version>.zip", outside the API base
};

const QList<StandInHarnessPackage>& standInHarnessPackages();

// Points the manifest items that name a sample package at the stand-in's own copy (address on
// `origin`, its real digest) and adds the sample skill when the manifest lacks it.
void addStandInHarnessPackages(framework::Json& manifest, const QString& origin);
// "http://" + the request's Host header.
QString standInOrigin(const HttpRequest& request);
// Serves the archives at their paths.
void installStandInHarnessPackages(RestGateway& gateway);

}  // namespace qd::test
