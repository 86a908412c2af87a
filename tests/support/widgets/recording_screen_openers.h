#pragma once

#include "widgets/navigation/screen_openers.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace zentavo {

// Screen openers that show nothing and write down each call as "<view> <arguments>", e.g.
// "MobileModeView m1 0", "MobileDeviceDetailScreen d1 false" or
// "SwitchProfileView avatar=a1 current=a1 device=pc from=pc close=false viewOnly=false". The PIN
// pad answers `pinAnswer` at once. Installed as the shared openers while it lives; the previous
// ones come back afterwards.
class RecordingScreenOpeners final : public ScreenOpeners {
public:
    RecordingScreenOpeners();
    ~RecordingScreenOpeners() override;
    RecordingScreenOpeners(const RecordingScreenOpeners&) = delete;
    RecordingScreenOpeners& operator=(const RecordingScreenOpeners&) = delete;

    QCoro::Task<void> openMobileAvatarSettingsView(QWidget* context, MobileAvatarSettingsArgs args) override;
    QCoro::Task<void> openMobileModeView(QWidget* context, MobileModeViewArguments args) override;
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget* context, QString deviceId, bool flag) override;
    QCoro::Task<void> openMobileAvatarSessionsOverlay(QWidget* context, QString avatarId) override;
    QCoro::Task<void> openSwitchProfileView(QWidget* context, MobileSwitchProfileArgs args) override;
    QCoro::Task<void> openSessionDetailDialog(QWidget* context, QString sessionId) override;
    QCoro::Task<bool> openMobilePinVerifyView(
        QWidget* context, QStringList pins, std::optional<Avatar> avatar) override;
    QCoro::Task<void> openAvatarHistoryMapView(QWidget* context, QString avatarId, bool flag) override;
    QCoro::Task<void> openBlockUserDialog(
        QWidget* context, Avatar avatar, std::optional<ModeRule> rule) override;
    QCoro::Task<void> openAccessPassUserDialog(
        QWidget* context, Avatar avatar, std::optional<ModeRule> rule) override;
    QCoro::Task<void> openMobileSwitchUserView(QWidget* context) override;
    // Named views are written down as "<view> <name>=<value> …" (arguments in name order; an
    // activity record by its id, or "(name)" without one);
    // a view opened completes at once with its entry of `results`, else with nothing.
    QCoro::Task<std::optional<QVariant>> openView(
        QWidget* context, QString view, QVariantMap arguments, Presentation presentation) override;
    // A placed view is a label whose object name is the view's name and whose text is its entry.
    std::unique_ptr<QWidget> makeView(const QString& view, const QVariantMap& arguments) override;

    static QString entry(const QString& view, const QVariantMap& arguments);

    QHash<QString, QVariant> results;
    // The real view of a name, shown in a popup and awaited in place of its entry of `results`
    // (a test that runs a landed view through its caller); none or nothing: the entry.
    std::function<QWidget*(const QString& view, const QVariantMap& arguments)> realView;
    QStringList made;
    // Views whose placing is written down but that come back as nothing, as in the program
    // before their feature lands.
    QStringList unmade;

    QStringList calls;
    bool pinAnswer = false;
    // The context of the last call.
    QPointer<QWidget> lastContext;

private:
    ScreenOpeners* previous_;
};

} // namespace zentavo
