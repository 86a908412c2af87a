#pragma once

#include <QString>
#include <QTimeZone>

#include <optional>

namespace zentavo {

// The backend's answer to "what time is it here": its "clientTime" text, a wall-clock date
// and time ("M/dd/yyyy, hh:mm:ss AM"), optionally followed by "|" and the zone it is given in.
class AppTimeReply {
public:
    // Reads the text. The wall clock is read in the zone the reply names; when it names none
    // (or one this machine does not know) in `fallbackZone`. Throws FormatError when the date
    // and time do not fit the pattern.
    static AppTimeReply fromClientTime(const QString& clientTime, const QTimeZone& fallbackZone);
    // fromClientTime on the "clientTime" member of the reply's JSON object; FormatError for
    // a body that is not such an object.
    static AppTimeReply fromBody(const QString& body, const QTimeZone& fallbackZone);

    // The instant the backend's clock showed.
    qint64 instantMs() const { return instantMs_; }
    // The zone id the reply named, as given (also when unknown here).
    const std::optional<QString>& zoneId() const { return zoneId_; }
    // Whole seconds from the device clock to the backend's, truncated toward zero.
    qint64 offsetSecondsFrom(qint64 deviceNowMs) const { return (instantMs_ - deviceNowMs) / 1000; }

private:
    AppTimeReply(qint64 instantMs, std::optional<QString> zoneId);

    qint64 instantMs_ = 0;
    std::optional<QString> zoneId_;
};

} // namespace zentavo
