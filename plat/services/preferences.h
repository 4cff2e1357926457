#pragma once

#include "plat/platform_service.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace qd::plat {

// The key-value preference store. Values keep their type (bool, integer, double, text, list of
// texts) across runs so that a read can tell a wrong-typed value from a right one. Writes are
// durable when the call returns; a failed write raises PlatformError and keeps the old value.
class Preferences : public PlatformService {
public:
    virtual QVariant value(const QString& key) const = 0;  // invalid QVariant when absent
    virtual bool contains(const QString& key) const = 0;
    virtual QStringList keys() const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual void clear() = 0;
};

}  // namespace qd::plat
