#pragma once

#include "foundation/value_stream_controller.h"
#include "hub/hub_streams.h"
#include "model/account.h"
#include "model/avatar.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class StatusBadge;
struct ParentHomeServices;

// The parent console's home: the family's name and one card per member of the account (all
// but the parent using the console), the most recently active first, and beside them the
// attention column: learning cards, device warnings, the missing PIN, activities and goals
// waiting for approval, and, with location tracking, a small family map. It writes nothing;
// every control leads to another screen.
class MobileParentHome : public QWidget {
    Q_OBJECT

public:
    MobileParentHome(
        const ParentHomeServices& services, std::optional<QString> avatarId, QWidget* parent = nullptr);
    ~MobileParentHome() override;

    // The ids whose cards are shown, in order; absent until the first list was handled.
    const std::optional<QStringList>& shownIds() const { return shownIds_; }
    // The card of a shown id, or nullptr.
    QWidget* cardOf(const QString& avatarId) const { return cards_.value(avatarId); }
    // How many times the card list was laid out again, for those who check that an unchanged
    // order rebuilds nothing.
    int listBuilds() const { return listBuilds_; }
    // Whether the family map is placed.
    bool showsFamilyMap() const { return map_ != nullptr; }

    // The ids the home shows for these avatars, in the order of the last sessions.
    static QStringList orderedIds(const QList<Avatar>& avatars, const std::optional<QString>& ownId,
        const std::optional<HubStreams::LastSessionByDevice>& lastSessions,
        const std::optional<QString>& deviceId);

private:
    QWidget* familyPanel();
    QWidget* attentionColumn();
    void setListOfAvatars(const QList<Avatar>& avatars);
    void updateSortOfAvatars();
    void layOutCards();
    void updateAccount();
    QWidget* makeCard(const QString& avatarId);

    const ParentHomeServices& s_;
    std::optional<QString> avatarId_;
    std::optional<QStringList> shownIds_;
    // The family's members, the parent signed in here included: the badge counts the family,
    // on the PC (which shows no card of that parent) as on the web.
    qsizetype members_ = 0;
    QHash<QString, QWidget*> cards_;
    int listBuilds_ = 0;
    QLabel* familyName_ = nullptr;
    StatusBadge* badge_ = nullptr;
    QWidget* listHolder_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QWidget* listScroll_ = nullptr;
    QVBoxLayout* attention_ = nullptr;
    QWidget* map_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<HubStreams::LastSessionByDevice>::Handle sessionsListener_;
    ValueStreamController<Account>::Handle accountListener_;
};

} // namespace zentavo
