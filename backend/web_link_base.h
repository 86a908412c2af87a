#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace zentavo {

// Where the links the backend mails lead: the web application's base as configured, but on the
// loopback port the family's backend is really served at. The configured port may be held by
// another program (another family's, or one that has nothing to do with this one), and a link
// naming it would lead there.
class WebLinkBase {
public:
    // `servingFile`: in a family folder, the file of the program serving the family, which
    // names its address; a program that does not serve names that one.
    WebLinkBase(QUrl configured, QUrl functionsBase, QString servingFile = {});

    // This program serves the loopback on that port; none when it serves nothing.
    void setServedPort(std::optional<quint16> port) { served_ = port; }
    const std::optional<quint16>& servedPort() const { return served_; }

    // The base for a link made now.
    QUrl current() const;
    const QUrl& configured() const { return configured_; }

    // A request the loopback server took on another port than the configured one, as if it
    // had come to the configured address (the backend's routes are keyed by it).
    QUrl onConfiguredPort(QUrl url) const;

private:
    // Whether the configured web base lies on the loopback server (same host and port as the
    // functions), so that the port it is served at is the one to name.
    bool onLoopbackServer() const;
    std::optional<quint16> servingFilePort() const;

    QUrl configured_;
    QUrl functions_;
    QString servingFile_;
    std::optional<quint16> served_;
};

} // namespace zentavo
