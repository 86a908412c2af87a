#pragma once

#include "widgets/navigation/screen_openers.h"
#include "widgets/navigation/screen_pages.h"

namespace zentavo {

// The screen openers over the app shell's page makers: each operation makes its view and shows
// it the way that view is shown (a modal sheet or a popup), completing when it closes. A view
// without a maker is logged and not shown. The PIN pad is the kit's own, over the shared PIN
// services.
class PageScreenOpeners final : public ScreenOpeners {
public:
    explicit PageScreenOpeners(ScreenPages pages);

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
    QCoro::Task<std::optional<QVariant>> openView(
        QWidget* context, QString view, QVariantMap arguments, Presentation presentation) override;
    std::unique_ptr<QWidget> makeView(const QString& view, const QVariantMap& arguments) override;

    // Adds or replaces the maker of a named view (a feature's screen).
    void setNamedView(const QString& view, ScreenPages::Maker<const QVariantMap&> maker);
    // The names of the views made by name.
    QStringList namedViews() const { return pages_.namedViews.keys(); }
    const ScreenPages& pages() const { return pages_; }

private:
    ScreenPages pages_;
};

} // namespace zentavo
