/*
 * Shows one tour step as a layer over the window: a dimmed surface with an opening around the
 * target, and a popup with text and buttons. The constructor works out the popup's offsets once
 * and builds its widgets; the popup gets its position only when the layer gets a size. The offsets
 * serve twice, first to limit the height of the explanation and later to place the popup. Each
 * button goes through remove(), which takes the layer down, and next and previous then hand the
 * step to the holder.
 */
#include "widgets/tour/guide_overlay.h"

#include "foundation/loc_key.h"
#include "foundation/mixins.h"
#include "foundation/string_extensions.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/tour/guide_data_holder.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

const QString guidePage = QStringLiteral("page_guide");
const QString globalPage = QStringLiteral("global");

QString guideGlobalText(const char* key)
{
    return LocKey(globalPage, QString::fromLatin1(key)).text();
}

// The top offset wins when both are set. At least one must be set, since reading an empty optional
// is undefined; the two height methods test for that before they call this.
double offsetForHeight(const GuidePopupCoordinates& c)
{
    return c.top ? *c.top : *c.bottom;
}

// The popup's width as a share of the window's: none where the popup spans the window.
std::optional<double> widthShare(Mixins::ScreenClass screen, const QString& description)
{
    switch (screen) {
    case Mixins::ScreenClass::Mobile:
    case Mixins::ScreenClass::TabletPortrait:
        return std::nullopt;
    case Mixins::ScreenClass::TabletLandscape:
        return 0.5;
    case Mixins::ScreenClass::Other:
        break;
    }
    // Splitting at single spaces gives one piece more than there are spaces, so a text with 49
    // spaces has 50 pieces and gets 0.22, while one with 50 spaces has 51 and gets 0.33. On a
    // window 1000 wide that is 220 or 330 pixels. Double spaces add empty pieces, which count too.
    return description.split(QLatin1Char(' ')).size() < 51 ? 0.22 : 0.33;
}

// A share of the window's width, not of the popup's: on a window 1440 wide, 0.07 gives 100.8,
// which footer() cuts to 100 pixels.
double buttonShare(Mixins::ScreenClass screen)
{
    switch (screen) {
    case Mixins::ScreenClass::Mobile:
        return 0.3;
    case Mixins::ScreenClass::TabletPortrait:
        return 0.2;
    case Mixins::ScreenClass::TabletLandscape:
        return 0.13;
    case Mixins::ScreenClass::Other:
        break;
    }
    return 0.07;
}

} // namespace

// The offsets come from the target as it was passed in, before any shift. They must be ready
// before drawPopup(), which reads them for the height limit. The holder is kept by reference, so
// it has to outlive the layer.
GuideOverlay::GuideOverlay(
    GuideEntity step, QRectF target, double shift, QSize screen, GuideDataHolder& holder, QWidget* parent)
    : QWidget(parent)
    , step_(std::move(step))
    , target_(target)
    , shift_(shift)
    , screen_(screen)
    , holder_(holder)
    , coordinates_(GuidePopupCoordinates::calc(target, isNarrow(screen), screen.width(), screen.height()))
{
    setObjectName(QStringLiteral("guide_overlay"));
    // Keeps mouse events that the layer leaves unhandled from travelling on to its parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    drawPopup();
}

bool GuideOverlay::isNarrow(const QSizeF& screen)
{
    const Mixins::ScreenClass kind = Mixins::screenClass(screen);
    return kind == Mixins::ScreenClass::Mobile || kind == Mixins::ScreenClass::TabletPortrait;
}

double GuideOverlay::mobileMaxHeight(const GuidePopupCoordinates& coordinates, double screenHeight)
{
    if (!coordinates.top && !coordinates.bottom)
        return 200;
    // With a window 800 high and a top offset of 300 this gives 300. The result turns negative
    // when the offset is within 200 of the window's height; drawPopup() raises it to 0.
    return screenHeight - offsetForHeight(coordinates) - 200;
}

double GuideOverlay::desktopTabletMaxHeight(const GuidePopupCoordinates& coordinates, double screenHeight)
{
    if (!coordinates.top && !coordinates.bottom)
        return 200;
    return screenHeight - offsetForHeight(coordinates) - 160;
}

