#pragma once

#include "plat/services/preferences.h"

#include <QHash>
#include <QString>

namespace qd::plat {

// Preferences kept in one JSON file, so each value keeps its type (QSettings' INI files read
// every value back as text). The whole file is rewritten atomically on each change; a file that
// cannot be parsed is moved aside, never overwritten.
class JsonFilePreferences final : public Preferences {
public:
    explicit JsonFilePreferences(QString filePath);

    QVariant value(const QString& key) const override;
    bool contains(const QString& key) const override;
    QStringList keys() const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;
    void clear() override;

    const QString& filePath() const { return filePath_; }

private:
    void load();
    void save(const QHash<QString, QVariant>& values) const;

    QString filePath_;
    QHash<QString, QVariant> values_;
};

}  // namespace qd::plat
