#include "models/export/export_metadata.h"

namespace qd::models {

using framework::field;
using framework::Required;

namespace {

// The typed-table records share their three keys.
template <class R>
const framework::RecordSchema<R>& typedTableSchema(auto listMember, const char* listKey) {
    static const framework::RecordSchema<R> s{
        field<R>("type", &R::type, Required),
        field<R>("name", &R::name, Required),
        field<R>(listKey, listMember, Required),
    };
    return s;
}

}  // namespace

const framework::RecordSchema<ExportQuizQuestion>& ExportQuizQuestion::schema() {
    using R = ExportQuizQuestion;
    static const framework::RecordSchema<R> s{
        field("nodeId", &R::nodeId, Required),
        field("text", &R::text, Required),
    };
    return s;
}

const framework::RecordSchema<DimSettleBaseItemData>& DimSettleBaseItemData::schema() {
    using R = DimSettleBaseItemData;
    static const framework::RecordSchema<R> s{
        field("dimId", &R::dimId, Required),
        field("text", &R::text, Required),
    };
    return s;
}

const framework::RecordSchema<FormMetadata>& FormMetadata::schema() {
    using R = FormMetadata;
    static const framework::RecordSchema<R> s{
        field("jsonId", &R::jsonId, Required),
        field("text", &R::text, Required),
        field("categories", &R::categories, Required),
    };
    return s;
}

const framework::RecordSchema<QuizMetadata>& QuizMetadata::schema() {
    using R = QuizMetadata;
    static const framework::RecordSchema<R> s{
        field("jsonId", &R::jsonId, Required),
        field("text", &R::text, Required),
        field("quizList", &R::quizList, Required),
        field("dimList", &R::dimList, Required),
    };
    return s;
}

const framework::RecordSchema<DeviceHealthMetadataVO>& DeviceHealthMetadataVO::schema() {
    return typedTableSchema<DeviceHealthMetadataVO>(&DeviceHealthMetadataVO::headers, "headers");
}

const framework::RecordSchema<PatientMetadataVO>& PatientMetadataVO::schema() {
    return typedTableSchema<PatientMetadataVO>(&PatientMetadataVO::headers, "headers");
}

const framework::RecordSchema<DeviceHealthExportVO>& DeviceHealthExportVO::schema() {
    return typedTableSchema<DeviceHealthExportVO>(&DeviceHealthExportVO::rows, "rows");
}

const framework::RecordSchema<OraPatientExportVO>& OraPatientExportVO::schema() {
    return typedTableSchema<OraPatientExportVO>(&OraPatientExportVO::rows, "rows");
}

const framework::RecordSchema<DevicesHealthExportVO>& DevicesHealthExportVO::schema() {
    using R = DevicesHealthExportVO;
    static const framework::RecordSchema<R> s{
        field("userId", &R::userId, Required),
        field("dataRows", &R::dataRows, Required),
    };
    return s;
}

const framework::RecordSchema<OraPatientsExportVO>& OraPatientsExportVO::schema() {
    using R = OraPatientsExportVO;
    static const framework::RecordSchema<R> s{
        field("patIndex", &R::patIndex),
        field("patIdNo", &R::patIdNo),
        field("dataRows", &R::dataRows, Required),
    };
    return s;
}

}  // namespace qd::models
