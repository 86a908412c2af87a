#pragma once

#include "foundation/document_map.h"
#include "model/device.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zentavo {

class HttpClient;
class SelectedDeviceSource;
class UrlOpener;

// Helps a parent get the Orvane companion browser onto a device: on this PC it opens the
// product's download or store page, for any other device it shows a guide.
class OrvaneInstall {
public:
    // The product's pages and the distribution file store; settings of the build.
    struct Addresses {
        QUrl appStorePage;
        QUrl googlePlayPage;
        QUrl website;
        // Objects are addressed as this base followed by their percent-encoded path.
        QString fileStoreBase;

        // From "orvaneAppStoreUrl", "orvaneGooglePlayUrl", "orvaneWebsiteUrl" and
        // "distributionFileStoreUrl"; a missing entry stays empty.
        static Addresses fromSettings(const DocumentMap& settings);
    };
    // Shows the guide text over `context` and completes when it has been closed.
    using GuidePresenter = std::function<QCoro::Task<void>(QWidget* context, QString guide)>;

    // Without a presenter the guide shows in a HowToFixDialog.
    OrvaneInstall(std::shared_ptr<const SelectedDeviceSource> selection, std::shared_ptr<HttpClient> http,
        std::shared_ptr<UrlOpener> opener, Addresses addresses, GuidePresenter presenter = {});

    // True only on the desktop host, for the device the program runs on.
    bool isCurrentDevice(const Device& device) const;
    // This PC: openStore; any other device: the guide, completing when it is closed.
    [[nodiscard]] QCoro::Task<void> installOrShowGuide(QWidget* context, Device device);
    static QString fixGuide(const Device& device);
    // Completes with whether the system took the address.
    [[nodiscard]] QCoro::Task<bool> openStore(Device device);

    // The download address in the platform's ("macos" or "windows") download manifest, or
    // nothing on any failure. Only an https address counts.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> downloadAddress(QString platform) const;
    // The manifest's address for this build's environment.
    QUrl manifestAddress(const QString& platform) const;

private:
    std::shared_ptr<const SelectedDeviceSource> selection_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<UrlOpener> opener_;
    Addresses addresses_;
    GuidePresenter presenter_;
};

} // namespace zentavo
