/*
 * Builds the banner once, hidden, and then lets the network status stream decide whether it is
 * seen. Each status passes through setStatus(), which stores it and sets the visibility from
 * isBannerShown().
 */
#include "widgets/waiting/offline_widget.h"

#include "foundation/loc_key.h"
#include "widgets/platform/online_status_source.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
LocKey _loc(const QString& key)
{
    return LocKey(QStringLiteral("offline_widget"), key);
}
} // namespace

OfflineWidget::OfflineWidget(const OnlineStatusSource& source, QWidget* parent)
    : QWidget(parent)
    , banner_(new QWidget)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    banner_->setObjectName(QStringLiteral("offline_banner"));
    banner_->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the orange on the banner itself, while the label rule reaches the
    // labels inside it.
    banner_->setStyleSheet(
        QStringLiteral("#offline_banner { background: #F58F00; } QLabel { color: white; font-size: 12px; }"));
    banner_->setFixedHeight(47);
    auto* column = new QVBoxLayout(banner_);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    auto* first = new QHBoxLayout;
    auto* icon = new PlainLabel;
    icon->setPixmap(KitIcons::icon(KitIcons::Kind::WifiOff, Qt::white, 16).pixmap(16, 16));
    first->addWidget(icon);
    auto* title = new PlainLabel(_loc(QStringLiteral("title")).text());
    title->setObjectName(QStringLiteral("offline_title"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    first->addWidget(title, 1);
    column->addLayout(first);
    auto* subtitle = new PlainLabel(_loc(QStringLiteral("subtitle")).text());
    subtitle->setObjectName(QStringLiteral("offline_subtitle"));
    column->addWidget(subtitle);
    layout->addWidget(banner_);
    // A layout gives hidden widgets no room, so the banner takes up no height until a status calls
    // for it.
    banner_->hide();
    // The callback holds a guarded pointer and not a bare one, so a status that arrives after the
    // widget is destroyed is ignored.
    QPointer<OfflineWidget> self(this);
    subscription_ = source.networkStatusStream().listen([self](const NetworkStatusEnum& status) {
        if (self)
            self->setStatus(status);
    });
}

void OfflineWidget::setStatus(NetworkStatusEnum status)
{
    status_ = status;
    banner_->setVisible(isBannerShown());
}

bool OfflineWidget::isBannerShown() const
{
    // With no status yet the first test fails, which also keeps the empty optional from being
    // read.
    return status_ && *status_ != NetworkStatusEnum::active;
}

} // namespace zentavo

#include "moc_offline_widget.cpp"
