#include "widgets/user/bind_subject_panel.h"

#include "framework/core/locator.h"
#include "framework/models/paging/page_result.h"
#include "framework/models/user_data/user_project.h"
#include "framework/ui/theme/theme_data.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_view.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/api/subject_api.h"
#include "models/research/research_group.h"
#include "models/research/user_subject.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qd::widgets {

using framework::PageResult;
using framework::UserProject;
using models::ResearchGroup;
using models::UserSubject;

namespace {

const QString kIcons = QStringLiteral(":/assets/icons/material/");

framework::TextLabel* label(const QString& text, qreal size, int weight, const QColor& color) {
    auto* view = new framework::TextLabel(text, framework::TextStyle{{}, size, weight, color});
    view->setMaxLines(1);
    return view;
}

QWidget* icon(const QString& name, qreal size, const QColor& color) {
    return new framework::IconView(framework::svgIcon(kIcons + name, color), size);
}

QFrame* divider() {
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    return rule;
}

QScrollArea* scrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// A widget that runs `tap` on a click (release inside it).
class Tappable : public QObject {
public:
    Tappable(QWidget* target, std::function<void()> tap) : QObject(target), tap_(std::move(tap)) {
        target->installEventFilter(this);
        target->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto tap = tap_;  // the tap may rebuild and delete this filter
            tap();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> tap_;
};

}  // namespace

BindSubjectPanel::BindSubjectPanel(qint64 clinicalId, qreal itemWidth, OnChange onChange,
                                   BindSubjectController* controller, QWidget* parent)
    : BindSubjectPanel(clinicalId, itemWidth, std::move(onChange), controller,
                       framework::Locator::instance().get<models::SubjectApi>(), parent) {}

BindSubjectPanel::BindSubjectPanel(qint64 clinicalId, qreal itemWidth, OnChange onChange,
                                   BindSubjectController* controller, std::shared_ptr<models::SubjectApi> api,
                                   QWidget* parent)
    : QWidget(parent), clinicalId_(clinicalId), itemWidth_(itemWidth), onChange_(std::move(onChange)),
      api_(std::move(api)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (controller) {
        // The connection ends with this panel; the owner keeps the controller.
        connect(controller, &BindSubjectController::changed, this,
                [this] { refreshBindSubjects(groupId_, groupName_); });
    }
    rebuild();
    QTimer::singleShot(0, this, [this] { refreshBindSubjects(); });
}

BindSubjectPanel::~BindSubjectPanel() = default;

int BindSubjectPanel::pageCount() const {
    if (!page_) {
        return 1;
    }
    return int(std::max<qint64>(1, (page_->total() + kPageSize - 1) / kPageSize));
}

const QList<UserSubject>& BindSubjectPanel::pageSubjects() const {
    static const QList<UserSubject> none;
    return page_ && page_->result ? *page_->result : none;
}

const QList<UserSubject>& BindSubjectPanel::boundSubjects() const {
    return bound_;
}

const QList<UserProject>& BindSubjectPanel::projects() const {
    return projects_;
}

void BindSubjectPanel::refreshBindSubjects(qint64 groupId, QString groupName) {
    loadBound();
    loadProjects(groupId, std::move(groupName));
}

void BindSubjectPanel::refreshSubjectPage(qint64 page, qint64 groupId) {
    loadPage(page, groupId);
}

QCoro::Task<> BindSubjectPanel::loadBound() {
    QPointer<BindSubjectPanel> self(this);
    const auto api = api_;
    try {
        QList<UserSubject> bound = co_await api->queryClinicalSubjects(clinicalId_);
        if (self) {
            bound_ = std::move(bound);
            rebuild();
        }
    } catch (const std::exception&) {
        // Recorded by the client; the list stays as it was.
    }
}

QCoro::Task<> BindSubjectPanel::loadProjects(qint64 groupId, QString groupName) {
    QPointer<BindSubjectPanel> self(this);
    const auto api = api_;
    try {
        QList<UserProject> projects = co_await api->queryResearchProjectList();
        if (!self) {
            co_return;
        }
        projects_ = std::move(projects);
        rebuild();
        autoSelectFirstGroup(groupId, groupName);
    } catch (const std::exception&) {
    }
}

QCoro::Task<> BindSubjectPanel::autoSelectFirstGroup(qint64 groupId, QString groupName) {
    if (projects_.isEmpty()) {
        co_return;
    }
    const qint64 first = projects_.first().id;
    projectId_ = first;
    QPointer<BindSubjectPanel> self(this);
    const auto api = api_;
    QList<ResearchGroup> groups;
    try {
        groups = co_await api->queryResearchGroups(first);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self) {
        co_return;
    }
    groups_.insert(first, groups);
    if (groups.isEmpty()) {
        rebuild();
        co_return;
    }
    groupId_ = groupId >= 1 ? groupId : groups.first().id;
    groupName_ = !groupName.isEmpty() ? groupName : groups.first().name;
    // A kept group of another project: that project becomes the current one, so the report pairs
    // the group with its own project.
    projectId_ = projectOfGroup(groupId_);
    open_.insert(projectId_, true);
    rebuild();
    loadPage(1, groupId_);
    report(-1, QString());
}

qint64 BindSubjectPanel::projectOfGroup(qint64 groupId) const {
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it) {
        for (const ResearchGroup& group : it.value()) {
            if (group.id == groupId) {
                return it.key();
            }
        }
    }
    return projectId_;
}

