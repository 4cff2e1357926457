#pragma once

#include "plat/services/preferences.h"

#include <QHash>

namespace qd::test {

// In-memory preference store. failWrites() makes every later write raise, as a full disk would;
// failWritesOf() does so for the values of one key only.
class FakePreferences final : public plat::Preferences {
public:
    QVariant value(const QString& key) const override { return values_.value(key); }
    bool contains(const QString& key) const override { return values_.contains(key); }
    QStringList keys() const override { return values_.keys(); }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void clear() override;

    void failWrites(bool fail) { failWrites_ = fail; }
    // An empty key ends it.
    void failWritesOf(const QString& key) { failingKey_ = key; }
    int writeCount() const { return writeCount_; }

private:
    void checkWritable(const QString& key = QString());

    QHash<QString, QVariant> values_;
    bool failWrites_ = false;
    QString failingKey_;
    int writeCount_ = 0;
};

}  // namespace qd::test
