/*
 * Asks for a star rating and turns it into a saved rating and a feedback report. A press on a star
 * goes through onPressStar() to build(), which redraws the stars and swaps the part below them
 * when the rating calls for other content. The buttons of that part end in notNow(),
 * alreadyRated() or finish(), and all three close the popup. The typed feedback is kept in a
 * member, so it survives the swaps and is there for finish() to read.
 */
#include "ui/app_rating/initial_app_rating_prompt.h"

#include "foundation/firebase_analytics_service.h"
#include "foundation/ga_events.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/mobile_app_rating_service.h"
#include "services/mobile_crisp_bridge.h"
#include "services/report_issue_service.h"
#include "ui/app_rating/app_rating_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString ratingPage = QStringLiteral("app_rating");
constexpr QRgb helpFrom = 0xFFB76FF7;

QString _loc(const QString& key, const QString& page = ratingPage)
{
    return LocKey(page, key).text();
}

// The task moves into this coroutine's frame and stays alive there until the write is done, so
// callers may close the prompt straight after.
QCoro::Task<void> unawaitedWrite(QCoro::Task<Outcome<void>> write)
{
    // Failures are logged by the services; the prompt thanks without claiming a stored value.
    const Outcome<void> done = co_await std::move(write);
    Q_UNUSED(done);
}

// Empties the layout and deletes what it held. takeAt() hands over ownership, so both the widget
// and its layout item are deleted here. One nested layout level is handled, which is enough for
// the button row that build() adds; a deeper one would need recursion.
void clearState(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        // For a nested layout or a spacer widget() is null, and deleting null does nothing. The
        // widget is read from the item first, because the item is gone after the next line.
        delete item->widget();
        delete item;
    }
}

// The id joins page and key, so "send" on the page "global" gives "global::send". The same pair
// picks the text, so renaming a key changes both.
ProgressButton* button(
    const QString& page, const QString& key, const ButtonStylePair& styles, std::function<void()> onPressed)
{
    return new ProgressButton(ProgressButton::Params {
        .id = page + QStringLiteral("::") + key,
        .onPressed = std::move(onPressed),
        .styles = styles,
        .text = _loc(key, page),
    });
}

} // namespace

InitialAppRatingPrompt::InitialAppRatingPrompt(const AppRatingServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("InitialAppRatingPrompt"));
    setMinimumWidth(460);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(16);
    auto* starRow = new QHBoxLayout;
    starRow->setSpacing(4);
    starRow->addStretch(1);
    // Each handler captures its own star from 1 to 5, while the icon sits at index star - 1 in
    // stars_.
    for (int star = 1; star <= 5; ++star) {
        auto* icon = new ZtIconButton(
            ZtIconButton::Params {
                .icon = MaterialIconFont::icon(
                    MaterialGlyph::starBorder, KitPalette::color(KitPalette::orange), 36),
                .onPressed = [this, star] { onPressStar(star); },
                .iconSize = 36,
                .id = QStringLiteral("tid_star_") + QString::number(star),
            },
            body);
        stars_.append(icon);
        starRow->addWidget(icon);
    }
    starRow->addStretch(1);
    column->addLayout(starRow);
    state_ = new QVBoxLayout;
    state_->setSpacing(12);
    column->addLayout(state_);

    auto* dialog = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = _loc(QStringLiteral("initial_app_rating_prompt_title")),
        .child = body,
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
    // Comes last because build() uses stars_ and state_, which must be filled by then.
    build();
}

void InitialAppRatingPrompt::onPressStar(int star)
{
    // The method is public, so any number can come in: 0 becomes 1 and 9 becomes 5. As this is the
    // only place that sets the rating, it never returns to 0 after the first press.
    rating_ = std::clamp(star, 1, 5);
    build();
}

// The stars are redrawn on each call, but the part below only when its content changes. Going from
// 2 to 3 stars keeps the same feedback field with its cursor, while going from 3 to 4 builds a new
// one.
void InitialAppRatingPrompt::build()
{
    for (qsizetype i = 0; i < stars_.size(); ++i) {
        auto* icon = static_cast<ZtIconButton*>(stars_.at(i));
        // Indexes start at 0, so a rating of 3 fills the icons 0, 1 and 2.
        icon->setIcon(MaterialIconFont::icon(rating_ > i ? MaterialGlyph::star : MaterialGlyph::starBorder,
            KitPalette::color(KitPalette::orange), 36));
    }
    // The states differ by what they show: 0, 1 to 3, 4 and 5.
    const int state = rating_ == 0 ? 0 : rating_ <= 3 ? 1 : rating_;
    // -1 means nothing has been built yet. It differs from state 0, so the first call with no
    // rating still adds its two buttons.
    const int shown = shownRating_ == -1 ? -1 : shownRating_ == 0 ? 0 : shownRating_ <= 3 ? 1 : shownRating_;
    shownRating_ = rating_;
    if (state == shown)
        return;
    // Only the part below the stars is deleted. The star whose press led here is in another row,
    // so its click handler can finish.
    clearState(state_);
    QWidget* owner = stars_.first()->parentWidget();
    if (rating_ == 0) {
        state_->addWidget(button(ratingPage, QStringLiteral("i_have_already_rated"),
            ButtonStyles::SECONDARY(), [this] { alreadyRated(); }));
        state_->addWidget(
            button(ratingPage, QStringLiteral("not_now"), ButtonStyles::SECONDARY(), [this] { notNow(); }));
        return;
    }
    if (rating_ == 5) {
        auto* message = new MarkdownText(
            MarkdownText::Params { .text = _loc(QStringLiteral("selected_rating_5_message")) }, owner);
        message->setObjectName(QStringLiteral("tid_rating_message"));
        state_->addWidget(message);
        // Five stars skip the rating event, yet finish() still saves the rating, files a report
        // and shows the thanks.
        state_->addWidget(button(QStringLiteral("global"), QStringLiteral("close"), ButtonStyles::PRIMARY(),
            [this] { finish(false, false); }));
        return;
    }
    auto* message
        = new MarkdownText(MarkdownText::Params { .text
                               = _loc(rating_ == 4 ? QStringLiteral("selected_rating_4_message")
                                                   : QStringLiteral("selected_rating_3_or_less_message")) },
            owner);
    message->setObjectName(QStringLiteral("tid_rating_message"));
    state_->addWidget(message);
    // The field starts with the text typed so far and writes each change back, so feedback typed
    // at 2 stars is still there after moving to 4, or to 5 and back.
    state_->addWidget(new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
        .id = QStringLiteral("tid_feedback"),
        .label = _loc(QStringLiteral("what_to_improve_hint")),
        .initialValue = feedback_,
        .onChanged = [this](const QString& text) { feedback_ = text; },
        .maxLines = 5,
        .minLines = 3,
    }));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (rating_ <= 3) {
        auto* help = button(ratingPage, QStringLiteral("instant_help"),
            ButtonStyles::CUSTOM_OUTLINED(KitPalette::color(KitPalette::white)),
            [this] { finish(true, true); });
        help->setStyleSheet(
            QStringLiteral("QPushButton{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %1,stop:1 %2);"
                           "border-radius:20px;}")
                .arg(KitPalette::color(helpFrom).name(), KitPalette::color(KitPalette::accentBlue).name()));
        row->addWidget(help, 1);
    }
    row->addWidget(button(QStringLiteral("global"), QStringLiteral("send"), ButtonStyles::PRIMARY(),
                       [this] { finish(true, false); }),
        1);
    state_->addLayout(row);
}

