#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qd::tessary {

struct ScenarioPluginManifest;

// The kinds of subject a scenario-app domain works on.
struct ScenarioDomainBinding {
    QString domain;
    QStringList profileTypes;

    // Membership of the trimmed profile type.
    bool supports(const QString& profileType) const { return profileTypes.contains(profileType.trimmed()); }
};

class ScenarioDomainBindingCatalog {
public:
    explicit ScenarioDomainBindingCatalog(QList<ScenarioDomainBinding> bindings)
        : bindings_(std::move(bindings)) {}

    // The one catalog of the system: clinical/patient, counseling/client, business/company,
    // employee, collection, creative-studio/account, patient, subject, praxis-bench/account,
    // research/project, family/family_member.
    static const ScenarioDomainBindingCatalog& fixed();

    // Some binding's domain equals the manifest's exactly and it supports its profile type.
    bool supports(const ScenarioPluginManifest& manifest) const;

private:
    QList<ScenarioDomainBinding> bindings_;
};

}  // namespace qd::tessary
