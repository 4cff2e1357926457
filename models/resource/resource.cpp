#include "models/resource/resource.h"

#include "models/resource/kb_text_reader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace qd::models {

Resource::Resource(ResourceUrn urn, ResourceOrigin origin, ResourceManifest manifest,
                   ResourceMetadata metadata, bool enabled)
    : urn_(std::move(urn)),
      origin_(std::move(origin)),
      manifest_(std::move(manifest)),
      metadata_(std::move(metadata)),
      enabled_(enabled) {}

QString Resource::toString() const {
    return QStringLiteral("Resource(") + urn_.toString() + u')';
}

QString kbContentTypeName(KbContentType type) {
    switch (type) {
        case KbContentType::memory:
            return QStringLiteral("memory");
        case KbContentType::document:
            return QStringLiteral("document");
        case KbContentType::guide:
            return QStringLiteral("guide");
        case KbContentType::searchIndex:
            return QStringLiteral("searchIndex");
    }
    return {};
}

KbContentType kbContentTypeFromText(const QString& text) {
    if (text == u"memory") {
        return KbContentType::memory;
    }
    if (text == u"guide") {
        return KbContentType::guide;
    }
    if (text == u"index" || text == u"searchIndex") {
        return KbContentType::searchIndex;
    }
    return KbContentType::document;
}

KbResource::KbResource(ResourceUrn urn, ResourceOrigin origin, QString kbId, std::optional<QString> path,
                       KbContentType contentType, ResourceManifest manifest, ResourceMetadata metadata,
                       bool enabled)
    : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata), enabled),
      kbId_(std::move(kbId)),
      path_(std::move(path)),
      contentType_(contentType) {}

namespace {

// Takes its arguments by value: the resource may be gone before the worker finishes.
QCoro::Task<QString> readInWorker(std::optional<QString> path, qint64 maxBytes) {
    if (!path) {
        co_return QString();
    }
    KbTextOutcome outcome = co_await QtConcurrent::run(readKbText, *path, maxBytes);
    if (outcome.error) {
        throw *outcome.error;
    }
    co_return std::move(outcome.text);
}

}  // namespace

QCoro::Task<QString> KbResource::fullText(qint64 maxBytes) const {
    return readInWorker(path_, maxBytes);
}

}  // namespace qd::models
