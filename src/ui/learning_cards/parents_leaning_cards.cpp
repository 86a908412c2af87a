/*
 * Keeps the strip in step with two hub streams: a new account reloads the available cards and
 * rebuilds the pages, while the device list can only move one card on to its review. The pages lie
 * side by side inside a viewport that clips them, and offset_ says how far they are shifted left.
 * Drags write offset_ directly, while page turns and snaps animate it or set it at once;
 * placePages turns it into geometry. A review given on a card face runs as a coroutine that can
 * outlive the strip, so it holds a shared alive flag.
 */
#include "ui/learning_cards/parents_leaning_cards.h"

#include "foundation/clock_source.h"
#include "foundation/firebase_analytics_service.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "ui/learning_cards/learning_cards_services.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/tour/dashboard_coach_mark_targets.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zentavo {

namespace {

constexpr char32_t stripHistoryGlyph = 0xe5d2;
constexpr char32_t stripChevronLeftGlyph = 0xe5cb;
constexpr char32_t stripChevronRightGlyph = 0xe5cc;
constexpr int stripHistoryTop = 16;
constexpr int stripHistoryRight = 32;
constexpr int stripHistorySize = 32;
constexpr int stripDotSize = 8;
constexpr int stripCurrentDotSize = 12;
// Pixels the pointer must travel sideways before a press counts as a drag; anything shorter stays
// a click for the card beneath.
constexpr int stripDragThreshold = 8;
// Opacity of a chevron that has no page left to turn to.
constexpr double stripPaleOpacity = 0.3;
// The strip lines up with the other cards of the parent home's attention column.
constexpr int stripSideMargin = 24;
constexpr int stripBottomMargin = 16;

// `name` is what assistive tools read for the button's icon.
QToolButton* roundButton(const QString& id, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(id);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// At least one card goes on a page, because pageCount divides by cardsPerPage_. The content stays
// hidden until rebuild finds cards to show.
ParentsLeaningCards::ParentsLeaningCards(
    const LearningCardsServices& services, int cardsPerPage, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , cardsPerPage_(qMax(1, cardsPerPage))
{
    setObjectName(QStringLiteral("ParentsLeaningCards"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(stripSideMargin, 0, stripSideMargin, stripBottomMargin);
    column->setSpacing(8);
    viewport_ = new QWidget(content_);
    viewport_->setObjectName(QStringLiteral("learning_cards_pages"));
    column->addWidget(viewport_);
    pages_ = new QWidget(viewport_);
    // The button is a child of viewport_ and not of pages_, so it stays in place while the pages
    // slide under it.
    history_ = roundButton(QStringLiteral("tid_learning_cards_history"),
        LocKey(QStringLiteral("page_historical_learning_cards"), QStringLiteral("title")).text(), viewport_);
    history_->setFixedSize(stripHistorySize, stripHistorySize);
    history_->setIcon(MaterialIconFont::icon(stripHistoryGlyph, KitPalette::label(), 22));
    history_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: %2px; }")
                                .arg(QColor(KitPalette::white).name())
                                .arg(stripHistorySize / 2));
    // The account is read at the click, not when connecting, so the screen opens for the account
    // selected by then, or without an id when there has been none.
    connect(history_, &QToolButton::clicked, this, [this] {
        NavigationService::instance().navigateToLearningCards(
            account_ ? std::optional(account_->id()) : std::nullopt);
    });
    layout->addWidget(content_);
    content_->hide();
    // Covers the widgets that exist by now; the card faces are made later, so rebuild watches each
    // of them itself.
    watchDrags(viewport_);

    move_ = new QVariantAnimation(this);
    move_->setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step goes through offset_, the same value a drag writes, so a drag can take
    // over halfway and a new move can start from wherever the pages are.
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        offset_ = value.toDouble();
        placePages();
    });

    // Subscribed last, because setAccount leads to rebuild, which needs move_, content_ and
    // viewport_ to exist.
    HubStreams& streams = services_.hub.streams();
    accountListener_
        = streams.selectedAccount.listen(this, [this](const std::optional<Account>& a) { setAccount(a); });
    devicesListener_
        = streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
              // No list yet is treated as an empty one, which setListOfDevices ignores.
              setListOfDevices(devices.value_or(QList<Device> {}));
          });
}

// Clearing the flag tells a review still waiting for its write that the strip is gone. The handles
// are then given back, so the streams stop calling the lambdas that hold this.
ParentsLeaningCards::~ParentsLeaningCards()
{
    *alive_ = false;
    HubStreams& streams = services_.hub.streams();
    streams.selectedAccount.removeListener(accountListener_);
    streams.listOfDevices.removeListener(devicesListener_);
}

