#include "framework/ui/gallery/widget_gallery.h"
#include "framework/ui/theme/color_ops.h"

#include "framework/models/user_data/user_task.h"
#include "framework/ui/form/form_state.h"
#include "framework/ui/theme/app_colors.h"
#include "framework/ui/theme/theme_style_sheet.h"
#include "framework/ui/widgets/buttons/buttons.h"
#include "framework/ui/widgets/cards/task_cards.h"
#include "framework/ui/widgets/containers/containers.h"
#include "framework/ui/widgets/containers/empty.h"
#include "framework/ui/widgets/dialogs/alert_dialogs.h"
#include "framework/ui/widgets/dialogs/confirm_dialogs.h"
#include "framework/ui/widgets/group_button/group_button.h"
#include "framework/ui/widgets/icons/app_icons.h"
#include "framework/ui/widgets/icons/icon_label.h"
#include "framework/ui/widgets/images/common_image_view.h"
#include "framework/ui/widgets/inputs/form_fields.h"
#include "framework/ui/widgets/inputs/text_editing_controller.h"
#include "framework/ui/widgets/inputs/text_fields.h"
#include "framework/ui/widgets/layout/flow_layout.h"
#include "framework/ui/widgets/lists/busy_overlay.h"
#include "framework/ui/widgets/lists/list_nav_widget.h"
#include "framework/ui/widgets/lists/number_paginator.h"
#include "framework/ui/widgets/lists/text_avatar.h"
#include "framework/ui/widgets/lists/title_action_row.h"
#include "framework/ui/widgets/palette_colors.h"
#include "framework/ui/widgets/text/text_label.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qd::framework {

namespace {

// A titled section of the gallery.
QWidget* section(const QString& title, QWidget* body) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    column->addWidget(new TitleActionRow(title, {}));
    column->addWidget(body);
    return box;
}

QWidget* flow(const QList<QWidget*>& items, qreal spacing = 12) {
    auto* box = new QWidget;
    auto* layout = new FlowLayout(box, spacing, spacing);
    for (QWidget* w : items) {
        layout->addWidget(w);
    }
    return box;
}

QWidget* text(const QString& t) { return new TextLabel(t, {{}, 14, 400, {}}); }

QWidget* containers() {
    CommonContainer::Options selected;
    selected.selected = true;
    CommonContainer::Options shaded;
    shaded.bgColor = withAlpha(AppColors::mainColor(), 80 / 255.0);
    shaded.justTopRadius = true;
    shaded.radius = 12;
    TagContainer::Options pillTag;
    pillTag.maxRadius = true;
    auto* bubbles = new QWidget;
    auto* column = new QVBoxLayout(bubbles);
    column->addWidget(new AssistantContainer(text(QStringLiteral("您好，我是科研助理，今天想整理哪个项目？"))));
    column->addWidget(new UserContainer(text(QStringLiteral("帮我汇总本周的问卷填答情况。"))));
    bubbles->setFixedWidth(420);
    return flow({new CommonContainer(text(QStringLiteral("CommonContainer 标准卡片")), 220),
                 new CommonContainer(text(QStringLiteral("选中状态 selected")), 220, selected),
                 new CommonContainer(text(QStringLiteral("彩色阴影，仅上圆角")), 220, shaded),
                 new StrictContainer(text(QStringLiteral("StrictContainer")), 200, 8),
                 new TagContainer(QStringLiteral("标签"), {{}, 12, 400, {}}),
                 new TagContainer(QStringLiteral("胶囊标签"), {{}, 12, 400, {}}, pillTag),
                 new BorderContainer(text(QStringLiteral("BorderContainer 描边框")), {Qt::white, 240}),
                 bubbles});
}

QWidget* dialogs() {
    // The dialog views themselves, shown in place rather than over the window.
    auto* confirm = new ConfirmDialog(QStringLiteral("确定删除这条记录吗？删除后无法恢复。"), QStringLiteral("取消"),
                                      QStringLiteral("确定"), DialogType::error);
    auto* alert = new CommonAlertDialog(text(QStringLiteral("CommonAlertDialog 的内容区域")),
                                        {new TextElevatedButton(QStringLiteral("知道了"), {})},
                                        new TextLabel(QStringLiteral("标题"), {{}, 20, 700, {}}));
    auto* empty = new Empty(QStringLiteral("暂无数据"), Empty::Options{true, 12});
    empty->setFixedSize(200, 140);
    return flow({confirm, alert, empty});
}

