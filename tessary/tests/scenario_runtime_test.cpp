#include "tessary/core/scenario/plugin/scenario_run_handle.h"
#include "tessary/core/scenario/runtime/scenario_runtime_controller.h"
#include "tessary/tests/scenario_test_support.h"

#include "testing/run_task.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qd::tessary {
namespace {

using test::parsedJson;
using test::runTask;
using test::writtenText;

TEST(ScenarioRuntimeController, FormValuesRecordWhereTheyCameFrom) {
    ScenarioRuntimeController controller;
    int formNotices = 0;
    QObject::connect(&controller.formState(), &framework::ObservableBase::changed, [&] { ++formNotices; });

    controller.setFormValue(QStringLiteral("name"), "Ann");
    controller.setFormValueWithMetadata(QStringLiteral("age"), 41, QStringLiteral("import"));
    EXPECT_EQ(writtenText(controller.fieldMetadata()),
              QStringLiteral(R"({"name":{"source":"user"},"age":{"source":"import"}})"));

    controller.mergeFormState(parsedJson(R"({"name":"Bo","notes":[1]})"));
    EXPECT_EQ(writtenText(controller.formState().get()),
              QStringLiteral(R"({"name":"Bo","age":41,"notes":[1]})"));
    EXPECT_EQ(writtenText(controller.fieldMetadata()),
              QStringLiteral(
                  R"({"name":{"source":"initial"},"age":{"source":"import"},"notes":{"source":"initial"}})"));
    EXPECT_EQ(formNotices, 4);

    controller.setUiValue(QStringLiteral("screen"), "main");
    EXPECT_EQ(writtenText(controller.fieldMetadata()).count(QStringLiteral("screen")), 0);
    EXPECT_EQ(formNotices, 4);
}

TEST(ScenarioRuntimeController, UiMergesNotifyPerChangedEntryAndCopyQtValues) {
    ScenarioRuntimeController controller;
    int uiNotices = 0;
    QObject::connect(&controller.uiState(), &framework::ObservableBase::changed, [&] { ++uiNotices; });

    controller.mergeUiState(parsedJson(R"({"screen":"main","panel":{"open":true}})"));
    EXPECT_EQ(uiNotices, 2);
    controller.mergeUiState(parsedJson(R"({"screen":"main","tab":2})"));
    EXPECT_EQ(uiNotices, 3);

    QVariantMap qtValues;
    qtValues.insert(QStringLiteral("at"), QDateTime(QDate(2024, 5, 1), QTime(8, 30, 0, 250), Qt::UTC));
    qtValues.insert(QStringLiteral("local"), QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    qtValues.insert(QStringLiteral("picked"), QVariant::fromValue(QSet<int>{3}));
    qtValues.insert(QStringLiteral("byNumber"),
                    QVariant::fromValue(QMap<int, QString>{{7, QStringLiteral("x")}}));
    qtValues.insert(QStringLiteral("nested"),
                    QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("a"), true}}});
    controller.mergeUiState(ScenarioRuntimeController::cloneQtValue(qtValues));
    EXPECT_EQ(writtenText(*controller.uiState().value(QStringLiteral("at"))),
              QStringLiteral(R"("2024-05-01T08:30:00.250Z")"));
    EXPECT_EQ(writtenText(*controller.uiState().value(QStringLiteral("local"))),
              QStringLiteral(R"("2024-05-01T09:00:00.000")"));
    EXPECT_EQ(writtenText(*controller.uiState().value(QStringLiteral("picked"))), QStringLiteral("[3]"));
    EXPECT_EQ(writtenText(*controller.uiState().value(QStringLiteral("byNumber"))),
              QStringLiteral(R"({"7":"x"})"));
    EXPECT_EQ(writtenText(*controller.uiState().value(QStringLiteral("nested"))),
              QStringLiteral(R"({"list":[1,"a",true]})"));
    EXPECT_TRUE(controller.fieldMetadata().empty());
}

QCoro::Task<void> releaseLater(QStringList* log, QString name, bool fail) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    log->append(name);
    if (fail) {
        throw std::runtime_error(name.toStdString() + " failed");
    }
}

ScenarioResourceLease lease(QStringList* log, const char* name, bool fail = false) {
    const QString id = QString::fromUtf8(name);
    return ScenarioResourceLease(id, [log, id, fail] { return releaseLater(log, id, fail); });
}

TEST(ScenarioRunHandle, ReleasesLastFirstAndRaisesTheFirstFailure) {
    struct Case {
        const char* name;
        bool aFails;
        bool bFails;
        const char* error;
    };
    const Case cases[] = {
        {"both succeed", false, false, nullptr},
        {"the later lease fails", false, true, "B failed"},
        {"both fail: the first attempted is raised", true, true, "B failed"},
        {"the earlier lease fails", true, false, "A failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        ScenarioRunHandle handle;
        handle.add(lease(&log, "A", c.aFails));
        handle.add(lease(&log, "B", c.bFails));
        if (c.error == nullptr) {
            EXPECT_NO_THROW(runTask(handle.dispose()));
        } else {
            try {
                runTask(handle.dispose());
                ADD_FAILURE() << "dispose did not fail";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), c.error);
            }
        }
        EXPECT_EQ(log, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        EXPECT_TRUE(handle.isDisposed());
        EXPECT_TRUE(handle.resources().isEmpty());
        EXPECT_NO_THROW(runTask(handle.dispose()));
        EXPECT_EQ(log.size(), 2);
    }
}

TEST(ScenarioRunHandle, RefusesLeasesOnceDisposingBegins) {
    QStringList log;
    ScenarioRunHandle handle;
    handle.add(lease(&log, "A"));
    QCoro::Task<void> disposing = handle.dispose();
    EXPECT_TRUE(handle.isDisposed());
    try {
        handle.add(lease(&log, "late"));
        ADD_FAILURE() << "add after dispose succeeded";
    } catch (const framework::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot add a resource to a disposed ScenarioRunHandle."));
    }
    EXPECT_NO_THROW(runTask(handle.dispose()));
    runTask(disposing);
    EXPECT_EQ(log, QStringList{QStringLiteral("A")});
}

}  // namespace
}  // namespace qd::tessary
