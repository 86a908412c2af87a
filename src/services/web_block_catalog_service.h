#pragma once

#include "model/web_block_category.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <optional>

namespace zentavo {

class AppSharedPreferences;
class DocumentMap;
class HttpClient;

// The web categories a mode can block or allow, from the operator's published manifest, with
// the last good copy kept in the preferences so the list shows at once and offline. Only a
// download that reads as a catalogue (an object with a "categories" list) replaces the copy.
class WebBlockCatalogService {
public:
    static inline const QString manifestPath = QStringLiteral("webblock/manifest.json");
    static inline const QString tokenSetting = QStringLiteral("webBlockManifestToken");

    // The manifest address from the settings map.
    WebBlockCatalogService(HttpClient& http, AppSharedPreferences& prefs);
    WebBlockCatalogService(
        HttpClient& http, AppSharedPreferences& prefs, std::optional<QUrl> manifestAddress);

    // Fetched (and cached when it is a catalogue), else the cached list; never fails.
    [[nodiscard]] QCoro::Task<QList<WebBlockCategory>> load();
    // The cached list; empty when nothing is cached.
    [[nodiscard]] QCoro::Task<QList<WebBlockCategory>> loadCached();

    // The share-drive download address of the manifest with its token; none when the
    // settings lack the storage address, the bucket or the token.
    static std::optional<QUrl> manifestAddress(const DocumentMap& settings);
    // Whether the text is a catalogue: a JSON object whose "categories" is a list.
    static bool isCatalogue(const QByteArray& text);

private:
    QCoro::Task<std::optional<QByteArray>> fetchRaw();

    HttpClient& http_;
    AppSharedPreferences& prefs_;
    std::optional<QUrl> address_;
};

} // namespace zentavo
