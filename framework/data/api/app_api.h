#pragma once

#include "framework/data/api/base_api.h"
#include "framework/models/app/check_update.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qd::framework {

// Application-level backend calls.
class AppApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The upgrade offer for this build's version code on the desktop platform (3).
    QCoro::Task<CheckUpdate> checkUpgrade();
    // An address at which the stored file `url` can be read; the address is posted as a text body.
    QCoro::Task<QString> getOssFilePath(QString url);
};

}  // namespace qd::framework
