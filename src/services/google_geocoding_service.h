#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zentavo {

class DocumentDatabase;
class HttpClient;
class LogService;

// The address text of a position, for the parents' maps. Positions that round to the same
// three decimals share one lookup per language for the program's run, and the family shares
// the answers through the root collection "geocoded_locations". A failed lookup (the service
// unreachable, a reply other than 200, a status other than "OK" and "ZERO_RESULTS") is
// forgotten after a minute, so a short outage does not leave the maps without addresses.
//
// The base address is a setting of the build ("googleGeocodingBaseUrl") and the key comes
// from the build configuration; a request address holds the key and is never logged.
//
// Lives as long as the program: a lookup in progress refers to it.
class GoogleGeocodingService {
public:
    static inline const QString baseUrlSetting = QStringLiteral("googleGeocodingBaseUrl");
    static inline const QString cacheCollection = QStringLiteral("geocoded_locations");
    static constexpr qint64 failureMemoryMs = 60'000;

    // The key defaults to the configuration's "googleGeocodingApiKey", the base address to the
    // setting named above.
    GoogleGeocodingService(std::shared_ptr<DocumentDatabase> database, HttpClient& http, LogService& log);
    GoogleGeocodingService(std::shared_ptr<DocumentDatabase> database, HttpClient& http, LogService& log,
        QString baseUrl, QString apiKey);
    ~GoogleGeocodingService();
    GoogleGeocodingService(const GoogleGeocodingService&) = delete;
    GoogleGeocodingService& operator=(const GoogleGeocodingService&) = delete;

    // The address text, or none. Never fails.
    [[nodiscard]] QCoro::Task<std::optional<QString>> reverseGeocode(
        QString language, double latitude, double longitude);

    // "<lat>_<lng>_<language>", each coordinate rounded half away from zero to 3 decimals and
    // written in its shortest form with a fractional part (12.0, -33.868).
    static QString bucketKey(const QString& language, double latitude, double longitude);

private:
    struct Lookup;
    struct Answer {
        std::optional<QString> address;
        // Worth asking again later.
        bool failed = false;
    };

    [[nodiscard]] QCoro::Task<Answer> lookupAddress(
        QString key, QString language, double latitude, double longitude);
    [[nodiscard]] QCoro::Task<Answer> fetchAddress(QString language, double latitude, double longitude);

    std::shared_ptr<DocumentDatabase> database_;
    HttpClient& http_;
    LogService& log_;
    QString baseUrl_;
    QString apiKey_;
    QHash<QString, std::shared_ptr<Lookup>> lookups_;
};

} // namespace zentavo
