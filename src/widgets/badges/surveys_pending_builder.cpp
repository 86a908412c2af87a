/*
 * Joins surveys, the selected profile and its votes into one count and swaps the shown widget
 * whenever one of them changes. Each listener stores its part and ends in upd(), which counts
 * afresh. The super admin flag is not listened to; count() reads it each time.
 */
#include "widgets/badges/surveys_pending_builder.h"

#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "services/survey_service.h"

#include <QSet>
#include <QVBoxLayout>

namespace zentavo {

// The result holds references to the service, the hub's stream and the holder's stream, so all
// three must outlive the widget.
SurveysPendingBuilder::Sources SurveysPendingBuilder::Sources::of(
    SurveyService& surveys, HubStreams& hub, GlobalDataHolder& holder)
{
    return Sources {
        .surveys = surveys.getAllSurveys(),
        .votesOf = [&surveys](const QString& avatarId) { return surveys.getAvatarVotes(avatarId); },
        .selectedAvatar = hub.selectedAvatar,
        .isSuperAdmin = holder.isSuperAdmin(),
    };
}

SurveysPendingBuilder::SurveysPendingBuilder(Sources sources, Builder builder, QWidget* parent)
    : QWidget(parent)
    , sources_(std::move(sources))
    , builder_(std::move(builder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    surveysSubscription_
        = sources_.surveys.listen([this](const QList<Survey>& surveys) { setSurveys(surveys); });
    avatarListener_ = sources_.selectedAvatar.listen(
        this, [this](const std::optional<Avatar>& avatar) { onAvatarChanged(avatar); });
    // The listener above already ran for a current selection; this covers none.
    onAvatarChanged(sources_.selectedAvatar.currentValue());
    // Without a selection onAvatarChanged() returns early, as avatarId_ is already empty, so the
    // first content may still be due.
    if (!content_)
        upd();
}

SurveysPendingBuilder::~SurveysPendingBuilder()
{
    surveysSubscription_.cancel();
    votesSubscription_.cancel();
    sources_.selectedAvatar.removeListener(avatarListener_);
}

void SurveysPendingBuilder::setSurveys(const QList<Survey>& surveys)
{
    surveys_ = surveys;
    upd();
}

void SurveysPendingBuilder::onAvatarChanged(const std::optional<Avatar>& avatar)
{
    // Comparing ids keeps the votes subscription when other fields of the same profile change.
    const std::optional<QString> id = avatar ? std::optional<QString>(avatar->id()) : std::nullopt;
    if (id == avatarId_)
        return;
    avatarId_ = id;
    // Old votes go first, or they would count for the new profile until its own arrive. Until then
    // each enabled survey counts as pending.
    votes_.clear();
    votesSubscription_.cancel();
    if (id) {
        votesSubscription_ = sources_.votesOf(*id).listen([this](const QList<SurveyVote>& votes) {
            votes_ = votes;
            upd();
        });
    }
    upd();
}

int SurveysPendingBuilder::count() const
{
    if (sources_.isSuperAdmin.currentValue().value_or(false) || !avatarId_)
        return 0;
    // A set makes repeated votes in one survey count once: with A and C enabled, B disabled and
    // two votes in A, the count is 1.
    QSet<QString> voted;
    for (const SurveyVote& vote : votes_)
        voted.insert(vote.surveyId());
    int pending = 0;
    for (const Survey& survey : surveys_) {
        if (survey.enabled() && !voted.contains(survey.id()))
            ++pending;
    }
    return pending;
}

void SurveysPendingBuilder::upd()
{
    // The builder must return a new widget or null each time, because the previous one is about to
    // be deleted.
    QWidget* next = builder_(count(), this);
    if (content_) {
        layout()->removeWidget(content_);
        // Deletion waits for the event loop, so the old content is hidden at once to keep it from
        // showing beside the new.
        content_->deleteLater();
        content_->hide();
    }
    content_ = next;
    if (content_)
        layout()->addWidget(content_);
}

} // namespace zentavo

#include "moc_surveys_pending_builder.cpp"
