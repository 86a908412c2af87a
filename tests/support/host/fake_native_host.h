#pragma once

#include "host/native_host.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <utility>

namespace zentavo {

// A native host for tests. It records every call with the clock source's time, answers from
// scripts (one-off answers first, then standing ones, else null), keeps a table of running
// process names behind "getRunningApps" and "terminateApps", and sends events on request.
// Answers can be held back to model a slow host.
class FakeNativeHost : public NativeHost {
    Q_OBJECT
public:
    struct RecordedCall {
        qint64 atMs = 0;
        QString channel;
        QString method;
        DocumentValue argument;
    };

    explicit FakeNativeHost(QObject* parent = nullptr);

    const QList<RecordedCall>& calls() const { return calls_; }
    // The method names called, in order; optionally only those on one channel.
    QStringList methods(const QString& channel = {}) const;
    qsizetype count(const QString& method) const;
    void clearCalls() { calls_.clear(); }

    // Every later call of the method answers this.
    void setAnswer(const QString& method, NativeReply reply) { standing_.insert(method, std::move(reply)); }
    // The next call of the method answers this (queued one-offs go first, in order).
    void queueAnswer(const QString& method, NativeReply reply)
    {
        oneOff_[method].push_back(std::move(reply));
    }

    // The running process names, as "getRunningApps" reports them (JSON array text).
    // Without a scripted answer, "terminateApps" removes the names it is given and answers yes.
    void setRunningApps(QStringList names) { running_ = std::move(names); }
    const QStringList& runningApps() const { return running_; }

    // While held, answers wait until releaseHeld(); calls are still recorded at once.
    void setHeld(bool held) { held_ = held; }
    void releaseHeld();
    qsizetype heldCount() const { return static_cast<qsizetype>(waiting_.size()); }

    void sendEvent(const QString& event) { Q_EMIT nativeEvent(event); }

protected:
    void handle(const Call& call, Responder responder) override;

private:
    NativeReply answerFor(const Call& call);

    QList<RecordedCall> calls_;
    QHash<QString, NativeReply> standing_;
    QHash<QString, std::deque<NativeReply>> oneOff_;
    QStringList running_;
    bool held_ = false;
    std::deque<std::pair<Responder, NativeReply>> waiting_;
};

} // namespace zentavo
