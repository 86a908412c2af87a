#pragma once

#include "foundation/stream.h"
#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/survey.h"
#include "model/survey_vote.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zentavo {

class GlobalDataHolder;
class SurveyService;
struct HubStreams;

// Counts the enabled surveys the selected profile has not voted in yet (0 for staff and
// without a selection) and shows what `builder` makes of the count, rebuilt on every change
// of the surveys, the selection or its votes.
class SurveysPendingBuilder : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        Stream<QList<Survey>> surveys;
        std::function<Stream<QList<SurveyVote>>(const QString& avatarId)> votesOf;
        ValueStreamController<Avatar>& selectedAvatar;
        ValueStreamController<bool>& isSuperAdmin;

        static Sources of(SurveyService& surveys, HubStreams& hub, GlobalDataHolder& holder);
    };
    // Makes the shown element for a count; the builder becomes its parent.
    using Builder = std::function<QWidget*(int count, QWidget* parent)>;

    SurveysPendingBuilder(Sources sources, Builder builder, QWidget* parent = nullptr);
    ~SurveysPendingBuilder() override;

    int count() const;
    const std::optional<QString>& avatarId() const { return avatarId_; }
    QWidget* content() const { return content_; }

private:
    void setSurveys(const QList<Survey>& surveys);
    void onAvatarChanged(const std::optional<Avatar>& avatar);
    void upd();

    Sources sources_;
    Builder builder_;
    StreamSubscription surveysSubscription_;
    StreamSubscription votesSubscription_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    QList<Survey> surveys_;
    QList<SurveyVote> votes_;
    std::optional<QString> avatarId_;
    QWidget* content_ = nullptr;
};

} // namespace zentavo
