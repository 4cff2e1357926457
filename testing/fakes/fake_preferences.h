#pragma once

#include "plat/services/preferences.h"

#include <QHash>

namespace qd::test {

// In-memory preference store. failWrites() makes every later write raise, as a full disk would.
class FakePreferences final : public plat::Preferences {
public:
    QVariant value(const QString& key) const override { return values_.value(key); }
    bool contains(const QString& key) const override { return values_.contains(key); }
    QStringList keys() const override { return values_.keys(); }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void clear() override;

    void failWrites(bool fail) { failWrites_ = fail; }
    int writeCount() const { return writeCount_; }

private:
    void checkWritable();

    QHash<QString, QVariant> values_;
    bool failWrites_ = false;
    int writeCount_ = 0;
};

}  // namespace qd::test
