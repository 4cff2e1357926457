#include "framework/core/uncaught_error.h"
#include "framework/tests/widget_test_support.h"
#include "framework/ui/widgets/dialogs/modal_overlay.h"
#include "testing/fake_clock.h"
#include "testing/font_coverage.h"
#include "testing/screenshots.h"
#include "widgets/controller/date_range_controller.h"
#include "widgets/date/date_picker_demo_page.h"
#include "widgets/date/date_range_field.h"
#include "widgets/date/date_range_picker_dialog.h"
#include "widgets/date/date_range_widget.h"
#include "widgets/date/picker/date_range_picker_widget.h"
#include "widgets/tests/local_zone.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qd::widgets {
namespace {

using framework::Brightness;

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

class RangeChipTest : public framework::testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1100, 700);
        auto* column = new QVBoxLayout(host.get());
        column->setContentsMargins(120, 40, 40, 40);
        controller = new DateRangeController(clock, 7, host.get());
        controller->setDate(at(2024, 5, 10), at(2024, 5, 20));
        chip = new DateRangeWidget(*controller, 31, clock, QPoint(-60, 60), host.get());
        column->addWidget(chip);
        column->addStretch(1);
        host->show();
        QApplication::processEvents();
    }

    DateRangePickerWidget* openDialog() {
        QTest::mouseClick(chip->field(), Qt::LeftButton);
        QApplication::processEvents();
        const auto open = framework::ModalOverlay::openOver(host.get());
        if (open.isEmpty()) {
            return nullptr;
        }
        return open.last()->findChild<DateRangePickerWidget*>();
    }

    void tap(DateRangePickerWidget* picker, const QDate& date) {
        const QPoint where = picker->tileCentre(date);
        ASSERT_FALSE(where.isNull()) << date.toString(Qt::ISODate).toStdString();
        QTest::mouseClick(picker, Qt::LeftButton, {}, where);
        QApplication::processEvents();
    }

    void press(const char* name) {
        auto* button = framework::ModalOverlay::openOver(host.get())
                           .last()
                           ->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    test::FakeClock clock{at(2024, 6, 1, 10, 0).toMSecsSinceEpoch()};
    std::unique_ptr<QWidget> host;
    DateRangeController* controller = nullptr;
    DateRangeWidget* chip = nullptr;
};

TEST_F(RangeChipTest, TheDialogOpensBesideTheFieldOnTheControllersRange) {
    DateRangePickerWidget* picker = openDialog();
    ASSERT_NE(picker, nullptr);
    auto* overlay = framework::ModalOverlay::openOver(host.get()).last();
    EXPECT_EQ(overlay->accessibleName(), QStringLiteral("DateRangePickerDialogBarrier"));
    const QPoint fieldCorner = chip->field()->mapTo(host.get(), QPoint(0, 0));
    const QPoint card = overlay->dialog()->geometry().topLeft() + QPoint(6, 6);
    EXPECT_EQ(card, fieldCorner + QPoint(-60, 60));
    EXPECT_EQ(picker->controller().dateRange(), DateRange(at(2024, 5, 10), at(2024, 5, 20)));
    EXPECT_EQ(picker->calendarController().currentMonth().date().month(), 5);
}

TEST_F(RangeChipTest, ConfirmWithoutAPickSetsTheSameRangeAndNotifies) {
    QSignalSpy spy(controller, &DateRangeController::changed);
    ASSERT_NE(openDialog(), nullptr);
    press("rangeConfirm");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 10), at(2024, 5, 20)));
    EXPECT_TRUE(framework::ModalOverlay::openOver(host.get()).isEmpty());
}

TEST_F(RangeChipTest, AFirstTapAloneKeepsThePreviousPeriod) {
    DateRangePickerWidget* picker = openDialog();
    tap(picker, QDate(2024, 5, 25));
    press("rangeConfirm");
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 10), at(2024, 5, 20)));
}

