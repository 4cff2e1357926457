#include "client/screens/dashboard/dashboard.h"

#include "client/data/research_api.h"
#include "client/logging.h"
#include "client/network/network_environment.h"
#include "client/routes/kivo_chat_launch_args.h"
#include "client/screens/dashboard/kivo_entry_placeholder.h"
#include "client/screens/dashboard/record_lines_chart.h"
#include "client/screens/dashboard/slogan_header.h"
#include "client/screens/research_export/section_header.h"
#include "framework/core/application.h"
#include "framework/core/json_parse.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/widgets/backdrops/background_glow.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/layout/clear_scroll_area.h"
#include "framework/ui/widgets/lists/title_action_row.h"
#include "framework/ui/widgets/theme_adapt.h"
#include "models/api/subject_api.h"
#include "models/item/item_records.h"
#include "models/research/user_session.h"
#include "models/research/user_subject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace qd::client {

namespace {

constexpr int kPageSize = 10;
constexpr int kMaxBlockWidth = 800;
const QColor kGrey(0x98, 0xA2, 0xB3);
const QString kNotEnrolled = QStringLiteral("无法查看未入组数据");
const QString kNoAssistant = QStringLiteral("暂无可用科研助理，请先创建或初始化助理");

// The vector picture over the glow, at 60 % opacity.
class GlobalPicture : public QWidget {
public:
    explicit GlobalPicture(QWidget* parent)
        : QWidget(parent), renderer_(QStringLiteral(":/assets/images/global_bg.svg")) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        renderer_.setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(0.6);
        renderer_.render(&painter, rect());
    }

private:
    QSvgRenderer renderer_;
};

framework::CommonContainer* card(QWidget* child, qreal padding, qreal margin = 0) {
    framework::CommonContainer::Options options;
    options.noBorder = true;
    options.padding = padding;
    options.margin = margin;
    options.radius = 12;
    auto* box = new framework::CommonContainer(child, -1, options);
    return box;
}

// A block at most 800 wide, centred in the column.
QWidget* centred(QWidget* block) {
    block->setMaximumWidth(kMaxBlockWidth);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(block, 1000);
    layout->addStretch(1);
    return row;
}

QLabel* greyLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey.name()));
    return label;
}

QLabel* subjectLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QColor main = framework::AppColors::mainColor();
    main.setAlphaF(0.8);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(main.name(QColor::HexArgb)));
    return label;
}

QToolButton* chevron(QWidget* parent, std::function<void()> onTap) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("recordChevron"));
    button->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("chevron_right")), kGrey));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, button, std::move(onTap));
    return button;
}

// A round picture of a record; the placeholder stands in for a record without one.
framework::CommonImageView* recordPicture(const QString& img, qreal diameter) {
    framework::ImageViewProps props = framework::ImageViewProps::circle(img, diameter);
    if (img.isEmpty()) {
        props.assetPath = props.placeholder;
    }
    return new framework::CommonImageView(props);
}

QLabel* elidedText(const QString& text, int width, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setToolTip(text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
    return label;
}

// "12.0" for 12: at least one fractional digit.
QString oneDecimal(double value) {
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(u'.') && !text.contains(u'e')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QWidget* emptyTip(qreal topSpace) {
    framework::EmptyOptions options;
    options.paddingTop = topSpace;
    auto* tip = new framework::Empty(QStringLiteral("暂无数据"), options);
    tip->setObjectName(QStringLiteral("emptyTip"));
    return card(tip, 10);
}

}  // namespace

Dashboard::Dashboard(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("Dashboard"));
    glow_ = new framework::BackgroundGlow(this);
    picture_ = new GlobalPicture(this);

    home_ = new QWidget;
    home_->setObjectName(QStringLiteral("research_dashboard_home"));
    column_ = new QVBoxLayout(home_);
    column_->setContentsMargins(24, 16, 24, 16);
    column_->setSpacing(0);
    column_->addSpacing(10);
    column_->addWidget(new SloganHeader);
    column_->addSpacing(20);
    auto* entry = new KivoEntryPlaceholder(
        QStringLiteral("今天需要我做什么？"),
        QStringLiteral("输入你的问题或指令，发送后进入科研助理专属对话..."),
        [this](const QString& prompt, const std::optional<QString>& kivoId) {
            openResearchKivoChat(prompt, kivoId);
        },
        [this](const std::optional<QString>& kivoId) { openResearchKivoHistory(kivoId); });
    column_->addWidget(centred(entry));
    scroll_ = framework::clearScrollArea(home_, this);

    auto* version = new QPushButton(versionText(), this);
    version->setObjectName(QStringLiteral("versionMenu"));
    version->setFlat(true);
    version->setCursor(Qt::PointingHandCursor);
    version->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                          " font-weight: bold; padding: 4px 6px; }")
                               .arg(framework::AppColors::mainColor().name()));
    connect(version, &QPushButton::clicked, this, &Dashboard::showVersionMenu);
    versionButton_ = version;

    rebuild();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { load(this, services_); });
}

