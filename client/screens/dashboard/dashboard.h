#pragma once

#include "framework/models/paging/page_result.h"
#include "models/research/user_quiz_simple.h"
#include "models/research/user_summary_simple.h"
#include "research/models/research_project.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qd::models {
class SubjectApi;
struct UserSession;
struct UserSubject;
}  // namespace qd::models

namespace qd::client {

class ResearchApi;
class RecordLinesChart;

// The research workbench's home page "/dashboard": the slogan, the research assistant's entry, five
// counters of the account's research data, the daily line of answers and entries, and the ten most
// recent answers and entries of the counted groups. A recent record's chevron opens its subject;
// "查看更多" opens the full lists; the version menu at the top right switches the network.
//
// The figures are asked for once, after the first frame; both record pages then load at the same
// time. Replies that arrive after the page has gone are dropped.
class Dashboard : public QWidget {
    Q_OBJECT

public:
    using QuizPage = framework::PageResult<models::UserQuizSimple>;
    using SummaryPage = framework::PageResult<models::UserSummarySimple>;
    // Builds the history dialog's session list for the account: it lists the account's assistant
    // sessions (subject -1, table type 43), selects the first once loaded and calls `onSelected`
    // with every session it selects.
    using SessionListFactory =
        std::function<QWidget*(qint64 userId, std::function<void(const models::UserSession&)> onSelected)>;

    struct Services {
        std::shared_ptr<ResearchApi> researchApi;
        std::shared_ptr<models::SubjectApi> subjectApi;
        // Makes the subject the research store's current subject.
        std::function<void(const models::UserSubject&)> setCurrentSubject;
        // Pushes a route with an extra object.
        std::function<void(const QString&, const QVariant&)> push;
        std::function<qint64()> userId;
        // The id of the account's first assistant, from the assistant store when one is registered;
        // none without a store or without assistants.
        std::function<std::optional<QString>()> firstKivoId;
        // The session list of the history dialog; without one the dialog shows an empty list.
        SessionListFactory sessionList;
        // Opens the network switch dialog over the page.
        std::function<void(QWidget*)> switchNetwork;
        // Words of the current edition.
        QString researchProjectName = QStringLiteral("科研");
        QString subject = QStringLiteral("被试");
    };

    // One item of the version menu: its text, the value it reports and whether it can be chosen.
    struct MenuItem {
        QString text;
        QString value;
        bool enabled = true;
    };

    explicit Dashboard(Services services, QWidget* parent = nullptr);
    ~Dashboard() override;

    // --- State --------------------------------------------------------------------------------
    const std::optional<research::ResearchStatistic>& statistic() const { return statistic_; }
    const std::optional<QuizPage>& recentAnswers() const { return answers_; }
    const std::optional<SummaryPage>& recentEntries() const { return entries_; }
    // The groups both record pages asked for: the figures' groups, or [-2] when there are none.
    const QList<qint64>& pageGroups() const { return pageGroups_; }
    // The counters' labels and values, in their order.
    QList<std::pair<QString, QString>> counters() const;
    RecordLinesChart* chart() const { return chart_; }

    // "版本: " and the environment: "外网", "内网" or "院内模拟".
    static QString versionText();
    QList<MenuItem> versionMenuItems() const;
    void chooseVersionMenuItem(const QString& value);
    QWidget* versionButton() const { return versionButton_; }

    // --- Actions ------------------------------------------------------------------------------
    // Opens the subject of a recent answer (by its twin id) or entry (by its archive id); records
    // of no enrolled subject toast "无法查看未入组数据".
    void openAnswer(const models::UserQuizSimple& answer);
    void openEntry(const models::UserSummarySimple& entry);
    // The assistant entry's send action: opens the assistant's chat with the trimmed prompt, or
    // its latest conversation when the prompt is blank.
    void openResearchKivoChat(QString prompt, std::optional<QString> kivoId = std::nullopt);
    // The assistant entry's history action: the "历史会话" dialog and "继续会话".
    void openResearchKivoHistory(std::optional<QString> kivoId = std::nullopt);
    std::optional<QString> resolveTargetKivoId() const;
    // The session's uuid, else the text "uuid" of its detail's JSON object; none otherwise.
    static std::optional<QString> extractUuidFromSession(const models::UserSession& session);

    QWidget* home() const { return home_; }

signals:
    // After every rebuild of the page's content.
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildCounters();
    QWidget* buildChart();
    QWidget* buildRecentBlock();
    QWidget* buildAnswers();
    QWidget* buildEntries();
    void openSubject(qint64 subjectId);
    void showVersionMenu();
    void layoutLayers();

    static QCoro::Task<> load(QPointer<Dashboard> self, Services services);
    // Keeps a record page in `slot` once it arrives, while the page is still shown.
    template <class Page>
    static QCoro::Task<> keepPage(QPointer<Dashboard> self, QCoro::Task<Page> request,
                                  std::optional<Page> Dashboard::*slot);
    static QCoro::Task<> fetchSubject(QPointer<Dashboard> self, std::shared_ptr<models::SubjectApi> api,
                                      qint64 id);
    void showHistory(const QString& kivoId);

    Services services_;
    std::optional<research::ResearchStatistic> statistic_;
    std::optional<QuizPage> answers_;
    std::optional<SummaryPage> entries_;
    QList<qint64> pageGroups_;

    QWidget* glow_ = nullptr;
    QWidget* picture_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* home_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* versionButton_ = nullptr;
    RecordLinesChart* chart_ = nullptr;
};

}  // namespace qd::client
