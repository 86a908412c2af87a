/*
 * Measures how often the thread slept between two waits of its event loop and prints that count
 * with its cause. Just before the loop blocks, the sleep count is noted; the first event filtered
 * afterwards closes the previous wake-up and opens a new one. Clock timers reach the same record
 * through a static callback, which finds the reporter by a file-level pointer, so one reporter at
 * a time is followed. The application object must exist before the reporter is made.
 */
#include "app/wake_up_reporter.h"

#include "foundation/clock_source.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

namespace zentavo {

namespace {

WakeUpReporter* wakeUpReporterInstance = nullptr;

// Counts for the calling thread only, so it has to run on the thread being watched. A failed call
// gives 0.
long wakeUpReporterSleeps()
{
    rusage usage {};
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

QString wakeUpReporterClassOf(const QObject* object)
{
    if (!object)
        return QStringLiteral("-");
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        name += QLatin1Char('#') + object->objectName();
    return name;
}

// Gives for example "Timer to QTimer of -" for a timer without a parent; a type the enum has no
// name for appears as its number.
QString wakeUpReporterDescribe(const QObject* receiver, const QEvent* event)
{
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    return (type ? QString::fromLatin1(type) : QString::number(event->type())) + QStringLiteral(" to ")
        + wakeUpReporterClassOf(receiver) + QStringLiteral(" of ")
        + wakeUpReporterClassOf(receiver ? receiver->parent() : nullptr);
}

} // namespace

WakeUpReporter* WakeUpReporter::installIfAsked(QObject* parent)
{
    // A variable set to an empty text also counts as asking.
    if (!qEnvironmentVariableIsSet(environmentName) || !QCoreApplication::instance())
        return nullptr;
    return new WakeUpReporter(parent);
}

// The baseline starts at the current count, so sleeps during start-up are not charged to the first
// wake-up. The initialisers rely on sleepsAtWait_ being declared before sleepsBefore_.
WakeUpReporter::WakeUpReporter(QObject* parent)
    : QObject(parent)
    , sleepsAtWait_(wakeUpReporterSleeps())
    , sleepsBefore_(sleepsAtWait_)
{
    wakeUpReporterInstance = this;
    ClockSource::observeFirings(&WakeUpReporter::timerFired);
    QCoreApplication::instance()->installEventFilter(this);
    // (The GLib dispatcher's loop says it is awake only after it has handled what woke it.)
    connect(
        QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            sleepsAtWait_ = wakeUpReporterSleeps();
            waiting_ = true;
        });
}

WakeUpReporter::~WakeUpReporter()
{
    // The last wake-up has no successor to report it, so it is told here, before the callback and
    // the pointer are cleared.
    tell(wakeUpReporterSleeps());
    ClockSource::observeFirings(nullptr);
    wakeUpReporterInstance = nullptr;
}

bool WakeUpReporter::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filters also see the events of other threads' objects.
    if (!waiting_ || QThread::currentThread() != thread())
        return false;
    waiting_ = false;
    // A wait that came back at once (posted events) goes on with the wake-up before it.
    if (wakeUpReporterSleeps() == sleepsAtWait_)
        return false;
    // With sleepsBefore_ at 100, one sleep in the wait and two in the handlers, the next wait
    // starts at 103: this prints 3, and 103 becomes the new baseline. It must precede the new
    // description because tell() clears the event and the timers.
    tell(sleepsAtWait_);
    sleepsBefore_ = sleepsAtWait_;
    firstEvent_ = wakeUpReporterDescribe(watched, event);
    return false;
}

void WakeUpReporter::timerFired(const std::source_location& where)
{
    WakeUpReporter* self = wakeUpReporterInstance;
    if (!self || QThread::currentThread() != self->thread())
        return;
    QString file = QString::fromUtf8(where.file_name());
    // From the source tree's top, whatever folder it was built in.
    for (const char* top : { "/src/", "/backend/" }) {
        // "/home/me/src/app/a.cpp" becomes "src/app/a.cpp"; a path holding neither folder stays
        // whole.
        const qsizetype at = file.lastIndexOf(QLatin1String(top));
        if (at >= 0) {
            file = file.mid(at + 1);
            break;
        }
    }
    self->timers_.append(QStringLiteral("%1:%2").arg(file).arg(where.line()));
}

void WakeUpReporter::tell(long sleepsUntil)
{
    const long slept = sleepsUntil - sleepsBefore_;
    // The first call has no event yet and prints nothing, but still clears the timers gathered so
    // far.
    if (slept > 0 && !firstEvent_.isEmpty()) {
        // A clock timer's own event comes first, so its place names the cause.
        const QString cause = timers_.isEmpty() || !firstEvent_.startsWith(QLatin1String("Timer "))
            ? firstEvent_
            : QStringLiteral("timer ") + timers_.join(QStringLiteral(" + "));
        std::fprintf(stderr, "zentavo: woke %ld for %s\n", slept, qPrintable(cause));
        std::fflush(stderr);
    }
    firstEvent_.clear();
    timers_.clear();
}

} // namespace zentavo

#include "moc_wake_up_reporter.cpp"