int ParentsLeaningCards::pageCount() const
{
    // Rounds up, so a part-filled page counts: 5 cards at 2 per page give (5 + 2 - 1) / 2 = 3, and
    // no cards give 0.
    return int((available_.size() + cardsPerPage_ - 1) / cardsPerPage_);
}

void ParentsLeaningCards::setListOfDevices(const QList<Device>& devices)
{
    // Without an account there is no one to record the action for, and a single device means that
    // nothing has been linked.
    if (!account_ || devices.size() <= 1)
        return;
    // A second device is the device-linking card's action; the service writes only changes.
    static_cast<void>(services_.cards.readyForReviewByAction(*account_, LearningActionEnum::DEVICE_LINKED));
}

void ParentsLeaningCards::setAccount(const std::optional<Account>& account)
{
    // An absent account is ignored and not treated as a sign-out: the strip keeps the last account
    // and its cards.
    if (!account)
        return;
    account_ = account;
    available_ = services_.cards.getAvailableCards(*account);
    services_.cards.preloadImages();
    // The parent stays on the same page where possible. If 3 pages shrink to 2, page index 2
    // becomes 1; with no cards pageCount() - 1 would be -1, so that case is set to 0.
    currentPage_ = available_.isEmpty() ? 0 : qMin(currentPage_, pageCount() - 1);
    rebuild();
    if (!available_.isEmpty())
        announceFirstCard();
}

void ParentsLeaningCards::announceFirstCard()
{
    // Once the next frame is up and the first card had time to settle, the tour may point at it.
    QTimer::singleShot(0, this, [this] {
        // The checks run when the timer fires, since a rebuild in the meantime may have replaced
        // the first card. The signal goes out only if the tour's target is still the card now
        // first and it is rendered.
        readyTimer_ = ClockSource::singleShot(readyDelayMs, this, [this] {
            QWidget* target = DashboardCoachMarkTargets::instance().learningCards();
            if (!cards_.isEmpty() && target == cards_.first()
                && DashboardCoachMarkTargets::isRendered(cards_.first()))
                DashboardCoachMarkTargets::instance().raiseLearningCardReady();
        });
    });
}