QCoro::Task<> BindSubjectPanel::loadGroups(qint64 projectId) {
    QPointer<BindSubjectPanel> self(this);
    const auto api = api_;
    try {
        QList<ResearchGroup> groups = co_await api->queryResearchGroups(projectId);
        if (self) {
            groups_.insert(projectId, std::move(groups));
            rebuild();
        }
    } catch (const std::exception&) {
    }
}

QCoro::Task<> BindSubjectPanel::loadPage(qint64 page, qint64 groupId) {
    const quint64 mine = ++pageRequest_;
    QPointer<BindSubjectPanel> self(this);
    const auto api = api_;
    try {
        PageResult<UserSubject> result = co_await api->querySubjectPage(page, groupId, {}, -1, false, -1, kPageSize);
        // A page asked for later (another group or page) wins, whenever its reply comes.
        if (self && mine == pageRequest_) {
            page_ = std::make_unique<PageResult<UserSubject>>(std::move(result));
            rebuild();
        }
    } catch (const std::exception&) {
    }
}

void BindSubjectPanel::report(qint64 subjectId, const QString& subjectName) {
    if (onChange_) {
        onChange_(BindSubjectChoice{projectId_, groupId_, groupName_, subjectId, subjectName});
    }
}

void BindSubjectPanel::tapProject(qint64 projectId) {
    projectId_ = projectId;
    subjectId_ = -1;
    if (!groups_.contains(projectId)) {
        open_.insert(projectId, true);
        loadGroups(projectId);
    } else {
        open_.insert(projectId, !open_.value(projectId, false));
    }
    rebuild();
}

void BindSubjectPanel::tapGroup(qint64 projectId, qint64 groupId) {
    for (const ResearchGroup& group : groups_.value(projectId)) {
        if (group.id == groupId) {
            projectId_ = projectId;
            groupId_ = group.id;
            groupName_ = group.name;
            report(-1, QString());
            loadPage(1, groupId_);
            rebuild();
            return;
        }
    }
}

void BindSubjectPanel::tapSubject(qint64 subjectId) {
    QString name;
    for (const UserSubject& subject : pageSubjects()) {
        if (subject.id == subjectId) {
            name = subject.name;
        }
    }
    subjectId_ = subjectId_ == subjectId ? -1 : subjectId;
    report(subjectId_, name);
    rebuild();
}

void BindSubjectPanel::choosePage(int index) {
    loadPage(index + 1, groupId_);
}

void BindSubjectPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && content_) {
        rebuild();
    }
}

void BindSubjectPanel::rebuild() {
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->setAlignment(Qt::AlignTop);
    QWidget* projects = buildProjects();
    projects->setFixedWidth(200);
    row->addWidget(projects);
    row->addWidget(buildSubjects(), 1);
    if (!bound_.isEmpty()) {
        QWidget* bound = buildBound();
        bound->setFixedWidth(290);
        row->addWidget(bound);
    }
    layout()->addWidget(content_);
    // Beneath anything laid over this view (an open dialog's overlay).
    content_->lower();
}

QWidget* BindSubjectPanel::buildProjects() {
    if (projects_.isEmpty()) {
        return new framework::Empty(QStringLiteral("暂无项目"));
    }
    const auto& colors = framework::currentTheme().colorScheme;
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label(QStringLiteral("项目与课题组"), 12, 400, Qt::gray));
    column->addWidget(divider());
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(4);
    for (const UserProject& project : projects_) {
        const bool loaded = groups_.contains(project.id);
        const QList<ResearchGroup> groups = groups_.value(project.id);
        const bool open = open_.value(project.id, false);
        auto* body = new QWidget;
        auto* inner = new QVBoxLayout(body);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* head = new QHBoxLayout;
        head->addWidget(label(project.name, 14, 600, colors.onSurface), 1);
        head->addWidget(icon(loaded && !groups.isEmpty() && open ? QStringLiteral("expand_less.svg")
                                                                 : QStringLiteral("expand_more.svg"),
                             18, colors.onSurfaceVariant));
        inner->addLayout(head);
        if (open && loaded && groups.isEmpty()) {
            inner->addSpacing(20);
            inner->addWidget(label(QStringLiteral("暂无课题组"), 12, 400, Qt::gray));
        } else if (open) {
            for (const ResearchGroup& group : groups) {
                auto* name = label(group.name, 13, 400, group.id == groupId_ ? colors.primary : colors.onSurface);
                name->setObjectName(QStringLiteral("group_%1").arg(group.id));
                new Tappable(name, [this, projectId = project.id, groupId = group.id] { tapGroup(projectId, groupId); });
                inner->addWidget(name);
                inner->addWidget(divider());
            }
        }
        auto* card = new framework::CommonContainer(body);
        card->setObjectName(QStringLiteral("project_%1").arg(project.id));
        new Tappable(card, [this, id = project.id] { tapProject(id); });
        cards->addWidget(card);
    }
    cards->addStretch(1);
    column->addWidget(scrolling(list), 1);
    return panel;
}

