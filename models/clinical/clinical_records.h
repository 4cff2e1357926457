#pragma once

#include "framework/core/record.h"
#include "framework/models/user_data/user_data.h"
#include "models/agent/agent_schema.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qd::framework {
class UserDataFactory;
}

namespace qd::models {

// A doctor's clinical inquiry ("clinical_inquiry", record table 70) with the agent outputs made
// for it, grouped under integer keys. The reader takes the author from "authorId", else from
// "author_id"; the writer emits 25 keys and never "author_id".
struct ClinicalInquiry : framework::UserData {
    std::optional<qint64> clinicalId;
    std::optional<QString> url;
    std::optional<QString> originalText;  // the inquiry as first taken
    std::optional<QString> processedText;
    std::optional<QString> note;
    std::optional<QString> logs;
    std::optional<QString> clinicalName;
    std::optional<QString> authorName;
    qint64 duration = 0;
    qint64 updateTime = 0;
    QString detail;
    AgentSchemaMap schemas;

    static const framework::RecordSchema<ClinicalInquiry>& fields();
    // Throws JsonError as the records do.
    static ClinicalInquiry fromJson(const framework::Json& json);
    framework::Json toJson() const override;

    QColor color() const override;
    std::optional<int> tableDataType() const override { return 70; }
    // Length of the original text when there is one, else of the processed text, else 0.
    qsizetype length() const;
    bool isNotEmpty() const;

    static void registerKind(framework::UserDataFactory& factory);
};

// A clinical record ("clinical_record", record table 71) written for a clinical patient, with its
// agent outputs. `twinId` is never read nor written.
struct ClinicalRecord : framework::UserData {
    std::optional<qint64> clinicalId;
    std::optional<QString> content;
    std::optional<QString> model;
    qint64 scope = 0;
    qint64 updateTime = 0;
    std::optional<QString> outputSign;
    QString detail;
    AgentSchemaMap schemas;
    std::optional<QString> clinicalName;
    std::optional<QString> authorName;

    static const framework::RecordSchema<ClinicalRecord>& fields();
    static ClinicalRecord fromJson(const framework::Json& json);
    framework::Json toJson() const override;

    QColor color() const override;
    std::optional<int> tableDataType() const override { return 71; }

    static void registerKind(framework::UserDataFactory& factory);
};

}  // namespace qd::models

namespace qd::framework {

template <>
struct JsonCodec<models::ClinicalInquiry> {
    static void read(const Json& json, models::ClinicalInquiry& out, const JsonPath& path);
    static Json write(const models::ClinicalInquiry& value) { return value.toJson(); }
};

template <>
struct JsonCodec<models::ClinicalRecord> {
    static void read(const Json& json, models::ClinicalRecord& out, const JsonPath& path);
    static Json write(const models::ClinicalRecord& value) { return value.toJson(); }
};

}  // namespace qd::framework
