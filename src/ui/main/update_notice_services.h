#pragma once

#include <QUrl>

namespace zentavo {

class AppSharedPreferences;
class DesktopNativeMethods;
class HttpClient;
class LogService;
class UrlOpener;

// What the desktop update notice reads and calls, filled by the app's page makers.
struct UpdateNoticeServices {
    HttpClient& http;
    AppSharedPreferences& preferences;
    LogService& log;
    UrlOpener& urls;
    // The host, to stop the monitoring process before the browser opens; absent on the web.
    DesktopNativeMethods* native = nullptr;
    // The product's web site; the versions page is its "/versions/".
    QUrl site;
};

} // namespace zentavo
