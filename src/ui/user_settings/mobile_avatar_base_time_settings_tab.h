#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "ui/user_settings/avatar_allowance_time_dialog.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;
struct UserSettingsServices;

// A member's weekday allowances: per day the free time, the time tokens can buy and the day's
// most, each changed through the allowance dialog for one or several days; below them the
// member's own multipliers while either differs from 1.
class MobileAvatarBaseTimeSettingsTab : public QWidget {
    Q_OBJECT

public:
    MobileAvatarBaseTimeSettingsTab(
        const UserSettingsServices& services, QString avatarId, QWidget* parent = nullptr);

    static std::unique_ptr<QWidget> makeNamed(
        const UserSettingsServices& services, const QVariantMap& arguments);

    const std::optional<Avatar>& avatar() const { return avatar_; }
    // Writes each returned day's two values by their own paths: a change of another day or
    // of the warning made elsewhere stays.
    [[nodiscard]] QCoro::Task<Outcome<void>> apply(QList<AvatarAllowanceTimeDialog::Choice> choices);
    // Opens the dialog for a day ("mon" … "sun") and applies what it returns.
    QCoro::Task<void> editDay(QString day);
    // Shows the learning card about allowances, when it exists and an account is selected.
    QCoro::Task<void> openLearningCard();

private:
    void setAvatars(const std::optional<QList<Avatar>>& avatars);
    void rebuild();
    QWidget* dayCard(int index);
    QWidget* multipliers();

    const UserSettingsServices& s_;
    QString avatarId_;
    std::optional<Avatar> avatar_;
    ScreenFrame* frame_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

} // namespace zentavo
