#include "models/harness/harness_manifest_delta.h"

namespace qd::models {

using framework::field;
using framework::RecordSchema;
using harness::tolerantField;

const RecordSchema<HarnessManifestPreviewPackageItem>& HarnessManifestPreviewPackageItem::fields() {
    using R = HarnessManifestPreviewPackageItem;
    static const RecordSchema<R> s{
        tolerantField("type", &R::type),
        tolerantField("id", &R::id),
        tolerantField("version", &R::version),
        tolerantField("enabled", &R::enabled),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
        tolerantField("action", &R::action),
        tolerantField("skipReason", &R::skipReason),
    };
    return s;
}

const RecordSchema<HarnessManifestDeltaPackageItem>& HarnessManifestDeltaPackageItem::fields() {
    using R = HarnessManifestDeltaPackageItem;
    static const RecordSchema<R> s{
        tolerantField("type", &R::type),
        tolerantField("id", &R::id),
        tolerantField("action", &R::action),
        tolerantField("version", &R::version),
        tolerantField("baselineVersion", &R::baselineVersion),
        tolerantField("skipReason", &R::skipReason),
        tolerantField("enabled", &R::enabled),
        tolerantField("requiredCapabilities", &R::requiredCapabilities),
        tolerantField("allowedPlatforms", &R::allowedPlatforms),
    };
    return s;
}

const RecordSchema<HarnessManifestPreviewPlatformResult>& HarnessManifestPreviewPlatformResult::fields() {
    using R = HarnessManifestPreviewPlatformResult;
    static const RecordSchema<R> s{
        tolerantField("packages", &R::packages),
    };
    return s;
}

const RecordSchema<HarnessManifestDeltaPlatformResult>& HarnessManifestDeltaPlatformResult::fields() {
    using R = HarnessManifestDeltaPlatformResult;
    static const RecordSchema<R> s{
        tolerantField("packages", &R::packages),
    };
    return s;
}

const RecordSchema<QueryHarnessManifestPreviewRequest>& QueryHarnessManifestPreviewRequest::schema() {
    using R = QueryHarnessManifestPreviewRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("layer", &R::layer),
        field("languageType", &R::languageType),
        field("platforms", &R::platforms),
        harness::fixedField<R>("channel", Json("stable")),
    };
    return s;
}

Json QueryHarnessManifestPreviewRequest::toJson() const {
    return framework::toJson(*this);
}

const RecordSchema<QueryHarnessManifestDeltaRequest>& QueryHarnessManifestDeltaRequest::schema() {
    using R = QueryHarnessManifestDeltaRequest;
    static const RecordSchema<R> s{
        field("product", &R::product),
        field("layer", &R::layer),
        field("languageType", &R::languageType),
        field("platforms", &R::platforms),
        field("baselineManifestVersion", &R::baselineManifestVersion),
        harness::fixedField<R>("channel", Json("stable")),
    };
    return s;
}

Json QueryHarnessManifestDeltaRequest::toJson() const {
    return framework::toJson(*this);
}
HarnessManifestPreviewResponse HarnessManifestPreviewResponse::fromJson(const Json& object) {
    return {HarnessPlatformResults<HarnessManifestPreviewPlatformResult>::fromJson(
        harness::member(object, "platforms"))};
}

HarnessManifestDeltaResponse HarnessManifestDeltaResponse::fromJson(const Json& object) {
    return {HarnessPlatformResults<HarnessManifestDeltaPlatformResult>::fromJson(
        harness::member(object, "platforms"))};
}

}  // namespace qd::models
