#pragma once

#include "model/avatar.h"
#include "model/mode_rule.h"
#include "widgets/mode/mobile_switch_profile_args.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <QVariantMap>

#include <memory>
#include <optional>

class QWidget;

namespace zentavo {

// What the per-user settings view is opened with: its tab and whose settings.
struct MobileAvatarSettingsArgs {
    int index = 0;
    QString avatarId {};
    bool operator==(const MobileAvatarSettingsArgs&) const = default;
};

// What the mode view is opened with: the mode and its tab.
struct MobileModeViewArguments {
    QString modeId {};
    int tabIndex = 0;
    bool operator==(const MobileModeViewArguments&) const = default;
};

// The views kit widgets and feature screens open on top of the current one, one operation per
// view, each with the view's arguments and shown the way that view is shown. Kit widgets sit
// below the screens they open and feature libraries do not link each other, so the app shell,
// which links them all, installs the one implementation (setShared) at start-up. Each
// operation completes when its view has closed; none waits in a nested event loop. `context`
// is a widget of the window to open in.
class ScreenOpeners {
public:
    virtual ~ScreenOpeners() = default;

    // The per-user settings view, as a modal sheet.
    virtual QCoro::Task<void> openMobileAvatarSettingsView(QWidget* context, MobileAvatarSettingsArgs args)
        = 0;
    // The mode view, as a modal sheet.
    virtual QCoro::Task<void> openMobileModeView(QWidget* context, MobileModeViewArguments args) = 0;
    // The device detail view, in a popup; `flag` is its second argument.
    virtual QCoro::Task<void> openMobileDeviceDetailScreen(QWidget* context, QString deviceId, bool flag) = 0;
    // The mode switch sheet, as a modal sheet.
    virtual QCoro::Task<void> openSwitchProfileView(QWidget* context, MobileSwitchProfileArgs args) = 0;
    // The switch-user view, as a modal sheet.
    virtual QCoro::Task<void> openMobileSwitchUserView(QWidget* context) = 0;

    // The views below only log that they are not opened until an implementation opens them.

    // A child's sessions, as a modal sheet.
    virtual QCoro::Task<void> openMobileAvatarSessionsOverlay(QWidget* context, QString avatarId);
    // One session's details, in a popup.
    virtual QCoro::Task<void> openSessionDetailDialog(QWidget* context, QString sessionId);
    // The PIN pad over these stored PINs, asking `avatar`'s PIN, in a popup: true only when a
    // right PIN was typed; false when it was closed, or could not be shown.
    virtual QCoro::Task<bool> openMobilePinVerifyView(
        QWidget* context, QStringList pins, std::optional<Avatar> avatar);
    // A child's location history, in a popup; `flag` is its second argument.
    virtual QCoro::Task<void> openAvatarHistoryMapView(QWidget* context, QString avatarId, bool flag);
    // The block dialog for a child, editing `rule` when given, in a popup.
    virtual QCoro::Task<void> openBlockUserDialog(
        QWidget* context, Avatar avatar, std::optional<ModeRule> rule);
    // The access-pass dialog for a child, editing `rule` when given, in a popup.
    virtual QCoro::Task<void> openAccessPassUserDialog(
        QWidget* context, Avatar avatar, std::optional<ModeRule> rule);

    // How a named view is shown.
    enum class Presentation { popup, modalSheet };
    // A view of another feature, by the name screens know it by ("ChooseBonusesView",
    // "BlockUserDialog", …) with its arguments by name, shown as asked; completes with what the
    // view closed with. Without a maker for the name nothing is shown and nothing comes back.
    virtual QCoro::Task<std::optional<QVariant>> openView(
        QWidget* context, QString view, QVariantMap arguments, Presentation presentation);
    // A view of another feature placed inside a screen (a card, a tab's content, a map), by
    // name; nullptr without a maker for it, and the screen leaves the place empty.
    virtual std::unique_ptr<QWidget> makeView(const QString& view, const QVariantMap& arguments);

    // The installed openers, or ones that only log that none is installed.
    static ScreenOpeners& shared();
    // The installed openers, or nullptr.
    static ScreenOpeners* installed();
    // The caller keeps ownership; nullptr removes it.
    static void setShared(ScreenOpeners* openers);
};

} // namespace zentavo
