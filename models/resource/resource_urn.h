#pragma once

#include "models/resource/resource_type.h"
#include "models/resource/sem_ver.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace qd::models {

// The name of a registrable resource: "urn:crv:" + kind + ":" + namespace + ":" + name + "@" +
// version. The name may itself hold ":" and "@"; the last "@" separates the version. An immutable
// value, cheap to copy; the version sits beside the shared parts so sorting by it touches no
// pointer.
class ResourceUrn {
public:
    ResourceUrn(ResourceType type, QString namespaceName, QString name, SemVer version);

    // Fails with ResourceFormatError naming the trimmed text.
    static ResourceUrn parse(QStringView text);
    // None for the empty text or when `parse` fails.
    static std::optional<ResourceUrn> tryParse(QStringView text);

    ResourceType type() const noexcept;
    const QString& namespaceName() const noexcept;
    const QString& name() const noexcept;
    const SemVer& version() const noexcept { return version_; }

    // The normalised text form (the version printed as major.minor.patch[-pre]).
    const QString& toString() const noexcept;
    // kind + ":" + namespace + ":" + name.
    QString unversionedKey() const;

    bool operator==(const ResourceUrn& other) const noexcept {
        return d_ == other.d_ || toString() == other.toString();
    }
    friend size_t qHash(const ResourceUrn& urn, size_t seed = 0) noexcept {
        return qHash(urn.toString(), seed);
    }

private:
    struct Data;
    std::shared_ptr<const Data> d_;
    SemVer version_;
};

}  // namespace qd::models
