#pragma once

#include "foundation/enum_traits.h"
#include "foundation/value_stream_controller.h"
#include "model/activity_reward.h"
#include "model/avatar.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace zentavo {

class SelectedDependenciesService;

// The looks of the balance header: the child's own top bar, the parent's and the child
// details' bar.
enum class TopBarStyle { DESKTOP_CHILD, PARENT, USER_DETAIL };

template <> struct EnumTraits<TopBarStyle> {
    static constexpr std::string_view typeName = "TopBarStyle";
    static constexpr std::array<std::string_view, 3> names { "DESKTOP_CHILD", "PARENT", "USER_DETAIL" };
};

// One child's live balance in a rounded pill: tokens, gems and pocket money, each an icon and
// its short figure ("tid_balance_tokens_125", "…_null" while no balance is known). Nothing at
// all (zero size) while the child is not among the family's avatars. It has no controls: its
// hosts make it the face of a menu or a tap.
class MobileNewTopBarBalance : public QWidget {
    Q_OBJECT

public:
    MobileNewTopBarBalance(
        SelectedDependenciesService& hub, QString avatarId, TopBarStyle style, QWidget* parent = nullptr);
    ~MobileNewTopBarBalance() override;

    // Another child: looked up at once in the hub's current values.
    void setAvatarId(const QString& avatarId);
    const QString& avatarId() const { return avatarId_; }
    TopBarStyle style() const { return style_; }
    const std::optional<Avatar>& avatar() const { return avatar_; }
    const std::optional<ActivityReward>& balance() const { return balance_; }

    QString tokensText() const;
    QString gemsText() const;
    QString moneyText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setAvatar(const std::optional<QList<Avatar>>& avatars);
    void setAvatarsBalances(const std::optional<QHash<QString, ActivityReward>>& balances);
    void build();

    SelectedDependenciesService& hub_;
    QString avatarId_;
    TopBarStyle style_;
    std::optional<Avatar> avatar_;
    std::optional<ActivityReward> balance_;
    QWidget* row_ = nullptr;
    QLabel* tokens_ = nullptr;
    QLabel* gems_ = nullptr;
    QLabel* money_ = nullptr;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    ValueStreamController<QHash<QString, ActivityReward>>::Handle balancesListener_;
};

} // namespace zentavo
