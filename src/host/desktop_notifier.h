#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace zentavo {

// Shows notifications through the session bus's notification service.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static inline const QString applicationName = QStringLiteral("Zentavo");

    explicit DesktopNotifier(QObject* parent = nullptr);

    // `shown` gets whether the service took the notification; no at once without a bus.
    void show(const QString& title, const QString& body, std::function<void(bool shown)> shown);
};

} // namespace zentavo