// Grows the target by 5 pixels on each side and moves it up by the shift. A target at (100, 900)
// sized 200 x 50 with a shift of 170 gives a hole at (95, 725) sized 210 x 60. Both the opening
// and its frame are drawn from this, so they stay aligned.
QRectF GuideOverlay::hole() const
{
    return QRectF(
        target_.left() - 5, target_.top() - shift_ - 5, target_.width() + 10, target_.height() + 10);
}

void GuideOverlay::drawPopup()
{
    const Mixins::ScreenClass kind = Mixins::screenClass(screen_);
    const bool phone = kind == Mixins::ScreenClass::Mobile;
    const int radius = phone ? 6 : 16;
    popup_ = new QFrame(this);
    popup_->setObjectName(QStringLiteral("guide_popup"));
    popup_->setStyleSheet(QStringLiteral("QFrame#guide_popup { background: %1; border-radius: %2px;"
                                         " border-top-right-radius: 0px; }")
                              .arg(QColor(accent).name())
                              .arg(radius));
    auto* column = new QVBoxLayout(popup_);
    column->setContentsMargins(16, 12, 12, 16);

    auto* titleRow = new QHBoxLayout;
    auto* title = new PlainLabel(LocKey(guidePage, step_.titleKey()).text(), popup_);
    title->setObjectName(QStringLiteral("guide_title"));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // With word wrap on, a long title could grow without bound; this holds it to two lines of its
    // font.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, Qt::white),
        .onPressed = [this] { triggerClose(); },
        .id = QStringLiteral("guide_close"),
    }));
    column->addLayout(titleRow);

    const QString description = LocKey(guidePage, step_.descriptionKey()).text();
    explanation_ = new QScrollArea(popup_);
    explanation_->setObjectName(QStringLiteral("guide_explanation"));
    // Lets the content follow the width of the view, so that the text wraps to it. With the
    // horizontal scroll bar switched off, wider content could not be reached.
    explanation_->setWidgetResizable(true);
    explanation_->setFrameShape(QFrame::NoFrame);
    explanation_->setStyleSheet(QStringLiteral("background: white;"));
    explanation_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    explanation_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Plain descriptions wrap in the view's label, markdown ones in its text view.
    explanation_->setWidget(new MarkdownText({ .text = description }));
    const double limit = phone ? mobileMaxHeight(coordinates_, screen_.height())
                               : desktopTabletMaxHeight(coordinates_, screen_.height());
    // A widget's maximum height may not be negative, and the limit can be: a phone window 400 high
    // with a top offset of 300 gives -100, which becomes 0.
    explanation_->setMaximumHeight(std::max(0, int(limit)));
    column->addWidget(explanation_);
    column->addWidget(footer());

    // Fixing the width makes the popup's minimum and maximum equal, which placePopup() takes as
    // the sign of a set width. Without a share the width is left open and follows from the left
    // and right offsets.
    if (const std::optional<double> share = widthShare(kind, description))
        popup_->setFixedWidth(int(*share * screen_.width()));
}

