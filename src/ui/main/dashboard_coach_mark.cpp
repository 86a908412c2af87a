/*
 * Runs a two-step tour over a window: it dims the window except for a hole around the current
 * target and places a panel with text and one button. The constructor builds the panel and the
 * animations, show() hands the widget to the overlay host, and advance() moves to the second step
 * or fades out into finish(). The hole is worked out from the live target each time it is needed,
 * so relayout() and paintEvent() both start from shownHole(). The animations just change focus_,
 * pulse_ and fadeOpacity_, then ask for a new layout or a repaint.
 */
#include "ui/main/dashboard_coach_mark.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/tour/dashboard_coach_mark_targets.h"

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zentavo {

namespace {

constexpr char32_t tourSparkleGlyph = 0xe65f;
constexpr double tourDimOpacity = 0.78;
constexpr double tourGlowWidth = 9;
constexpr double tourGlowBlur = 10;
constexpr double tourRingWidth = 2;
constexpr int tourPanelPadding = 20;
// Raising this alone adds a footer mark and changes the counter, but no step: targetHole() and
// showStep() tell step 0 from anything else, and advance() ends the tour from step 1.
constexpr int tourStepCount = 2;
constexpr int tourLongMark = 24;
constexpr int tourShortMark = 8;
constexpr int tourMarkHeight = 6;
constexpr int tourButtonWidth = 120;

LocKey tourKey(const QString& key)
{
    return LocKey(QStringLiteral("dashboard_coach_mark"), key);
}

// Steps count from 0 in the code and from 1 in the text keys: step 0 with "title" gives
// step_1_title.
QString tourStepKey(int step, const char* part)
{
    return QStringLiteral("step_%1_%2").arg(step + 1).arg(QString::fromLatin1(part));
}

double tourEaseInOutCubic(double t)
{
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
}

// Moves position and size by the same fraction: t = 0 gives a, t = 1 gives b, and a width going
// from 100 to 60 is 80 at t = 0.5.
QRectF tourLerp(const QRectF& a, const QRectF& b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t,
        a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t);
}

} // namespace

// Returns null when the context has no overlay host; no tour is made then and onFinished is
// dropped without running.
DashboardCoachMark* DashboardCoachMark::show(QWidget* context, std::function<void()> onFinished)
{
    OverlayHost* host = OverlayHost::ensure(context);
    if (!host)
        return nullptr;
    auto* tour = new DashboardCoachMark(std::move(onFinished), host->window());
    host->add(tour, OverlayHost::Layer::Floating);
    // The constructor sets texts and animations but no geometry, so the panel gets its first place
    // here, once the host has taken the tour.
    tour->relayout();
    return tour;
}

