#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace qd::test {

// The deployment settings (QD_* environment variables, see framework/config/deployment_settings.h)
// that point the application at a stand-in backend on 127.0.0.1: the production addresses and the
// intranet hosts alike, so that either network choice of the login screen reaches it, the product
// web site (agreement pages) and a small merchant table. In the order they should be set.
QList<std::pair<QString, QString>> standInDeployment(quint16 port, quint16 socketPort);

}  // namespace qd::test
