#include "models/resource/resource_urn.h"

#include "models/resource/resource_format_error.h"

namespace qd::models {

struct ResourceUrn::Data {
    ResourceType type;
    QString namespaceName;
    QString name;
    QString text;
};

namespace {

constexpr QStringView kPrefix = u"urn:crv:";

QString quoted(QStringView text) {
    return u'"' + text.toString() + u'"';
}

}  // namespace

ResourceUrn::ResourceUrn(ResourceType type, QString namespaceName, QString name, SemVer version)
    : version_(std::move(version)) {
    QString text = kPrefix.toString() + resourceTypeName(type) + u':' + namespaceName + u':' + name + u'@' +
                   version_.toString();
    d_ = std::make_shared<const Data>(Data{type, std::move(namespaceName), std::move(name), std::move(text)});
}

ResourceUrn ResourceUrn::parse(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (!trimmed.startsWith(kPrefix)) {
        throw ResourceFormatError(QStringLiteral("URN must start with ") + quoted(kPrefix) +
                                  QStringLiteral(": ") + trimmed.toString());
    }
    const QStringView rest = trimmed.mid(kPrefix.size());
    const qsizetype firstColon = rest.indexOf(u':');
    const qsizetype secondColon = firstColon < 0 ? -1 : rest.indexOf(u':', firstColon + 1);
    if (secondColon < 0) {
        throw ResourceFormatError(QStringLiteral("URN must have at least 3 segments after ") +
                                  quoted(kPrefix) + QStringLiteral(": ") + trimmed.toString());
    }
    const QStringView kind = rest.first(firstColon);
    const auto type = resourceTypeFromString(kind);
    if (!type) {
        throw ResourceFormatError(QStringLiteral("Unknown resource type ") + quoted(kind) +
                                  QStringLiteral(" in URN: ") + trimmed.toString());
    }
    const QStringView namespaceName = rest.sliced(firstColon + 1, secondColon - firstColon - 1);
    const QStringView nameAndVersion = rest.mid(secondColon + 1);
    const qsizetype at = nameAndVersion.lastIndexOf(u'@');
    if (at < 0) {
        throw ResourceFormatError(QStringLiteral("URN missing @version: ") + trimmed.toString());
    }
    return ResourceUrn(*type, namespaceName.toString(), nameAndVersion.first(at).toString(),
                       SemVer::parse(nameAndVersion.mid(at + 1)));
}

std::optional<ResourceUrn> ResourceUrn::tryParse(QStringView text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    try {
        return parse(text);
    } catch (const ResourceFormatError&) {
        return std::nullopt;
    }
}

ResourceType ResourceUrn::type() const noexcept {
    return d_->type;
}

const QString& ResourceUrn::namespaceName() const noexcept {
    return d_->namespaceName;
}

const QString& ResourceUrn::name() const noexcept {
    return d_->name;
}

const QString& ResourceUrn::toString() const noexcept {
    return d_->text;
}

QString ResourceUrn::unversionedKey() const {
    return resourceTypeName(d_->type) + u':' + d_->namespaceName + u':' + d_->name;
}

}  // namespace qd::models
