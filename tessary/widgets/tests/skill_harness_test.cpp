#include "framework/core/errors.h"
#include "framework/core/locator.h"
#include "framework/ui/theme/theme.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "testing/event_wait.h"
#include "testing/fake_resource_registry.h"
#include "testing/fake_routine_executor.h"
#include "testing/font_coverage.h"
#include "testing/run_task.h"
#include "testing/screenshots.h"
#include "tessary/core/tool/tool_confirmation.h"
#include "tessary/stores/permission_store.h"
#include "tessary/stores/resource_registry_store.h"
#include "tessary/widgets/debug/debug_info_dialog.h"
#include "tessary/widgets/debug/harness_install_panel.h"
#include "tessary/widgets/skill/skill_panels.h"
#include "tessary/widgets/skill/skill_test_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace qd::tessary {
namespace {

using framework::Json;

QStringList labelTexts(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

SkillInfo skill(const QString& name, const QString& description = {}, QStringList tools = {}) {
    SkillInfo s;
    s.name = name;
    s.description = description;
    s.allowedTools = tools;
    return s;
}

TaggedSkillInfo tagged(const QString& name, SkillSourceType type) {
    return {skill(name, QStringLiteral("说明 ") + name), type};
}

TEST(SkillPanels, NamespaceKeysByScope) {
    const SkillInventory inventory{
        {QStringLiteral("kivo:zeta"), {tagged(QStringLiteral("z"), SkillSourceType::kivoDraft)}},
        {QStringLiteral("account"), {tagged(QStringLiteral("acc"), SkillSourceType::account)}},
        {QStringLiteral("kivo:alpha"), {tagged(QStringLiteral("a"), SkillSourceType::kivoCommitted)}},
        {QStringLiteral("system:zh"), {tagged(QStringLiteral("s1"), SkillSourceType::system), tagged(QStringLiteral("s2"), SkillSourceType::system)}},
    };
    struct Case {
        const char* name;
        DebugSkillScope scope;
        std::optional<QString> kivo;
        QStringList keys;
        int count;
    };
    for (const Case& c : {Case{"all", DebugSkillScope::all, std::nullopt, {"system:zh", "account", "kivo:alpha", "kivo:zeta"}, 5},
                          Case{"system", DebugSkillScope::system, std::nullopt, {"system:zh"}, 2},
                          Case{"kivo without an active one", DebugSkillScope::kivo, std::nullopt, {}, 0},
                          Case{"kivo not in the inventory", DebugSkillScope::kivo, QStringLiteral("beta"), {}, 0},
                          Case{"kivo", DebugSkillScope::kivo, QStringLiteral("alpha"), {"kivo:alpha"}, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filterNamespaceKeys(inventory, c.scope, QStringLiteral("zh"), c.kivo), c.keys);
        NamespaceSkillsPanel panel(inventory, c.scope, QStringLiteral("zh"), c.kivo);
        EXPECT_EQ(panel.skillCount(), c.count);
        EXPECT_EQ(labelTexts(&panel).contains(QStringLiteral("暂无技能")), c.keys.isEmpty());
        EXPECT_TRUE(labelTexts(&panel).contains(namespaceSkillsTitle(c.scope)));
    }
    EXPECT_EQ(namespaceColour(QStringLiteral("account")), QColor(0x9C, 0x27, 0xB0));
    EXPECT_EQ(namespaceColour(QStringLiteral("accounts")), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(namespaceColour(QStringLiteral("system:zh")), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(namespaceColour(QStringLiteral("kivo:default")), QColor(0x4C, 0xAF, 0x50));
    NamespaceSkillGroup none(QStringLiteral("account"), {}, {}, true);
    EXPECT_EQ(none.sizeHint().height() <= 0 || none.maximumHeight() == 0, true);
    NamespaceSkillGroup group(QStringLiteral("account"), {tagged(QStringLiteral("acc"), SkillSourceType::account)}, {}, true);
    EXPECT_EQ(group.findChildren<SkillInfoCard*>().size(), 1);
    group.toggle();
    QApplication::processEvents();
    EXPECT_FALSE(group.isExpanded());
}

TEST(SkillPanels, CardBadgesDrawIconsAndKeepTheirText) {
    SkillInfoCard card(skill(QStringLiteral("sleep-report")), 3, SkillSourceType::kivoDraft);
    QWidget* badge = card.findChild<QWidget*>(QStringLiteral("sourceBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->toolTip(), QStringLiteral("✍️草稿"));
    EXPECT_TRUE(labelTexts(&card).contains(QStringLiteral("3 次")));
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("skillDescription")), nullptr);
    EXPECT_EQ(skillSourceBadgeText(SkillSourceType::system), QStringLiteral("⚡系统"));
}

class SkillTests : public ::testing::Test {
protected:
    void SetUp() override {
        auto& locator = framework::Locator::instance();
        if (locator.isRegistered<ResourceRegistryStore>()) {
            locator.unregister<ResourceRegistryStore>();
        }
        if (locator.isRegistered<RoutineExecutor>()) {
            locator.unregister<RoutineExecutor>();
        }
        if (locator.isRegistered<ToolConfirmation>()) {
            locator.unregister<ToolConfirmation>();
        }
        if (locator.isRegistered<PermissionStore>()) {
            locator.unregister<PermissionStore>();
        }
    }
    void TearDown() override { SetUp(); }
};

class Answer : public ToolConfirmation {
public:
    explicit Answer(bool yes) : yes_(yes) {}
    QCoro::Task<bool> confirm(PermissionPrompt prompt) override {
        asked << prompt.subjects;
        co_return yes_;
    }
    QStringList asked;

private:
    bool yes_;
};

TEST_F(SkillTests, WithoutARegistryStoreThePlaceholderRuns) {
    SkillTestPanel panel(QStringLiteral("sleep-report"));
    ASSERT_TRUE(panel.selectedSkill());
    EXPECT_EQ(panel.selectedSkill()->name, QStringLiteral("sleep-report"));
    EXPECT_NE(panel.findChild<QLabel*>(QStringLiteral("fixedSkill")), nullptr);
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("user")));
    EXPECT_TRUE(panel.runButton()->isEnabled());
    EXPECT_EQ(panel.runButton()->text(), QStringLiteral("执行技能"));
    // A missing executor is a failure shown in the banner.
    test::runTask(panel.run());
    EXPECT_EQ(panel.errorText(), QStringLiteral("RoutineExecutor 未注册"));
    EXPECT_FALSE(panel.isRunning());
}

TEST_F(SkillTests, AFailingExecutorShowsItsErrorAndANewRunCanStart) {
    auto store = std::make_shared<ResourceRegistryStore>();
    framework::Locator::instance().registerSingleton(store);
    auto executor = std::make_shared<test::FakeRoutineExecutor>();
    executor->failure = QStringLiteral("模型超时");
    framework::Locator::instance().registerSingleton<RoutineExecutor>(executor);
    auto& skills = const_cast<framework::Observable<QList<SkillInfo>>&>(store->skills());
    skills.set({skill(QStringLiteral("sleep-report"), QStringLiteral("生成睡眠周报")),
                skill(QStringLiteral("plain"), QString(), {QStringLiteral("read_file"), QStringLiteral("write_file")})});

    SkillTestPanel unknown(QStringLiteral("missing"));
    EXPECT_FALSE(unknown.selectedSkill());
    EXPECT_FALSE(unknown.runButton()->isEnabled());
    EXPECT_EQ(unknown.findChild<QComboBox*>(QStringLiteral("skillSelector"))->currentIndex(), -1);

    SkillTestPanel panel(QStringLiteral("sleep-report"));
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("生成睡眠周报")));
    panel.contextField()->setPlainText(QStringLiteral("   "));
    EXPECT_EQ(panel.collectParams(), Json::object());
    panel.contextField()->setPlainText(QStringLiteral(" 本周数据 "));
    EXPECT_EQ(panel.collectParams(), (Json{{"context", "本周数据"}}));
    test::runTask(panel.run());
    EXPECT_EQ(panel.errorText(), QStringLiteral("模型超时"));
    ASSERT_EQ(executor->runs.size(), 1);
    EXPECT_EQ(executor->runs[0].routine.id, QStringLiteral("sleep-report"));
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("errorBanner")), nullptr);
    EXPECT_TRUE(panel.runButton()->isEnabled());

    // Choosing the same skill keeps the error; another skill clears it but keeps the context.
    panel.selectSkill(skill(QStringLiteral("sleep-report")));
    EXPECT_TRUE(panel.errorText());
    panel.selectSkill(store->skills().get()[1]);
    EXPECT_FALSE(panel.errorText());
    EXPECT_EQ(panel.contextField()->toPlainText(), QStringLiteral(" 本周数据 "));
    QApplication::processEvents();
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("2 工具")));

    executor->failure.reset();
    executor->result = Json{{"summary", "完成"}};
    // The skill's tools ask first (untrusted defaults: reads allowed, the rest asks); a refusal stops it.
    auto refuse = std::make_shared<Answer>(false);
    framework::Locator::instance().registerSingleton<ToolConfirmation>(refuse);
    test::runTask(panel.run());
    EXPECT_TRUE(panel.errorText()->startsWith(QStringLiteral("用户未允许技能 plain 使用工具")));
    EXPECT_EQ(refuse->asked, QStringList{QStringLiteral("write_file")});
    EXPECT_EQ(executor->runs.size(), 1);
}

