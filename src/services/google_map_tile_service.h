#pragma once

#include "foundation/error.h"
#include "foundation/outcome.h"
#include "foundation/single_flight.h"
#include "services/google_tile_api_exception.h"
#include "services/google_tile_session.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zentavo {

class AppSharedPreferences;
class HttpClient;
class LogService;
class TimeService;

// The session every 2D map tile needs, and the tiles' addresses. A session is kept in memory
// and in the preferences and reused across starts until less than 24 hours are left; one
// creation runs at a time and concurrent callers share it. A rate-limited creation is tried
// up to three times with growing, jittered waits on the clock source.
//
// The base address is a setting of the build ("googleMapTilesBaseUrl") and the key comes from
// the build configuration; an address therefore holds the key and is never logged.
//
// Lives as long as the program: a creation in progress refers to it.
class GoogleMapTileService {
public:
    struct Dependencies {
        HttpClient& http;
        AppSharedPreferences& preferences;
        LogService& log;
        TimeService& time;
        // A uniform draw in [0, 1) for the retry jitter; by default the process generator.
        std::function<double()> random {};
    };

    static inline const QString baseUrlSetting = QStringLiteral("googleMapTilesBaseUrl");
    static constexpr qint64 renewalMarginMs = 86'400'000;
    static constexpr int maxAttempts = 3;
    static constexpr qint64 firstRetryWaitMs = 1000;

    // The key defaults to the configuration's "googleMapsTileApiKey", the base address to the
    // setting named above.
    explicit GoogleMapTileService(Dependencies dependencies);
    GoogleMapTileService(Dependencies dependencies, QString baseUrl, QString apiKey);
    GoogleMapTileService(const GoogleMapTileService&) = delete;
    GoogleMapTileService& operator=(const GoogleMapTileService&) = delete;

    // A session with at least 24 hours left: the one in memory, else the stored one, else a
    // new one. Fails with the creation's failure: for a classified reply the error's code is
    // the reason ("rateLimitExceeded", "missingApiKey", ...) and its message the exception's
    // text form; a transport failure is passed on as the HTTP client gave it.
    [[nodiscard]] QCoro::Task<Outcome<GoogleTileSession>> getSession();
    // Forgets the session in memory and removes the stored one.
    void invalidateSession();

    // <base>/v1/2dtiles/<zoom>/<x>/<y>?session=<token>&key=<key>, token and key percent-encoded.
    QString tileUrl(const GoogleTileSession& session, int x, int y, int zoom) const;

    // The failure a reply stands for: the reason and message of the reply's JSON error when it
    // has them, else a reason from the status (401 "expired", 403 "forbidden", 429
    // "rateLimitExceeded", otherwise "unknown"). Without a body the message is "HTTP <status>".
    static GoogleTileApiException classifyResponse(int status, const std::optional<QByteArray>& body);

    // The wait before attempt `attempt` + 1: 1000 x 2^(attempt - 1) ms times 0.8 + 0.4 x draw,
    // rounded to whole milliseconds.
    static qint64 retryWaitMs(int attempt, double draw);

private:
    // One creation request: the session, a classified reply, or a transport failure.
    struct Attempt {
        std::optional<GoogleTileSession> session;
        std::optional<GoogleTileApiException> rejected;
        std::optional<Error> transport;
    };

    std::optional<GoogleTileSession> loadCachedSession() const;
    bool isUsable(const GoogleTileSession& session) const;
    [[nodiscard]] QCoro::Task<Outcome<GoogleTileSession>> createSession();
    [[nodiscard]] QCoro::Task<Attempt> requestSession();

    Dependencies d_;
    QString baseUrl_;
    QString apiKey_;
    std::optional<GoogleTileSession> session_;
    SingleFlight<Outcome<GoogleTileSession>> creation_;
};

} // namespace zentavo
