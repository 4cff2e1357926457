#pragma once

#include "framework/core/json.h"
#include "framework/core/observable.h"
#include "framework/models/user_data/common_user_data.h"
#include "framework/models/user_data/user_task.h"
#include "models/clinical/clinical_records.h"
#include "models/clinical/user_profile.h"
#include "models/nodes/agent_node_data.h"
#include "models/nodes/control_node_data.h"
#include "models/scoring/score_dim_item.h"
#include "models/stores/store_support.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace qd::models {

// What the clinical screens share about the clinician's patients. A holder: nothing changes its
// values after start-up, so the patient lists load their departments themselves and the to-do
// synchronisation finds no active clinical user here. One per process.
class AssistantStore : public QObject {
    Q_OBJECT

public:
    explicit AssistantStore(QObject* parent = nullptr);
    ~AssistantStore() override;

    const framework::Observable<bool>& isLoading() const { return isLoading_; }
    const framework::Observable<bool>& inputFocus() const { return inputFocus_; }
    const framework::Observable<bool>& profileEditing() const { return profileEditing_; }
    const framework::Observable<bool>& editingRecord() const { return editingRecord_; }
    const framework::Observable<bool>& progressVisible() const { return progressVisible_; }
    const framework::Observable<framework::Json>& profileData() const { return profileData_; }
    const framework::Observable<int>& recordPageKey() const { return recordPageKey_; }
    const framework::Observable<bool>& autoRefreshRecords() const { return autoRefreshRecords_; }
    const framework::Observable<int>& countTextNoAttribution() const { return countTextNoAttribution_; }
    const framework::Observable<QList<UserProfile>>& profileList() const { return profileList_; }
    const framework::Observable<std::optional<UserProfile>>& profile() const { return profile_; }
    const framework::Observable<std::optional<UserProfile>>& overrideProfile() const {
        return overrideProfile_;
    }
    const framework::Observable<QString>& inputText() const { return inputText_; }
    const framework::Observable<framework::Json>& userMergeStat() const { return userMergeStat_; }
    const framework::Observable<QList<ClinicalInquiry>>& clinicalInquiries() const {
        return clinicalInquiries_;
    }
    const framework::Observable<std::optional<ClinicalInquiry>>& clinicalInquiry() const {
        return clinicalInquiry_;
    }
    const framework::Observable<std::optional<ClinicalRecord>>& clinicalRecord() const {
        return clinicalRecord_;
    }
    const framework::Observable<QList<framework::UserTask>>& userTasks() const { return userTasks_; }
    const framework::Observable<QList<RecordItemData>>& medicalContents() const { return medicalContents_; }
    const framework::Observable<framework::Json>& profileContents() const { return profileContents_; }
    const framework::Observable<framework::Json>& createRequestBody() const { return createRequestBody_; }
    const framework::Observable<framework::Json>& allInquiryPage() const { return allInquiryPage_; }
    const framework::Observable<framework::Json>& preSessionDetail() const { return preSessionDetail_; }
    const framework::Observable<framework::Json>& clinicalSessionDetail() const {
        return clinicalSessionDetail_;
    }
    const framework::Observable<QList<ConfigDeptNodeData>>& inpatientDept() const { return inpatientDept_; }
    const framework::Observable<QList<ConfigDeptNodeData>>& outpatientDept() const { return outpatientDept_; }
    const framework::Observable<QMap<QString, QList<ScoreDimItemsInfo>>>& scoringConfig() const {
        return scoringConfig_;
    }
    const framework::Observable<QList<framework::CommonUserData>>& userDataList() const {
        return userDataList_;
    }

    // Read the department lists (observe them to follow these).
    bool inpatientDeptIsEmpty() const { return inpatientDept_.get().isEmpty(); }
    bool outpatientDeptIsEmpty() const { return outpatientDept_.get().isEmpty(); }

    // "name: value" per field; records by kind only. Never logged.
    QString description() const;

private:
    StoreActions actions_{QStringLiteral("_AssistantStore")};
    framework::Observable<bool> isLoading_{true};
    framework::Observable<bool> inputFocus_{false};
    framework::Observable<bool> profileEditing_{false};
    framework::Observable<bool> editingRecord_{false};
    framework::Observable<bool> progressVisible_{false};
    framework::Observable<framework::Json> profileData_;
    framework::Observable<int> recordPageKey_{0};
    framework::Observable<bool> autoRefreshRecords_{true};
    framework::Observable<int> countTextNoAttribution_{0};
    framework::Observable<QList<UserProfile>> profileList_;
    framework::Observable<std::optional<UserProfile>> profile_;
    framework::Observable<std::optional<UserProfile>> overrideProfile_;
    framework::Observable<QString> inputText_;
    framework::Observable<framework::Json> userMergeStat_;
    framework::Observable<QList<ClinicalInquiry>> clinicalInquiries_;
    framework::Observable<std::optional<ClinicalInquiry>> clinicalInquiry_;
    framework::Observable<std::optional<ClinicalRecord>> clinicalRecord_;
    framework::Observable<QList<framework::UserTask>> userTasks_;
    framework::Observable<QList<RecordItemData>> medicalContents_;
    framework::Observable<framework::Json> profileContents_{framework::Json::object()};
    framework::Observable<framework::Json> createRequestBody_{framework::Json::object()};
    framework::Observable<framework::Json> allInquiryPage_;
    framework::Observable<framework::Json> preSessionDetail_;
    framework::Observable<framework::Json> clinicalSessionDetail_;
    framework::Observable<QList<ConfigDeptNodeData>> inpatientDept_;
    framework::Observable<QList<ConfigDeptNodeData>> outpatientDept_;
    framework::Observable<QMap<QString, QList<ScoreDimItemsInfo>>> scoringConfig_;
    framework::Observable<QList<framework::CommonUserData>> userDataList_;
};

}  // namespace qd::models
