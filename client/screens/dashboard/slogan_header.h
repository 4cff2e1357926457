#pragma once

#include <QWidget>

namespace qd::client {

// The dashboard's heading: a flask and "Quillon科研" in the main colour over the subtitle
// "AI 驱动的科研数据管理", with 20 of space above and below.
class SloganHeader : public QWidget {
    Q_OBJECT

public:
    explicit SloganHeader(QWidget* parent = nullptr);
};

}  // namespace qd::client