TEST_F(SkillTests, DeniedToolsRefuseAndAllowedOnesRun) {
    PermissionRuleset deny = PermissionRuleset::fromConfig(Json{{"*", "allow"}, {"bash", "deny"}});
    const AgenticRoutine shell = SkillTestPanel::synthesize(skill(QStringLiteral("s"), {}, {QStringLiteral("bash")}));
    EXPECT_THROW(test::runTask(checkRoutinePermission(shell, deny, nullptr)), framework::Error);
    const AgenticRoutine reader = SkillTestPanel::synthesize(skill(QStringLiteral("s"), {}, {QStringLiteral("read_file")}));
    EXPECT_NO_THROW(test::runTask(checkRoutinePermission(reader, std::nullopt, nullptr)));
    auto yes = std::make_shared<Answer>(true);
    const AgenticRoutine writer = SkillTestPanel::synthesize(skill(QStringLiteral("s"), {}, {QStringLiteral("write_file")}));
    EXPECT_NO_THROW(test::runTask(checkRoutinePermission(writer, std::nullopt, yes)));
    EXPECT_EQ(yes->asked, QStringList{QStringLiteral("write_file")});
}

HarnessPackageInstallSnapshot package(HarnessPackageInstallKind kind, const QString& id, HarnessPackageInstallStatus status) {
    HarnessPackageInstallSnapshot p;
    p.kind = kind;
    p.packageId = id;
    p.status = status;
    p.reason = harnessPackageInstallStatusName(status);
    p.sha256 = QString(64, u'a');
    return p;
}

