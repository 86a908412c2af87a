/*
 * Builds the widgets of one session card once and refills them on every show, which lets the
 * status icons live on across updates. The constructor lays out two lines and a note, then calls
 * show, which derives colour, status, texts and visibility from the session and the shared
 * context. paintEvent draws the tint that show stored, and mouseReleaseEvent turns a click into
 * tapped with the current session's id. The context is held by reference, so it must outlive the
 * card, and changes to it reach the texts and the cursor only at the next show.
 */
#include "widgets/sessions/session_row_card.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "widgets/images/image_u.h"
#include "widgets/sessions/device_status_icon.h"
#include "widgets/sessions/session_pictures.h"
#include "widgets/sessions/session_status_look.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Opacity of the card's ground in the mode's colour and of the red badge.
constexpr double rowTint = 0.1;
constexpr int rowRadius = 16;
constexpr int illegalGap = 80;

QString rowText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

} // namespace

SessionRowCard::SessionRowCard(const Session& session, const Context& context, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , context_(context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    modeIcon_ = new PlainLabel(this);
    modeIcon_->setFixedSize(20, 20);
    first->addWidget(modeIcon_);
    name_ = new PlainLabel(this);
    name_->setObjectName(QStringLiteral("session_first_line"));
    first->addWidget(name_, 1);
    // Starts with the status that takes no space and no pulse; show sets the real one.
    icon_ = new DeviceStatusIcon(SessionStatusEnum::FINISHED_NORMAL, this);
    first->addWidget(icon_);
    // Stands in for the status icon on an illegal session and keeps the badge apart from the name.
    gap_ = new QWidget(this);
    gap_->setFixedWidth(illegalGap);
    first->addWidget(gap_);
    limited_ = new QWidget(this);
    limited_->setObjectName(QStringLiteral("session_limited"));
    // The badge is a plain QWidget, so its tint comes from the filled Window colour, not from a
    // paintEvent.
    limited_->setAutoFillBackground(true);
    QPalette ground = limited_->palette();
    ground.setColor(QPalette::Window, KitPalette::withAlpha(KitPalette::red, rowTint));
    limited_->setPalette(ground);
    auto* badge = new QHBoxLayout(limited_);
    badge->setContentsMargins(6, 2, 6, 2);
    badge->setSpacing(4);
    limitedIcon_ = new DeviceStatusIcon(SessionStatusEnum::FINISHED_ILLEGAL, limited_);
    badge->addWidget(limitedIcon_);
    auto* limitedText = new PlainLabel(rowText("global", "limited"), limited_);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::red)).applyTo(limitedText);
    badge->addWidget(limitedText);
    first->addWidget(limited_, 0, Qt::AlignTop);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    timeLine_ = new PlainLabel(this);
    timeLine_->setObjectName(QStringLiteral("session_status_line"));
    second->addWidget(timeLine_, 1);
    // One container for both pictures and amounts, so that show can hide them together for a free
    // session.
    amounts_ = new QWidget(this);
    auto* amounts = new QHBoxLayout(amounts_);
    amounts->setContentsMargins(0, 0, 0, 0);
    amounts->setSpacing(4);
    amounts->addWidget(SessionPictures::token(SessionPictures::smallWidth, amounts_));
    tokens_ = new PlainLabel(amounts_);
    tokens_->setObjectName(QStringLiteral("session_tokens"));
    amounts->addWidget(tokens_);
    amounts->addSpacing(6);
    amounts->addWidget(SessionPictures::free(SessionPictures::smallWidth, amounts_));
    free_ = new PlainLabel(amounts_);
    free_->setObjectName(QStringLiteral("session_free"));
    amounts->addWidget(free_);
    second->addWidget(amounts_);
    freeLabel_ = new PlainLabel(this);
    freeLabel_->setObjectName(QStringLiteral("session_free_label"));
    second->addWidget(freeLabel_);
    column->addLayout(second);
    note_ = new PlainLabel(this);
    note_->setObjectName(QStringLiteral("session_note"));
    note_->setWordWrap(true);
    column->addWidget(note_);
    // Comes last because show writes to every widget made above.
    show(session);
}

QColor SessionRowCard::modeColour(const Session& session, const QHash<QString, Profile>& modes)
{
    // fromRgba keeps the alpha stored in the mode's colour, which QColor's constructor from a QRgb
    // would drop.
    const auto mode = modes.constFind(session.fields().profileId);
    return mode != modes.constEnd() ? QColor::fromRgba(QRgb(mode->fields().bgColor))
                                    : KitPalette::color(KitPalette::brandBlue);
}

