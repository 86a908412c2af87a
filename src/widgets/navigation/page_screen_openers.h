#pragma once

#include "widgets/navigation/screen_openers.h"
#include "widgets/navigation/screen_pages.h"

namespace zentavo {

// The screen openers over the app shell's page makers: each operation makes its view and shows
// it the way that view is shown (a modal sheet or a popup), completing when it closes. A view
// without a maker is logged and not shown.
class PageScreenOpeners final : public ScreenOpeners {
public:
    explicit PageScreenOpeners(ScreenPages pages);

    QCoro::Task<void> openMobileAvatarSettingsView(QWidget* context, MobileAvatarSettingsArgs args) override;
    QCoro::Task<void> openMobileModeView(QWidget* context, MobileModeViewArguments args) override;
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget* context, QString deviceId, bool flag) override;
    QCoro::Task<std::optional<QVariant>> openView(
        QWidget* context, QString view, QVariantMap arguments, Presentation presentation) override;
    std::unique_ptr<QWidget> makeView(const QString& view, const QVariantMap& arguments) override;

    // Adds or replaces the maker of a named view: a feature's screen taking a placeholder's place.
    void setNamedView(const QString& view, ScreenPages::Maker<const QVariantMap&> maker);

private:
    ScreenPages pages_;
};

} // namespace zentavo
