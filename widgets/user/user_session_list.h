#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QScrollArea;

namespace qd::framework {
class Clock;
struct PromptItemData;
}  // namespace qd::framework

namespace qd::models {
class SessionApi;
struct UserSession;
}  // namespace qd::models

namespace qd::widgets {

// One user's stored language-model conversations (table type 43): a paged list with relative
// creation times, the selected session's messages, and deletion that puts the row back when the
// server refuses. Every session shown is reported through `onSelect`; only the last selection's
// reply counts, a superseded one is dropped. Below 600 wide the list becomes a drop-down.
class UserSessionList : public QWidget {
    Q_OBJECT

public:
    using OnSelect = std::function<void(const models::UserSession&)>;

    UserSessionList(qint64 userId, qint64 twinId, std::shared_ptr<models::SessionApi> api, qint64 tableType,
                    OnSelect onSelect, framework::Clock& clock, QWidget* parent = nullptr);
    ~UserSessionList() override;

    // "刚刚", "N 分钟前", "N 小时前", "N 天前", else the local "M/d"; "" for no time.
    static QString formatRelativeTime(qint64 createTime, qint64 nowMs);
    // Local "yyyy-MM-dd HH:mm"; "" for no time.
    static QString formatDateTime(qint64 createTime);

    const QList<models::UserSession>& sessions() const { return sessions_; }
    const models::UserSession* selected() const;
    const QList<framework::PromptItemData>& messages() const { return messages_; }
    bool isLoading() const { return loading_; }
    bool hasMore() const { return hasMore_; }

    // The next page ("加载更多"); nothing while a load runs.
    void loadMore();
    // Shows the session with `id` once its record has been read.
    void selectSession(qint64 id);
    // Asks "确认删除" and deletes on yes.
    void askDelete(qint64 id);
    // Deletes at once, optimistically: the row returns when the server refuses.
    QCoro::Task<> deleteSession(qint64 id);

    // Probes for tests.
    QAbstractButton* loadMoreButton() const { return loadMore_; }
    QComboBox* dropDown() const { return dropDown_; }
    QWidget* detailPane() const { return detail_; }
    QList<QWidget*> rows() const { return rows_; }

protected:
    // A theme change rebuilds with the new colours.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> loadSessions(bool refresh);
    QCoro::Task<> selectSessionTask(qint64 id);
    void rebuild();
    QWidget* buildList();
    QWidget* buildDetail(bool wide);
    QWidget* buildMessage(const framework::PromptItemData& message);
    bool isNarrow() const;

    qint64 userId_;
    qint64 twinId_;
    std::shared_ptr<models::SessionApi> api_;
    OnSelect onSelect_;
    framework::Clock& clock_;

    QList<models::UserSession> sessions_;
    std::unique_ptr<models::UserSession> selected_;
    QList<framework::PromptItemData> messages_;
    bool loading_ = false;
    bool hasMore_ = false;
    int nextPage_ = 1;
    // Counts selections; a reply for an earlier one is dropped.
    quint64 selection_ = 0;

    std::optional<bool> builtNarrow_;
    QWidget* content_ = nullptr;
    QAbstractButton* loadMore_ = nullptr;
    QComboBox* dropDown_ = nullptr;
    QWidget* detail_ = nullptr;
    QScrollArea* messagePane_ = nullptr;
    QList<QWidget*> rows_;
};

// The dashboard's "历史会话": the session list in a dialog whose "继续会话" button takes the session
// last reported, which is always the one last chosen. None when the dialog is closed otherwise or
// nothing has been shown yet.
QCoro::Task<std::optional<models::UserSession>> showSessionHistory(QWidget* context, qint64 userId,
                                                                   std::shared_ptr<models::SessionApi> api,
                                                                   framework::Clock& clock);

}  // namespace qd::widgets
