#pragma once

#include "framework/config/deployment_settings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

namespace qd::framework {

// How many bytes of one reply from a peer the application holds at most. A reply announced or
// found to be longer is aborted and fails with a clear error; nothing of it is kept. Values come
// from the environment, then from the deployment settings file, then from the defaults below; a
// value that is not a whole number of at least 1024 is ignored with a warning.
//
// Settings file: [limits] restBody, providerBody, agreementPage (bytes).
// Environment: QD_REST_BODY_LIMIT, QD_PROVIDER_BODY_LIMIT, QD_AGREEMENT_PAGE_LIMIT.
struct BodyLimits {
    static constexpr qint64 kMiB = 1024 * 1024;

    // A backend REST reply (also the reply to an upload). Downloads go to a file and are not held.
    qint64 restBody = 32 * kMiB;
    // A language-model service's answer, or the body of its error reply.
    qint64 providerBody = 16 * kMiB;
    // An agreement page of the product web site.
    qint64 agreementPage = 2 * kMiB;

    static BodyLimits load(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           const QString& filePath = DeploymentSettings::defaultFilePath());
    // The process's limits, loaded at the first use.
    static const BodyLimits& current();

    bool operator==(const BodyLimits&) const = default;
};

}  // namespace qd::framework
