#include "client/stores/research_store.h"

#include "client/data/research_repository.h"
#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/dio_exception.h"
#include "framework/stores/error_store.h"
#include "framework/stores/store_description.h"

#include <QPointer>

namespace qd::client {

using framework::describeValue;
using framework::Json;
using framework::ObservableBatch;
using models::describeKind;
using models::storeAssign;
using models::UserSubject;

ResearchStore::ResearchStore(std::shared_ptr<ResearchRepository> repository, framework::Clock& clock, QObject* parent)
    : QObject(parent),
      repository_(std::move(repository)),
      errorStore_(std::make_unique<framework::ErrorStore>(clock)) {
    actions_.nameFields({{&isLoading_, "isLoading"},
                         {&createRequestBody_, "createRequestBody"},
                         {&adsPatientDetailTmp_, "adsPatientDetailTmp"},
                         {&adsPatientPageQuery_, "adsPatientPageQuery"},
                         {&userSubject_, "userSubject"},
                         {&subjectPage_, "subjectPage"}});
}

ResearchStore::~ResearchStore() = default;

void ResearchStore::setLoading(bool value) {
    actions_.run("setLoading", [&](ObservableBatch& batch) { storeAssign(batch, isLoading_, value); });
}

void ResearchStore::setAdsPatientPageQuery(std::optional<AdsPatientPageQuery> query) {
    actions_.run("setAdsPatientPageQuery",
                 [&](ObservableBatch& batch) { storeAssign(batch, adsPatientPageQuery_, std::move(query)); });
}

void ResearchStore::setAdsPatientDetailTmp(std::optional<models::AdsPatientDetail> detail) {
    actions_.run("setAdsPatientDetailTmp",
                 [&](ObservableBatch& batch) { storeAssign(batch, adsPatientDetailTmp_, std::move(detail)); });
}

void ResearchStore::setUserSubject(std::optional<UserSubject> subject) {
    ObservableBatch batch;
    storeAssign(batch, userSubject_, std::move(subject));
}

void ResearchStore::setSubjectPage(std::optional<SubjectPage> page) {
    // A page has no JSON form to compare by: every write is a change.
    ObservableBatch batch;
    batch.set(subjectPage_, std::move(page));
}

void ResearchStore::setCreateRequestBody(Json body) {
    ObservableBatch batch;
    storeAssign(batch, createRequestBody_, std::move(body));
}

QCoro::Task<UserSubject> ResearchStore::keepSubject(const char* action, QCoro::Task<UserSubject> call) {
    QPointer<ResearchStore> self(this);
    const quint64 generation = accountGeneration_;
    std::optional<UserSubject> subject;
    try {
        subject = co_await std::move(call);
    } catch (const framework::DioException& error) {
        if (self) {
            self->errorStore_->setErrorMessage(framework::DioErrorUtil::handleError(error));
        }
        throw;
    }
    if (self && self->accountGeneration_ == generation) {
        self->actions_.run(action, [&](ObservableBatch& batch) { storeAssign(batch, self->userSubject_, subject); });
    }
    co_return *subject;
}

QCoro::Task<UserSubject> ResearchStore::updateAssistantId(qint64 subjectId, qint64 newAssistantId) {
    return keepSubject("updateAssistantId", repository_->updateAssistantId(subjectId, newAssistantId));
}

QCoro::Task<UserSubject> ResearchStore::updateResearchId(qint64 subjectId, qint64 newResearchId) {
    return keepSubject("updateResearchId", repository_->updateResearchId(subjectId, newResearchId));
}

void ResearchStore::resetAccountData() {
    ++accountGeneration_;
    actions_.run("resetAccountData", [&](ObservableBatch& batch) {
        storeAssign(batch, isLoading_, false);
        storeAssign(batch, createRequestBody_, Json::object());
        storeAssign(batch, adsPatientDetailTmp_, std::optional<models::AdsPatientDetail>());
        storeAssign(batch, adsPatientPageQuery_, std::optional<AdsPatientPageQuery>());
        storeAssign(batch, userSubject_, std::optional<UserSubject>());
        if (subjectPage_.get()) {
            batch.set(subjectPage_, std::optional<SubjectPage>());
        }
    });
}

QString ResearchStore::description() const {
    return framework::StoreDescription()
        .add(u"isLoading", describeValue(isLoading_.get()))
        .add(u"createRequestBody", createRequestBody_.get().empty() ? QStringLiteral("{}") : QStringLiteral("{...}"))
        .add(u"adsPatientDetailTmp", describeKind(adsPatientDetailTmp_.get(), "AdsPatientDetail"))
        .add(u"adsPatientPageQuery", describeKind(adsPatientPageQuery_.get(), "AdsPatientPageQuery"))
        .add(u"userSubject", describeKind(userSubject_.get(), "UserSubject"))
        .add(u"subjectPage", describeKind(subjectPage_.get(), "PageResult<UserSubject>"))
        .text();
}

}  // namespace qd::client
