#pragma once

#include "model/account.h"
#include "model/avatar.h"
#include "model/profile.h"
#include "ui/modes/pending_mode_changes.h"
#include "widgets/avatars/registered_avatars_group.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/state/base_state.h"

#include "foundation/timer_handle.h"

#include <QPointer>

#include <optional>

class QLabel;
class QStackedLayout;

namespace zentavo {

class MaterialTabsNew;
class ModeGeneralTab;
class TextEditingController;
struct ModesServices;

// One mode in a sheet: its name with delete and close, and the tabs general, access time,
// daily limits (while the multiplier is not 0), apps and web (with web blocking). Every change
// shows at once and is written a second after the last one, as the keys it changed only, so
// what the apps and web tabs or another device wrote meanwhile stays; closing the view writes
// a pending change at once. "message_save" only follows a write that succeeded.
class MobileModeView : public BaseState {
    Q_OBJECT

public:
    static constexpr qint64 saveDelayMs = 1000;

    MobileModeView(
        const ModesServices& services, MobileModeViewArguments arguments, QWidget* parent = nullptr);
    ~MobileModeView() override;

    const std::optional<Profile>& shownMode() const { return mode_; }
    int activeTab() const { return activeTab_; }
    MaterialTabsNew* tabs() const { return tabs_; }
    // The titles of the tabs present, in order.
    QStringList tabTitles() const;
    bool savePending() const { return !pending_.isEmpty(); }

    // Shows the edited mode at once and writes its changed keys a second after the last change.
    void updateMode(const Profile& mode);

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    struct TabSpec {
        QString title;
        QString kind;
    };
    QList<TabSpec> tabSpecs() const;
    void setModes(const std::optional<QList<Profile>>& modes);
    void flush();
    QWidget* makeTab(const QString& kind);
    void refreshCurrentTab();
    // Shows the mode in a tab's view.
    void fillTab(QWidget* view);
    void toggleAvatar(const Avatar& avatar);
    void quickSelect(std::optional<RegisteredAvatarsGroup> group);
    QCoro::Task<bool> confirmUnlink(const Avatar& avatar);
    QCoro::Task<void> editDaySlots(QString day);
    QCoro::Task<void> editDayLimit(QString day);
    void setLimitToggle(bool on);
    QCoro::Task<void> confirmDelete();

    const ModesServices& s_;
    MobileModeViewArguments arguments_;
    std::optional<Profile> mode_;
    // The mode as last delivered from the store.
    std::optional<Profile> stored_;
    std::optional<Account> account_;
    QList<Avatar> avatars_;
    std::optional<RegisteredAvatarsGroup> group_;
    int activeTab_ = 0;
    PendingModeChanges pending_;
    TimerHandle saveTimer_;
    TextEditingController* nameController_ = nullptr;

    QStackedLayout* stack_ = nullptr;
    QWidget* waiting_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    MaterialTabsNew* tabs_ = nullptr;
    QStringList shownKinds_;
    bool listening_ = false;
    bool disposed_ = false;
};

} // namespace zentavo