QWidget* GuideOverlay::footer()
{
    auto* footer = new QWidget(popup_);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 8, 0, 0);
    auto* dontShow = new QCheckBox(guideGlobalText("tid_dont_show_again"), footer);
    dontShow->setObjectName(QStringLiteral("guide_dont_show_again"));
    dontShow->setStyleSheet(QStringLiteral("color: white;"));
    // The stored choice is set before the signal is connected, so that restoring it is not
    // reported back to the holder as a change.
    dontShow->setChecked(holder_.getDontShowAgain(step_));
    connect(
        dontShow, &QCheckBox::toggled, this, [this](bool value) { holder_.setDontShowAgain(step_, value); });
    column->addWidget(dontShow);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    const int buttonWidth = int(buttonShare(Mixins::screenClass(screen_)) * screen_.width());
    if (step_.hasPrevious()) {
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = LocKey(globalPage, QStringLiteral("tid_prev")).joinedKey(),
            .onPressed = [this] { triggerPrev(); },
            .styles = ButtonStyles::SECONDARY(),
            .text = guideGlobalText("tid_prev").toUpper(),
            .width = buttonWidth,
        }));
    }
    QString position = StringExtensions::inject(guideGlobalText("tid_tip"), step_.stepNumber());
    position = StringExtensions::inject(position, step_.stepCount());
    auto* positionLabel = new PlainLabel(position, footer);
    positionLabel->setObjectName(QStringLiteral("guide_position"));
    KitInk::apply(positionLabel, KitPalette::color(KitPalette::white));
    row->addWidget(positionLabel);
    // On the last step, such as 5 of 5, only the label and the id change; the button still runs
    // triggerNext(), so the holder learns that the last step was passed.
    const char* nextKey = step_.stepNumber() == step_.stepCount() ? "tid_finish" : "tid_next";
    row->addWidget(new ProgressButton(ProgressButton::Params {
        .id = LocKey(globalPage, QString::fromLatin1(nextKey)).joinedKey(),
        .onPressed = [this] { triggerNext(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = guideGlobalText(nextKey).toUpper(),
        .width = buttonWidth,
    }));
    row->addStretch();
    column->addLayout(row);
    return footer;
}

// Settles the width first, then the height that the text needs at that width, and the position
// last, because offsets from the right or bottom edge need the popup's own size.
void GuideOverlay::placePopup()
{
    const double w = width();
    const double h = height();
    const GuidePopupCoordinates& c = coordinates_;
    int popupWidth = popup_->minimumWidth() == popup_->maximumWidth() ? popup_->width() : 0;
    // Offsets on both sides stretch the popup between them and override a fixed width. With both
    // at 0, as in the narrow layout, it takes the full width of the window.
    if (c.left && c.right)
        popupWidth = int(w - *c.left - *c.right);
    if (popupWidth <= 0)
        popupWidth = popup_->sizeHint().width();
    // heightForWidth() gives -1 when the height does not depend on the width, so the size hint
    // serves as the lower bound. The popup is never made taller than the layer.
    const int popupHeight
        = std::min(int(h), std::max(popup_->heightForWidth(popupWidth), popup_->sizeHint().height()));
    // The left offset wins over the right one, and with neither the popup starts at the left edge.
    // A right offset of 320 on a layer 1000 wide with a popup of 220 gives 1000 - 320 - 220 = 460.
    double x = 0;
    if (c.left)
        x = *c.left;
    else if (c.right)
        x = w - *c.right - popupWidth;
    double y = 0;
    if (c.top)
        y = *c.top + shift_;
    else if (c.bottom)
        y = h - (*c.bottom + shift_) - popupHeight;
    popup_->setGeometry(int(x), int(y), popupWidth, popupHeight);
}

void GuideOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath dimmed;
    dimmed.addRect(rect());
    QPainterPath opening;
    opening.addRoundedRect(hole(), 5, 5);
    // Only the area outside the opening is filled, so the window below shows through the hole
    // undimmed. An alpha of 204 out of 255 is 80 % black.
    painter.fillPath(dimmed.subtracted(opening), QColor(0, 0, 0, 204));
    // The pen is centred on the hole's edge, so the frame of 3 pixels reaches 1.5 inwards and 1.5
    // outwards.
    painter.setPen(QPen(QColor(accent), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(hole(), 5, 5);
}

// No layout manages the popup, so it has to be placed again whenever the layer's size changes, the
// first size included.
void GuideOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePopup();
}

// Runs once; later calls return at the flag. The layer is hidden at once but deleted only from the
// event loop, because the call usually comes from a button inside the popup, whose handler is
// still running.
void GuideOverlay::remove()
{
    if (removed_)
        return;
    removed_ = true;
    if (OverlayHost* host = OverlayHost::of(this))
        host->remove(this);
    hide();
    deleteLater();
}

// The layer goes first, so that a following step the holder announces right away does not meet
// this one still on screen. step_ stays valid for the call because the deletion is deferred.
void GuideOverlay::triggerNext()
{
    remove();
    holder_.next(step_);
}

void GuideOverlay::triggerPrev()
{
    remove();
    holder_.prev(step_);
}

void GuideOverlay::triggerClose()
{
    remove();
}

} // namespace zentavo

#include "moc_guide_overlay.cpp"