models::KivoProfile kivo(qint64 id, const QString& dir) {
    models::KivoProfile p;
    p.id = id;
    p.dir = dir;
    p.name = QStringLiteral("研究助理");
    p.language = 1;
    return p;
}

TEST(HarnessPanel, OrderShortHashAndKey) {
    QList<HarnessPackageInstallSnapshot> list{
        package(HarnessPackageInstallKind::plugin, QStringLiteral("p"), HarnessPackageInstallStatus::installed),
        package(HarnessPackageInstallKind::plugin, QStringLiteral("q"), HarnessPackageInstallStatus::error),
        package(HarnessPackageInstallKind::scenario, QStringLiteral("s"), HarnessPackageInstallStatus::pending),
        package(HarnessPackageInstallKind::skill, QStringLiteral("k"), HarnessPackageInstallStatus::pending),
        package(HarnessPackageInstallKind::skill, QStringLiteral("o"), HarnessPackageInstallStatus::orphaned),
        package(HarnessPackageInstallKind::skill, QStringLiteral("d"), HarnessPackageInstallStatus::disabled),
    };
    std::stable_sort(list.begin(), list.end(), &HarnessInstallPanel::packageComparator);
    QStringList ids;
    for (const auto& p : list) {
        ids << p.packageId;
    }
    EXPECT_EQ(ids, (QStringList{"q", "o", "k", "s", "d", "p"}));
    EXPECT_EQ(HarnessInstallPanel::shortSha256(QString(64, u'a')), QString(12, u'a') + QStringLiteral("…"));
    EXPECT_EQ(HarnessInstallPanel::shortSha256(QString()), QStringLiteral("none"));
    EXPECT_EQ(HarnessInstallPanel::snapshotKey(kivo(12, QStringLiteral("default"))), QStringLiteral("12|default|1"));
}

