#pragma once

#include "cloud/document_snapshot.h"
#include "cloud/firestore_listener_tracker.h"
#include "cloud/query.h"
#include "foundation/log_service.h"
#include "foundation/stream.h"
#include "services/service_writes.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace zentavo {

// The live lists of the family stores: a tracked live query whose every delivery becomes the
// list of its documents' records, in delivery order. A document that does not read is left
// out and logged, so one bad entry cannot hold back the others.
class RecordStream {
public:
    template <class T> using Reader = std::function<T(const DocumentSnapshot&)>;

    // Where the log lines of one stream go, and whether stream errors (a refused query)
    // reach the listener or are only logged.
    struct Context {
        LogService* log = nullptr;
        QString className;
        QString methodName;
        bool dropErrors = false;
    };

    RecordStream() = delete;

    // Nothing without a query; a query that could not be built is logged and gives nothing.
    template <class T>
    static std::optional<Stream<QList<T>>> live(
        const QString& trackerName, const std::optional<Query>& query, Reader<T> read, Context context)
    {
        if (!query) {
            return std::nullopt;
        }
        if (query->spec().buildError()) {
            context.log->error(query->spec().buildError()->message(),
                ServiceWrites::logInfo(context.className, context.methodName));
            return std::nullopt;
        }
        const Stream<QuerySnapshot> tracked = FirestoreListenerTracker::track(trackerName, *query);
        return map<QuerySnapshot, QList<T>>(
            tracked,
            [read = std::move(read), context](
                const QuerySnapshot& snapshot) { return records<T>(snapshot, read, context); },
            context);
    }

    // The readable records of one delivery.
    template <class T>
    static QList<T> records(const QuerySnapshot& snapshot, const Reader<T>& read, const Context& context)
    {
        QList<T> list;
        list.reserve(snapshot.size());
        for (const DocumentSnapshot& document : snapshot.documents()) {
            try {
                list.append(read(document));
            } catch (const std::exception& e) {
                context.log->error(QStringLiteral("Skipped unreadable document %1: %2")
                                       .arg(document.path(), QString::fromUtf8(e.what())),
                    ServiceWrites::logInfo(context.className, context.methodName));
            }
        }
        return list;
    }

    // Each value of the source through `convert`; errors passed on, or logged and dropped.
    template <class A, class B>
    static Stream<B> map(Stream<A> source, std::function<B(const A&)> convert, Context context)
    {
        return Stream<B>([source = std::move(source), convert = std::move(convert), context](
                             typename Stream<B>::Listener listener) {
            return source.listen([listener, convert](const A& value) { listener.data(convert(value)); },
                [listener, context](const Error& error) {
                    if (!context.dropErrors) {
                        listener.error(error);
                        return;
                    }
                    context.log->error(
                        error.message(), ServiceWrites::logInfo(context.className, context.methodName));
                },
                [listener] { listener.done(); });
        });
    }
};

} // namespace zentavo
