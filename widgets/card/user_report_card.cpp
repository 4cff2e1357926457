#include "widgets/card/user_report_card.h"

#include "framework/core/application.h"
#include "framework/core/errors.h"
#include "framework/core/json_parse.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"
#include "models/report/psy_report.h"
#include "models/research/user_report.h"
#include "widgets/card/card_parts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace qd::widgets {

namespace {

Q_LOGGING_CATEGORY(lcReportCard, "quillondesk.widgets.card")

constexpr int kLocalReportType = 102;

}  // namespace

bool UserReportCard::localDataAvailable(const models::UserReport& report) {
    if (!report.contents || report.contents->isEmpty() || report.type.value_or(0) != kLocalReportType) {
        return false;
    }
    try {
        framework::JsonParseFailure failure;
        const framework::Json json = framework::parseJson(framework::toStdString(*report.contents), &failure);
        if (json.is_discarded()) {
            qCDebug(lcReportCard) << "发生错误 " << failure.describe();
            return false;
        }
        const auto data = framework::fromJson<models::PsyReportData>(json);
        if (data.localPath.isEmpty()) {
            return false;
        }
        qCDebug(lcReportCard) << "本地文件夹: " << data.localPath;
        return QDir(data.localPath).exists();
    } catch (const framework::Error& error) {
        qCDebug(lcReportCard) << "发生错误 " << error.message();
        return false;
    }
}

bool UserReportCard::viewable(const models::UserReport& report) {
    return report.type.value_or(0) != kLocalReportType || localDataAvailable(report);
}

UserReportCard::UserReportCard(const models::UserReport& report, Params params, QWidget* parent)
    : RecordCardFrame(parent),
      report_(std::make_unique<models::UserReport>(report)),
      onView_(std::move(params.onView)) {
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!report.img.isEmpty()) {
        auto* picture = new QWidget(head);
        auto* padded = new QVBoxLayout(picture);
        padded->setContentsMargins(10, 20, 10, 0);
        padded->addWidget(
            new framework::CommonImageView(framework::ImageViewProps::circle(report.img, 64), picture), 0,
            Qt::AlignCenter);
        row->addWidget(picture, 0, Qt::AlignVCenter);
    }
    row->addWidget(headTitle(report.text), 1, Qt::AlignVCenter);

    // The button sits in a slot of its own, so a later decision can swap it for a grey one.
    slot_ = new QWidget;
    auto* slotRow = new QHBoxLayout(slot_);
    slotRow->setContentsMargins(0, 0, 0, 0);

    RecordCardParts parts;
    parts.head = head;
    parts.time = report.createTimeStr();
    parts.actions = {fixedGap(0, 40), slot_, fixedGap(10, 0)};
    parts.width = params.width;
    parts.margin = params.margin;
    build(std::move(parts));
    placeButton();
}

UserReportCard::~UserReportCard() = default;

void UserReportCard::placeButton() {
    greyed_ = !viewable(*report_);
    if (viewButton_ != nullptr) {
        // It may be the button whose press got here: let the press finish first.
        viewButton_->hide();
        viewButton_->deleteLater();
    }
    viewButton_ = actionButton(
        QStringLiteral("查看"), [this] { view(); }, greyed_ ? framework::Palette::grey() : QColor());
    slot_->layout()->addWidget(viewButton_);
}

void UserReportCard::view() {
    const bool open = viewable(*report_);
    if (open == greyed_) {
        placeButton();  // the folder came or went since the last look
    }
    if (open) {
        if (onView_) {
            onView_(*report_);
        }
        return;
    }
    framework::Application::toast(QStringLiteral("本地数据不存在,无法查看"));
}

}  // namespace qd::widgets