DashboardCoachMark::DashboardCoachMark(std::function<void()> onFinished, QWidget* window)
    : QWidget(window)
    , onFinished_(std::move(onFinished))
{
    setObjectName(QStringLiteral("dashboard_coach_mark"));

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("dashboard_coach_mark_panel"));
    PaintedGround::under(panel_, QColor(KitPalette::white), 20);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(tourPanelPadding, tourPanelPadding, tourPanelPadding, tourPanelPadding);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(
        MaterialIconFont::label(tourSparkleGlyph, KitPalette::color(KitPalette::brandBlue), 18));
    label_ = new PlainLabel;
    label_->setObjectName(QStringLiteral("coach_mark_label"));
    KitTextStyle::boldFace(12, KitPalette::color(KitPalette::brandBlue)).applyTo(label_);
    header->addWidget(label_, 1);
    counter_ = new PlainLabel;
    counter_->setObjectName(QStringLiteral("coach_mark_counter"));
    KitTextStyle::boldFace(12, KitPalette::label()).applyTo(counter_);
    header->addWidget(counter_);
    column->addLayout(header);

    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(6);
    title_ = new PlainLabel;
    title_->setObjectName(QStringLiteral("coach_mark_title"));
    title_->setWordWrap(true);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title_);
    textColumn->addWidget(title_);
    body_ = new PlainLabel;
    body_->setObjectName(QStringLiteral("coach_mark_body"));
    body_->setWordWrap(true);
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(body_);
    textColumn->addWidget(body_);
    auto* scroll = new QScrollArea;
    scroll->setWidget(texts);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget(), because QScrollArea turns the background fill of its
    // widget on when it takes it. The fill would hide the panel's painted ground.
    texts->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    for (int i = 0; i < tourStepCount; ++i) {
        auto* mark = new QWidget;
        footer->addWidget(mark, 0, Qt::AlignVCenter);
        marks_.append(mark);
        markGrounds_.append(PaintedGround::under(mark, KitPalette::color(KitPalette::scrollHandle), 3));
    }
    footer->addStretch(1);
    button_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_coach_mark_next"),
        .onPressed =
            [this] {
                // The delay also makes the button transparent to the mouse, but that does not stop
                // a press that comes another way, such as from the keyboard. This check does.
                if (buttonEnabled_)
                    advance();
            },
        .styles = ButtonStyles::PRIMARY(),
    });
    button_->setMinimumWidth(tourButtonWidth);
    buttonOpacity_ = new QGraphicsOpacityEffect(button_);
    button_->setGraphicsEffect(buttonOpacity_);
    footer->addWidget(button_);
    column->addLayout(footer);

    // With reduced motion neither the fade-in nor the pulse is started: fadeOpacity_ stays at 1,
    // pulse_ at 0 and pulseRun_ null, so the tour appears at full strength with a still ring.
    const bool reduced = ToastPresenter::reducedMotion();
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(fadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        fadeOpacity_ = value.toDouble();
        update();
    });
    focusMove_ = new QVariantAnimation(this);
    focusMove_->setDuration(focusMs);
    focusMove_->setStartValue(0.0);
    focusMove_->setEndValue(1.0);
    connect(focusMove_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        focus_ = value.toDouble();
        relayout();
    });
    if (!reduced) {
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        // Set by hand so that a paint before the animation's first tick does not flash the full
        // dimming.
        fadeOpacity_ = 0;
        fade_->start();
        pulseRun_ = new QVariantAnimation(this);
        pulseRun_->setDuration(pulseMs);
        // The value climbs to 1 at the half and returns to 0, so the endless loop restarts without
        // a jump.
        pulseRun_->setKeyValueAt(0, 0.0);
        pulseRun_->setKeyValueAt(0.5, 1.0);
        pulseRun_->setKeyValueAt(1, 0.0);
        pulseRun_->setLoopCount(-1);
        connect(pulseRun_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            pulse_ = value.toDouble();
            update();
        });
        pulseRun_->start();
    }
    showStep();
    startButtonDelay();
}

DashboardCoachMark::~DashboardCoachMark()
{
    // Covers a tour that is destroyed without going through finish(). The finish action is not run
    // from here.
    if (OverlayHost* host = OverlayHost::of(this))
        host->remove(this);
}

std::optional<DashboardCoachMark::Hole> DashboardCoachMark::targetHole(int step) const
{
    DashboardCoachMarkTargets& targets = DashboardCoachMarkTargets::instance();
    QWidget* target = step == 0 ? targets.learningCards() : targets.aiChatButton();
    // A target in another window has no place in this one's coordinates, so it counts as missing,
    // just like one that is not rendered.
    if (!DashboardCoachMarkTargets::isRendered(target) || target->window() != window())
        return std::nullopt;
    const QRectF rect(target->mapTo(window(), QPoint(0, 0)), QSizeF(target->size()));
    if (step == 0) {
        return Hole { rect.adjusted(-cardHoleGrowth, -cardHoleGrowth, cardHoleGrowth, cardHoleGrowth),
            cardHoleRadius };
    }
    // The button's hole is a circle around it.
    const double radius = std::max(rect.width(), rect.height()) / 2 + buttonHoleGrowth;
    // The longer side sets the radius, so the circle reaches past the button on both axes. A 56 by
    // 56 button gives 28 + 8 = 36, a hole 72 wide and high.
    return Hole { QRectF(rect.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), radius };
}

