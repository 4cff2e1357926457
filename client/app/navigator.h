#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace qd::client {

// The application's navigation by path, as the route tree offers it.
class Navigator {
public:
    virtual ~Navigator();

    // Replaces the current location.
    virtual void go(const QString& path) = 0;
    // Pushes a location with an optional extra object; completes with the pushed page's result.
    virtual QCoro::Task<QVariant> push(QString path, QVariant extra) = 0;
};

// Keeps the current location and every navigation, for as long as no route tree is installed.
class LocationRecorder final : public Navigator {
public:
    struct Entry {
        enum class Kind { Go, Push };
        Kind kind;
        QString path;
        QVariant extra = {};
    };

    void go(const QString& path) override;
    QCoro::Task<QVariant> push(QString path, QVariant extra) override;

    const QString& location() const { return location_; }
    const QList<Entry>& history() const { return history_; }
    QStringList paths() const;
    void clear();

private:
    QString location_;
    QList<Entry> history_;
};

}  // namespace qd::client
