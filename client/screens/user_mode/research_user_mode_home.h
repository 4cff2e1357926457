#pragma once

#include "models/research/user_subject.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace qd::client {

// What the subject-mode home offers; a missing learning-report action makes its controls inert
// ("学情报告" on the top bar) or absent (the landing card's button).
struct UserModeHomeActions {
    std::function<void()> exit;
    std::function<void()> refresh;
    std::function<void()> openResources;
    std::function<void()> preInquiry;
    std::function<void()> learningReport;
    // The landing content's "选择被试" and the pre-inquiry card without a subject.
    std::function<void()> selectSubject;
    // The pre-inquiry card: with a subject the pre-inquiry, else the subject choice.
    std::function<void()> preInquiryCard;
};

// The subject-mode home's presentation: on a dark blue gradient with decorative shapes, the top
// bar (title capsule and "刷新任务", "资源本", "学情报告", "退出"), the learning and AI panels
// (side by side 7 : 3 from 900 logical pixels wide, stacked below) and the bottom dock. The top bar
// puts its actions beside the title from 760 wide and under it below. The learning panel frames
// the body: a progress indicator while loading, else the landing content.
class ResearchUserModeHome : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 900;
    static constexpr int kBarSplitFrom = 760;

    ResearchUserModeHome(QString title, QString subtitle, bool loading,
                         std::optional<models::UserSubject> subject, UserModeHomeActions actions,
                         QWidget* parent = nullptr);

    bool isWide() const { return wide_; }
    bool isBarSplit() const { return barSplit_; }
    const QString& title() const { return title_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildTopBar();
    QWidget* buildLearningPanel();
    QWidget* buildAiPanel();
    QWidget* buildBottomDock();
    QWidget* buildLanding();

    QString title_;
    QString subtitle_;
    bool loading_;
    std::optional<models::UserSubject> subject_;
    UserModeHomeActions actions_;
    bool wide_ = true;
    bool barSplit_ = true;
    bool built_ = false;
    QWidget* content_ = nullptr;
};

}  // namespace qd::client
