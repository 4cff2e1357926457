#pragma once

#include "framework/config/deployment_settings.h"

#include <QString>
#include <QStringView>

#include <chrono>
#include <span>
#include <string_view>

namespace qd::framework {

// Which base address an endpoint stands behind.
enum class EndpointBase { Rest, Upload };

// One backend operation: a base address and a fixed path behind it. The address is joined at each
// use, so an environment switch moves every endpoint at once, including ones used before it.
class Endpoint {
public:
    constexpr Endpoint(EndpointBase base, std::u16string_view path) : base_(base), path_(path) {}

    constexpr EndpointBase base() const { return base_; }
    // The path behind the base address, e.g. "/auth/loginByPwd".
    QString path() const { return QStringView(path_.data(), qsizetype(path_.size())).toString(); }
    // The current base address followed by the path.
    QString url() const;

private:
    EndpointBase base_;
    std::u16string_view path_;
};

// The endpoint lists below drive both the members and the catalogue, so a member's name and its
// path cannot drift apart. O is the owning table; P(O, prefix, member): the family prefix followed
// by the member's name; X(O, member, path): a path of its own; U(O, prefix, member): like P, on the
// upload base address.

#define QD_GENERAL_ENDPOINTS(O, P, X, U)                                              \
    X(O, checkAuth, "/auth/checkH5Auth")                                              \
    P(O, "/auth/", loginByPwd)                                                        \
    P(O, "/auth/", queryMyPermission)                                                 \
    P(O, "/auth/", queryUserStatus)                                                   \
    P(O, "/auth/", refreshToken)                                                      \
    P(O, "/auth/", registerByPwd)                                                     \
    P(O, "/auth/", sendSms)                                                           \
    P(O, "/auth/", verifyPassword)                                                    \
    P(O, "/auth/", verifySms)                                                         \
    X(O, appInit, "/index/init")                                                      \
    P(O, "/workbench/hospital/", loginByAccount)                                      \
    P(O, "/item/", checkUpgrade)                                                      \
    P(O, "/item/", queryEmbedding)                                                    \
    P(O, "/item/", queryIdEmbeddings)                                                 \
    P(O, "/item/", createToolsJson)                                                   \
    P(O, "/item/", forkToolsJson)                                                     \
    P(O, "/item/", getToolsJson)                                                      \
    P(O, "/item/", queryMyToolsJsonPage)                                              \
    P(O, "/item/", submitToolsJsonReview)                                             \
    P(O, "/item/", updateToolsJson)                                                   \
    P(O, "/item/", queryNavSimpleList)                                                \
    P(O, "/item/", queryAllMerchantConfig)                                            \
    P(O, "/item/", queryConfigResources)                                              \
    P(O, "/item/", queryConfigResSimples)                                             \
    P(O, "/item/", queryMerchantConfig)                                               \
    P(O, "/item/", queryNavJsonInfo)                                                  \
    P(O, "/item/oss/", getOssToken)                                                   \
    P(O, "/user/", getOssFilePath)                                                    \
    P(O, "/user/", updateNickName)                                                    \
    P(O, "/user/", addDeviceInfo)                                                     \
    P(O, "/user/", queryDeviceByMacAddress)                                           \
    P(O, "/user/", queryDeviceHistory)                                                \
    P(O, "/user/", queryDeviceInfo)                                                   \
    P(O, "/user/", queryDeviceMergeData)                                              \
    P(O, "/user/", queryDeviceMergeDataDetail)                                        \
    P(O, "/user/", queryDevicePage)                                                   \
    P(O, "/user/", reportDeviceBattery)                                               \
    X(O, reportDeviceTransferTime, "/user/reportTransferTime")                        \
    X(O, reportDynamicHR, "/user/reportDeviceDynamicHeart")                           \
    X(O, reportHRV, "/user/reportDeviceHrv")                                          \
    X(O, reportSleep, "/user/reportDeviceSleep")                                      \
    X(O, reportSpo2Record, "/user/reportDeviceBloodOxygen")                           \
    X(O, reportStaticHR, "/user/reportDeviceStaticHeart")                             \
    X(O, reportStepDetail, "/user/reportDeviceStepDetail")                            \
    X(O, reportTemperatureRecord, "/user/reportDeviceTemperature")                    \
    X(O, reportTotalStep, "/user/reportDeviceTotalStep")                              \
    P(O, "/user/", resetDevice)                                                       \
    P(O, "/user/", updateDeviceInfo)                                                  \
    P(O, "/user/", queryDeviceHealthMetadata)                                         \
    P(O, "/user/", queryFormMetadataList)                                             \
    P(O, "/user/", queryGroupFormList)                                                \
    P(O, "/user/", queryGroupQuizList)                                                \
    P(O, "/user/", queryMultiDeviceHealthTableRows)                                   \
    P(O, "/user/", queryQuizMetadataList)                                             \
    P(O, "/user/", queryUserFormList)                                                 \
    P(O, "/user/", queryUserQuizList)                                                 \
    P(O, "/user/", queryExpertInfo)                                                   \
    P(O, "/user/", deleteUserSession)                                                 \
    P(O, "/user/", queryUserSession)                                                  \
    P(O, "/user/", queryUserSessionByUuid)                                            \
    P(O, "/user/", queryUserSessionPage)                                              \
    P(O, "/user/", saveUserSession)                                                   \
    P(O, "/user/", changeUserTaskStatus)                                              \
    P(O, "/user/", changeUserTaskStatusAll)                                           \
    P(O, "/user/", addComment)                                                        \
    P(O, "/user/", addUserTask)                                                       \
    P(O, "/user/", getServerTime)                                                     \
    P(O, "/user/", queryComments)                                                     \
    P(O, "/user/", querySimpleUserDataByJsonIds)                                      \
    P(O, "/user/", queryTaskStatusList)                                               \
    X(O, queryUserListByStatus, "/user/queryUserList")                                \
    P(O, "/user/", queryUserMergeDaily)                                               \
    P(O, "/user/", queryUserMergeTask)                                                \
    P(O, "/user/", queryUserQuizDataDetails)                                          \
    X(O, queryUserReportDetail, "/user/report_detail")                                \
    P(O, "/user/", queryUserTaskPage)                                                 \
    P(O, "/user/", queryUserTaskPageWithUndoneCnt)                                    \
    P(O, "/user/", saveQuizReport)                                                    \
    P(O, "/user/", settle)                                                            \
    P(O, "/user/", updateHtpReport)                                                   \
    P(O, "/workbench/", addStudioAgent)                                               \
    P(O, "/workbench/", queryMerchantStudioAgents)                                    \
    P(O, "/workbench/", queryStudioAgent)                                             \
    P(O, "/workbench/", reviewStudioAgent)                                            \
    P(O, "/workbench/", updateStudioAgentInterval)                                    \
    P(O, "/workbench/", updateStudioAgentStatus)                                      \
    P(O, "/workbench/", updateStudioAgentSubscribe)                                   \
    P(O, "/workbench/", updateStudioAgentTask)                                        \
    P(O, "/workbench/", updateStudioAgentTemplate)                                    \
    P(O, "/workbench/", updateStudioAgentTriggers)                                    \
    P(O, "/workbench/", pullKivoDreamSync)                                            \
    P(O, "/workbench/", pushKivoDreamSync)                                            \
    P(O, "/workbench/", queryKivoActivityList)                                        \
    P(O, "/workbench/", queryKivoConfig)                                              \
    P(O, "/workbench/", queryKivoMemoryList)                                          \
    P(O, "/workbench/", queryKivoProfileList)                                         \
    P(O, "/workbench/", saveKivoActivity)                                             \
    P(O, "/workbench/", saveKivoConfig)                                               \
    P(O, "/workbench/", saveKivoMemory)                                               \
    P(O, "/workbench/", saveKivoProfile)                                              \
    P(O, "/workbench/", addStudioDataset)                                             \
    P(O, "/workbench/", globalCodeExist)                                              \
    P(O, "/workbench/", queryStudioDataset)                                           \
    P(O, "/workbench/", queryStudioDatasets)                                          \
    P(O, "/workbench/", downloadSubjectData)                                          \
    P(O, "/workbench/", distributeSingleTask)                                         \
    P(O, "/workbench/", distributeSubjectTask)                                        \
    P(O, "/workbench/", distributeUserGroupTask)                                      \
    P(O, "/workbench/", queryOraPatientMetadata)                                      \
    P(O, "/workbench/", queryOraPatientsTableRows)                                    \
    P(O, "/workbench/", queryOraOutPatientRecordsSimple)                              \
    P(O, "/workbench/", queryOraPatientAdmissionsSimple)                              \
    P(O, "/workbench/", queryOraPatientDiagnosesSimple)                               \
    P(O, "/workbench/", queryOraPatientDischargesSimple)                              \
    P(O, "/workbench/", queryOraPatientExamsSimple)                                   \
    P(O, "/workbench/", queryOraPatientOrdersSimple)                                  \
    P(O, "/workbench/", queryOraPatientPage)                                          \
    P(O, "/workbench/", queryOraPatientProcessesSimple)                               \
    P(O, "/workbench/", queryOraPatientProfile)                                       \
    P(O, "/workbench/", queryOraPatientProfileSimple)                                 \
    P(O, "/workbench/", queryOraPatientTestsSimple)                                   \
    P(O, "/workbench/", queryOraPatientVisitsSimple)                                  \
    P(O, "/workbench/", queryOutPatientPage)                                          \
    X(O, praxisQueryResources, "/workbench/queryPraxisResources")                     \
    X(O, praxisQueryResourceSyncReceipt, "/workbench/queryPraxisResourceSyncReceipt") \
    X(O, praxisSyncResourceDraft, "/workbench/syncPraxisResourceDraft")               \
    P(O, "/workbench/", autoScoringList)                                              \
    P(O, "/workbench/", getTaskSchedule)                                              \
    P(O, "/workbench/", patientDetail)                                                \
    P(O, "/workbench/", patientPage)                                                  \
    P(O, "/workbench/", patientRating)                                                \
    P(O, "/workbench/", queryAdmissionRecord)                                         \
    P(O, "/workbench/", recordInquiryDelete)                                          \
    P(O, "/workbench/", recordInquiryPage)                                            \
    P(O, "/workbench/", recordInquirySave)                                            \
    P(O, "/workbench/", recordInquiryUpdate)                                          \
    P(O, "/workbench/", recordScoring)                                                \
    P(O, "/workbench/", recordScoringList)                                            \
    P(O, "/workbench/", recordScoringListSimple)                                      \
    P(O, "/workbench/", scoringManualDelete)                                          \
    P(O, "/workbench/", updatePatientCode)                                            \
    P(O, "/workbench/", queryStudioResources)                                         \
    P(O, "/workbench/", updateStudioResource)                                         \
    P(O, "/workbench/", queryScoringConfig)                                           \
    P(O, "/workbench/", recordScoringPage)                                            \
    P(O, "/workbench/", scoringInputDelete)                                           \
    P(O, "/workbench/", gptCompletionsPage)                                           \
    P(O, "/workbench/", queryTaskTimerList)                                           \
    P(O, "/workbench/", queryTaskTriggerList)                                         \
    P(O, "/workbench/", addStudioTemplate)                                            \
    P(O, "/workbench/", queryStudioTemplate)                                          \
    P(O, "/workbench/", queryStudioTemplateNodes)                                     \
    P(O, "/workbench/", queryStudioTemplates)                                         \
    P(O, "/workbench/", queryStudioTemplatesByType)                                   \
    P(O, "/workbench/", updateStudioTemplateNodes)                                    \
    P(O, "/workbench/", updateStudioTemplateStatus)

#define QD_RESEARCH_ENDPOINTS(O, P, X, U)              \
    P(O, "/workbench/", queryCompareData)              \
    P(O, "/workbench/", queryCompareDatasets)          \
    P(O, "/workbench/", addResearchMember)             \
    P(O, "/workbench/", changeGroupName)               \
    P(O, "/workbench/", changeTaskGroupDefault)        \
    P(O, "/workbench/", changeTaskGroupStatus)         \
    P(O, "/workbench/", createResearchGroup)           \
    P(O, "/workbench/", createResearchProject)         \
    P(O, "/workbench/", deleteResearchMember)          \
    P(O, "/workbench/", queryResearchMembers)          \
    P(O, "/workbench/", queryResearchProjectDetail)    \
    P(O, "/workbench/", queryResearchProjectList)      \
    P(O, "/workbench/", queryResearchSchedule)         \
    P(O, "/workbench/", queryResearchTaskGroup)        \
    P(O, "/workbench/", querySubjectDataDetail)        \
    P(O, "/workbench/", querySubjectDataSimple)        \
    P(O, "/workbench/", updateResearchGroup)           \
    P(O, "/workbench/", updateResearchProject)         \
    P(O, "/workbench/", queryAdmissionPage)            \
    P(O, "/workbench/", queryResearchTaskPage)         \
    P(O, "/workbench/", querySubjectQuizDetailList)    \
    P(O, "/workbench/", querySubjectQuizPage)          \
    P(O, "/workbench/", querySubjectReportPage)        \
    P(O, "/workbench/", querySubjectSummaryDetailList) \
    P(O, "/workbench/", querySubjectSummaryPage)       \
    P(O, "/workbench/", queryTaskSchedule)             \
    P(O, "/workbench/", queryTaskSchedulePage)         \
    P(O, "/workbench/", randomAdmissionList)           \
    P(O, "/workbench/", refreshSubjectActivity)        \
    P(O, "/workbench/", researchStatistic)             \
    P(O, "/workbench/", runTaskScheduleTest)           \
    P(O, "/workbench/", taskScheduleCreate)            \
    P(O, "/workbench/", taskScheduleStatusChange)      \
    P(O, "/workbench/", taskScheduleUpdate)            \
    P(O, "/workbench/", updateAssistantId)             \
    P(O, "/workbench/", updateResearchId)              \
    P(O, "/workbench/", bindClinicalToSubject)         \
    P(O, "/workbench/", createUserSubject)             \
    P(O, "/workbench/", downloadSubjectCollect)        \
    P(O, "/workbench/", hideSubjectCollect)            \
    P(O, "/workbench/", queryClinicalSubjects)         \
    P(O, "/workbench/", queryCollectPage)              \
    P(O, "/workbench/", queryResearchGroups)           \
    P(O, "/workbench/", querySubjectById)              \
    P(O, "/workbench/", querySubjectPage)              \
    P(O, "/workbench/", updateCollectRemark)           \
    P(O, "/workbench/", updateUserSubject)             \
    U(O, "/workbench/", createSubjectCollect)          \
    U(O, "/workbench/", transferSubjectAudio)          \
    U(O, "/workbench/", uploadSubjectAudio)            \
    U(O, "/workbench/", uploadSubjectPicture)

#define QD_HOSPITAL_ENDPOINTS(O, P, X, U)          \
    P(O, "/workbench/", queryDeptListByType)       \
    P(O, "/workbench/", queryOraPatientAdmission)  \
    P(O, "/workbench/", queryOraPatientDischarge)  \
    P(O, "/workbench/", queryOraPatientProcess)    \
    P(O, "/workbench/", queryOraPatientTestDetail) \
    P(O, "/workbench/", queryOutPatientRecord)     \
    X(O, switchCreateUserProfile, "/workbench/switchCreateUserClinical")

#define QD_ADMIN_ENDPOINTS(O, P, X, U)           \
    P(O, "/workbench/", importUser)              \
    P(O, "/workbench/", queryAllUserPage)        \
    P(O, "/workbench/", queryAppPermission)      \
    P(O, "/workbench/", queryAppPermissions)     \
    P(O, "/workbench/", queryUserAppPermissions) \
    P(O, "/workbench/", updateUserInfo)          \
    P(O, "/workbench/", updateUserPermission)

#define QD_CLINICAL_ENDPOINTS(O, P, X, U) P(O, "/workbench/", queryMyPatient)

#define QD_AI_STUDIO_ENDPOINTS(O, P, X, U)   \
    P(O, "/workbench/", queryChunkJsonlPage) \
    P(O, "/workbench/", uploadChunkJsonl)

// The harness administration and synchronisation calls: "/workbench/" and the call's path word.
#define QD_HARNESS_ENDPOINTS(O, P, X, U) \
    P(O, "/workbench/", queryHarnessRuntimeManifest)     \
    P(O, "/workbench/", queryHarnessManifestByLanguages) \
    P(O, "/workbench/", saveHarnessRuntimeSyncReport)    \
    P(O, "/workbench/", queryHarnessPluginPackages)      \
    P(O, "/workbench/", saveHarnessPluginPackage)        \
    P(O, "/workbench/", deleteHarnessPluginPackage)      \
    P(O, "/workbench/", queryHarnessSkillPackages)       \
    P(O, "/workbench/", saveHarnessSkillPackage)         \
    P(O, "/workbench/", deleteHarnessSkillPackage)       \
    P(O, "/workbench/", queryHarnessScenarioPackages)    \
    P(O, "/workbench/", saveHarnessScenarioPackage)      \
    P(O, "/workbench/", deleteHarnessScenarioPackage)    \
    P(O, "/workbench/", queryHarnessKbPackages)          \
    P(O, "/workbench/", queryHarnessAgentResources)      \
    P(O, "/workbench/", queryHarnessAgentPolicies)       \
    P(O, "/workbench/", saveHarnessAgentPolicy)          \
    P(O, "/workbench/", queryHarnessGlobalPolicies)      \
    P(O, "/workbench/", saveHarnessGlobalPolicy)         \
    P(O, "/workbench/", deleteHarnessGlobalPolicy)       \
    P(O, "/workbench/", queryHarnessGlobalRoutingRules)  \
    P(O, "/workbench/", saveHarnessGlobalRoutingRule)    \
    P(O, "/workbench/", queryHarnessGlobalNamespaces)    \
    P(O, "/workbench/", saveHarnessGlobalNamespace)      \
    P(O, "/workbench/", queryHarnessGlobalReleases)      \
    P(O, "/workbench/", queryHarnessManifestReleases)    \
    P(O, "/workbench/", saveHarnessGlobalRelease)        \
    P(O, "/workbench/", saveHarnessManifestRelease)      \
    P(O, "/workbench/", publishHarnessGlobalRelease)     \
    P(O, "/workbench/", rollbackHarnessGlobalRelease)    \
    P(O, "/workbench/", queryHarnessGlobalAuditLogs)     \
    P(O, "/workbench/", queryHarnessGlobalOperations)    \
    P(O, "/workbench/", queryHarnessGlobalMetrics)       \
    P(O, "/workbench/", importHarnessManifest)           \
    P(O, "/workbench/", queryHarnessManifestPreview)     \
    P(O, "/workbench/", queryHarnessManifestDelta)      

#define QD_ENDPOINT_P(owner, prefix, name) \
    static constexpr Endpoint name{EndpointBase::Rest, u"" prefix #name};
#define QD_ENDPOINT_X(owner, name, path) static constexpr Endpoint name{EndpointBase::Rest, u"" path};
#define QD_ENDPOINT_U(owner, prefix, name) \
    static constexpr Endpoint name{EndpointBase::Upload, u"" prefix #name};

// The backend's base addresses, the general endpoint table and the REST client's time-outs. The
// base addresses start at the external network's production addresses; the deployment and the
// environment selection re-point them.
class Endpoints {
public:
    Endpoints() = delete;

    // REST base address; its path ends in "/api/v1".
    static QString baseUrl;
    // Upload base address of the subject upload operations; its path ends in "/api/v1".
    static QString uploadUrl;
    // Websocket address; its path ends in "/websocket".
    static QString socketUrl;

    static constexpr std::chrono::milliseconds connectionTimeout{10'000};
    static constexpr std::chrono::milliseconds receiveTimeout{30'000};

    QD_GENERAL_ENDPOINTS(Endpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)

    // "/item/queryResources/<typeCode>/<subTypeCode>"
    static QString libraryQueryResources(int typeCode, int subTypeCode) {
        return baseUrl + QStringLiteral("/item/queryResources/") + QString::number(typeCode) + u'/' +
               QString::number(subTypeCode);
    }
    // "/item/queryQuizConfigResource/<id>"
    static QString libraryQueryQuizConfigResource(qint64 id) {
        return baseUrl + QStringLiteral("/item/queryQuizConfigResource/") + QString::number(id);
    }
    // "/item/queryToolsResource/<id>"
    static QString libraryQueryToolsResource(qint64 id) {
        return baseUrl + QStringLiteral("/item/queryToolsResource/") + QString::number(id);
    }
};

// Research projects, groups, subjects and schedules; the four subject uploads go to the upload
// base address.
class ResearchEndpoints {
public:
    ResearchEndpoints() = delete;
    QD_RESEARCH_ENDPOINTS(ResearchEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

// Hospital records.
class HospitalEndpoints {
public:
    HospitalEndpoints() = delete;
    QD_HOSPITAL_ENDPOINTS(HospitalEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

// User and permission administration.
class AdminEndpoints {
public:
    AdminEndpoints() = delete;
    QD_ADMIN_ENDPOINTS(AdminEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

class ClinicalEndpoints {
public:
    ClinicalEndpoints() = delete;
    QD_CLINICAL_ENDPOINTS(ClinicalEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

class AIStudioEndpoints {
public:
    AIStudioEndpoints() = delete;
    QD_AI_STUDIO_ENDPOINTS(AIStudioEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

// The harness client's paths, one member per path word. Like every endpoint they join the base
// address at each use, so a harness call made after an environment switch goes to the new base.
class HarnessEndpoints {
public:
    HarnessEndpoints() = delete;
    QD_HARNESS_ENDPOINTS(HarnessEndpoints, QD_ENDPOINT_P, QD_ENDPOINT_X, QD_ENDPOINT_U)
};

inline QString Endpoint::url() const {
    const QString& base = base_ == EndpointBase::Upload ? Endpoints::uploadUrl : Endpoints::baseUrl;
    QString url;
    url.reserve(base.size() + qsizetype(path_.size()));
    url.append(base);
    url.append(QStringView(path_.data(), qsizetype(path_.size())));
    return url;
}

// One fixed endpoint with the table and member that hold it; the three library addresses built
// from arguments are functions and not listed.
struct EndpointEntry {
    const char* owner;
    const char* member;
    Endpoint endpoint;
};

#define QD_ENDPOINT_ENTRY_P(owner, prefix, name) EndpointEntry{#owner, #name, owner::name},
#define QD_ENDPOINT_ENTRY_X(owner, name, path) EndpointEntry{#owner, #name, owner::name},

// Every fixed endpoint of the six tables, in table order.
inline constexpr EndpointEntry kEndpointCatalogue[] = {
    QD_GENERAL_ENDPOINTS(Endpoints, QD_ENDPOINT_ENTRY_P, QD_ENDPOINT_ENTRY_X,
                         QD_ENDPOINT_ENTRY_P) QD_RESEARCH_ENDPOINTS(ResearchEndpoints, QD_ENDPOINT_ENTRY_P,
                                                                    QD_ENDPOINT_ENTRY_X, QD_ENDPOINT_ENTRY_P)
        QD_HOSPITAL_ENDPOINTS(HospitalEndpoints, QD_ENDPOINT_ENTRY_P, QD_ENDPOINT_ENTRY_X,
                              QD_ENDPOINT_ENTRY_P)
            QD_ADMIN_ENDPOINTS(AdminEndpoints, QD_ENDPOINT_ENTRY_P, QD_ENDPOINT_ENTRY_X, QD_ENDPOINT_ENTRY_P)
                QD_CLINICAL_ENDPOINTS(ClinicalEndpoints, QD_ENDPOINT_ENTRY_P, QD_ENDPOINT_ENTRY_X,
                                      QD_ENDPOINT_ENTRY_P)
                    QD_AI_STUDIO_ENDPOINTS(AIStudioEndpoints, QD_ENDPOINT_ENTRY_P, QD_ENDPOINT_ENTRY_X,
                                           QD_ENDPOINT_ENTRY_P)};

inline std::span<const EndpointEntry> endpointCatalogue() {
    return kEndpointCatalogue;
}

#undef QD_ENDPOINT_ENTRY_X
#undef QD_ENDPOINT_ENTRY_P
#undef QD_ENDPOINT_U
#undef QD_ENDPOINT_X
#undef QD_ENDPOINT_P
#undef QD_AI_STUDIO_ENDPOINTS
#undef QD_HARNESS_ENDPOINTS
#undef QD_CLINICAL_ENDPOINTS
#undef QD_ADMIN_ENDPOINTS
#undef QD_HOSPITAL_ENDPOINTS
#undef QD_RESEARCH_ENDPOINTS
#undef QD_GENERAL_ENDPOINTS

}  // namespace qd::framework