QWidget* BindSubjectPanel::subjectCard(const UserSubject& subject, bool tappable) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* logo = new QLabel;
    logo->setPixmap(framework::renderSvg(QStringLiteral(":/assets/icons/appicon.svg"), QSize(48, 48),
                                         devicePixelRatioF()));
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    if (tappable) {
        const QString gender = subject.gender == 1   ? QStringLiteral("male.svg")
                               : subject.gender == 2 ? QStringLiteral("female.svg")
                                                     : QStringLiteral("person_neutral.svg");
        const QColor tint = subject.gender == 1 ? QColor(Qt::blue) : subject.gender == 2 ? QColor(0xE9, 0x1E, 0x63) : QColor(Qt::gray);
        nameRow->addWidget(icon(gender, 16, tint));
    }
    nameRow->addWidget(label(subject.name, 14, 700, framework::currentTheme().colorScheme.onSurface), 1);
    texts->addLayout(nameRow);
    if (tappable) {
        auto* tags = new QHBoxLayout;
        const framework::TextStyle small{{}, 11, 400, Qt::gray};
        const QString number = subject.subjectNum.value_or(QString());
        const QString index = subject.subjectIndex.value_or(QString());
        tags->addWidget(new framework::TagContainer(number.isEmpty() ? QStringLiteral("无编号") : number, small));
        tags->addWidget(new framework::TagContainer(QStringLiteral("%1岁").arg(subject.age), small));
        tags->addWidget(new framework::TagContainer(index.isEmpty() ? QStringLiteral("无索引") : index, small));
        tags->addStretch(1);
        texts->addLayout(tags);
    } else {
        texts->addWidget(label(QStringLiteral("%1 → %2")
                                   .arg(subject.projectName.value_or(QStringLiteral("?")),
                                        subject.groupName.value_or(QStringLiteral("?"))),
                               11, 400, Qt::gray));
    }
    row->addLayout(texts, 1);
    if (subject.clinicalId && *subject.clinicalId == clinicalId_) {
        auto* check = icon(QStringLiteral("check_circle.svg"), 20, QColor(0x4C, 0xAF, 0x50));
        check->setObjectName(QStringLiteral("boundCheck"));
        row->addWidget(check);
    }
    framework::CommonContainer::Options options;
    options.selected = subject.id == subjectId_;
    options.margin = 4;
    auto* card = new framework::CommonContainer(body, itemWidth_, options);
    card->setObjectName(QStringLiteral("subject_%1").arg(subject.id));
    if (tappable) {
        new Tappable(card, [this, id = subject.id] { tapSubject(id); });
    }
    return card;
}

QWidget* BindSubjectPanel::buildSubjects() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label(QStringLiteral("被试列表"), 12, 400, Qt::gray));
    column->addWidget(divider());
    if (pageSubjects().isEmpty()) {
        column->addWidget(new framework::Empty(QStringLiteral("暂无被试")), 1);
    } else {
        auto* flow = new QWidget;
        auto* layout = new framework::FlowLayout(flow);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const UserSubject& subject : pageSubjects()) {
            layout->addWidget(subjectCard(subject, true));
        }
        column->addWidget(scrolling(flow), 1);
    }
    if (page_) {
        // The page numbers, one button each.
        auto* bar = new QWidget;
        bar->setFixedHeight(48);
        bar->setObjectName(QStringLiteral("pageBar"));
        auto* numbers = new QHBoxLayout(bar);
        numbers->addStretch(1);
        for (int i = 0; i < pageCount(); ++i) {
            auto* button = new QPushButton(QString::number(i + 1));
            button->setCheckable(true);
            button->setChecked(page_->page.current == i + 1);
            button->setFixedWidth(36);
            connect(button, &QPushButton::clicked, this, [this, i] { choosePage(i); });
            numbers->addWidget(button);
        }
        numbers->addStretch(1);
        column->addWidget(bar);
    }
    return panel;
}

QWidget* BindSubjectPanel::buildBound() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label(QStringLiteral("已入组"), 12, 400, Qt::gray));
    column->addWidget(divider());
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    for (const UserSubject& subject : bound_) {
        cards->addWidget(subjectCard(subject, false));
    }
    cards->addStretch(1);
    column->addWidget(scrolling(list), 1);
    return panel;
}

}  // namespace qd::widgets
