#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QProcess;

namespace zentavo {

// Runs the guard's own executable as an account (its user, group and groups dropped to before
// it runs) with an option and a path, for the readers and writers that must touch an account's
// files with that account's rights alone. A guard that is not root runs it only for its own
// account. Each run answers once: with the process's output when it ended well, else with
// what failed.
class AccountProcess : public QObject {
    Q_OBJECT
public:
    // The output, or "" and what failed.
    using Answer = std::function<void(const QByteArray& output, const QString& failure)>;

    static constexpr int timeoutMs = 10'000;

protected:
    // The words a failure is told in: the process's role ("reader"), what it does ("reads")
    // and what did not happen to the path ("read").
    struct Words {
        QString role;
        QString verb;
        QString past;
    };

    // The program started as the account: by default this executable.
    AccountProcess(QString program, Words words, QObject* parent);

    void run(uint uid, const QString& option, const QString& path, const QByteArray& input, Answer answer);
    // The runs under way ended at once, or waited for (and ended past the timeout).
    void killRunning();
    void awaitRunning();

private:
    QString program_;
    Words words_;
    QSet<QProcess*> running_;
};

} // namespace zentavo