QWidget* inputs() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    auto* form = new FormState(box);
    auto* row = new QHBoxLayout;
    row->addWidget(new UnderlineTextField(QStringLiteral("下划线输入框"), 1));
    row->addWidget(new OutlineTextField(QStringLiteral("描边输入框"), 1, nullptr));
    row->addWidget(new CollapsedTextField(QStringLiteral("输入关键词"), nullptr));
    column->addLayout(row);
    auto* fields = new QHBoxLayout;
    FormTextFieldParams name;
    name.name = QStringLiteral("name");
    name.label = QStringLiteral("姓名");
    name.require = true;
    name.maxLength = 20;
    fields->addWidget(new FormTextField(form, name));
    FormTextFieldParams note;
    note.name = QStringLiteral("note");
    note.label = QStringLiteral("备注");
    note.minLines = 3;
    note.maxLength = 200;
    fields->addWidget(new FormTextField(form, note));
    column->addLayout(fields);
    auto* radios = new QHBoxLayout;
    radios->addWidget(new FormRadioGroup(form, QStringLiteral("type"), QStringLiteral("类型"), 1,
                                         {{1, QStringLiteral("评分")}, {2, QStringLiteral("对话")}, {3, QStringLiteral("被试")}}));
    radios->addWidget(new FormGenderRadioGroup(form, 1));
    column->addLayout(radios);
    TextFieldWidget::Options login;
    login.icon = appIcon(AppIcon::lockOpenOutline, Palette::black54());
    login.hint = QStringLiteral("请输入密码");
    login.obscureText = true;
    login.errorText = QStringLiteral("密码至少8位，包含字母和数字");
    auto* loginField = new TextFieldWidget(login);
    loginField->setMaximumWidth(360);
    column->addWidget(loginField);
    return box;
}

QWidget* buttons() {
    IconTextButton::Options busy;
    busy.busy = true;
    busy.mainColor = AppColors::mainColor();
    IconTextButton::Options plain;
    plain.mainColor = AppColors::mainColor();
    plain.mainAxisSize = MainAxisSize::min;
    busy.mainAxisSize = MainAxisSize::min;
    auto* tabs = new QWidget;
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setSpacing(0);
    const QStringList labels = {QStringLiteral("所有"), QStringLiteral("治疗"), QStringLiteral("咨询"), QStringLiteral("科研")};
    for (int i = 0; i < labels.size(); ++i) {
        tabRow->addWidget(new TabItem(i == 1, i, labels[i], {}, {i == 0, i == labels.size() - 1, std::nullopt}));
    }
    return flow({new IconTextButton({}, appIcon(AppIcon::print, AppColors::mainColor()), QStringLiteral("打印"), plain),
                 new IconTextButton({}, appIcon(AppIcon::print, AppColors::mainColor()), QStringLiteral("加载中"), busy),
                 new TextElevatedButton(QStringLiteral("提交"), {}, 12), new IconTextElevatedButton({}), tabs});
}

QWidget* groupButtons() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* single = new GroupButtonController({1, {}, {}}, box);
    column->addWidget(new GroupButton({{QStringLiteral("非常同意"), QStringLiteral("同意"), QStringLiteral("一般"),
                                        QStringLiteral("不同意")},
                                       [](const QVariant&, int, bool) {},
                                       true,
                                       std::nullopt,
                                       single,
                                       defaultGroupButtonOptions(),
                                       {}}));
    auto* multi = new GroupButtonController({std::nullopt, {0, 2}, {}}, box);
    multi->setDisabledIndexes({3});
    GroupButtonOptionsArgs args;
    args.groupingType = GroupingType::row;
    args.borderRadius = 8;
    args.unselectedBorderColor = Palette::grey();
    column->addWidget(new GroupButton({{QStringLiteral("睡眠"), QStringLiteral("饮食"), QStringLiteral("运动"),
                                        QStringLiteral("不可选")},
                                       [](const QVariant&, int, bool) {},
                                       false,
                                       2,
                                       multi,
                                       buildGroupButtonOptions(args),
                                       {}}));
    return box;
}

QWidget* lists() {
    NavCategory category;
    category.text = QStringLiteral("推荐内容");
    NavContentNodeData a;
    a.text = QStringLiteral("正念冥想入门");
    a.intro = QStringLiteral("十分钟的呼吸练习，帮助放松身心，改善睡眠质量。");
    a.tableType = 10;
    a.stars = 4;
    NavContentNodeData b;
    b.text = QStringLiteral("情绪日记");
    b.stars = 0;
    category.list = {a, b};
    auto* nav = new ListNavWidget(category, {});
    nav->setFixedWidth(520);

    ImageViewProps asset;
    asset.assetPath = QStringLiteral("assets/icons/ic_appicon.png");
    asset.imgWidth = 64;
    asset.imgHeight = 64;
    asset.radius = 32;
    ImageViewProps placeholder;
    placeholder.assetPath = QStringLiteral("assets/images/image_not_found.png");
    placeholder.imgWidth = 84;
    placeholder.imgHeight = 64;
    placeholder.radius = 0;
    placeholder.fit = BoxFit::contain;

    auto* busyHost = new QWidget;
    busyHost->setFixedSize(220, 140);
    busyHost->setAutoFillBackground(true);
    new CustomProgressIndicatorWidget(busyHost);

    auto* avatars = flow({new TextAvatar(QStringLiteral("王小明")), new TextAvatar(QStringLiteral("李雷"), TextAvatar::Shape::rectangle),
                          new TextAvatar(QStringLiteral("Alice")), new TextAvatar(QStringLiteral("欧阳娜娜"), TextAvatar::Shape::none),
                          new CommonImageView(asset), new CommonImageView(placeholder)});
    auto* stats = flow({new CompactStatItemWidget(QStringLiteral("项目分组"), QStringLiteral("12"),
                                                  appIcon(AppIcon::taskDoneOutline, AppColors::mainColor()), AppColors::mainColor()),
                        new CompactStatItemWidget(QStringLiteral("问卷填答"), QStringLiteral("348"),
                                                  appIcon(AppIcon::starRounded, Palette::orange()), Palette::orange())},
                       24);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addWidget(avatars);
    column->addWidget(stats);
    auto* row = new QHBoxLayout;
    row->addWidget(nav);
    row->addWidget(busyHost, 0, Qt::AlignTop);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(new NumberPaginator({12, 5}));
    return box;
}

