#include "client/routes/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qd::client {

namespace {

QString describeValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("null");
    }
    if (value.metaType().id() == QMetaType::QVariantMap) {
        return QStringLiteral("{") + value.toMap().keys().join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    if (value.canConvert<QString>()) {
        return value.toString();
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
}

}  // namespace

QString PlaceholderPage::describe(const QVariantMap& values) {
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        lines << it.key() + QStringLiteral(": ") + describeValue(it.value());
    }
    return lines.join(QLatin1Char('\n'));
}

PlaceholderPage::PlaceholderPage(ScreenArgs args, QWidget* parent) : QWidget(parent), args_(std::move(args)) {
    setObjectName(QStringLiteral("placeholder_") + args_.screen);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(args_.screen, this);
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);

    auto* location = new QLabel(args_.route.location, this);
    location->setAlignment(Qt::AlignCenter);
    location->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* values = new QLabel(describe(args_.values), this);
    values->setAlignment(Qt::AlignCenter);
    values->setTextInteractionFlags(Qt::TextSelectableByMouse);

    layout->addWidget(title);
    layout->addWidget(location);
    layout->addWidget(values);
}

}  // namespace qd::client
