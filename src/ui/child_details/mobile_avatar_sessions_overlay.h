#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/device.h"
#include "model/profile.h"
#include "model/session.h"
#include "model/session_status_enum.h"
#include "widgets/state/base_state.h"

#include <QHash>

#include <optional>
#include <utility>

class QLabel;
class QVBoxLayout;

namespace zentavo {

struct ChildDetailsServices;
template <class K, class V> class GroupedListView;

// The sheet of one child's sessions of the last seven days, by day, newest first: what each
// session charged on tokens and what ran free, its mode, device and live state. The child sees
// "my sessions"; a parent sees the child's and may open a session's details. The period is fixed
// when the sheet opens.
class MobileAvatarSessionsOverlay : public BaseState {
    Q_OBJECT

public:
    using Days = QList<std::pair<QString, QList<Session>>>;

    MobileAvatarSessionsOverlay(
        const ChildDetailsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileAvatarSessionsOverlay() override;

    // Whole seconds on tokens, and free (online and offline less those on tokens).
    static qint64 tokenSeconds(const Session& session);
    static qint64 freeSeconds(const Session& session);
    // Newest first, grouped by the day label of their creation (in order of appearance).
    static Days groupByDay(QList<Session> sessions, const QDateTime& now);
    // The status line's text and colour.
    static std::pair<QString, QColor> statusLine(const Session& session, SessionStatusEnum status);

    // Null until the first answer of the query.
    const std::optional<Days>& days() const { return days_; }
    QString title() const;
    // The first line of a session's row: the mode's name and the device part.
    QString firstLine(const Session& session) const;

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* header(const std::pair<QString, QList<Session>>& day, QWidget* parent);
    QWidget* row(const Session& session, QWidget* parent);

    const ChildDetailsServices& s_;
    QString avatarId_;
    QHash<QString, Profile> modes_;
    QHash<QString, Device> devices_;
    std::optional<Avatar> child_;
    std::optional<Days> days_;
    std::optional<StreamSubscription> subscription_;
    QLabel* title_ = nullptr;
    GroupedListView<QString, Session>* list_ = nullptr;
    ValueStreamController<QList<Profile>>::Handle modesListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QList<Device>>::Handle devicesListener_;
    bool listening_ = false;
};

} // namespace zentavo
