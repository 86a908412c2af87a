#include "ui/main/desktop_avatar_card.h"

#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/theme/kit_palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

DesktopAvatarCard::DesktopAvatarCard(QWidget* button, QWidget* content)
    : button_(button)
{
    setObjectName(QStringLiteral("desktop_avatar_card"));
    panel_ = new RoundedBox(QColor(KitPalette::white), QColor(KitPalette::border), 16, this);
    panel_->setObjectName(QStringLiteral("desktop_avatar_card_panel"));
    // The content starts inside the border.
    panel_->setContentsMargins(1, 1, 1, 1);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(12, 12, 12, 12);
    content->setParent(panel_);
    layout->addWidget(content);
    if (OverlayHost* host = OverlayHost::ensure(button))
        host->add(this, OverlayHost::Layer::Floating);
    place();
    // The keyboard comes with it, for its Escape.
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::PopupFocusReason);
}

DesktopAvatarCard::~DesktopAvatarCard()
{
    if (OverlayHost* host = OverlayHost::of(this))
        host->remove(this);
}

QRect DesktopAvatarCard::cardGeometry(const QRect& buttonInWindow, int windowWidth, int cardHeight)
{
    const int top = buttonInWindow.top() + buttonInWindow.height() + gapBelowButton;
    const int rightOffset = windowWidth - buttonInWindow.left() - buttonInWindow.width();
    return QRect(windowWidth - rightOffset - cardWidth, top, cardWidth, cardHeight);
}

void DesktopAvatarCard::mousePressEvent(QMouseEvent* event)
{
    if (!panel_->geometry().contains(event->position().toPoint()))
        Q_EMIT outsideTapped();
    event->accept();
}

void DesktopAvatarCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT outsideTapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DesktopAvatarCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DesktopAvatarCard::place()
{
    QRect button;
    if (button_ && button_->isVisible() && button_->width() > 0)
        button = QRect(button_->mapTo(window(), QPoint(0, 0)), button_->size());
    const int height = panel_->sizeHint().height();
    panel_->setGeometry(cardGeometry(button, width(), height));
}

} // namespace zentavo

#include "moc_desktop_avatar_card.cpp"
