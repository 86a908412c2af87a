/*
 * A label that tells a click from a text selection and opens its address on a click. Press and
 * release work as a pair through pressed_ and pressedAt_, and the result of the opening comes back
 * later as a signal.
 */
#include "widgets/text/link.h"

#include "widgets/text/safe_link.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace zentavo {

Link::Link(const QString& text, const QString& url, std::optional<KitTextStyle> style, QWidget* parent)
    : QLabel(text, parent)
    , url_(url)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    if (style)
        style->applyTo(this);
    else {
        // The style is applied first, because the underline is added to a copy of the font it
        // leaves on the label.
        KitTextStyle::regular(14, baseTheme().primaryColor()).applyTo(this);
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
}

void Link::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button before the release clears the flag, so that release is no tap.
    pressed_ = event->button() == Qt::LeftButton;
    pressedAt_ = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void Link::mouseReleaseEvent(QMouseEvent* event)
{
    // A drag selects the text; a press and release in one place is a tap.
    const bool tap = pressed_ && event->button() == Qt::LeftButton
        && (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance()
        && rect().contains(event->position().toPoint());
    // Cleared once the tap is decided, so each tap needs a press of its own.
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (tap)
        onTapReferralLink();
}

void Link::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_C && event->modifiers().testFlag(Qt::MetaModifier)) {
        QApplication::clipboard()->setText(text());
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void Link::onTapReferralLink()
{
    // The opening may end after the link is deleted; the guarded pointer is then null and no
    // signal is sent.
    QPointer<Link> self(this);
    SafeLink::open(url_).then([self](bool opened) {
        if (self)
            Q_EMIT self->openFinished(opened);
    });
}

} // namespace zentavo

#include "moc_link.cpp"