Dashboard::~Dashboard() = default;

void Dashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

void Dashboard::layoutLayers() {
    glow_->setGeometry(rect());
    picture_->setGeometry(rect());
    scroll_->setGeometry(rect());
    versionButton_->adjustSize();
    versionButton_->move(width() - 12 - versionButton_->width(), 12);
    versionButton_->raise();
}

// --- Loading -----------------------------------------------------------------------------------------

QCoro::Task<> Dashboard::load(QPointer<Dashboard> self, Services services) {
    research::ResearchStatistic statistic;
    try {
        statistic = co_await services.researchApi->researchStatistic();
    } catch (const std::exception& error) {
        // The counters stay at 0 and neither list is asked for.
        qCWarning(lcClient) << "Dashboard figures failed:" << error.what();
        co_return;
    }
    if (!self) {
        co_return;
    }
    self->statistic_ = statistic;
    self->pageGroups_ = statistic.groupIds.isEmpty() ? QList<qint64>{-2} : statistic.groupIds;
    keepPage(self, services.researchApi->querySubjectQuizPage(1, kPageSize, -1, self->pageGroups_),
             &Dashboard::answers_);
    keepPage(self, services.researchApi->querySubjectSummaryPage(1, kPageSize, -1, self->pageGroups_),
             &Dashboard::entries_);
    self->rebuild();
}

template <class Page>
QCoro::Task<> Dashboard::keepPage(QPointer<Dashboard> self, QCoro::Task<Page> request,
                                  std::optional<Page> Dashboard::*slot) {
    try {
        Page page = co_await std::move(request);
        if (self) {
            (self.data()->*slot) = std::move(page);
            self->rebuild();
        }
    } catch (const std::exception& error) {
        // The list stays at "暂无数据".
        qCWarning(lcClient) << "Dashboard records failed:" << error.what();
    }
}

// --- Page --------------------------------------------------------------------------------------------

void Dashboard::rebuild() {
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    chart_ = nullptr;
    content_ = new QWidget(home_);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    layout->addWidget(centred(buildCounters()));
    layout->addSpacing(20);
    if (statistic_ && statistic_->hasLineData()) {
        layout->addWidget(centred(buildChart()));
    }
    layout->addSpacing(20);
    layout->addWidget(centred(buildRecentBlock()));
    layout->addStretch();
    column_->addWidget(content_, 1);
    layoutLayers();
    emit rebuilt();
}

QList<std::pair<QString, QString>> Dashboard::counters() const {
    const research::ResearchStatistic figures = statistic_.value_or(research::ResearchStatistic{});
    return {
        {services_.researchProjectName + QStringLiteral("项目"), QString::number(figures.projectCount)},
        {QStringLiteral("项目分组"), QString::number(figures.groupCount)},
        {QStringLiteral("入组") + services_.subject, QString::number(figures.subjectCount)},
        {QStringLiteral("问卷填答"), QString::number(figures.quizCount)},
        {QStringLiteral("数据录入"), QString::number(figures.summaryCount)},
    };
}

