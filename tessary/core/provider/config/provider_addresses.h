#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>

namespace qd::tessary {

struct Provider;

// The vendors' own API base addresses, used for a provider whose configuration names none. They
// are deployment settings: each can be replaced through the environment
// (QD_PROVIDER_URL_<ID>, e.g. QD_PROVIDER_URL_OPENAI) or the deployment settings file
// ([provider_urls] openai=...). Ids without an address ("aliyun", "siliconflow", "pllm") must get
// theirs from the catalogue.
class ProviderAddresses {
public:
    // The vendors' public addresses.
    ProviderAddresses();

    // The defaults with the installation's replacements. A value that is not an http(s) address
    // with a host, or that carries credentials, a query or a fragment, is ignored with a warning.
    static ProviderAddresses load(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& filePath = defaultFilePath());
    static QString defaultFilePath();

    // "" for an id without a default address.
    QString defaultBaseUrl(const QString& providerId) const { return urls_.value(providerId); }
    void setDefaultBaseUrl(const QString& providerId, const QString& url) { urls_.insert(providerId, url); }

private:
    QHash<QString, QString> urls_;
};

// The provider's configured base address when it has one, else the default for its id.
QString getEffectiveBaseUrl(const Provider& provider, const ProviderAddresses& addresses);

}  // namespace qd::tessary
