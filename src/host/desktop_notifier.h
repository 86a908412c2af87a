#pragma once

#include <QDBusMessage>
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
    // The service's Notify call: the program's icon (its theme name, when the installed icon
    // theme has it) and the "desktop-entry" hint naming its desktop entry, when it has one, so
    // the desktop shows and groups the notification as the program's.
    static QDBusMessage notifyMessage(const QString& title, const QString& body);
};

} // namespace zentavo
