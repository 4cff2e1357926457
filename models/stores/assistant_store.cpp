#include "models/stores/assistant_store.h"

#include "framework/stores/store_description.h"

namespace qd::models {

using framework::describeValue;

namespace {

// A JSON map as "{key: value, ...}".
QString describeJsonMap(const framework::Json& map) {
    QStringList entries;
    for (const auto& entry : map.items()) {
        const framework::Json& value = entry.value();
        entries << framework::toQString(entry.key()) + QStringLiteral(": ") +
                       framework::toQString(
                           value.is_string()
                               ? value.get<std::string>()
                               : value.dump(-1, ' ', false, framework::Json::error_handler_t::replace));
    }
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

AssistantStore::AssistantStore(QObject* parent) : QObject(parent) {
    actions_.nameFields({{&isLoading_, "isLoading"},
                         {&inputFocus_, "inputFocus"},
                         {&profileEditing_, "profileEditing"},
                         {&editingRecord_, "editingRecord"},
                         {&progressVisible_, "progressVisible"},
                         {&profileData_, "profileData"},
                         {&recordPageKey_, "recordPageKey"},
                         {&autoRefreshRecords_, "autoRefreshRecords"},
                         {&countTextNoAttribution_, "countTextNoAttribution"},
                         {&profileList_, "profileList"},
                         {&profile_, "profile"},
                         {&overrideProfile_, "overrideProfile"},
                         {&inputText_, "inputText"},
                         {&userMergeStat_, "userMergeStat"},
                         {&clinicalInquiries_, "clinicalInquiries"},
                         {&clinicalInquiry_, "clinicalInquiry"},
                         {&clinicalRecord_, "clinicalRecord"},
                         {&userTasks_, "userTasks"},
                         {&medicalContents_, "medicalContents"},
                         {&profileContents_, "profileContents"},
                         {&createRequestBody_, "createRequestBody"},
                         {&allInquiryPage_, "allInquiryPage"},
                         {&preSessionDetail_, "preSessionDetail"},
                         {&clinicalSessionDetail_, "clinicalSessionDetail"},
                         {&inpatientDept_, "inpatientDept"},
                         {&outpatientDept_, "outpatientDept"},
                         {&scoringConfig_, "scoringConfig"},
                         {&userDataList_, "userDataList"}});
}

AssistantStore::~AssistantStore() = default;

QString AssistantStore::description() const {
    return framework::StoreDescription()
        .add(u"isLoading", describeValue(isLoading_.get()))
        .add(u"inputFocus", describeValue(inputFocus_.get()))
        .add(u"profileEditing", describeValue(profileEditing_.get()))
        .add(u"editingRecord", describeValue(editingRecord_.get()))
        .add(u"progressVisible", describeValue(progressVisible_.get()))
        .add(u"profileData", describeKind(profileData_.get(), "Object"))
        .add(u"recordPageKey", describeValue(recordPageKey_.get()))
        .add(u"autoRefreshRecords", describeValue(autoRefreshRecords_.get()))
        .add(u"countTextNoAttribution", describeValue(countTextNoAttribution_.get()))
        .add(u"profileList", describeList(profileList_.get(), "UserProfile"))
        .add(u"profile", describeKind(profile_.get(), "UserProfile"))
        .add(u"overrideProfile", describeKind(overrideProfile_.get(), "UserProfile"))
        .add(u"inputText", describeValue(inputText_.get()))
        .add(u"userMergeStat", describeKind(userMergeStat_.get(), "UserMergeStat"))
        .add(u"clinicalInquiries", describeList(clinicalInquiries_.get(), "ClinicalInquiry"))
        .add(u"clinicalInquiry", describeKind(clinicalInquiry_.get(), "ClinicalInquiry"))
        .add(u"clinicalRecord", describeKind(clinicalRecord_.get(), "ClinicalRecord"))
        .add(u"userTasks", describeList(userTasks_.get(), "UserTask"))
        .add(u"medicalContents", describeList(medicalContents_.get(), "RecordItemData"))
        .add(u"profileContents", describeJsonMap(profileContents_.get()))
        .add(u"createRequestBody", describeJsonMap(createRequestBody_.get()))
        .add(u"allInquiryPage", describeKind(allInquiryPage_.get(), "PageResult"))
        .add(u"preSessionDetail", describeKind(preSessionDetail_.get(), "Object"))
        .add(u"clinicalSessionDetail", describeKind(clinicalSessionDetail_.get(), "Object"))
        .add(u"inpatientDept", describeList(inpatientDept_.get(), "ConfigDeptNodeData"))
        .add(u"outpatientDept", describeList(outpatientDept_.get(), "ConfigDeptNodeData"))
        .add(u"scoringConfig", describeListMap(scoringConfig_.get(), "ScoreDimItemsInfo"))
        .add(u"userDataList", describeList(userDataList_.get(), "CommonUserData"))
        .text();
}

}  // namespace qd::models
