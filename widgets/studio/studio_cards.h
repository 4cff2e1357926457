#pragma once

#include <QGradient>
#include <QString>
#include <QWidget>

#include <functional>

namespace qd::framework {
class CommonContainer;
class TextLabel;
}  // namespace qd::framework

namespace qd::models {
struct StudioAgent;
struct StudioDataset;
struct StudioTemplate;
}  // namespace qd::models

namespace qd::widgets {

// The layout the studio cards share: a header with a text avatar of the name, the name and a grey
// second line (each one line, cut with an ellipsis), above a gradient strip with a label and one
// button. Only the button reacts.
class StudioCard : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString name;
        QString secondLine;
        QString stripLabel;
        QGradientStops stripStops;
        bool themedStrip = true;  // false: the strip keeps its colours in the dark theme
        QString buttonText;
        std::function<void()> onButton;
        qreal width = 0;  // 0 or less: as wide as the parent allows
        qreal margin = 0;
        bool selected = false;  // outlined in the main colour
    };

    explicit StudioCard(Content content, QWidget* parent = nullptr);

    framework::TextLabel* nameLabel() const { return name_; }
    framework::TextLabel* secondLineLabel() const { return second_; }
    framework::TextLabel* stripLabel() const { return strip_; }
    QWidget* button() const { return button_; }
    framework::CommonContainer* box() const { return box_; }

private:
    framework::TextLabel* name_ = nullptr;
    framework::TextLabel* second_ = nullptr;
    framework::TextLabel* strip_ = nullptr;
    QWidget* button_ = nullptr;
    framework::CommonContainer* box_ = nullptr;
};

// A studio template: its description, the name of its key and "详情" on its scene colour.
class TemplateCard : public StudioCard {
    Q_OBJECT

public:
    TemplateCard(const models::StudioTemplate& studioTemplate, std::function<void()> onTap,
                 QWidget* parent = nullptr);
};

// A studio dataset: its code, its type and the caller's button ("添加", "移除", …).
class DatasetCard : public StudioCard {
    Q_OBJECT

public:
    DatasetCard(const models::StudioDataset& dataset, std::function<void()> onButton,
                const QString& buttonText, qreal width = 0, QWidget* parent = nullptr);
};

// A studio agent: its description, when it was created and "详情". It needs no service: the card
// is built from the record alone.
class AgentCard : public StudioCard {
    Q_OBJECT

public:
    // The agent platform page passes -1, 0, false, true, false.
    struct Params {
        std::function<void()> onTap;
        qreal width = -1;  // 0 or less: as wide as the parent allows
        qreal margin = 0;
        bool selected = false;  // the agent chosen on the page: outlined
        bool showTime = true;   // the strip shows when the agent was created
        bool readOnly = false;  // no "详情"
    };

    AgentCard(const models::StudioAgent& agent, Params params, QWidget* parent = nullptr);
};

}  // namespace qd::widgets
