#include "widgets/advanced_tooltip.h"

#include <QToolTip>

namespace zentavo {

AdvancedTooltip::AdvancedTooltip(
    const QString& message, const std::optional<QString>& id, int showDurationMs, QWidget* parent)
    : QToolButton(parent)
    , message_(message)
    , showDurationMs_(showDurationMs)
{
    setAutoRaise(true);
    setText(QStringLiteral("?"));
    setFixedSize(20, 20);
    setStyleSheet(QStringLiteral("color:rgba(33,37,55,128);"));
    setToolTip(message_);
    setToolTipDuration(showDurationMs_);
    if (id)
        setObjectName(*id);
    connect(this, &QToolButton::clicked, this, [this] {
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), message_, this, {}, showDurationMs_);
    });
}

} // namespace zentavo