QWidget* cards() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    UserTask open;
    open.text = QStringLiteral("PHQ-9 抑郁症筛查量表");
    open.contentType = 5;
    open.parentType = 16;
    open.status = 1;
    open.timer = 3;
    open.finishTimer = 1;
    open.createTime = now - 3 * 24 * 3600 * 1000LL;
    open.deadlineTime = now + 4 * 24 * 3600 * 1000LL;
    UserTask done = open;
    done.text = QStringLiteral("每日情绪打卡");
    done.contentType = 15;
    done.status = 3;
    done.timer = 0;
    done.latelyFinishTime = now - 3600 * 1000LL;
    UserTask abandoned = open;
    abandoned.status = 0;
    abandoned.parentType = -1;

    NavContentNodeData node;
    node.text = QStringLiteral("睡眠卫生课程");
    node.minutes = QStringLiteral("15");
    node.contentType = 4;
    auto record = std::make_shared<UserTask>();
    record->createTime = now - 5 * 60 * 1000LL;

    auto* rings = new QWidget;
    auto* ringRow = new QHBoxLayout(rings);
    for (const auto& [v, t] : {std::pair{3.0, 5.0}, std::pair{0.0, 0.0}, std::pair{7.0, 5.0}}) {
        ringRow->addWidget(new QuizPercentIndicator({v, t, 12, 5, 0.7}));
        ringRow->addWidget(new TextLabel(QStringLiteral("%1/%2").arg(v).arg(t), {{}, 12, 400, Palette::grey()}));
    }
    return flow({new UserTaskCard({open, {}, {}, QStringLiteral("进行中"), 300, 10, false}),
                 new UserTaskCard({done, {}, {}, QStringLiteral("已完成"), 300, 10, true}),
                 new UserTaskCard({abandoned, {}, {}, QStringLiteral("已放弃"), 300, 10, true}),
                 new NavContentItemCard({node, {}, [](int, qint64, int, int) {}, QStringLiteral("下发任务"), 320, 10, true,
                                         false, Qt::white, AppColors::mainColor(), {record}, {}}),
                 new NavContentItemCard({node, {}, {}, QStringLiteral("移除"), 320, 10, true, false, Qt::white,
                                         withAlpha(Palette::red(), 200 / 255.0), {}, {}}),
                 rings});
}

// Every icon of the kit with its name, in the theme's text colour.
QWidget* icons() {
    QList<QWidget*> items;
    for (const AppIconInfo& info : appIconList()) {
        auto* name = new QLabel(QString::fromLatin1(info.name));
        items << new IconLabel(appIcon(info.icon, currentTheme().colorScheme.onSurface), 24, name, nullptr,
                               Qt::AlignLeft, 6);
    }
    return flow(items, 16);
}

}  // namespace

QWidget* createWidgetGallery(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("widgetGallery"));
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(8);
    auto* heading = new TextLabel(currentTheme().brightness == Brightness::Dark ? QStringLiteral("组件一览（深色）")
                                                                                : QStringLiteral("组件一览（浅色）"),
                                  {{}, 24, 700, {}});
    column->addWidget(heading);
    column->addWidget(section(QStringLiteral("容器与气泡"), containers()));
    column->addWidget(section(QStringLiteral("对话框与空状态"), dialogs()));
    column->addWidget(section(QStringLiteral("输入框与表单"), inputs()));
    column->addWidget(section(QStringLiteral("按钮"), buttons()));
    column->addWidget(section(QStringLiteral("按钮组"), groupButtons()));
    column->addWidget(section(QStringLiteral("列表、头像与图片"), lists()));
    column->addWidget(section(QStringLiteral("任务与内容卡片"), cards()));
    column->addWidget(section(QStringLiteral("图标"), icons()));
    column->addStretch();
    return page;
}

}  // namespace qd::framework
