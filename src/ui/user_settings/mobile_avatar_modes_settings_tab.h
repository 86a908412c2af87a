#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ModeListModel;
class ModeOrderProxy;
struct UserSettingsServices;

// Every mode of the family as a card for one member: when it is available (today's slots, or
// the whole week once opened) and a switch that links the mode to the member by its own smart
// id. The first list is shown linked first, by name; later lists keep that order (new modes on
// top), so a card never moves while the tab is open.
class MobileAvatarModesSettingsTab : public QWidget {
    Q_OBJECT

public:
    MobileAvatarModesSettingsTab(
        const UserSettingsServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileAvatarModesSettingsTab() override;

    static std::unique_ptr<QWidget> makeNamed(
        const UserSettingsServices& services, const QVariantMap& arguments);

    ModeOrderProxy& order() const { return *proxy_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    // Links the mode to the member or unlinks it, by the one smart id.
    [[nodiscard]] QCoro::Task<Outcome<void>> setLinked(QString modeId, bool linked);
    void expand(const QString& modeId);

private:
    void rebuild();
    QWidget* card(const Profile& mode);
    QWidget* infoBox();

    const UserSettingsServices& s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    bool modesKnown_ = false;
    std::optional<QString> expanded_;
    ModeListModel* model_ = nullptr;
    ModeOrderProxy* proxy_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

} // namespace zentavo
