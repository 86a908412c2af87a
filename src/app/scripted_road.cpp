#include "app/scripted_road.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// Qt Gui's entry for mouse input as the window system delivers it (the one Qt's test library
// clicks through): the press and release reach whatever lies under the point, with the
// application's button state kept, as from a real pointer.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
    int timestamp);
QT_END_NAMESPACE

namespace zentavo {

namespace {

bool scriptedRoadShows(const QWidget* widget)
{
    return widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

bool scriptedRoadMatches(const QString& name, const QString& testId)
{
    return testId.endsWith(QLatin1Char('*')) ? name.startsWith(testId.chopped(1)) : name == testId;
}

QStringList scriptedRoadShownIds()
{
    QStringList ids;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!scriptedRoadShows(window))
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() && scriptedRoadShows(widget))
                ids << widget->objectName();
        }
    }
    ids.removeDuplicates();
    return ids;
}

void scriptedRoadTell(const QString& line)
{
    std::fprintf(stderr, "zentavo: %s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

ScriptedRoad* ScriptedRoad::installIfAsked(QObject* parent)
{
    const QString path = qEnvironmentVariable(environmentName);
    if (path.isEmpty() || !QCoreApplication::instance())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        scriptedRoadTell(QStringLiteral("road blocked at its file: ") + file.errorString());
        return nullptr;
    }
    QStringList steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString step = QString::fromUtf8(line).trimmed();
        if (!step.isEmpty() && !step.startsWith(QLatin1Char('#')))
            steps << step;
    }
    auto* road = new ScriptedRoad(steps, parent);
    // Nothing of it stays behind in the program it measures.
    connect(road, &ScriptedRoad::finished, road, &QObject::deleteLater);
    road->start();
    return road;
}

ScriptedRoad::ScriptedRoad(const QStringList& steps, QObject* parent, int stepTimeoutMs)
    : QObject(parent)
    , steps_(steps)
    , stepTimeoutMs_(stepTimeoutMs)
{
    poller_.setInterval(pollMs);
    connect(&poller_, &QTimer::timeout, this, &ScriptedRoad::poll);
}

void ScriptedRoad::start()
{
    next_ = 0;
    clock_.start();
    stepStartedMs_ = 0;
    poller_.start();
}

QWidget* ScriptedRoad::find(const QString& testId)
{
    if (testId.isEmpty() || testId == QLatin1String("*"))
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!scriptedRoadShows(window))
            continue;
        if (scriptedRoadMatches(window->objectName(), testId))
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (scriptedRoadMatches(widget->objectName(), testId) && scriptedRoadShows(widget))
                return widget;
        }
    }
    return nullptr;
}

void ScriptedRoad::poll()
{
    if (next_ >= steps_.size()) {
        end(true);
        return;
    }
    const qint64 now = clock_.elapsed();
    if (now < pauseUntilMs_)
        return;
    const QString& step = steps_.at(next_);
    const qsizetype space = step.indexOf(QLatin1Char(' '));
    const QString kind = space < 0 ? step : step.left(space);
    const QString argument = space < 0 ? QString() : step.mid(space + 1).trimmed();
    if (tryStep(kind, argument)) {
        scriptedRoadTell(QStringLiteral("road step %1: %2").arg(next_ + 1).arg(step));
        ++next_;
        stepStartedMs_ = now;
        aimed_.clear();
        hindrance_.clear();
        // A person's pace: the screen a step led to has drawn before the next step looks at it.
        if (pauseUntilMs_ < now + 2 * pollMs)
            pauseUntilMs_ = now + 2 * pollMs;
        if (next_ >= steps_.size())
            end(true);
        return;
    }
    if (now - stepStartedMs_ > stepTimeoutMs_) {
        scriptedRoadTell(
            QStringLiteral("road blocked at %1%2; shown: %3")
                .arg(step,
                    hindrance_.isEmpty() ? QString() : QStringLiteral(" (") + hindrance_ + QLatin1Char(')'),
                    scriptedRoadShownIds().join(QLatin1Char(' '))));
        end(false);
    }
}

bool ScriptedRoad::tryStep(const QString& kind, const QString& argument)
{
    if (kind == QLatin1String("click"))
        return tryClick(argument);
    if (kind == QLatin1String("wait"))
        return find(argument) != nullptr;
    if (kind == QLatin1String("gone"))
        return find(argument) == nullptr;
    if (kind == QLatin1String("mark"))
        return true;
    if (kind == QLatin1String("pause")) {
        bool number = false;
        const int ms = argument.toInt(&number);
        if (number)
            pauseUntilMs_ = clock_.elapsed() + ms;
        return number;
    }
    // A step this road does not know never comes through: the road tells where it stopped.
    return false;
}

bool ScriptedRoad::tryClick(const QString& testId)
{
    QWidget* control = find(testId);
    if (!control) {
        aimed_.clear();
        return false;
    }
    // A person scrolls a control into view before clicking it.
    for (QWidget* above = control->parentWidget(); above; above = above->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(control);
    }
    const QPoint global = control->mapToGlobal(control->rect().center());
    QWidget* under = QApplication::widgetAt(global);
    // A window larger than its screen (the offscreen platform's is 800 by 600) has parts on no
    // screen, where no window is found: there the control's own window holds what lies under.
    if (!under && control->window()->rect().contains(control->window()->mapFromGlobal(global)))
        under = control->window()->childAt(control->window()->mapFromGlobal(global));
    QWidget* window = under ? under->window() : control->window();
    QWidget* hit = under ? under : window;
    if (hit != control && !control->isAncestorOf(hit)) {
        aimed_.clear();
        hindrance_ = QStringLiteral("covered by %1 %2")
                         .arg(QString::fromLatin1(hit->metaObject()->className()), hit->objectName());
        return false;
    }
    hindrance_.clear();
    // The control is clicked once it has held still from one poll to the next (a sliding
    // page or a list still building its rows moves it).
    if (aimed_ != control || aimedAt_ != global) {
        aimed_ = control;
        aimedAt_ = global;
        return false;
    }
    QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    const QPointF local = window->mapFromGlobal(global);
    const QPointF globalAt(global);
    timestamp_ += 1000;
    qt_handleMouseEvent(handle, local, globalAt, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
        Qt::NoModifier, static_cast<int>(timestamp_));
    qt_handleMouseEvent(handle, local, globalAt, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
        Qt::NoModifier, static_cast<int>(++timestamp_));
    qt_handleMouseEvent(handle, local, globalAt, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
        Qt::NoModifier, static_cast<int>(++timestamp_));
    return true;
}

void ScriptedRoad::end(bool walked)
{
    poller_.stop();
    if (walked)
        scriptedRoadTell(QStringLiteral("road done"));
    Q_EMIT finished(walked);
}

} // namespace zentavo

#include "moc_scripted_road.cpp"
