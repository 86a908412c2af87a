/*
 * Draws and runs one round button on top of QAbstractButton, which supplies the pressed state and
 * the clicked signal. Both constructors set size, cursor, focus and ring alike; paintEvent then
 * tells the kinds apart by whether an icon, or else letters, are set. Hover is tracked here
 * because the fill colour depends on it.
 */
#include "widgets/pin/pin_key.h"

#include "widgets/state/focus_ring.h"
#include "widgets/theme/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace zentavo {

namespace {

constexpr int digitPixelSize = 26;
constexpr int lettersPixelSize = 10;
constexpr int keyIconSize = 26;

} // namespace

PinKey::PinKey(const QString& label, const QString& letters, QWidget* parent)
    : QAbstractButton(parent)
    , letters_(letters)
{
    setText(label);
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    // Tab gives focus but a mouse click does not, so clicking a key leaves the keyboard where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(this, diameter / 2.0);
}

PinKey::PinKey(const QIcon& icon, QWidget* parent)
    : QAbstractButton(parent)
{
    setIcon(icon);
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(this, diameter / 2.0);
}

void PinKey::keyPressEvent(QKeyEvent* event)
{
    // Repeats of a held key are left out, so one long press makes one click. Digits fall through
    // to the base class, which ignores them, and Qt then offers them to the parent widget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PinKey::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PinKey::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PinKey::paintEvent(QPaintEvent*)
{
    const Theme theme = baseTheme();
    const Theme::ColorScheme& colours = theme.colorScheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colours.onBackground;
    // The order matters: a pressed key is usually hovered too, and a disabled one shows neither.
    if (!isEnabled())
        fill.setAlphaF(0.5);
    else if (isDown())
        fill = colours.primary.lighter(185);
    else if (hovered_)
        fill = fill.darker(106);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));

    QColor ink = colours.onSurface;
    if (!isEnabled())
        ink.setAlphaF(0.35);
    if (!icon().isNull()) {
        const QRect box((width() - keyIconSize) / 2, (height() - keyIconSize) / 2, keyIconSize, keyIconSize);
        icon().paint(&p, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    p.setPen(ink);
    QFont digit = theme.font(Theme::TextRole::titleLarge);
    // A word without letters, such as "OK", is drawn at 10 + 6 = 16 px, while the single "0" keeps
    // 26 px.
    digit.setPixelSize(letters_.isEmpty() && text().size() > 1 ? lettersPixelSize + 6 : digitPixelSize);
    p.setFont(digit);
    if (letters_.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    // For a 64 px key this spans rows 10 to 41, so the letters start at 43.
    const QRect upper(0, height() / 6, width(), height() / 2);
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, text());
    QFont small = theme.font(Theme::TextRole::labelSmall);
    small.setPixelSize(lettersPixelSize);
    p.setFont(small);
    p.drawText(
        QRect(0, upper.bottom() + 2, width(), height() / 4), Qt::AlignHCenter | Qt::AlignTop, letters_);
}

} // namespace zentavo

#include "moc_pin_key.cpp"
