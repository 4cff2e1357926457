#include "testing/fakes/fake_preferences.h"

namespace qd::test {

void FakePreferences::checkWritable() {
    if (failWrites_) {
        throw plat::PlatformError(QStringLiteral("preference store is not writable"));
    }
    ++writeCount_;
}

void FakePreferences::setValue(const QString& key, const QVariant& value) {
    checkWritable();
    values_.insert(key, value);
}

void FakePreferences::remove(const QString& key) {
    checkWritable();
    values_.remove(key);
}

void FakePreferences::clear() {
    checkWritable();
    values_.clear();
}

}  // namespace qd::test