QWidget* Dashboard::buildCounters() {
    struct Look {
        const char* icon;
        QColor color;
    };
    const Look looks[] = {{"category_outlined", QColor(0x43, 0x8A, 0xFF)},
                          {"group_work", QColor(0x7A, 0x5A, 0xF8)},
                          {"people_outline", QColor(0x12, 0xB7, 0x6A)},
                          {"quiz_outlined", QColor(0xF7, 0x90, 0x09)},
                          {"summarize_outlined", QColor(0x0B, 0xA5, 0xEC)}};
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("counterRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto items = counters();
    layout->addStretch();
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto* line = new QWidget(row);
            line->setFixedSize(1, 40);
            line->setStyleSheet(QStringLiteral("background: rgba(152, 162, 179, 70);"));
            layout->addWidget(line);
            layout->addStretch();
        }
        const QIcon icon = framework::svgIcon(framework::materialIconPath(QString::fromLatin1(looks[i].icon)),
                                              looks[i].color);
        layout->addWidget(
            new framework::CompactStatItemWidget(items[i].first, items[i].second, icon, looks[i].color));
        layout->addStretch();
    }
    return card(row, 24);
}

QWidget* Dashboard::buildChart() {
    chart_ = new RecordLinesChart(statistic_->quizLineItems, QStringLiteral("问卷填答"),
                                  statistic_->summaryLineItems, QStringLiteral("卡片录入"));
    chart_->setFixedHeight(200);
    return card(chart_, 24);
}

QWidget* Dashboard::buildRecentBlock() {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto more = [this](const char* path) {
        return [this, path] {
            if (services_.push) {
                services_.push(QString::fromLatin1(path), QVariant());
            }
        };
    };
    auto* answersHeader =
        new research_export::SectionHeader(QStringLiteral("最近填答"), more("/dashboard/userdata/1"));
    answersHeader->setObjectName(QStringLiteral("answersHeader"));
    layout->addWidget(answersHeader);
    layout->addSpacing(10);
    QWidget* answers = buildAnswers();
    answers->setFixedHeight(220);
    layout->addWidget(answers);
    layout->addSpacing(16);
    auto* entriesHeader =
        new research_export::SectionHeader(QStringLiteral("最近录入"), more("/dashboard/userdata/2"));
    entriesHeader->setObjectName(QStringLiteral("entriesHeader"));
    layout->addWidget(entriesHeader);
    layout->addSpacing(10);
    QWidget* entries = buildEntries();
    entries->setFixedHeight(180);
    layout->addWidget(entries);
    return block;
}

