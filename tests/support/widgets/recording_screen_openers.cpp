/*
 * Replaces the app's screen openers with ones that write each request as a line of text, the
 * view's name followed by its arguments, so a test compares strings instead of looking for
 * windows. Opening adds to calls and keeps the context widget in lastContext; makeView() adds to
 * made and leaves both alone. The openers for a fixed view complete without waiting, while
 * openView() may show a real widget or give a prepared result.
 */
#include "support/widgets/recording_screen_openers.h"

#include "model/activity.h"
#include "widgets/overlay/widget_extension.h"

#include <QLabel>

namespace zentavo {

RecordingScreenOpeners::RecordingScreenOpeners()
    : previous_(ScreenOpeners::installed())
{
    ScreenOpeners::setShared(this);
}

RecordingScreenOpeners::~RecordingScreenOpeners()
{
    // Recorders can nest: the inner one gives back the outer. They must end in reverse order,
    // since previous_ is given back as it was found.
    if (ScreenOpeners::installed() == this)
        ScreenOpeners::setShared(previous_);
}

QCoro::Task<void> RecordingScreenOpeners::openMobileAvatarSettingsView(
    QWidget* context, MobileAvatarSettingsArgs args)
{
    lastContext = context;
    // Index 2 and avatar a1 give "MobileAvatarSettingsView 2 a1".
    calls.append(QStringLiteral("MobileAvatarSettingsView %1 %2").arg(args.index).arg(args.avatarId));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileModeView(QWidget* context, MobileModeViewArguments args)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileModeView %1 %2").arg(args.modeId).arg(args.tabIndex));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileDeviceDetailScreen(
    QWidget* context, QString deviceId, bool flag)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileDeviceDetailScreen %1 %2")
                     .arg(deviceId, flag ? QStringLiteral("true") : QStringLiteral("false")));
    co_return;
}

namespace {
QString recordingOpenersFlag(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString recordingOpenersRule(const std::optional<ModeRule>& rule)
{
    // "-" means no rule at all, "?" a rule that has no id.
    return rule ? rule->id().value_or(QStringLiteral("?")) : QStringLiteral("-");
}
} // namespace

QCoro::Task<void> RecordingScreenOpeners::openMobileAvatarSessionsOverlay(QWidget* context, QString avatarId)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileAvatarSessionsOverlay %1").arg(avatarId));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openSessionDetailDialog(QWidget* context, QString sessionId)
{
    lastContext = context;
    calls.append(QStringLiteral("SessionDetailDialog %1").arg(sessionId));
    co_return;
}

QCoro::Task<bool> RecordingScreenOpeners::openMobilePinVerifyView(
    QWidget* context, QStringList pins, std::optional<Avatar> avatar)
{
    lastContext = context;
    // Pins a and b without an avatar give "MobilePinVerifyView a,b -"; an empty list leaves two
    // blanks after the name.
    calls.append(QStringLiteral("MobilePinVerifyView %1 %2")
                     .arg(pins.join(QLatin1Char(',')), avatar ? avatar->id() : QStringLiteral("-")));
    co_return pinAnswer;
}

QCoro::Task<void> RecordingScreenOpeners::openAvatarHistoryMapView(
    QWidget* context, QString avatarId, bool flag)
{
    lastContext = context;
    calls.append(QStringLiteral("AvatarHistoryMapView %1 %2").arg(avatarId, recordingOpenersFlag(flag)));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openBlockUserDialog(
    QWidget* context, Avatar avatar, std::optional<ModeRule> rule)
{
    lastContext = context;
    calls.append(QStringLiteral("BlockUserDialog %1 %2").arg(avatar.id(), recordingOpenersRule(rule)));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openAccessPassUserDialog(
    QWidget* context, Avatar avatar, std::optional<ModeRule> rule)
{
    lastContext = context;
    calls.append(QStringLiteral("AccessPassUserDialog %1 %2").arg(avatar.id(), recordingOpenersRule(rule)));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openSwitchProfileView(
    QWidget* context, MobileSwitchProfileArgs args)
{
    const auto flag = recordingOpenersFlag;
    lastContext = context;
    calls.append(
        QStringLiteral("SwitchProfileView avatar=%1 current=%2 device=%3 from=%4 close=%5 viewOnly=%6")
            .arg(args.avatarId, args.currentAvatarId, args.deviceId.value_or(QStringLiteral("none")),
                args.currentDeviceId, flag(args.showClose), flag(args.viewOnly)));
    co_return;
}

QCoro::Task<void> RecordingScreenOpeners::openMobileSwitchUserView(QWidget* context)
{
    lastContext = context;
    calls.append(QStringLiteral("MobileSwitchUserView"));
    co_return;
}

QString RecordingScreenOpeners::entry(const QString& view, const QVariantMap& arguments)
{
    // A QVariantMap is ordered by key, so the text does not depend on how the caller filled it:
    // flag true and avatarId a1 for view V give "V avatarId=a1 flag=true". Without arguments it is
    // the view alone.
    QStringList parts { view };
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        // A string list needs its own branch, as QVariant::toString() gives text only for a list
        // of exactly one entry.
        const QVariant& value = it.value();
        // An activity record by its id, or by its name when it has none (an occurrence).
        const QString text = value.metaType() == QMetaType::fromType<Activity>()
            ? value.value<Activity>().id().value_or(
                QStringLiteral("(") + value.value<Activity>().instance().displayName() + QLatin1Char(')'))
            : value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
            : value.typeId() == QMetaType::Bool
            ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
            : value.toString();
        parts.append(it.key() + QLatin1Char('=') + text);
    }
    return parts.join(QLatin1Char(' '));
}

QCoro::Task<std::optional<QVariant>> RecordingScreenOpeners::openView(
    QWidget* context, QString view, QVariantMap arguments, Presentation)
{
    lastContext = context;
    calls.append(entry(view, arguments));
    // A real widget wins over a prepared result; the result table is read only when realView is
    // unset or returns null.
    if (QWidget* real = realView ? realView(view, arguments) : nullptr)
        co_return co_await WidgetExtension::showInPopup(context, real);
    // An absent view gives nullopt, while an entry holding an invalid QVariant still counts as an
    // answer.
    const auto result = results.constFind(view);
    co_return result != results.constEnd() ? std::optional<QVariant>(*result) : std::nullopt;
}

std::unique_ptr<QWidget> RecordingScreenOpeners::makeView(const QString& view, const QVariantMap& arguments)
{
    made.append(entry(view, arguments));
    // The request is already recorded, so a refused view shows up in made too.
    if (unmade.contains(view))
        return nullptr;
    auto label = std::make_unique<QLabel>(made.last());
    // The name is the bare view, for finding the widget, while its text carries the arguments as
    // well.
    label->setObjectName(view);
    return label;
}

} // namespace zentavo
