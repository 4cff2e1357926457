#pragma once

#include "models/resource/resource_manifest.h"
#include "models/resource/resource_metadata.h"
#include "models/resource/resource_origin.h"
#include "models/resource/resource_urn.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

namespace qd::models {

// A registered agent resource. Immutable; resources of any kind are equal when their URNs are.
class Resource {
public:
    virtual ~Resource() = default;

    const ResourceUrn& urn() const noexcept { return urn_; }
    const ResourceOrigin& origin() const noexcept { return origin_; }
    const ResourceManifest& manifest() const noexcept { return manifest_; }
    const ResourceMetadata& metadata() const noexcept { return metadata_; }
    bool enabled() const noexcept { return enabled_; }
    ResourceType type() const noexcept { return urn_.type(); }
    const QString& name() const noexcept { return urn_.name(); }

    // "Resource(<urn>)".
    QString toString() const;

    bool operator==(const Resource& other) const noexcept { return urn_ == other.urn_; }
    friend size_t qHash(const Resource& r, size_t seed = 0) noexcept { return qHash(r.urn_, seed); }

protected:
    Resource(ResourceUrn urn, ResourceOrigin origin, ResourceManifest manifest, ResourceMetadata metadata,
             bool enabled);
    Resource(const Resource&) = default;
    Resource& operator=(const Resource&) = default;

private:
    ResourceUrn urn_;
    ResourceOrigin origin_;
    ResourceManifest manifest_;
    ResourceMetadata metadata_;
    bool enabled_ = true;
};

// The plain kinds add nothing to the base; the tag only makes them distinct types.
template <class Tag>
class PlainResource final : public Resource {
public:
    explicit PlainResource(ResourceUrn urn, ResourceOrigin origin = {}, ResourceManifest manifest = {},
                           ResourceMetadata metadata = {}, bool enabled = true)
        : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata), enabled) {}
};
using SkillResource = PlainResource<struct SkillResourceTag>;
using AgentResource = PlainResource<struct AgentResourceTag>;
using PluginResource = PlainResource<struct PluginResourceTag>;
using ScenarioResource = PlainResource<struct ScenarioResourceTag>;

// The knowledge-base kinds; their names are the texts written into prompts.
enum class KbContentType { memory, document, guide, searchIndex };

QString kbContentTypeName(KbContentType type);
// A suite entry's content-type text: "memory", "guide", "index"/"searchIndex", else document.
KbContentType kbContentTypeFromText(const QString& text);

// A knowledge base whose text can be read from disk for prompts.
class KbResource final : public Resource {
public:
    KbResource(ResourceUrn urn, ResourceOrigin origin, QString kbId, std::optional<QString> path,
               KbContentType contentType, ResourceManifest manifest = {}, ResourceMetadata metadata = {},
               bool enabled = true);

    const QString& kbId() const noexcept { return kbId_; }
    const std::optional<QString>& path() const noexcept { return path_; }
    KbContentType contentType() const noexcept { return contentType_; }

    // The knowledge base's text, read on a worker thread: a file's content, or a folder's ".md"
    // files (exact case, sorted by path) joined by a blank line; empty without a path or when the
    // path is missing or not a plain file or folder. Confined to the package: no symbolic link is
    // followed, only regular files inside `path` are read, and at most `maxBytes` in all. Read
    // failures, non-UTF-8 files and a total past the cap fail with framework::IoError.
    QCoro::Task<QString> fullText(qint64 maxBytes = kDefaultFullTextCap) const;

    static constexpr qint64 kDefaultFullTextCap = 16 * 1024 * 1024;

private:
    QString kbId_;
    std::optional<QString> path_;
    KbContentType contentType_;
};

}  // namespace qd::models