TEST_F(RangeChipTest, APickedRangeIsAppliedOnConfirmAndDiscardedOnCancel) {
    QSignalSpy spy(controller, &DateRangeController::changed);
    DateRangePickerWidget* picker = openDialog();
    tap(picker, QDate(2024, 5, 3));
    tap(picker, QDate(2024, 5, 9));
    press("rangeCancel");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(chip->field()->text(), QStringLiteral("2024年05月10日 - 2024年05月20日"));
    EXPECT_EQ(chip->pendingRange(), chip->shownRange());

    picker = openDialog();
    EXPECT_EQ(picker->controller().dateRange(), DateRange(at(2024, 5, 10), at(2024, 5, 20)));
    tap(picker, QDate(2024, 5, 3));
    tap(picker, QDate(2024, 5, 9));
    press("rangeConfirm");
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 3), at(2024, 5, 9)));
    EXPECT_EQ(chip->field()->text(), QStringLiteral("2024年05月03日 - 2024年05月09日"));
}

TEST_F(RangeChipTest, TheChipsCalendarHoldsItsLengthLimits) {
    DateRangePickerWidget* picker = openDialog();
    tap(picker, QDate(2024, 5, 1));
    EXPECT_FALSE(picker->controller().dateIsSelectable(at(2024, 5, 2)));
    tap(picker, QDate(2024, 5, 2));
    EXPECT_FALSE(picker->controller().end().has_value()) << "a two-day range cannot be completed";
    EXPECT_FALSE(picker->controller().dateIsSelectable(at(2024, 6, 1)));
    tap(picker, QDate(2024, 6, 1));
    EXPECT_FALSE(picker->controller().end().has_value()) << "32 days are beyond the maximum";
    tap(picker, QDate(2024, 5, 31));
    EXPECT_EQ(picker->controller().dateRange(), DateRange(at(2024, 5, 1), at(2024, 5, 31)));
    press("rangeConfirm");
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 1), at(2024, 5, 31)));
}

TEST_F(RangeChipTest, ArrowsStepBackAndAreBlockedForwardFromToday) {
    controller->setDate(at(2024, 5, 26), at(2024, 6, 1, 9, 0));
    QSignalSpy spy(controller, &DateRangeController::changed);
    QTest::mouseClick(chip->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(chip->backButton(), Qt::LeftButton);
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 19), at(2024, 5, 25)));
    EXPECT_EQ(chip->field()->text(), QStringLiteral("2024年05月19日 - 2024年05月25日"));
    QTest::mouseClick(chip->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(controller->dateRange(), DateRange(at(2024, 5, 26), at(2024, 6, 1)));
}

TEST_F(RangeChipTest, StepsAcrossADaylightSavingChangeKeepMidnights) {
    const test::LocalZone berlin("Europe/Berlin");
    controller->setDate(at(2024, 3, 25), at(2024, 3, 31));
    QTest::mouseClick(chip->backButton(), Qt::LeftButton);
    EXPECT_EQ(controller->start(), at(2024, 3, 18));
    EXPECT_EQ(controller->end(), at(2024, 3, 24));
    QTest::mouseClick(chip->forwardButton(), Qt::LeftButton);
    QTest::mouseClick(chip->forwardButton(), Qt::LeftButton);
    EXPECT_EQ(controller->start(), at(2024, 4, 1));
    EXPECT_EQ(controller->end(), at(2024, 4, 7));
    EXPECT_EQ(controller->end().time(), QTime(0, 0));
    EXPECT_EQ(chip->field()->text(), QStringLiteral("2024年04月01日 - 2024年04月07日"));
}

TEST_F(RangeChipTest, AFieldWithoutARangeShowsItsPlaceholderAndHint) {
    DateRangeField field({}, RangeFieldDecoration{QStringLiteral("请选择日期范围"), QColor(0, 0, 0, 60), 4},
                         std::nullopt, {}, {});
    EXPECT_EQ(field.text(), QStringLiteral("/ - /"));
    EXPECT_TRUE(field.hintVisible());
    field.setSelectedRange(DateRange(at(2024, 1, 2), at(2024, 1, 3)));
    EXPECT_FALSE(field.hintVisible());
}

struct RangeOutcome {
    bool done = false;
    std::optional<DateRange> value;
};

QCoro::Task<> captureRange(QCoro::Task<std::optional<DateRange>> task, std::shared_ptr<RangeOutcome> out) {
    out->value = co_await std::move(task);
    out->done = true;
}

QWidget* presetPicker(framework::Clock& clock, QWidget* context, const RangeReport& report) {
    const QDateTime now = clock.now();
    DateRangePickerWidget::Options options;
    options.initialRange = DateRange(now.addDays(-3), now);
    options.minDays = 1;
    options.maxDays = 150;
    for (int days : {3, 7, 14, 30}) {
        options.presets << QuickDateRange{DateRange(now.addDays(-days), now),
                                          QStringLiteral("最近 %1 天").arg(days)};
    }
    options.onRangeChanged = report;
    return new DateRangePickerWidget(std::move(options), clock, context);
}

