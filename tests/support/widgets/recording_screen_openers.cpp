#include "support/widgets/recording_screen_openers.h"

#include <QLabel>

namespace zentavo {

RecordingScreenOpeners::RecordingScreenOpeners()
    : previous_(ScreenOpeners::installed())
{
    ScreenOpeners::setShared(this);
}

RecordingScreenOpeners::~RecordingScreenOpeners()
{
    if (ScreenOpeners::installed() == this)
        ScreenOpeners::setShared(previous_);
}

QCoro::Task<void> RecordingScreenOpeners::openMobileAvatarSettingsView(
    QWidget* context, MobileAvatarSettingsArgs args)
{
    lastContext = context;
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

QString RecordingScreenOpeners::entry(const QString& view, const QVariantMap& arguments)
{
    QStringList parts { view };
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        const QVariant& value = it.value();
        const QString text = value.typeId() == QMetaType::QStringList
            ? value.toStringList().join(QLatin1Char(','))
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
    const auto result = results.constFind(view);
    co_return result != results.constEnd() ? std::optional<QVariant>(*result) : std::nullopt;
}

std::unique_ptr<QWidget> RecordingScreenOpeners::makeView(const QString& view, const QVariantMap& arguments)
{
    auto label = std::make_unique<QLabel>(entry(view, arguments));
    label->setObjectName(view);
    made.append(label->text());
    return label;
}

} // namespace zentavo
