#include "tessary/widgets/debug/harness_install_panel.h"

#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/core/uncaught_error.h"
#include "framework/ui/widgets/buttons/progress_circle.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "models/api/harness_api.h"
#include "tessary/core/scenario/scenario_resource_source.h"
#include "tessary/widgets/chat_view_kit.h"
#include "tessary/widgets/retire_widget.h"
#include "tessary/widgets/debug/shared/debug_shared_widgets.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace qd::tessary {

namespace {

QCoro::Task<std::optional<HarnessKivoInstallSnapshot>> loadFromServices(models::KivoProfile) {
    if (!framework::Locator::instance().isReady<models::HarnessApi>()) {
        throw framework::Error(QStringLiteral("HarnessApi 未注册"));
    }
    // The assistant workspace folders come from the workspace directory service, which this
    // application does not register yet.
    throw framework::Error(QStringLiteral("KivoDirectoryService 未注册"));
    co_return std::nullopt;
}

int kindRank(HarnessPackageInstallKind kind) {
    return int(kind);
}

QString kindName(HarnessPackageInstallKind kind) {
    switch (kind) {
    case HarnessPackageInstallKind::plugin: return QStringLiteral("plugin");
    case HarnessPackageInstallKind::skill: return QStringLiteral("skill");
    case HarnessPackageInstallKind::scenario: break;
    }
    return QStringLiteral("scenario");
}

QWidget* countChip(const QString& label, qsizetype count, const QColor& colour) {
    framework::BoxDecoration decoration;
    decoration.fill = kit::withAlpha(colour, 0.12);
    decoration.radii = framework::CornerRadii::all(8);
    QWidget* chip = kit::box(kit::row({kit::text(label, {.size = 12, .color = colour, .wrap = false}),
                                       kit::text(QString::number(count), {.size = 13, .color = colour, .weight = 700, .wrap = false})},
                                      6),
                             decoration, framework::EdgeInsets::symmetric(10, 4));
    chip->setObjectName(QStringLiteral("countChip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QWidget* statusChip(const QString& label, const QColor& colour) {
    QWidget* chip = kit::chip(label, colour, 0.14, false, 11);
    chip->setObjectName(QStringLiteral("statusChip"));
    return chip;
}

QString orNone(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("none");
}

}  // namespace

HarnessInstallSource HarnessInstallSource::fromServiceLocator() {
    HarnessInstallSource source;
    source.load = &loadFromServices;
    return source;
}

HarnessInstallPanel::HarnessInstallPanel(const ScenarioResourceSource* registry, HarnessInstallSource source,
                                         QWidget* parent)
    : QWidget(parent), registry_(registry), source_(std::move(source)) {
    setObjectName(QStringLiteral("harnessInstallPanel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    if (source_.activeKivo) {
        // Another workspace: a failure shown for the previous one is tried again when it returns.
        subscription_ = framework::observe(*source_.activeKivo, this, [this] {
            failures_.clear();
            rebuild();
        });
    }
    rebuild();
}

HarnessInstallPanel::~HarnessInstallPanel() = default;

QString HarnessInstallPanel::snapshotKey(const models::KivoProfile& profile) {
    return QStringLiteral("%1|%2|%3").arg(profile.id).arg(profile.dir).arg(profile.language);
}

int HarnessInstallPanel::statusRank(HarnessPackageInstallStatus status) {
    switch (status) {
    case HarnessPackageInstallStatus::error: return 0;
    case HarnessPackageInstallStatus::orphaned: return 1;
    case HarnessPackageInstallStatus::stale: return 2;
    case HarnessPackageInstallStatus::pending: return 3;
    case HarnessPackageInstallStatus::skipped:
    case HarnessPackageInstallStatus::disabled:
    case HarnessPackageInstallStatus::noUrl: return 4;
    case HarnessPackageInstallStatus::installed: break;
    }
    return 5;
}

QString HarnessInstallPanel::statusLabel(HarnessPackageInstallStatus status) {
    return harnessPackageInstallStatusName(status);
}

QColor HarnessInstallPanel::statusColour(HarnessPackageInstallStatus status) {
    switch (status) {
    case HarnessPackageInstallStatus::error: return QColor(0xF4, 0x43, 0x36);
    case HarnessPackageInstallStatus::orphaned: return QColor(0x67, 0x3A, 0xB7);
    case HarnessPackageInstallStatus::stale: return QColor(0xFF, 0x98, 0x00);
    case HarnessPackageInstallStatus::pending: return QColor(0x21, 0x96, 0xF3);
    case HarnessPackageInstallStatus::skipped:
    case HarnessPackageInstallStatus::disabled:
    case HarnessPackageInstallStatus::noUrl: return QColor(0x9E, 0x9E, 0x9E);
    case HarnessPackageInstallStatus::installed: break;
    }
    return QColor(0x4C, 0xAF, 0x50);
}

bool HarnessInstallPanel::packageComparator(const HarnessPackageInstallSnapshot& a,
                                            const HarnessPackageInstallSnapshot& b) {
    const int ra = statusRank(a.status), rb = statusRank(b.status);
    if (ra != rb) {
        return ra < rb;
    }
    if (a.kind != b.kind) {
        return kindRank(a.kind) < kindRank(b.kind);
    }
    return a.packageId < b.packageId;
}

QString HarnessInstallPanel::shortSha256(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) {
        return QStringLiteral("none");
    }
    return text->size() > 12 ? text->left(12) + QStringLiteral("…") : *text;
}

QString HarnessInstallPanel::registryKivoId() const {
    if (registry_ == nullptr) {
        return QString();
    }
    return registry_->activeKivoId().value_or(QString());
}

void HarnessInstallPanel::refresh(const models::KivoProfile& profile) {
    snapshotFutures_.remove(snapshotKey(profile));
    rebuild();
}

QCoro::Task<> HarnessInstallPanel::runLoad(QString key, models::KivoProfile profile, std::shared_ptr<Load> load) {
    QPointer<HarnessInstallPanel> self(this);
    try {
        if (!source_.load) {
            throw framework::Error(QStringLiteral("HarnessApi 未注册"));
        }
        load->snapshot = co_await source_.load(profile);
    } catch (const framework::Error& error) {
        load->error = error.message();
    } catch (const std::exception& error) {
        load->error = QString::fromUtf8(error.what());
    }
    load->done = true;
    if (!self) {
        co_return;
    }
    // A failed load is not kept: the next build (or "刷新") tries again instead of showing the old
    // failure for the panel's whole life.
    if (load->error && snapshotFutures_.value(key) == load) {
        snapshotFutures_.remove(key);
        failures_[key] = *load->error;
    }
    rebuild();
}

void HarnessInstallPanel::rebuild() {
    if (body_) {
        retireWidget(body_);
        body_ = nullptr;
    }
    const auto& colors = kit::scheme();
    if (source_.activeKivo == nullptr) {
        body_ = buildDebugEmptyState(colors, QStringLiteral("KivoStore 未注册，无法查看 Harness 安装状态"));
    } else if (!source_.activeKivo->get()) {
        body_ = buildDebugEmptyState(colors, QStringLiteral("当前没有激活的 Kivo"));
    } else {
        const models::KivoProfile profile = *source_.activeKivo->get();
        const QString key = snapshotKey(profile);
        if (failures_.contains(key)) {
            body_ = buildErrorState(profile, failures_.value(key));
        } else {
            std::shared_ptr<Load> load = snapshotFutures_.value(key);
            if (!load) {
                load = std::make_shared<Load>();
                snapshotFutures_.insert(key, load);
                ++loadsStarted_;
                // Started from the event loop, not from inside this build: a load that ends at once
                // builds the panel again itself.
                QTimer::singleShot(0, this, [this, key, profile, load] {
                    framework::detachTask(runLoad(key, profile, load), QStringLiteral("reading the harness install state"));
                });
            }
            if (!load->done) {
                body_ = buildLoadingState(profile);
            } else if (load->error) {
                body_ = buildErrorState(profile, *load->error);
            } else if (!load->snapshot) {
                body_ = buildErrorState(profile, QStringLiteral("Harness 安装快照为空"));
            } else {
                body_ = buildDashboard(profile, *load->snapshot);
            }
        }
    }
    layout_->addWidget(body_);
    emit rebuilt();
}

QWidget* HarnessInstallPanel::buildLoadingState(const models::KivoProfile& profile) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(new framework::ProgressCircle(24), 0, Qt::AlignHCenter);
    QLabel* text = kit::text(QStringLiteral("正在读取 ") + profile.name + QStringLiteral(" 的 Harness 安装状态"),
                             {.size = 13, .color = kit::scheme().onSurfaceVariant});
    text->setObjectName(QStringLiteral("loadingText"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

QWidget* HarnessInstallPanel::buildErrorState(const models::KivoProfile& profile, const QString& error) {
    const auto& colors = kit::scheme();
    const QString registryId = registryKivoId();
    QList<QWidget*> rows{
        buildDebugKeyValueRow(colors, QStringLiteral("当前 Kivo"), profile.name),
        buildDebugKeyValueRow(colors, QStringLiteral("dirName"), profile.dir),
        buildDebugKeyValueRow(colors, QStringLiteral("language"), QString::number(profile.language)),
        buildDebugKeyValueRow(colors, QStringLiteral("Registry activeKivoId"),
                              registryId.isEmpty() ? QStringLiteral("未注册") : registryId),
        buildDebugKeyValueRow(colors, QStringLiteral("安装快照读取失败"),
                              error.isEmpty() ? QStringLiteral("unknown error") : error)};
    const models::KivoProfile copy = profile;
    QWidget* retry = kit::iconButton(QStringLiteral("refresh"), colors.primary, QStringLiteral("刷新"), 18, [this, copy] {
        failures_.remove(snapshotKey(copy));
        refresh(copy);
    });
    auto* retryRow = kit::row({nullptr, retry, kit::text(QStringLiteral("刷新"), {.size = 13, .color = colors.primary})}, 4);
    retryRow->setObjectName(QStringLiteral("refreshRow"));
    rows.append(retryRow);
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(buildDebugInfoCard(colors, rows, QStringLiteral("inventory_2_outlined"), QStringLiteral("Harness 安装状态")));
    layout->addStretch(1);
    return holder;
}

QWidget* HarnessInstallPanel::buildDashboard(const models::KivoProfile& profile,
                                             const HarnessKivoInstallSnapshot& snapshot) {
    const auto& colors = kit::scheme();
    const QString registryId = registryKivoId();
    const bool aligned = !registryId.isEmpty() && registryId == QString::number(profile.id);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    const models::KivoProfile copy = profile;
    auto* refreshButton = new QToolButton;
    refreshButton->setObjectName(QStringLiteral("refresh"));
    refreshButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refreshButton->setAutoRaise(true);
    refreshButton->setText(QStringLiteral("刷新"));
    refreshButton->setIcon(framework::svgIcon(framework::materialIconPath(QStringLiteral("refresh")), colors.primary));
    connect(refreshButton, &QToolButton::clicked, this, [this, copy] { refresh(copy); });
    layout->addWidget(kit::row({kit::text(QStringLiteral("Harness 安装"), {.size = 16, .color = colors.onSurface, .weight = 600}),
                                statusChip(aligned ? QStringLiteral("上下文已对齐") : QStringLiteral("上下文未对齐"),
                                           aligned ? QColor(0x4C, 0xAF, 0x50) : QColor(0xFF, 0x98, 0x00)),
                                nullptr, refreshButton},
                               8));
    layout->addWidget(buildDebugInfoCard(
        colors,
        {buildDebugKeyValueRow(colors, QStringLiteral("Kivo 名称"), profile.name),
         buildDebugKeyValueRow(colors, QStringLiteral("Kivo ID"), QString::number(profile.id)),
         buildDebugKeyValueRow(colors, QStringLiteral("dirName"), profile.dir),
         buildDebugKeyValueRow(colors, QStringLiteral("language"), QString::number(profile.language)),
         buildDebugKeyValueRow(colors, QStringLiteral("Registry activeKivoId"),
                               registryId.isEmpty() ? QStringLiteral("未注册") : registryId),
         buildDebugKeyValueRow(colors, QStringLiteral("Registry 对齐状态"), aligned ? QStringLiteral("已对齐") : QStringLiteral("未对齐"))},
        QStringLiteral("schema_outlined"), QStringLiteral("当前 Kivo 与运行时上下文")));
    layout->addWidget(buildDebugInfoCard(
        colors,
        {buildDebugKeyValueRow(colors, QStringLiteral("Manifest 版本"), snapshot.manifestVersion.value_or(QStringLiteral("unknown"))),
         buildDebugKeyValueRow(colors, QStringLiteral("Manifest notModified"),
                               snapshot.notModified ? QStringLiteral("true") : QStringLiteral("false")),
         buildDebugKeyValueRow(colors, QStringLiteral("最近同步结果"),
                               snapshot.lastSync ? snapshot.lastSync->result : QStringLiteral("none")),
         buildDebugKeyValueRow(colors, QStringLiteral("最近同步时间"),
                               snapshot.lastSync ? snapshot.lastSync->updatedAt.toString(Qt::ISODateWithMs) : QStringLiteral("none")),
         buildDebugKeyValueRow(colors, QStringLiteral("Manifest 错误"), orNone(snapshot.manifestError)),
         buildDebugKeyValueRow(colors, QStringLiteral("installStateKey"), snapshot.installStateKey)},
        QStringLiteral("sync"), QStringLiteral("Manifest 与最近一次同步")));
    auto* chips = new QWidget;
    auto* flow = new framework::FlowLayout(chips, 8, 8);
    flow->addWidget(countChip(QStringLiteral("Installed"), snapshot.count(HarnessPackageInstallStatus::installed), QColor(0x4C, 0xAF, 0x50)));
    flow->addWidget(countChip(QStringLiteral("Stale"), snapshot.count(HarnessPackageInstallStatus::stale), QColor(0xFF, 0x98, 0x00)));
    flow->addWidget(countChip(QStringLiteral("Pending"), snapshot.count(HarnessPackageInstallStatus::pending), QColor(0x21, 0x96, 0xF3)));
    flow->addWidget(countChip(QStringLiteral("Skipped"), snapshot.skippedCount(), QColor(0x9E, 0x9E, 0x9E)));
    flow->addWidget(countChip(QStringLiteral("Orphaned"), snapshot.count(HarnessPackageInstallStatus::orphaned), QColor(0x67, 0x3A, 0xB7)));
    flow->addWidget(countChip(QStringLiteral("Error"), snapshot.count(HarnessPackageInstallStatus::error), QColor(0xF4, 0x43, 0x36)));
    layout->addWidget(buildDebugInfoCard(colors,
                                         {chips, buildDebugKeyValueRow(colors, QStringLiteral("pluginsDir"), snapshot.pluginsDir),
                                          buildDebugKeyValueRow(colors, QStringLiteral("skillsDir"), snapshot.skillsDir),
                                          buildDebugKeyValueRow(colors, QStringLiteral("scenariosDir"), snapshot.scenariosDir)},
                                         QStringLiteral("insert_chart_outlined"), QStringLiteral("安装统计")));

    QList<HarnessPackageInstallSnapshot> packages = snapshot.plugins + snapshot.skills + snapshot.scenarios;
    std::stable_sort(packages.begin(), packages.end(), &HarnessInstallPanel::packageComparator);
    QWidget* tableContent = nullptr;
    if (packages.isEmpty()) {
        QLabel* none = kit::text(QStringLiteral("暂无插件、技能或场景安装记录"), {.size = 13, .color = colors.onSurfaceVariant});
        none->setAlignment(Qt::AlignCenter);
        tableContent = none;
    } else {
        static const QStringList columns{QStringLiteral("Kind"),    QStringLiteral("ID"),      QStringLiteral("Status"),
                                         QStringLiteral("Reason"),  QStringLiteral("Version"), QStringLiteral("SHA256"),
                                         QStringLiteral("Install Path"), QStringLiteral("Path OK"), QStringLiteral("Exists"),
                                         QStringLiteral("State"),   QStringLiteral("URL")};
        auto* table = new QTableWidget(int(packages.size()), int(columns.size()));
        table->setObjectName(QStringLiteral("packageTable"));
        table->setHorizontalHeaderLabels(columns);
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setWordWrap(true);
        QFont monoFont(kit::monoFamily());
        monoFont.setPixelSize(11);
        const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
        for (int r = 0; r < packages.size(); ++r) {
            const HarnessPackageInstallSnapshot& p = packages[r];
            table->setItem(r, 0, new QTableWidgetItem(kindName(p.kind)));
            table->setItem(r, 1, new QTableWidgetItem(p.packageId));
            auto* holder = new QWidget;
            auto* holderLayout = new QHBoxLayout(holder);
            holderLayout->setContentsMargins(4, 2, 4, 2);
            holderLayout->addWidget(statusChip(statusLabel(p.status), statusColour(p.status)));
            table->setCellWidget(r, 2, holder);
            table->setItem(r, 2, new QTableWidgetItem(statusLabel(p.status)));
            const QStringList cells{p.reason, orNone(p.version), shortSha256(p.sha256), orNone(p.installPath),
                                    yesNo(p.insideRoot), yesNo(p.exists), yesNo(p.stateMatches), orNone(p.packageUrl)};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setFont(monoFont);
                table->setItem(r, 3 + c, item);
            }
        }
        table->resizeColumnsToContents();
        for (int c = 3; c < columns.size(); ++c) {
            table->setColumnWidth(c, qMin(table->columnWidth(c), 220));
        }
        tableContent = table;
    }
    tableContent->setMinimumHeight(260);
    layout->addWidget(buildDebugInfoCard(colors, {tableContent}, QStringLiteral("table_rows"), QStringLiteral("包明细")));
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    return scroll;
}

}  // namespace qd::tessary