TEST_F(RangeChipTest, PlainFooterReturnsTheLastReportAndPresetsAreMarkedByDays) {
    auto outcome = std::make_shared<RangeOutcome>();
    framework::detachTask(
        captureRange(showDateRangePickerDialog(
                         host.get(), [this](QWidget* c, RangeReport r) { return presetPicker(clock, c, r); },
                         nullptr, QColor(0, 0, 0, 40), host->mapToGlobal(QPoint(100, 100))),
                     outcome),
        QStringLiteral("range dialog test"));
    auto* overlay = framework::ModalOverlay::openOver(host.get()).last();
    auto* picker = overlay->findChild<DateRangePickerWidget*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->markedPreset(), 0);
    // Picking seven days ago to today marks the 7-day preset, whose ends carry the time of day.
    tap(picker, QDate(2024, 5, 25));
    EXPECT_EQ(picker->markedPreset(), -1) << "no mark while choosing the end";
    tap(picker, QDate(2024, 6, 1));
    EXPECT_EQ(picker->markedPreset(), 1);
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->presetCentre(3));
    QApplication::processEvents();
    EXPECT_EQ(picker->controller().dateRange(), DateRange(at(2024, 5, 2), at(2024, 6, 1)));
    EXPECT_EQ(picker->calendarController().currentMonth().date().month(), 5);
    test::saveScreenshot(*host, QStringLiteral("range_dialog_presets_light"));
    auto* confirm = overlay->findChildren<QPushButton*>().last();
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([outcome] { return outcome->done; }, 1000));
    EXPECT_EQ(outcome->value, DateRange(at(2024, 5, 2), at(2024, 6, 1)));

    auto barrier = std::make_shared<RangeOutcome>();
    framework::detachTask(
        captureRange(showDateRangePickerDialog(
                         host.get(), [this](QWidget* c, RangeReport r) { return presetPicker(clock, c, r); },
                         nullptr, QColor(0, 0, 0, 40), host->mapToGlobal(QPoint(100, 100))),
                     barrier),
        QStringLiteral("range dialog test"));
    QTest::mouseClick(framework::ModalOverlay::openOver(host.get()).last(), Qt::LeftButton, {},
                      QPoint(5, 690));
    ASSERT_TRUE(QTest::qWaitFor([barrier] { return barrier->done; }, 1000));
    EXPECT_FALSE(barrier->value.has_value());
}

TEST_F(RangeChipTest, Screenshots) {
    for (Brightness b : {Brightness::Light, Brightness::Dark}) {
        framework::applyTheme(framework::theme(b));
        const QString suffix = b == Brightness::Light ? QStringLiteral("_light") : QStringLiteral("_dark");
        QApplication::processEvents();
        test::saveScreenshot(*host, QStringLiteral("range_chip") + suffix);
        DateRangePickerWidget* picker = openDialog();
        ASSERT_NE(picker, nullptr);
        tap(picker, QDate(2024, 5, 14));
        QApplication::processEvents();
        test::saveScreenshot(*host, QStringLiteral("range_dialog") + suffix);
        EXPECT_EQ(test::textsWithoutGlyphs(host.get()), QStringList());
        press("rangeCancel");
    }
    framework::applyTheme(framework::theme(Brightness::Light));
}

}  // namespace
}  // namespace qd::widgets

namespace qd::widgets {
namespace {

TEST_F(RangeChipTest, TheDeveloperPageOpensEachSheetAndShowsTheFieldAndChip) {
    DatePickerDemoPage page(clock);
    page.resize(900, 600);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.findChildren<DateRangeField*>().size(), 2);
    EXPECT_NE(page.findChild<DateRangeWidget*>(), nullptr);
    test::saveScreenshot(page, QStringLiteral("date_picker_demo_light"));
    const auto buttons = page.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 3);
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    const auto open = framework::ModalOverlay::openOver(&page);
    ASSERT_EQ(open.size(), 1);
    open.last()->dismiss();
    EXPECT_TRUE(
        QTest::qWaitFor([&page] { return page.resultLabel()->text() == QStringLiteral("未选择"); }, 1000));
}

}  // namespace
}  // namespace qd::widgets