// Throws away the pages and the navigation row and builds them again from available_, keeping
// currentPage_. The caller must have brought currentPage_ into range first, as setAccount does.
void ParentsLeaningCards::rebuild()
{
    // A running animation would otherwise go on writing offsets meant for the old pages.
    move_->stop();
    // Old pages go later: a rating that completes a card arrives from inside that card.
    for (QWidget* page : std::as_const(pageWidgets_)) {
        page->hide();
        page->deleteLater();
    }
    // The lists are emptied at once although the widgets live on until the event loop deletes
    // them, so nothing here reaches a page that is on its way out.
    pageWidgets_.clear();
    cards_.clear();
    if (navigation_) {
        navigation_->hide();
        navigation_->deleteLater();
    }
    // These stay null when there is one page or none; refreshControls relies on navigation_ to
    // tell whether the chevrons exist.
    navigation_ = nullptr;
    previous_ = nullptr;
    next_ = nullptr;
    dots_.clear();

    if (!account_ || available_.isEmpty()) {
        content_->hide();
        return;
    }
    for (int page = 0; page < pageCount(); ++page) {
        auto* pageWidget = new QWidget(pages_);
        auto* row = new QHBoxLayout(pageWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        for (int slot = 0; slot < cardsPerPage_; ++slot) {
            // Cards fill the pages in order: with 2 per page, page 1 slot 0 is card 2.
            const int index = page * cardsPerPage_ + slot;
            if (index >= available_.size()) {
                // An empty slot takes the same stretch as a card, so a lone card on the last page
                // is not widened across the whole row.
                row->addStretch(1);
                continue;
            }
            const LearningCard& card = available_.at(index).first();
            const LearningCardStatus status = available_.at(index).second();
            // Left empty for any other status, so only a card waiting for review gets a callback.
            LearningCardWidget::OnReview onReview;
            if (status == LearningCardStatus::WAITING_REVIEW) {
                // The card is captured by value: the reference above points into available_, which
                // the next setAccount replaces.
                onReview = [this, card](std::optional<LearningCardWidget::Review> given) {
                    static_cast<void>(review(card, std::move(given)));
                };
            }
            auto* face = new LearningCardWidget(services_,
                LearningCardWidget::Params {
                    .account = *account_, .card = card, .status = status, .onReview = std::move(onReview) });
            row->addWidget(face, 1);
            cards_.append(face);
            watchDrags(face);
        }
        pageWidget->show();
        pageWidgets_.append(pageWidget);
    }
    // Registered again on every rebuild, because the tour's earlier target was one of the faces
    // just discarded.
    if (SecurePlatform::isDesktopHost() && !cards_.isEmpty())
        DashboardCoachMarkTargets::instance().setLearningCards(cards_.first());

    if (pageCount() > 1) {
        navigation_ = new QWidget(content_);
        navigation_->setObjectName(QStringLiteral("learning_cards_navigation"));
        auto* row = new QHBoxLayout(navigation_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addStretch(1);
        previous_ = roundButton(QStringLiteral("learning_cards_previous"),
            LocKey(QStringLiteral("global"), QStringLiteral("tid_prev")).text(), navigation_);
        connect(previous_, &QToolButton::clicked, this, [this] { moveToPage(currentPage_ - 1); });
        row->addWidget(previous_);
        for (int page = 0; page < pageCount(); ++page) {
            // The accessible name tells the dots apart: the inner inject puts in the page number
            // counted from 1, the outer one the number of pages.
            QToolButton* dot = roundButton(QStringLiteral("learning_cards_dot_%1").arg(page),
                StringExtensions::inject(
                    StringExtensions::inject(
                        LocKey(QStringLiteral("parent_learning_cards"), QStringLiteral("step_title")).text(),
                        page + 1),
                    pageCount()),
                navigation_);
            // The page is captured by value for each dot, while the chevrons work from
            // currentPage_ at the moment of the click.
            connect(dot, &QToolButton::clicked, this, [this, page] { moveToPage(page); });
            row->addWidget(dot);
            dots_.append(dot);
        }
        next_ = roundButton(QStringLiteral("learning_cards_next"),
            LocKey(QStringLiteral("global"), QStringLiteral("next")).text(), navigation_);
        connect(next_, &QToolButton::clicked, this, [this] { moveToPage(currentPage_ + 1); });
        row->addWidget(next_);
        row->addStretch(1);
        static_cast<QVBoxLayout*>(content_->layout())->addWidget(navigation_);
        navigation_->show();
    }
    content_->show();
    // The height is settled before the pages are placed. The offset is then set without animation,
    // so a rebuild does not appear as a page turn.
    fitViewport();
    offset_ = currentPage_ * viewport_->width();
    placePages();
    refreshControls();
}

void ParentsLeaningCards::refreshControls()
{
    const bool showHistory = currentPage_ < available_.size()
        && available_.at(currentPage_).second() != LearningCardStatus::WAITING_REVIEW;
    history_->setVisible(showHistory);
    // pages_ is a sibling in the same viewport, and raising the button keeps it on top and
    // clickable.
    history_->raise();
    if (!navigation_)
        return;
    const auto chevron = [](QToolButton* button, char32_t glyph, bool pale) {
        button->setIcon(MaterialIconFont::icon(
            glyph, KitPalette::color(KitPalette::labelGrey, pale ? stripPaleOpacity : 1.0), 24));
        button->setProperty("pale", pale);
    };
    // A pale chevron is still enabled; clicking it asks for a page outside the range, which
    // moveToPage ignores.
    chevron(previous_, stripChevronLeftGlyph, currentPage_ == 0);
    chevron(next_, stripChevronRightGlyph, currentPage_ == pageCount() - 1);
    for (int page = 0; page < dots_.size(); ++page) {
        const bool current = page == currentPage_;
        const int size = current ? stripCurrentDotSize : stripDotSize;
        dots_[page]->setFixedSize(size, size);
        dots_[page]->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: %2px; }")
                .arg(current ? QColor(KitPalette::brandBlue).name() : QColor(KitPalette::scrollHandle).name())
                .arg(size / 2));
        dots_[page]->setProperty("current", current);
    }
}

// The page becomes current at once and the controls follow, while the pages themselves catch up by
// animation. Requests outside 0 to pageCount() - 1 do nothing.
void ParentsLeaningCards::moveToPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    currentPage_ = page;
    refreshControls();
    const double target = double(page) * viewport_->width();
    move_->stop();
    // With reduced motion, or while nobody can see the strip, the pages jump straight to their
    // target.
    if (ToastPresenter::reducedMotion() || !isVisible()) {
        offset_ = target;
        placePages();
        return;
    }
    move_->setDuration(moveMs);
    // Starts from the present offset and not from a page edge, so a released drag or an
    // interrupted move goes on without a jump.
    move_->setStartValue(offset_);
    move_->setEndValue(target);
    move_->start();
}

void ParentsLeaningCards::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitViewport();
}

