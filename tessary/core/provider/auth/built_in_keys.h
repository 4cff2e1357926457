#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct Provider;

// The installation's own API keys, by the names a provider's catalogue entry lists in "env"
// ("DASHSCOPE_API_KEY", ...). The shipped table is empty; an installation fills it through its
// deployment settings. It is never read from the process environment: keys a user keeps in their
// shell are theirs, not the installation's, and must not go to a vendor unasked. Keys are never
// written to a file or a log. A name outside the table has no value; an empty value gives none.
class BuiltInKeys {
public:
    // The names a provider's "env" list may use.
    static const QStringList& names();

    BuiltInKeys() = default;
    // Values under names outside the table, and empty values, are left out; values are trimmed.
    explicit BuiltInKeys(const QHash<QString, QString>& values);

    // The value of one name, none when it is not in the table or empty.
    std::optional<QString> value(const QString& name) const;

private:
    QHash<QString, QString> values_;
};

// The key a provider is called with when nothing is stored for it: its own key when set and not
// empty, else the first non-empty built-in key its "env" list names, else its options' "apiKey"
// (which may be none or empty).
std::optional<QString> getAPIKey(const Provider& provider, const BuiltInKeys& builtInKeys);

}  // namespace qd::tessary
