#include "widgets/device/orvane_install.h"

#include "cloud/http_client.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/url_opener.h"
#include "model/selected_device_source.h"
#include "widgets/dialogs/how_to_fix_dialog.h"

#include <QXmlStreamReader>

namespace zentavo {

namespace {

LocKey _loc(const QString& key, const QString& pageKey = QStringLiteral("page_device_view"))
{
    return LocKey(pageKey, key);
}

const QString macosPlatform = QStringLiteral("macos");
const QString windowsPlatform = QStringLiteral("windows");

QString settingText(const DocumentMap& settings, const char* key)
{
    const DocumentValue* value = settings.find(QLatin1String(key));
    return value != nullptr && value->isText() ? value->toText() : QString();
}

QString environmentName()
{
    if (AppSharedPreferences::isProd())
        return QStringLiteral("production");
    if (AppSharedPreferences::isStaging())
        return QStringLiteral("staging");
    return QStringLiteral("development");
}

std::optional<QString> windowsDownload(const QByteArray& body)
{
    try {
        const DocumentValue document = JsonCodec::parse(body);
        if (!document.isMap())
            return std::nullopt;
        const DocumentValue* url = document.toMap().find(QStringLiteral("url"));
        if (url == nullptr || !url->isText())
            return std::nullopt;
        return url->toText();
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The "url" of the first "enclosure" anywhere in a well-formed feed.
std::optional<QString> macosDownload(const QByteArray& body)
{
    QXmlStreamReader reader(body);
    std::optional<QString> found;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!found && reader.isStartElement() && reader.name() == QLatin1String("enclosure")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute(QLatin1String("url")))
                found = attributes.value(QLatin1String("url")).toString();
            else
                return std::nullopt;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return found;
}

} // namespace

OrvaneInstall::Addresses OrvaneInstall::Addresses::fromSettings(const DocumentMap& settings)
{
    return Addresses { QUrl(settingText(settings, "orvaneAppStoreUrl")),
        QUrl(settingText(settings, "orvaneGooglePlayUrl")), QUrl(settingText(settings, "orvaneWebsiteUrl")),
        settingText(settings, "distributionFileStoreUrl") };
}

OrvaneInstall::OrvaneInstall(std::shared_ptr<const SelectedDeviceSource> selection,
    std::shared_ptr<HttpClient> http, std::shared_ptr<UrlOpener> opener, Addresses addresses,
    GuidePresenter presenter)
    : selection_(std::move(selection))
    , http_(std::move(http))
    , opener_(std::move(opener))
    , addresses_(std::move(addresses))
    , presenter_(presenter ? std::move(presenter) : GuidePresenter(&HowToFixDialog::showGuide))
{
}

bool OrvaneInstall::isCurrentDevice(const Device& device) const
{
    if (!SecurePlatform::isDesktopHost() || !selection_)
        return false;
    const std::optional<Device> selected = selection_->selectedDevice();
    return selected && selected->id() == device.id();
}

QCoro::Task<void> OrvaneInstall::installOrShowGuide(QWidget* context, Device device)
{
    if (isCurrentDevice(device)) {
        // Nothing more to do when no application takes the address; the store page is a courtesy.
        [[maybe_unused]] const bool opened = co_await openStore(std::move(device));
        co_return;
    }
    co_await presenter_(context, fixGuide(device));
}

QString OrvaneInstall::fixGuide(const Device& device)
{
    QString store;
    if (device.isMacOS() || device.isWindows())
        store = _loc(QStringLiteral("orvane_store_website")).text();
    else if (device.isIos())
        store = QStringLiteral("App Store");
    else
        store = QStringLiteral("Google Play");
    // A device without a name shows inject's fill-in for nothing.
    const std::optional<QString> name = device.name().isEmpty() ? std::nullopt : std::optional(device.name());
    QString guide = _loc(QStringLiteral("orvane_fix_guide")).text();
    guide = StringExtensions::inject(guide, name);
    guide = StringExtensions::inject(guide, name);
    return StringExtensions::inject(guide, store);
}

QCoro::Task<bool> OrvaneInstall::openStore(Device device)
{
    // Copies: the helper may go away while the manifest is on its way.
    const Addresses addresses = addresses_;
    const std::shared_ptr<UrlOpener> opener = opener_;
    QUrl address;
    if (device.isMacOS())
        address = (co_await downloadAddress(macosPlatform)).value_or(addresses.appStorePage);
    else if (device.isWindows())
        address = (co_await downloadAddress(windowsPlatform)).value_or(addresses.website);
    else if (device.isIos())
        address = addresses.appStorePage;
    else
        address = addresses.googlePlayPage;
    co_return co_await opener->openUrl(address);
}

QUrl OrvaneInstall::manifestAddress(const QString& platform) const
{
    const QString extension = platform == windowsPlatform ? QStringLiteral("json") : QStringLiteral("xml");
    return QUrl(addresses_.fileStoreBase + QStringLiteral("distribution%2Forvane%2F") + environmentName()
        + QStringLiteral("%2F") + platform + QStringLiteral("%2Fappcast.") + extension);
}

QCoro::Task<std::optional<QUrl>> OrvaneInstall::downloadAddress(QString platform) const
{
    const std::shared_ptr<HttpClient> http = http_;
    const Outcome<HttpReply> reply = co_await http->get(manifestAddress(platform));
    // Nothing of the helper is touched after this point.
    if (!reply || reply.value().status != 200)
        co_return std::nullopt;
    const std::optional<QString> text = platform == windowsPlatform ? windowsDownload(reply.value().body)
                                                                    : macosDownload(reply.value().body);
    if (!text)
        co_return std::nullopt;
    // Only a secure download address is opened: the manifest is fetched over the network and
    // an address of another scheme (file:, a program handler, plain http) could hand the
    // browser something other than the product.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        co_return std::nullopt;
    co_return url;
}

} // namespace zentavo