// Only the height is fixed here. At a strip width of 648 the pages are 648 - 2 * 24 = 600 wide, so
// the height is 600 / 1.875 = 320.
void ParentsLeaningCards::fitViewport()
{
    // The pages keep the cards' aspect at the strip's width.
    const int height = int(qMax(0, width() - 2 * stripSideMargin) / aspectRatio);
    // Setting the height only when it differs avoids a needless round of layout from within
    // resizeEvent.
    if (viewport_->minimumHeight() != height || viewport_->maximumHeight() != height)
        viewport_->setFixedHeight(height);
}

void ParentsLeaningCards::placePages()
{
    const int width = viewport_->width();
    const int height = viewport_->height();
    // With a viewport 600 wide and an offset of 150, pages_ starts at x = -150 and page 1, at 600
    // inside it, shows from 450. The width is never less than one page, even with none built.
    pages_->setGeometry(int(-offset_), 0, width * qMax(1, int(pageWidgets_.size())), height);
    for (int page = 0; page < pageWidgets_.size(); ++page)
        pageWidgets_[page]->setGeometry(page * width, 0, width, height);
    history_->move(width - stripHistoryRight - stripHistorySize, stripHistoryTop);
}

void ParentsLeaningCards::watchDrags(QWidget* widget)
{
    // The filter goes on the children too, because a press on a label or button inside a card is
    // delivered to that child first.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ParentsLeaningCards::eventFilter(QObject* watched, QEvent* event)
{
    // After a resize the old offset no longer falls on a page edge, so it is worked out again from
    // currentPage_; a move under way ends there.
    if (watched == viewport_ && event->type() == QEvent::Resize) {
        move_->stop();
        offset_ = double(currentPage_) * viewport_->width();
        placePages();
        return false;
    }
    // Presses on the history button and within the navigation row stay plain clicks and never
    // begin a drag.
    if (watched == history_ || (navigation_ && navigation_->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressedAt_ = mouse->globalPosition().toPoint();
            dragging_ = false;
        }
        // The press is passed on, since it may still turn out to be a click on something in the
        // card.
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves count only after a press seen here, with the left button still down and a second
        // page to turn to.
        if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton) || pageCount() < 2)
            return false;
        const int dx = mouse->globalPosition().toPoint().x() - pressedAt_->x();
        if (!dragging_ && qAbs(dx) < stripDragThreshold)
            return false;
        dragging_ = true;
        move_->stop();
        const double base = double(currentPage_) * viewport_->width();
        // Measured from the current page, not the last offset. On page 1 of 3 at width 600, a pull
        // of 90 to the left gives 600 + 90 = 690; the bounds 0 and 1200 stop the pages from
        // leaving the strip.
        offset_ = qBound(0.0, base - dx, double(pageCount() - 1) * viewport_->width());
        placePages();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = dragging_;
        // The drag state is cleared before anything else, so a plain click also leaves none behind
        // for the next press.
        pressedAt_.reset();
        dragging_ = false;
        if (!dragged)
            return false;
        const double moved = offset_ - double(currentPage_) * viewport_->width();
        // More than a quarter of the width turns the page: at 600 wide, 200 moves on and 90
        // springs back. However far the drag went, it turns one page at most.
        const double enough = viewport_->width() / 4.0;
        const int page = moved > enough ? currentPage_ + 1
            : moved < -enough           ? currentPage_ - 1
                                        : currentPage_;
        // Snaps back when the drag was too short.
        moveToPage(qBound(0, page, pageCount() - 1));
        // Swallowing the release keeps the widget under the pointer from taking the end of a drag
        // for a click.
        return true;
    }
    default:
        return false;
    }
}

// Completes the card first and logs the rating only if that succeeded. A review without a rating,
// which is a dismissal, completes the card and logs nothing. Both parameters are taken by value
// because they must last across the await.
QCoro::Task<void> ParentsLeaningCards::review(
    LearningCard card, std::optional<LearningCardWidget::Review> given)
{
    if (!account_)
        co_return;
    // A copy of the pointer keeps the flag readable after the strip is destroyed. From the await
    // on, only locals and parameters are used, so the rating is still logged when the strip has
    // gone.
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<void> outcome = co_await services_.cards.markCompleted(*account_, card);
    if (!outcome.ok()) {
        if (*alive)
            ToastSink::show(outcome.error().message(), ToastType::ERROR);
        co_return;
    }
    // The rating is recorded nowhere else.
    if (given) {
        if (FirebaseAnalyticsService* analytics = FirebaseAnalyticsService::instance()) {
            analytics->logEvent(GaEvents::LEARNING_CARD_RATE,
                DocumentMap { { QStringLiteral("rate"), given->rating },
                    { QStringLiteral("comment"), given->comment.value_or(QString()) } });
        }
    }
}

} // namespace zentavo

#include "moc_parents_leaning_cards.cpp"
