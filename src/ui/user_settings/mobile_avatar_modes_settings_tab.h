#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <QSet>

#include <optional>

namespace zentavo {

class ScreenFrame;

class LazyCardColumn;
class ModeListModel;
class ModeOrderProxy;
struct UserSettingsServices;

// Every mode of the family as a card for one member: when it is available (today's slots, or
// the whole week once opened) and a switch that links the mode to the member by its own smart
// id. The first list is shown linked first, by name; later lists keep that order (new modes on
// top), so a card never moves while the tab is open. Only the cards in and near the view are
// built, and a delivery builds again only the cards of the modes it changed.
class MobileAvatarModesSettingsTab : public QWidget {
    Q_OBJECT

public:
    MobileAvatarModesSettingsTab(
        const UserSettingsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileAvatarModesSettingsTab() override;

    static std::unique_ptr<QWidget> makeNamed(
        const UserSettingsServices& services, const QVariantMap& arguments);

    ModeOrderProxy& order() const { return *proxy_; }
    LazyCardColumn& cards() const { return *list_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    // Links the mode to the member or unlinks it, by the one smart id.
    [[nodiscard]] QCoro::Task<Outcome<void>> setLinked(QString modeId, bool linked);
    void expand(const QString& modeId);

private:
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    // Shows the spinner until both the member and the modes are known, then the cards in the
    // proxy's order: those of changed modes (and all, on a new day or a new name) built again.
    void showModes();
    QWidget* card(const QString& modeId, QWidget* parent);
    QWidget* infoBox();

    const UserSettingsServices& s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    bool avatarsKnown_ = false;
    bool modesKnown_ = false;
    std::optional<QString> expanded_;
    // The modes whose rows changed since the cards were last given their ids.
    QSet<QString> changed_;
    // Every card to be built again: the member's name or today's weekday changed.
    bool stale_ = true;
    QString cardsDay_;
    ModeListModel* model_ = nullptr;
    ModeOrderProxy* proxy_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    LazyCardColumn* list_ = nullptr;
};

} // namespace zentavo
