#pragma once

#include "framework/core/errors.h"
#include "framework/core/json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::models {

// Kinds of praxis resources; the wire value is the name.
enum class PraxisResourceType {
    atomic,
    bundle,
    solution,
    drug,
    lab,
    exam,
    therapy,
    nursing,
    rule,
    evidence,
    unknown
};
enum class PraxisResourceLifecycleStatus { draft, published, archived, unknown };
enum class PraxisReviewStatus { pending, approved, rejected, unknown };

struct PraxisWire {
    // Exact, case-sensitive; anything else (null included) gives unknown.
    static PraxisResourceType typeFromWireValue(const std::optional<QString>& text);
    static PraxisResourceLifecycleStatus lifecycleFromWireValue(const std::optional<QString>& text);
    static PraxisReviewStatus reviewFromWireValue(const std::optional<QString>& text);
    static QString wireValue(PraxisResourceType type);
    static QString wireValue(PraxisResourceLifecycleStatus status);
    static QString wireValue(PraxisReviewStatus status);
};

// A required field of a praxis resource is missing or blank: "Praxis <key> is required".
class PraxisFormatError : public framework::Error {
public:
    using Error::Error;
};

struct PraxisEvidenceSource {
    QString type;
    QString title;
    std::optional<QString> locator;

    static PraxisEvidenceSource fromJson(const framework::Json& map);
    // "type", "title", then "locator" only when present.
    framework::Json toJson() const;
    friend bool operator==(const PraxisEvidenceSource&, const PraxisEvidenceSource&) = default;
};

// One unit of a clinical-practice knowledge library.
struct PraxisResource {
    QString resourceId;
    PraxisResourceType resourceType = PraxisResourceType::unknown;
    std::optional<QString> resourceSubtype;
    QString name;
    QList<QString> aliases;
    QList<QString> tags;
    framework::Json scope = framework::Json::object();
    framework::Json payload = framework::Json::object();
    QList<PraxisEvidenceSource> evidence;
    qint64 resourceVersion = 1;
    PraxisResourceLifecycleStatus lifecycleStatus = PraxisResourceLifecycleStatus::unknown;
    PraxisReviewStatus reviewStatus = PraxisReviewStatus::unknown;
    QString updatedAt;  // as the server writes it

    // Throws PraxisFormatError for a missing or blank "resourceId", "name" or "updatedAt"; every
    // other malformed field takes its fallback.
    static PraxisResource fromJson(const framework::Json& map);
    framework::Json toJson() const;
    friend bool operator==(const PraxisResource&, const PraxisResource&) = default;
};

// A praxis result envelope that did not report success.
class PraxisApiFailure : public framework::Error {
public:
    PraxisApiFailure(QString errorCode, QString errorMsg, std::optional<qint64> resultCode = std::nullopt,
                     std::optional<int> httpStatus = std::nullopt);

    const QString& errorCode() const noexcept { return errorCode_; }
    const QString& errorMsg() const noexcept { return errorMsg_; }
    std::optional<qint64> resultCode() const noexcept { return resultCode_; }
    std::optional<int> httpStatus() const noexcept { return httpStatus_; }

    // "PraxisApiFailure(<code>, result=<n|null>, http=<n|null>)".
    QString toString() const;

private:
    QString errorCode_;
    QString errorMsg_;
    std::optional<qint64> resultCode_;
    std::optional<int> httpStatus_;
};

// Returns `envelope` when its "code" is the integer 200; otherwise throws PraxisApiFailure
// ("invalid_response" when it is not an object or its code is not an integer).
const framework::Json& decodePraxisResponse(const framework::Json& envelope);

}  // namespace qd::models
