#pragma once

#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace zentavo {

class DeviceStatusIcon;
class TimeService;

// One session of a sessions list, on a card tinted with its mode's colour: the mode and the
// device, the live-status icon (or the "limited" badge of an illegal session), the time line
// in the status colour and the time on tokens and free. Shown again in place when its session
// changes, so its icon keeps pulsing.
class SessionRowCard : public QWidget {
    Q_OBJECT

public:
    // What the rows read besides their session.
    struct Context {
        const QHash<QString, Profile>* modes = nullptr;
        const QHash<QString, Device>* devices = nullptr;
        const TimeService* time = nullptr;
        // A finished illegal session's end time is followed by "!".
        bool markIllegalEnd = false;
        // A note typed for the session shows under its times.
        bool showNotes = false;
        bool tappable = false;
    };

    SessionRowCard(const Session& session, const Context& context, QWidget* parent = nullptr);

    void show(const Session& session);
    const Session& session() const { return session_; }
    // How often the card was filled (the first time included).
    int fills() const { return fills_; }

    // The mode's colour, or the default blue for a mode that is not known.
    static QColor modeColour(const Session& session, const QHash<QString, Profile>& modes);
    // "{mode} {on device}", with "?????" for a mode that is not known and no device part for a
    // device that is not known.
    static QString firstLine(
        const Session& session, const QHash<QString, Profile>& modes, const QHash<QString, Device>& devices);

Q_SIGNALS:
    void tapped(const QString& sessionId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Session session_;
    const Context& context_;
    QColor tint_;
    int fills_ = 0;
    QLabel* modeIcon_ = nullptr;
    QLabel* name_ = nullptr;
    DeviceStatusIcon* icon_ = nullptr;
    QWidget* gap_ = nullptr;
    QWidget* limited_ = nullptr;
    DeviceStatusIcon* limitedIcon_ = nullptr;
    QLabel* timeLine_ = nullptr;
    QWidget* amounts_ = nullptr;
    QLabel* tokens_ = nullptr;
    QLabel* free_ = nullptr;
    QLabel* freeLabel_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace zentavo
