#pragma once

#include "foundation/outcome.h"
#include "model/avatar.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class MaterialTabsNew;
struct UserSettingsServices;

// One member's settings. A manager gets a header (summary and delete for any member but the
// one selected on this device) and four tabs: details, allowance, modes and notifications; a
// child gets its own details form and the program's version. The member follows the hub's
// avatar list: until it is listed (or after it went) the view waits.
class MobileAvatarSettingsView : public BaseState {
    Q_OBJECT

public:
    static constexpr int tabCount = 4;

    MobileAvatarSettingsView(
        const UserSettingsServices& services, MobileAvatarSettingsArgs args, QWidget* parent = nullptr);
    ~MobileAvatarSettingsView() override;

    // The route's argument: a map with "index" and "avatarId"; anything else is tab 0, no id.
    static MobileAvatarSettingsArgs argsFrom(const QVariant& argument);

    const std::optional<Avatar>& shown() const { return shown_; }
    MaterialTabsNew* tabs() const { return tabs_; }

    // As wide and tall as a dialog may be on a usual window, whatever the tab holds: a sheet
    // that followed its tab (the height its wrapped texts want) would change height and move
    // its tabs under the pointer.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    // Deletes the shown member after asking; refuses the signed-in person's own user.
    QCoro::Task<void> deleteUser();
    // The deletion's writes, without asking: the sign-in unlinked when the person keeps no
    // other member, then one batch. Exposed for the view's tests.
    [[nodiscard]] QCoro::Task<Outcome<void>> removeMember(Avatar avatar);

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    struct Form {
        bool waiting = true;
        bool manager = false;
        bool selectedHere = false;
        QString name;
        bool operator==(const Form&) const = default;
    };

    QString wantedId() const;
    void setAvatars(const QList<Avatar>& avatars);
    QWidget* header(bool manager, bool selectedHere);
    QWidget* parentForm(bool selectedHere);
    QWidget* childForm();
    void close();

    const UserSettingsServices& s_;
    MobileAvatarSettingsArgs args_;
    std::optional<Avatar> shown_;
    QList<Avatar> avatars_;
    std::optional<Form> form_;
    QVBoxLayout* root_ = nullptr;
    QPointer<QWidget> body_;
    MaterialTabsNew* tabs_ = nullptr;
    bool listening_ = false;
};

} // namespace zentavo
