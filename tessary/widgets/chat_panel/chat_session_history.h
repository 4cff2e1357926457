#pragma once

#include "framework/core/observable.h"
#include "models/research/user_session.h"
#include "tessary/core/session/models/session.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

namespace qd::tessary {

class ChatPanel;
class SessionManager;

// "刚刚", "5分钟前", "3小时前", "2天前", else "3/5" (month/day, no year).
QString formatSessionDate(const QDateTime& time, const QDateTime& now);

// Whether a server session is the local session `id`: its uuid, or the "uuid" of its detail JSON.
bool matchesAgenticId(const models::UserSession& session, const QString& id);

// The history sheet's content: "历史会话" with "分支" (local mode, while a session is current) and
// the rows; a spinner while the server list loads; "暂无历史会话" without rows. It follows the
// session manager (or the server list) while open; a row switches through the pane.
class SessionHistorySheet : public QWidget {
    Q_OBJECT

public:
    SessionHistorySheet(ChatPanel& panel, std::shared_ptr<SessionManager> manager, QWidget* parent = nullptr);

    // Row titles in order, the current row's index (-1 for none).
    QStringList rowTitles() const { return rowTitles_; }
    int currentRow() const { return currentRow_; }
    bool showsForkButton() const { return forkButton_ != nullptr; }
    bool showsSpinner() const { return spinner_; }
    bool showsEmptyText() const { return emptyText_; }
    void pressRow(int index);
    void pressFork();
    void rebuild();

private:
    QWidget* localRow(const SessionPtr& session, bool current);
    QWidget* serverRow(const models::UserSessionPtr& session, bool current);

    QPointer<ChatPanel> panel_;
    std::shared_ptr<SessionManager> manager_;
    QList<SessionPtr> local_;
    QList<models::UserSessionPtr> server_;
    QStringList rowTitles_;
    int currentRow_ = -1;
    QWidget* forkButton_ = nullptr;
    bool spinner_ = false;
    bool emptyText_ = false;
    QWidget* body_ = nullptr;
    std::vector<framework::Subscription> subscriptions_;
};

}  // namespace qd::tessary