// Builds the report from the current values without changing anything. A rating of 2 gives the
// title "App Rating Feedback - Rating: 2", and the description repeats it above the given text.
// Where a stream has no value, its fields keep their defaults.
ReportIssue InitialAppRatingPrompt::feedbackReport(int rating, const QString& afterBreak) const
{
    HubStreams& streams = s_.hub.streams();
    ReportIssue::Fields f;
    f.title = feedbackTitle + QString::number(rating);
    f.description = f.title + QLatin1Char('\n') + afterBreak;
    f.category = IssueType::IMPROVEMENT;
    f.status = IssueStatus::UNDER_REVIEW;
    if (const std::optional<Account>& account = streams.selectedAccount.currentValue()) {
        f.accountName = account->name();
        f.accountId = account->id();
    }
    // This is the logged-in user from the holder, whereas the rating itself is written to the
    // hub's selected user; the two need not be the same.
    if (const std::optional<User>& user = s_.holder.loggedUser().currentValue()) {
        f.loggedUserName = user->name();
        f.loggedUserId = user->id();
    }
    if (const std::optional<Avatar>& avatar = streams.selectedAvatar.currentValue()) {
        f.avatarName = avatar->name();
        f.avatarId = avatar->id();
    }
    if (const std::optional<Device>& device = streams.selectedDevice.currentValue()) {
        f.deviceId = device->id();
        f.deviceOS = device->platform();
    }
    return ReportIssue(f);
}

void InitialAppRatingPrompt::notNow()
{
    s_.analytics.logEvent(GaEvents::APP_RATING_NOT_NOW);
    close();
}

// Counts as a review already left: the selected user gets the same mark as in the follow-up
// prompt, and no rating or report is written.
void InitialAppRatingPrompt::alreadyRated()
{
    s_.analytics.logEvent(GaEvents::APP_RATING_ALREADY_RATED);
    if (const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue())
        unawaitedWrite(s_.rating.markUserLeftAppStoreReview(*user));
    ToastSink::show(_loc(QStringLiteral("thanks_for_your_support")), ToastType::SUCCESS);
    close();
}

// Reached only from buttons that exist once a star is chosen, so the rating is 1 to 5 here.
// Instant help logs its own event in place of the rating event, and skips the toast, but its
// rating and report are written like the others.
void InitialAppRatingPrompt::finish(bool sendAnalytics, bool instantHelp)
{
    const int rating = rating_;
    if (sendAnalytics) {
        if (instantHelp)
            s_.analytics.logEvent(GaEvents::APP_RATING_INSTANT_HELP);
        else
            s_.analytics.logEvent(
                GaEvents::APP_RATING_RATED, DocumentMap { { QStringLiteral("rating"), qint64(rating) } });
    }
    if (const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue())
        unawaitedWrite(s_.rating.saveInitialPromptRating(*user, rating));
    // Trimmed only to see whether anything was typed: three spaces count as no feedback, while "
    // slow " is reported with its spaces. At five stars, text typed earlier at a lower rating is
    // left out.
    const QString typed = feedback_.trimmed();
    const QString afterBreak = rating == 5 ? wellDone : typed.isEmpty() ? noFeedback : feedback_;
    unawaitedWrite(s_.reports.add(feedbackReport(rating, afterBreak)));
    if (!instantHelp)
        ToastSink::show(_loc(QStringLiteral("thanks_for_your_support")), ToastType::SUCCESS);
    close();
    if (instantHelp) {
        Q_EMIT instantHelpRequested();
        // The lambda captures nothing and takes the task as a parameter, which moves into the
        // coroutine frame. The lambda object itself may therefore end with this statement while
        // the chat is still opening.
        [](QCoro::Task<void> chat) -> QCoro::Task<void> { co_await std::move(chat); }(
                                       MobileCrispBridge::openChat());
    }
}

void InitialAppRatingPrompt::close()
{
    BlurredPopup::close(this);
}

} // namespace zentavo

#include "moc_initial_app_rating_prompt.cpp"
