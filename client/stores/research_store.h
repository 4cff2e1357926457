#pragma once

#include "client/models/ads_patient_page_query.h"
#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "framework/models/paging/page_result.h"
#include "models/hospital/ads_patient.h"
#include "models/research/user_subject.h"
#include "models/stores/store_support.h"

#include <QObject>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qd::framework {
class Clock;
class ErrorStore;
}  // namespace qd::framework

namespace qd::client {

class ResearchRepository;

// The subject screens' store: the open subject, the subject list's page, the last subject form's
// values and the hospital-record state of the patient pages. Network failures of its actions go to
// its own error store (cleared after 200 ms) and fail the action; the values stay.
class ResearchStore : public QObject {
    Q_OBJECT

public:
    using SubjectPage = framework::PageResult<models::UserSubject>;

    ResearchStore(std::shared_ptr<ResearchRepository> repository, framework::Clock& clock, QObject* parent = nullptr);
    ~ResearchStore() override;

    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<framework::Json>& createRequestBody() const { return createRequestBody_; }
    const framework::Observable<std::optional<models::AdsPatientDetail>>& adsPatientDetailTmp() const {
        return adsPatientDetailTmp_;
    }
    const framework::Observable<std::optional<AdsPatientPageQuery>>& adsPatientPageQuery() const {
        return adsPatientPageQuery_;
    }
    const framework::Observable<std::optional<models::UserSubject>>& userSubject() const { return userSubject_; }
    // None: no page to show (no project or no group).
    const framework::Observable<std::optional<SubjectPage>>& subjectPage() const { return subjectPage_; }

    void setLoading(bool value);
    void setAdsPatientPageQuery(std::optional<AdsPatientPageQuery> query);
    void setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail);
    void setUserSubject(std::optional<models::UserSubject> subject);
    void setSubjectPage(std::optional<SubjectPage> page);
    // An object of the form's values.
    void setCreateRequestBody(framework::Json body);

    // The returned subject becomes `userSubject`.
    QCoro::Task<models::UserSubject> updateAssistantId(qint64 subjectId, qint64 newAssistantId);
    QCoro::Task<models::UserSubject> updateResearchId(qint64 subjectId, qint64 newResearchId);

    framework::ErrorStore& errorStore() const { return *errorStore_; }

    // The account teardown: the open subject, the page, the form values and the patient state go;
    // a subject change still under way for the previous account is dropped when it arrives.
    void resetAccountData();

    QString description() const;

private:
    QCoro::Task<models::UserSubject> keepSubject(const char* action, QCoro::Task<models::UserSubject> call);

    std::shared_ptr<ResearchRepository> repository_;
    std::unique_ptr<framework::ErrorStore> errorStore_;
    models::StoreActions actions_{QStringLiteral("_ResearchStore")};
    quint64 accountGeneration_ = 0;
    framework::Observable<bool> isLoading_{false};
    framework::Observable<framework::Json> createRequestBody_{framework::Json::object()};
    framework::Observable<std::optional<models::AdsPatientDetail>> adsPatientDetailTmp_;
    framework::Observable<std::optional<AdsPatientPageQuery>> adsPatientPageQuery_;
    framework::Observable<std::optional<models::UserSubject>> userSubject_;
    framework::Observable<std::optional<SubjectPage>> subjectPage_;
};

}  // namespace qd::client