QWidget* Dashboard::buildAnswers() {
    if (!answers_ || answers_->isEmpty()) {
        return emptyTip(20);
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("answerList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const models::UserQuizSimple& answer : *answers_->result) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(recordPicture(answer.img, 24));
        line->addSpacing(5);
        auto* text = new QLabel(row);
        text->setText(text->fontMetrics().elidedText(answer.text, Qt::ElideRight, 220));
        text->setToolTip(answer.text);
        text->setMinimumWidth(80);
        line->addWidget(text, 1);
        const QList<models::QuizSettleItemData> dimensions = answer.settleItems();
        if (!dimensions.isEmpty()) {
            auto* strip = new QWidget;
            auto* strips = new QHBoxLayout(strip);
            strips->setContentsMargins(0, 0, 0, 0);
            strips->setSpacing(0);
            for (const models::QuizSettleItemData& dimension : dimensions) {
                framework::QuizPercentIndicator::Params ring;
                ring.value = dimension.original;
                ring.total = dimension.originalTotal;
                strips->addWidget(new framework::QuizPercentIndicator(ring));
                strips->addSpacing(5);
                strips->addWidget(greyLabel(
                    oneDecimal(dimension.original) + u'/' + oneDecimal(dimension.originalTotal), strip));
                strips->addSpacing(10);
            }
            QScrollArea* scroller = framework::clearScrollArea(strip);
            scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroller->setFixedHeight(32);
            line->addWidget(scroller, 2);
        } else {
            line->addStretch(2);
        }
        line->addWidget(subjectLabel(answer.twinName.value_or(QStringLiteral("未入组")) + u'/' +
                                         answer.userName.value_or(QStringLiteral("无")),
                                     row));
        line->addSpacing(20);
        line->addWidget(greyLabel(answer.createTimeStr(), row));
        line->addSpacing(10);
        line->addWidget(chevron(row, [this, answer] { openAnswer(answer); }));
        rows->addWidget(card(row, 10, 4));
    }
    rows->addStretch();
    return framework::clearScrollArea(list);
}

QWidget* Dashboard::buildEntries() {
    if (!entries_ || entries_->isEmpty()) {
        return emptyTip(framework::EmptyOptions{}.paddingTop);
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("entryList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const models::UserSummarySimple& entry : *entries_->result) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(recordPicture(entry.img.value_or(QString()), 30));
        line->addSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(5);
        texts->addWidget(elidedText(entry.text, 200, row));
        auto* below = new QHBoxLayout;
        below->addWidget(subjectLabel(entry.archiveName.value_or(QStringLiteral("未入组")), row));
        below->addStretch();
        below->addWidget(greyLabel(entry.createTimeStr(), row));
        below->addSpacing(10);
        texts->addLayout(below);
        line->addLayout(texts, 1);
        line->addWidget(chevron(row, [this, entry] { openEntry(entry); }));
        rows->addWidget(card(row, 10, 4));
    }
    rows->addStretch();
    return framework::clearScrollArea(list);
}

// --- Subjects of recent records ----------------------------------------------------------------------

void Dashboard::openAnswer(const models::UserQuizSimple& answer) {
    if (answer.twinId > 0) {
        openSubject(answer.twinId);
    } else {
        framework::Application::toast(kNotEnrolled);
    }
}

void Dashboard::openEntry(const models::UserSummarySimple& entry) {
    if (entry.archiveId && *entry.archiveId > 0) {
        openSubject(*entry.archiveId);
    } else {
        framework::Application::toast(kNotEnrolled);
    }
}

void Dashboard::openSubject(qint64 subjectId) {
    fetchSubject(this, services_.subjectApi, subjectId);
}

QCoro::Task<> Dashboard::fetchSubject(QPointer<Dashboard> self, std::shared_ptr<models::SubjectApi> api,
                                      qint64 id) {
    std::optional<models::UserSubject> subject;
    try {
        subject = co_await api->querySubjectById(id);
    } catch (const std::exception& error) {
        // A failing request opens nothing.
        qCWarning(lcClient) << "Dashboard subject failed:" << error.what();
        co_return;
    }
    if (!self) {
        co_return;
    }
    if (self->services_.setCurrentSubject) {
        self->services_.setCurrentSubject(*subject);
    }
    if (self->services_.push) {
        self->services_.push(QStringLiteral("/subject/detail"), QVariant());
    }
}

// --- Version menu ------------------------------------------------------------------------------------

QString Dashboard::versionText() {
    return QStringLiteral("版本: ") + environmentLabel(currentEnvironment());
}

QList<Dashboard::MenuItem> Dashboard::versionMenuItems() const {
    // Accounts of type 1000 had a further item leading to a page this application does not have;
    // it is left out rather than opening the router's error page.
    return {{versionText(), QString(), false},
            {QStringLiteral("切换网络环境"), QStringLiteral("switch_network"), true}};
}

void Dashboard::chooseVersionMenuItem(const QString& value) {
    if (value == QLatin1String("switch_network") && services_.switchNetwork) {
        services_.switchNetwork(this);
    }
}

void Dashboard::showVersionMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
    for (const MenuItem& item : versionMenuItems()) {
        QAction* action = menu->addAction(item.text);
        action->setEnabled(item.enabled);
        if (item.value == QLatin1String("switch_network")) {
            action->setIcon(framework::appIcon(framework::AppIcon::sync, framework::AppColors::mainColor()));
        }
        const QString value = item.value;
        connect(action, &QAction::triggered, this, [this, menu, value] {
            menu->close();
            // After the menu has closed.
            QTimer::singleShot(0, this, [this, value] { chooseVersionMenuItem(value); });
        });
    }
    menu->popup(versionButton_->mapToGlobal(QPoint(0, versionButton_->height())));
}

// --- Assistant ---------------------------------------------------------------------------------------

std::optional<QString> Dashboard::resolveTargetKivoId() const {
    if (!services_.firstKivoId) {
        return std::nullopt;
    }
    std::optional<QString> id = services_.firstKivoId();
    if (id && id->isEmpty()) {
        return std::nullopt;
    }
    return id;
}

void Dashboard::openResearchKivoChat(QString prompt, std::optional<QString> kivoId) {
    prompt = prompt.trimmed();
    if (!kivoId || kivoId->isEmpty()) {
        kivoId = resolveTargetKivoId();
    }
    if (!kivoId) {
        framework::Application::toast(kNoAssistant);
        return;
    }
    KivoChatLaunchArgs args;
    args.returnRoute = QStringLiteral("/dashboard");
    if (prompt.isEmpty()) {
        args.resumeLatest = true;
    } else {
        args.initialPrompt = prompt;
    }
    if (services_.push) {
        services_.push(QStringLiteral("/kivos/") + *kivoId + QStringLiteral("/chat"),
                       QVariant::fromValue(args));
    }
}

void Dashboard::openResearchKivoHistory(std::optional<QString> kivoId) {
    if (!kivoId || kivoId->isEmpty()) {
        kivoId = resolveTargetKivoId();
    }
    if (!kivoId) {
        framework::Application::toast(kNoAssistant);
        return;
    }
    showHistory(*kivoId);
}

void Dashboard::showHistory(const QString& kivoId) {
    const QPointer<Dashboard> self(this);
    auto selected = std::make_shared<QString>();
    const auto onSelected = [selected](const models::UserSession& session) {
        *selected = extractUuidFromSession(session).value_or(QString());
    };
    QWidget* list = nullptr;
    if (services_.sessionList) {
        list = services_.sessionList(services_.userId ? services_.userId() : -1, onSelected);
    } else {
        list = new framework::Empty(QStringLiteral("暂无数据"));
    }
    list->setObjectName(QStringLiteral("historySessions"));
    auto* resume = new QPushButton(QStringLiteral("继续会话"));
    resume->setObjectName(QStringLiteral("resumeSession"));
    resume->setProperty("buttonStyle", QStringLiteral("filled"));
    resume->setStyleSheet(QStringLiteral("QPushButton { padding: 8px 60px; }"));
    const QPointer<QPushButton> button(resume);
    QObject::connect(resume, &QPushButton::clicked, resume, [self, button, selected, kivoId] {
        // Closing may end the button and this connection with it: take what is needed first.
        const QPointer<Dashboard> page = self;
        const QString chosen = *selected;
        const QString assistant = kivoId;
        framework::closeDialog(button);
        if (chosen.isEmpty()) {
            framework::Application::toast(QStringLiteral("请选择一个历史会话"));
            return;
        }
        if (!page || !page->services_.push) {
            return;
        }
        KivoChatLaunchArgs args;
        args.sessionUuid = chosen;
        args.returnRoute = QStringLiteral("/dashboard");
        page->services_.push(QStringLiteral("/kivos/") + assistant + QStringLiteral("/chat"),
                             QVariant::fromValue(args));
    });
    const QList<QWidget*> actions{resume};
    framework::detachTask(framework::showCustomModal(actions, list, this, nullptr, {}),
                          QStringLiteral("history"));
}

std::optional<QString> Dashboard::extractUuidFromSession(const models::UserSession& session) {
    if (!session.uuid.isEmpty()) {
        return session.uuid;
    }
    if (session.detail.isEmpty()) {
        return std::nullopt;
    }
    framework::JsonParseFailure failure;
    const framework::Json detail = framework::parseJson(session.detail.toStdString(), &failure);
    if (!detail.is_object()) {
        return std::nullopt;
    }
    const auto it = detail.find("uuid");
    if (it == detail.end() || !it->is_string()) {
        return std::nullopt;
    }
    return framework::toQString(it->get<std::string>());
}

}  // namespace qd::client
