#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace qd::tessary {

struct Provider;

// The installation's own API keys, by the names a provider's catalogue entry lists in "env"
// ("DASHSCOPE_API_KEY", ...). They are deployment secrets: they come from the environment of the
// process under exactly these names and are never built into the program or written to a file.
// A name outside the table has no value; an unset or empty variable gives none.
class BuiltInKeys {
public:
    // The names a provider's "env" list may use.
    static const QStringList& names();

    BuiltInKeys() = default;
    static BuiltInKeys fromEnvironment(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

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