TEST(HarnessPanel, EveryStatusAFailingLoadAndRefresh) {
    framework::Observable<std::optional<models::KivoProfile>> active;
    int loads = 0;
    bool fail = true;
    HarnessInstallSource source;
    source.activeKivo = &active;
    source.load = [&loads, &fail](models::KivoProfile) -> QCoro::Task<std::optional<HarnessKivoInstallSnapshot>> {
        ++loads;
        if (fail) {
            throw framework::Error(QStringLiteral("manifest 请求失败"));
        }
        HarnessKivoInstallSnapshot snapshot;
        snapshot.installStateKey = QStringLiteral("harness|12");
        snapshot.manifestVersion = QStringLiteral("2026.3");
        for (auto status : {HarnessPackageInstallStatus::installed, HarnessPackageInstallStatus::stale,
                            HarnessPackageInstallStatus::pending, HarnessPackageInstallStatus::skipped,
                            HarnessPackageInstallStatus::disabled, HarnessPackageInstallStatus::noUrl,
                            HarnessPackageInstallStatus::orphaned, HarnessPackageInstallStatus::error}) {
            snapshot.skills << package(HarnessPackageInstallKind::skill, harnessPackageInstallStatusName(status), status);
        }
        co_return snapshot;
    };
    test::FakeResourceRegistry registry;
    registry.activeKivo = QStringLiteral("12");
    HarnessInstallPanel panel(&registry, source);
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("当前没有激活的 Kivo")));
    active.set(kivo(12, QStringLiteral("default")));
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("正在读取 研究助理 的 Harness 安装状态")));
    ASSERT_TRUE(test::waitUntil([&] { return labelTexts(&panel).contains(QStringLiteral("manifest 请求失败")); }, 5000));
    EXPECT_EQ(loads, 1);
    // The failure is not kept: "刷新" in the error state loads again.
    QWidget* retry = panel.findChild<QWidget*>(QStringLiteral("refreshRow"))->findChild<QWidget*>(QStringLiteral("refresh"));
    ASSERT_NE(retry, nullptr);
    fail = false;
    QMetaObject::invokeMethod(retry, "click");
    ASSERT_TRUE(test::waitUntil([&] { return panel.findChild<QTableWidget*>(QStringLiteral("packageTable")) != nullptr; }, 5000));
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("上下文已对齐")));
    QTableWidget* table = panel.findChild<QTableWidget*>(QStringLiteral("packageTable"));
    EXPECT_EQ(table->rowCount(), 8);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("error"));
    EXPECT_EQ(table->item(7, 2)->text(), QStringLiteral("installed"));
    // A served snapshot is not loaded again on a rebuild; "刷新" loads again.
    active.set(kivo(13, QStringLiteral("other")));
    active.set(kivo(12, QStringLiteral("default")));
    // Workspace 13 is loaded once; 12 comes from the cache.
    ASSERT_TRUE(test::waitUntil([&] { return loads == 3; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(loads, 3);
    EXPECT_NE(panel.findChild<QTableWidget*>(QStringLiteral("packageTable")), nullptr);
    QMetaObject::invokeMethod(panel.findChild<QWidget*>(QStringLiteral("refresh")), "click");
    EXPECT_TRUE(labelTexts(&panel).contains(QStringLiteral("正在读取 研究助理 的 Harness 安装状态")));
    ASSERT_TRUE(test::waitUntil([&] { return panel.findChild<QTableWidget*>(QStringLiteral("packageTable")) != nullptr; }, 5000));
    EXPECT_EQ(loads, 4);

    HarnessInstallPanel noStore(nullptr, HarnessInstallSource{});
    EXPECT_TRUE(labelTexts(&noStore).contains(QStringLiteral("KivoStore 未注册，无法查看 Harness 安装状态")));
}

TEST_F(SkillTests, SkillDialogScreenshots) {
    auto store = std::make_shared<ResourceRegistryStore>();
    framework::Locator::instance().registerSingleton(store);
    auto& skills = const_cast<framework::Observable<QList<SkillInfo>>&>(store->skills());
    skills.set({skill(QStringLiteral("sleep-report"), QStringLiteral("根据可穿戴数据生成睡眠周报"), {QStringLiteral("read_file"), QStringLiteral("write_file")}),
                skill(QStringLiteral("phq9-score"), QStringLiteral("PHQ-9 量表计分"))});
    auto executor = std::make_shared<test::FakeRoutineExecutor>();
    executor->failure = QStringLiteral("RoutineExecutor: 找不到数据文件 睡眠.csv");
    framework::Locator::instance().registerSingleton<RoutineExecutor>(executor);
    for (framework::Brightness brightness : {framework::Brightness::Light, framework::Brightness::Dark}) {
        framework::applyTheme(framework::theme(brightness));
        const QString suffix = brightness == framework::Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        SkillTestPanel panel(QStringLiteral("phq9-score"));
        panel.resize(620, 560);
        panel.contextField()->setPlainText(QStringLiteral("受试者 S-012 第 3 周"));
        test::runTask(panel.run());
        panel.QWidget::show();
        QApplication::processEvents();
        test::saveScreenshot(panel, QStringLiteral("skill_test_panel") + suffix);
        EXPECT_TRUE(test::textsWithoutGlyphs(&panel).isEmpty()) << test::textsWithoutGlyphs(&panel).join(u' ').toStdString();

        const SkillInventory inventory{
            {QStringLiteral("system:zh"), {tagged(QStringLiteral("sleep-report"), SkillSourceType::system)}},
            {QStringLiteral("account"), {tagged(QStringLiteral("phq9-score"), SkillSourceType::account)}},
            {QStringLiteral("kivo:default"), {tagged(QStringLiteral("visit-notes"), SkillSourceType::kivoDraft),
                                              tagged(QStringLiteral("diary"), SkillSourceType::kivoCommitted)}}};
        NamespaceSkillsPanel skillsPanel(inventory, DebugSkillScope::all, QStringLiteral("zh"), std::nullopt);
        skillsPanel.resize(560, 620);
        skillsPanel.show();
        QApplication::processEvents();
        test::saveScreenshot(skillsPanel, QStringLiteral("debug_skill_groups") + suffix);
        EXPECT_TRUE(test::textsWithoutGlyphs(&skillsPanel).isEmpty());
    }
    framework::applyTheme(framework::theme(framework::Brightness::Light));
}

}  // namespace
}  // namespace qd::tessary
