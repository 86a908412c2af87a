#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace zentavo {

class HttpClient;

// Translates a text through the translation server. Every problem gives none; callers then
// keep the text they had.
class TranslateService {
public:
    // The server answers or the request is given up.
    static constexpr qint64 timeoutMs = 30'000;

    // `serverUrl` is the server's base address; "/translate" is added.
    TranslateService(HttpClient& http, QUrl serverUrl, QString apiKey);
    // The address and key of the build's settings ("ztTranslateUrl", "ztTranslateApiKey").
    static TranslateService fromEnvironment(HttpClient& http);

    [[nodiscard]] QCoro::Task<std::optional<QString>> translate(QString text,
        QString initialLang = QStringLiteral("auto"), QString targetLang = QStringLiteral("en")) const;

private:
    HttpClient& http_;
    QUrl serverUrl_;
    QString apiKey_;
};

} // namespace zentavo
