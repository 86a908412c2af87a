#pragma once

#include "foundation/stream_subscription.h"
#include "foundation/value_stream_controller.h"
#include "model/avatar.h"
#include "model/survey.h"
#include "model/survey_vote.h"
#include "widgets/state/base_state.h"

#include <QList>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class ScreenFrame;

struct SurveysServices;
template <class T> class AdvancedTableWidget;

// The surveys page. A family sees the switched-on surveys its selected profile has not
// answered yet, newest first, and answers one with a tap; staff see every survey in a table
// with its live results, switch surveys on and off, and add, edit and delete them.
class SurveysScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    explicit SurveysScreenMobileWeb(const SurveysServices& services, QWidget* parent = nullptr);
    ~SurveysScreenMobileWeb() override;

    // The surveys a family is offered: switched on and not answered, in the given order.
    static QList<Survey> offered(const QList<Survey>& surveys, const QList<SurveyVote>& votes);

    const std::optional<QList<Survey>>& surveys() const { return surveys_; }
    const QList<SurveyVote>& votes() const { return votes_; }
    const std::optional<QString>& avatarId() const { return avatarId_; }
    AdvancedTableWidget<Survey>* table() const { return table_; }

    void dispose() override;

    QCoro::Task<void> vote(Survey survey, int optionIndex);
    QCoro::Task<void> addSurvey();
    QCoro::Task<void> editSurvey(Survey survey);
    QCoro::Task<bool> deleteSurvey(Survey survey);

Q_SIGNALS:
    // A vote, an add, an edit, a switch or a delete came back (written or not).
    void written();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void onAvatarChanged(const std::optional<Avatar>& avatar);
    void drawGeneralList();
    void makeAdminTable();
    QCoro::Task<void> setEnabled(QString id, bool enabled);

    const SurveysServices& s_;
    std::optional<QList<Survey>> surveys_;
    QList<SurveyVote> votes_;
    std::optional<QString> avatarId_;
    bool avatarKnown_ = false;
    StreamSubscription surveysSubscription_;
    StreamSubscription votesSubscription_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    bool listening_ = false;
    ScreenFrame* frame_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    AdvancedTableWidget<Survey>* table_ = nullptr;
    bool tableForStaff_ = false;
};

} // namespace zentavo
