#pragma once

#include "widgets/card/record_card_frame.h"

#include <functional>
#include <memory>

namespace qd::models {
struct UserReport;
}

namespace qd::widgets {

// A subject's report: its picture and title, the time and "查看". A report of type 102 keeps its
// data in a folder on this computer (named in its contents); while that folder is missing the
// button is grey and a press shows "本地数据不存在,无法查看" instead of opening the report. The
// folder is looked at again at every press, so one removed after the card was built is caught.
class UserReportCard : public RecordCardFrame {
    Q_OBJECT

public:
    using ViewAction = std::function<void(const models::UserReport&)>;

    struct Params {
        qreal width = 255;
        qreal margin = 0;
        ViewAction onView;
    };

    UserReportCard(const models::UserReport& report, Params params, QWidget* parent = nullptr);
    ~UserReportCard() override;

    // Whether the report's local data is at hand: its contents name an existing folder. Only
    // reports of type 102 are asked; contents that cannot be read count as missing.
    static bool localDataAvailable(const models::UserReport& report);
    // A report that can be opened: any other type, or a type-102 one whose folder exists.
    static bool viewable(const models::UserReport& report);

    QWidget* viewButton() const { return viewButton_; }
    // Whether the button is drawn grey (as last decided).
    bool greyed() const { return greyed_; }

private:
    void view();
    void placeButton();

    std::unique_ptr<models::UserReport> report_;
    ViewAction onView_;
    QWidget* viewButton_ = nullptr;
    QWidget* slot_ = nullptr;
    bool greyed_ = false;
};

}  // namespace qd::widgets