std::optional<DashboardCoachMark::Hole> DashboardCoachMark::shownHole() const
{
    // A missing target falls back to the hole of the step before. In the first step there is none,
    // so the result is empty; in the second the light stays where it was when the button was
    // pressed.
    const std::optional<Hole> current = targetHole(step_);
    if (!current)
        return previousHole_;
    if (!previousHole_ || focus_ >= 1)
        return current;
    // focus_ runs evenly and the curve shapes it: at focus_ = 0.25 the hole has covered 0.0625 of
    // the way, at 0.5 half of it. The radius uses the same t, so it changes in step with the
    // rectangle.
    const double t = tourEaseInOutCubic(focus_);
    return Hole { tourLerp(previousHole_->rect, current->rect, t),
        previousHole_->radius + (current->radius - previousHole_->radius) * t };
}

void DashboardCoachMark::showStep()
{
    label_->setText(tourKey(tourStepKey(step_, "label")).text().toUpper());
    counter_->setText(QStringLiteral("%1 / %2").arg(step_ + 1).arg(tourStepCount));
    title_->setText(tourKey(tourStepKey(step_, "title")).text());
    body_->setText(tourKey(tourStepKey(step_, "body")).text());
    const LocKey label
        = tourKey(step_ == 0 ? QStringLiteral("button_next") : QStringLiteral("button_got_it"));
    button_->setLabel(label.text());
    for (int i = 0; i < marks_.size(); ++i) {
        const bool current = i == step_;
        marks_[i]->setFixedSize(current ? tourLongMark : tourShortMark, tourMarkHeight);
        markGrounds_[i]->setFill(
            KitPalette::color(current ? KitPalette::brandBlue : KitPalette::scrollHandle));
    }
}

// The button is made invisible by opacity and not by hide(), so it keeps its room in the footer
// and the panel does not change size when it appears. It runs again at the second step.
void DashboardCoachMark::startButtonDelay()
{
    buttonEnabled_ = false;
    buttonOpacity_->setOpacity(0);
    button_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    buttonDelay_ = ClockSource::singleShot(buttonDelayMs, this, [this] { enableButton(); });
}

void DashboardCoachMark::enableButton()
{
    // Presses count from the start of the fade-in, not from its end.
    buttonEnabled_ = true;
    button_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (ToastPresenter::reducedMotion()) {
        buttonOpacity_->setOpacity(1);
        return;
    }
    auto* appear = new QVariantAnimation(this);
    appear->setDuration(buttonFadeMs);
    appear->setStartValue(0.0);
    appear->setEndValue(1.0);
    connect(appear, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { buttonOpacity_->setOpacity(value.toDouble()); });
    // A new animation is made for each step and deletes itself at its end.
    appear->start(QAbstractAnimation::DeleteWhenStopped);
}

void DashboardCoachMark::advance()
{
    if (finishing_)
        return;
    if (step_ == 0) {
        // Must be read before step_ changes, since shownHole() looks up the target of the current
        // step. Afterwards it would return the second hole and there would be nothing to move
        // from.
        previousHole_ = shownHole();
        step_ = 1;
        focus_ = 0;
        showStep();
        startButtonDelay();
        // With reduced motion the move is skipped: focus_ at 1 makes shownHole() return the new
        // target's hole at once.
        if (ToastPresenter::reducedMotion())
            focus_ = 1;
        else
            focusMove_->start();
        relayout();
        return;
    }
    // Blocks a further call while the fade-out runs; it would connect finish() a second time and
    // start the fade again.
    finishing_ = true;
    buttonDelay_.cancel();
    if (ToastPresenter::reducedMotion()) {
        finish();
        return;
    }
    fade_->stop();
    // The panel goes at once; the dimming fades.
    panel_->hide();
    // Starting from the opacity reached so far avoids a jump when the fade-in was cut short:
    // stopped at 0.6, it goes from 0.6 to 0.
    fade_->setStartValue(fadeOpacity_);
    fade_->setEndValue(0.0);
    // Connected here and not in the constructor, because the same animation also does the fade-in,
    // whose end must not finish the tour.
    connect(fade_, &QVariantAnimation::finished, this, &DashboardCoachMark::finish);
    fade_->start();
}

