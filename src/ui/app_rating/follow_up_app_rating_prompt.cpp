/*
 * Asks the user for an app store review and lets them put it off. The constructor wraps a message
 * in a dialog whose save button runs review() and whose cancel button runs notNow(). Both log an
 * analytics event, start a write on the selected user without waiting for it, and close the popup.
 * Without a selected user the write is left out, and the event and the closing still happen.
 */
#include "ui/app_rating/follow_up_app_rating_prompt.h"

#include "foundation/firebase_analytics_service.h"
#include "foundation/ga_events.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "services/mobile_app_rating_service.h"
#include "ui/app_rating/app_rating_services.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString _loc(const QString& key)
{
    return LocKey(QStringLiteral("app_rating"), key).text();
}

// Takes the task by value, so it lives in this coroutine's frame until the write ends, even though
// the callers drop the returned task at once.
QCoro::Task<void> unawaitedUserWrite(QCoro::Task<Outcome<void>> write)
{
    // A failed write is logged by the user service and not shown.
    const Outcome<void> done = co_await std::move(write);
    Q_UNUSED(done);
}

} // namespace

FollowUpAppRatingPrompt::FollowUpAppRatingPrompt(const AppRatingServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("FollowUpAppRatingPrompt"));
    setMinimumWidth(460);
    auto* message
        = new MarkdownText(MarkdownText::Params { .text = _loc(QStringLiteral("follow_up_prompt_message")) });
    message->setObjectName(QStringLiteral("tid_follow_up_message"));
    auto* dialog = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .child = message,
        .onSave = [this] { return review(); },
        .onCancel = [this](QWidget*) { notNow(); },
        .saveText = _loc(QStringLiteral("review")),
        .cancelText = _loc(QStringLiteral("not_now")),
        .showCancel = true,
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(dialog);
}

void FollowUpAppRatingPrompt::notNow()
{
    s_.analytics.logEvent(GaEvents::APP_RATING_STORE_NOT_NOW);
    if (const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue())
        unawaitedUserWrite(s_.rating.rescheduleFollowUpPromptDate(*user));
    BlurredPopup::close(this);
}

QCoro::Task<Outcome<void>> FollowUpAppRatingPrompt::review()
{
    // The prompt can be deleted while the store page is opening, so after the await nothing of it
    // is touched unless this pointer is still set.
    QPointer<FollowUpAppRatingPrompt> self(this);
    s_.analytics.logEvent(GaEvents::APP_RATING_STORE_RATED);
    if (const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue())
        unawaitedUserWrite(s_.rating.markUserLeftAppStoreReview(*user));
    QCoro::Task<void> reviewing = s_.rating.openAppStoreReview();
    co_await std::move(reviewing);
    if (self)
        BlurredPopup::close(this);
    // The outcome is success whatever became of the user write, as nothing here reads its result.
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_follow_up_app_rating_prompt.cpp"
