#include "testing/fakes/fake_preferences.h"

namespace qd::test {

void FakePreferences::checkWritable(const QString& key) {
    if (failWrites_ || (!key.isEmpty() && key == failingKey_)) {
        throw plat::PlatformError(QStringLiteral("preference store is not writable"));
    }
    ++writeCount_;
}

void FakePreferences::setValue(const QString& key, const QVariant& value) {
    checkWritable(key);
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