QString SessionRowCard::firstLine(
    const Session& session, const QHash<QString, Profile>& modes, const QHash<QString, Device>& devices)
{
    const auto mode = modes.constFind(session.fields().profileId);
    const auto device = devices.constFind(session.fields().deviceId);
    const QString devicePart = device != devices.constEnd()
        ? StringExtensions::inject(rowText("global", "on_device"), device->name())
        : QString();
    // The inner call fills the first placeholder with the mode's name and the outer one the second
    // with the device. Without a known device a mode named Study leaves "Study " with a space at
    // its end, which trimmed removes.
    return StringExtensions::inject(
        StringExtensions::inject(QStringLiteral("{} {}"),
            mode != modes.constEnd() ? std::optional<QString>(mode->displayName()) : std::nullopt),
        devicePart)
        .trimmed();
}

// Shares its name with QWidget::show and hides it for callers of this class; it fills the card and
// does not make it visible. Each call must set every part that depends on the session, because the
// widgets still carry the previous fill.
void SessionRowCard::show(const Session& session)
{
    ++fills_;
    session_ = session;
    const Session::Fields& f = session.fields();
    setObjectName(QStringLiteral("session_") + session.id());
    setCursor(context_.tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Static empty tables give the references below something lasting to bind to when the context
    // has no modes or devices, and spare a copy of the real ones.
    static const QHash<QString, Profile> noModes;
    static const QHash<QString, Device> noDevices;
    const QHash<QString, Profile>& modes = context_.modes ? *context_.modes : noModes;
    const QHash<QString, Device>& devices = context_.devices ? *context_.devices : noDevices;
    const QColor colour = modeColour(session, modes);
    tint_ = KitPalette::withAlpha(colour.rgba(), rowTint);
    const auto mode = modes.constFind(f.profileId);
    // An unknown mode clears the picture left by an earlier fill; the label's fixed 20 px keep the
    // name in its place.
    modeIcon_->setPixmap(mode != modes.constEnd()
            ? MaterialIconFont::pixmap(char32_t(mode->fields().icon), colour, 20, devicePixelRatioF())
            : QPixmap());
    name_->setText(firstLine(session, modes, devices));
    KitTextStyle::boldFace(14, colour).applyTo(name_);
    // Without a time service the status cannot be worked out, so the card counts as normally
    // finished and its icon takes no room.
    const SessionStatusEnum status = context_.time ? SessionStatusLook::status(session, *context_.time)
                                                   : SessionStatusEnum::FINISHED_NORMAL;
    const bool illegal = f.illegally;
    icon_->setStatus(status);
    // Either the plain icon or the gap with the badge is shown. Both icons get the status, and the
    // hidden one does not tick because the pulse runs only while visible.
    icon_->setVisible(!illegal);
    gap_->setVisible(illegal);
    limited_->setVisible(illegal);
    limitedIcon_->setStatus(status);
    timeLine_->setText(SessionStatusLook::timeLine(session, status, context_.markIllegalEnd));
    KitTextStyle::regular(13, SessionStatusLook::colour(status)).applyTo(timeLine_);
    const bool freeSession = session.isFreeSession();
    // The amounts and the free label exclude each other. For a free session the amounts keep their
    // old texts while hidden and are set again before they next appear.
    amounts_->setVisible(!freeSession);
    freeLabel_->setVisible(freeSession);
    if (freeSession) {
        freeLabel_->setText(
            illegal ? QStringLiteral("—") : rowText("child_style_sessions", "free_session_label"));
    } else {
        tokens_->setText(IntExtensions::formatSecondsToHm(SessionStatusLook::tokenSeconds(session)));
        free_->setText(IntExtensions::formatSecondsToHm(SessionStatusLook::freeSeconds(session)));
    }
    const std::optional<QString>& note = f.info.note();
    // A note of nothing but blanks counts as none; one that is shown keeps its own spacing, since
    // the trimmed text serves only for the test.
    const bool showNote = context_.showNotes && note && !note->trimmed().isEmpty();
    note_->setVisible(showNote);
    if (showNote)
        note_->setText(rowText("sessions_page", "session_note") + QStringLiteral(": ") + *note);
    // tint_ is used only in paintEvent, so a new colour needs a repaint asked for here.
    update();
}

void SessionRowCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint_);
    // Leaves 2 px free above and below the rounded ground, which sets the card off from its
    // neighbours.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), rowRadius, rowRadius);
}

void SessionRowCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the position is tested: dragging off the card before letting go cancels the tap. tappable is
    // read at this moment, whatever the cursor shows.
    if (context_.tappable && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped(session_.id());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zentavo

#include "moc_session_row_card.cpp"
