// Hospital, clinical, research and scoring records read from JSON text: the depth-capped parse, every
// reader of the family, then writing what was read and the texts derived from it (Markdown,
// times, ages, phase codes, the rule text of a schedule).

#include "client/models/dwd_scoring_manual.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/core/record.h"
#include "framework/models/user_data/user_data_factory.h"
#include "fuzz/fuzz_support.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "models/hospital/ads_patient.h"
#include "models/hospital/ostrel/ora_out_patient_record.h"
#include "models/hospital/ostrel/ora_patient_admission.h"
#include "models/hospital/ostrel/ora_patient_discharge.h"
#include "models/hospital/ostrel/ora_patient_order.h"
#include "models/hospital/ostrel/ora_patient_process.h"
#include "models/hospital/ostrel/ora_patient_visit.h"
#include "models/item/merchant_config_data.h"
#include "models/report/htp_report.h"
#include "models/research/research_group.h"
#include "models/research/research_phases.h"
#include "models/scoring/score_dim_item.h"
#include "research/models/research_project.h"
#include "research/models/task_schedule.h"

#include <string_view>

using namespace qd::framework;
using namespace qd::models;

namespace {

template <class R, class Texts>
void readAndWrite(const Json& json, Texts texts) {
    try {
        const R record = fromJson<R>(json);
        (void)toJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
        texts(record);
    } catch (const JsonError&) {
    } catch (const Error&) {  // a date text that is not a date
    }
}

template <class R>
void readAndWrite(const Json& json) {
    readAndWrite<R>(json, [](const R&) {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qd::fuzz::setUp(argc, argv);
    ClinicalInquiry::registerKind(UserDataFactory::shared());
    ClinicalRecord::registerKind(UserDataFactory::shared());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) {
        return 0;
    }
    readAndWrite<AdsPatientDetail>(json, [](const AdsPatientDetail& d) {
        (void)d.info.earliestTimeStr();
        for (const auto& a : d.admissions) {
            (void)a.formatText();
            (void)a.props();
        }
        for (const auto& x : d.discharges) {
            (void)x.formatText();
        }
    });
    readAndWrite<OraPatientVisit>(json, [](const OraPatientVisit& v) {
        if (v.profile) {
            (void)v.profile->bedNoValid();
            (void)v.profile->visitTime();
            (void)v.profile->age();
        }
    });
    readAndWrite<OraPatientAdmission>(json, [](const OraPatientAdmission& a) { (void)a.formatText(); });
    readAndWrite<OraPatientDischarge>(json, [](const OraPatientDischarge& a) { (void)a.formatText(); });
    readAndWrite<OraPatientProcess>(json, [](const OraPatientProcess& a) { (void)a.formatContent(); });
    readAndWrite<OraOutPatientRecord>(json, [](const OraOutPatientRecord& a) { (void)a.formatText(); });
    readAndWrite<OraPatientOrder>(json, [](const OraPatientOrder& o) { (void)o.typeName(); });
    readAndWrite<UserProfile>(json);
    readAndWrite<ScoreDimItemsInfo>(json);
    readAndWrite<qd::client::DwdScoringManual>(json, [](const qd::client::DwdScoringManual& s) {
        (void)s.key();
        (void)s.createTimeStr();
    });
    readAndWrite<MerchantConfigData>(json, [](const MerchantConfigData& c) {
        (void)c.providerOptions();
        (void)c.providerConfig();
    });
    readAndWrite<HtpReport>(json);
    readAndWrite<ResearchGroup>(json);
    readAndWrite<qd::research::ResearchProjectDetail>(json);
    readAndWrite<qd::research::ResearchStatistic>(json);
    readAndWrite<qd::research::TaskScheduleQueryRes>(json, [](const qd::research::TaskScheduleQueryRes& r) {
        if (r.taskConfig) {
            (void)r.taskConfig->rule();
        }
    });
    try {
        (void)UserDataFactory::shared().read(json);
    } catch (const JsonError&) {
    }
    if (json.is_object()) {
        const auto phases = json.find("phases");
        if (phases != json.end() && phases->is_string()) {
            (void)ResearchPhases::parse(QString::fromStdString(phases->get<std::string>()));
        }
    }
    return 0;
}
