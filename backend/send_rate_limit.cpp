#include "backend/send_rate_limit.h"

#include "foundation/clock_source.h"
#include "foundation/document_map.h"
#include "foundation/exception.h"
#include "foundation/json_codec.h"

#include <QLockFile>

namespace zentavo {

SendRateLimit::SendRateLimit(QString filePath, int perWindow, qint64 windowMs)
    : file_(std::move(filePath))
    , perWindow_(perWindow)
    , windowMs_(windowMs)
{
    refresh();
}

void SendRateLimit::refresh()
{
    if (!file_.changed()) {
        return;
    }
    const Outcome<std::optional<QByteArray>> read = file_.read();
    if (!read.ok()) {
        return;
    }
    sent_.clear();
    if (!read.value()) {
        return;
    }
    try {
        const DocumentValue parsed = JsonCodec::parse(*read.value());
        if (!parsed.isMap()) {
            return;
        }
        for (const auto& [key, times] : parsed.toMap()) {
            if (!times.isList()) {
                continue;
            }
            QList<qint64>& list = sent_[key];
            for (const DocumentValue& at : times.toList()) {
                if (at.isInteger()) {
                    list.append(at.toInteger());
                }
            }
        }
    } catch (const Exception&) {
        // A damaged file counts nothing: the next save writes a sound one.
        sent_.clear();
    }
}

void SendRateLimit::prune(const QString& key, qint64 now)
{
    const auto it = sent_.find(key);
    if (it == sent_.end()) {
        return;
    }
    it->removeIf([now, this](qint64 at) { return at <= now - windowMs_; });
    if (it->isEmpty()) {
        sent_.erase(it);
    }
}

bool SendRateLimit::allows(const QString& key)
{
    refresh();
    prune(key, ClockSource::instance().nowMs());
    return sent_.value(key).size() < perWindow_;
}

Outcome<void> SendRateLimit::record(const QString& key)
{
    const auto lock = file_.lock();
    if (!lock.ok()) {
        return lock.error();
    }
    refresh();
    const qint64 now = ClockSource::instance().nowMs();
    prune(key, now);
    sent_[key].append(now);
    Outcome<void> saved = save();
    if (!saved.ok()) {
        sent_[key].removeLast();
        prune(key, now);
    }
    return saved;
}

Outcome<void> SendRateLimit::forget(const QString& key)
{
    const auto lock = file_.lock();
    if (!lock.ok()) {
        return lock.error();
    }
    refresh();
    const auto it = sent_.find(key);
    if (it == sent_.end() || it->isEmpty()) {
        return {};
    }
    it->removeLast();
    if (it->isEmpty()) {
        sent_.erase(it);
    }
    return save();
}

Outcome<void> SendRateLimit::save()
{
    DocumentMap map;
    for (auto it = sent_.constBegin(); it != sent_.constEnd(); ++it) {
        DocumentList times;
        for (const qint64 at : it.value()) {
            times.append(at);
        }
        map.insert(it.key(), DocumentValue(std::move(times)));
    }
    return file_.write(JsonCodec::serialize(DocumentValue(map)));
}

} // namespace zentavo
