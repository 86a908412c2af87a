#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zentavo {

// Another program of the family in a process of its own, for tests of several programs on one
// family folder. The test's own executable started again with ZENTAVO_FAMILY_PEER set runs
// `serve()`: it opens the embedded cloud on its data folder and the family folder, and answers
// one command a line on its standard input with one line, "ok …" or "err …":
//   clock <ms since the epoch>             (before open) the peer's time from now on runs from
//                                          there with real time, as a test's fake clock does
//   open <data folder> <family folder>     the cloud as its program opens it
//   join <data folder> <server url>        (instead of open) the cloud as a program on the
//                                          family's server opens it; get, set, writes, watch
//                                          and settled then go through the signed-in user's
//                                          handle, which the server checks
//   signup|signin <e-mail> <password>      "ok <uid>"
//   get <path>                             "ok <json map>" of a document
//   set <path> <json map>                  a document written through the backend's handle
//   writes <collection> <count> <tag>      that many documents "<collection>/doc-<i>" written
//                                          at once, each {"tag", "i"}; "ok <acknowledged>"
//   watch <collection>                     a live query kept from now on
//   settled <collection>                   waits until the live query's last delivery equals
//                                          the store; "ok <documents>"
//   lease <timeout ms>                     waits until this backend holds the lease; "ok <ms>"
//   pair <device name>                     a signed-out PC's pairing code, "ok <code>"; from then
//                                          on it signs in with the token handed over under it
//   paired <timeout ms>                    waits until it is signed in; "ok <uid>"
//   quit                                   closes the cloud and ends
class FamilyPeer : public QObject {
    Q_OBJECT
public:
    static inline const char* environmentName = "ZENTAVO_FAMILY_PEER";

    // Started as the test executable again, with these arguments (a runner's test name).
    explicit FamilyPeer(const QStringList& arguments);
    ~FamilyPeer() override;

    bool start();
    // Sends a command and waits for its answer while the caller's event loop runs; "" when none
    // came in time.
    QString command(const QString& line, int timeoutMs = 30'000);
    // The same in two steps, so that several peers work at once.
    void send(const QString& line);
    QString answer(int timeoutMs = 30'000);
    // Ends the process (asked to quit, or killed when `kill`), and waits for its end.
    bool end(bool kill = false);
    qint64 pid() const { return process_.processId(); }

    // In a process started as a peer: runs the command loop until "quit"; its exit code.
    static int serve();

private:
    QProcess process_;
    QByteArray pending_;
};

} // namespace zentavo