void DashboardCoachMark::finish()
{
    // The action is moved to a local and the member emptied, since a moved-from std::function may
    // still hold something. It then runs last, when the tour has left the host and is hidden, and
    // needs no member of it.
    std::function<void()> done = std::move(onFinished_);
    onFinished_ = {};
    if (OverlayHost* host = OverlayHost::of(this))
        host->remove(this);
    hide();
    // Deletion waits for the event loop because this can be running inside the fade's signal or
    // the button's own press handler.
    deleteLater();
    if (done)
        done();
}

void DashboardCoachMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DashboardCoachMark::relayout()
{
    const std::optional<Hole> hole = shownHole();
    // Without a hole the tour draws nothing and blocks nothing.
    setAttribute(Qt::WA_TransparentForMouseEvents, !hole);
    panel_->setVisible(hole.has_value());
    if (!hole) {
        update();
        return;
    }
    // Place and height depend on each other: the height follows from the width and the greatest
    // height, and the place uses the height. If the panel is stored as 218 high but measures 180,
    // the first pass stores 180 and the second places it for 180, finds no change and stops. Three
    // passes bound the loop if the height keeps changing.
    for (int pass = 0; pass < 3; ++pass) {
        layout_ = DashboardCoachMarkLayout::compute(DashboardCoachMarkLayout::Inputs {
            .hole = hole->rect,
            .window = QSizeF(size()),
            .panelHeight = panelHeight_,
            .step = step_,
        });
        const int width = int(layout_.panel.width());
        const int natural = panel_->layout()->hasHeightForWidth()
            ? panel_->layout()->totalHeightForWidth(width)
            : panel_->sizeHint().height();
        // A text too long for the room is cut to the greatest height; the scroll area inside the
        // panel then takes up the rest.
        const double measured = std::min(double(natural), layout_.maxHeight);
        if (qFuzzyCompare(measured, panelHeight_))
            break;
        // The placement uses the real height once it is known.
        panelHeight_ = measured;
    }
    panel_->setGeometry(
        QRectF(layout_.panel.topLeft(), QSizeF(layout_.panel.width(), panelHeight_)).toRect());
    update();
}

void DashboardCoachMark::paintEvent(QPaintEvent*)
{
    const std::optional<Hole> hole = shownHole();
    if (!hole)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fadeOpacity_);
    QPainterPath dim;
    dim.addRect(rect());
    QPainterPath lit;
    lit.addRoundedRect(hole->rect, hole->radius, hole->radius);
    // The hole is cut out of the dimming path and not painted over, so the target shows through
    // undimmed.
    painter.fillPath(dim.subtracted(lit), KitPalette::color(KitPalette::navy, tourDimOpacity));
    // A soft glow: widening strokes fading out stand in for a blur.
    const double glow = 0.27 + 0.18 * pulse_;
    // The strokes are 9, 14, 19 and 24 wide, each fainter than the one before: at rest the
    // opacities are 0.27, 0.135, 0.09 and 0.0675, and at the pulse's peak they start from 0.45.
    for (int i = 0; i < 4; ++i) {
        QColor blue = KitPalette::color(KitPalette::brandBlue, glow / (i + 1));
        painter.setPen(QPen(blue, tourGlowWidth + i * tourGlowBlur / 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(lit);
    }
    // Drawn after the glow so that the thin ring stays sharp on top; its opacity swings between
    // 0.75 and 1.
    painter.setPen(QPen(KitPalette::color(KitPalette::white, 0.75 + 0.25 * pulse_), tourRingWidth));
    painter.drawPath(lit);
}

void DashboardCoachMark::mousePressEvent(QMouseEvent* event)
{
    // The dashboard cannot be used while the tour is shown.
    event->accept();
}

void DashboardCoachMark::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void DashboardCoachMark::wheelEvent(QWheelEvent* event)
{
    // A plain QWidget ignores the wheel, which would pass the event on to its parent and scroll
    // what lies behind the tour.
    event->accept();
}

} // namespace zentavo

#include "moc_dashboard_coach_mark.cpp"
