#pragma once

#include "model/report_issue.h"
#include "widgets/state/base_state.h"

class QVBoxLayout;

namespace zentavo {

struct AppRatingServices;

// The first rating prompt after approvals: five stars, then by the rating thanks (5), or a
// feedback field with "send" (4) and also instant help through the support chat (1 to 3).
// Before a star: "I have already rated" and "not now". The rating and the feedback report are
// written without waiting; the thanks do not claim a stored value.
class InitialAppRatingPrompt : public BaseState {
    Q_OBJECT

public:
    static inline const QString feedbackTitle = QStringLiteral("App Rating Feedback - Rating: ");
    static inline const QString noFeedback = QStringLiteral("No additional feedback provided.");
    static inline const QString wellDone = QStringLiteral("No feedback -> well done :)");

    explicit InitialAppRatingPrompt(const AppRatingServices& services, QWidget* parent = nullptr);

    int rating() const { return rating_; }
    const QString& feedback() const { return feedback_; }
    void onPressStar(int star);
    // The report filed for a rating: the selection's names and ids as the hub holds them now.
    ReportIssue feedbackReport(int rating, const QString& afterBreak) const;

Q_SIGNALS:
    // The support chat is to open, after the prompt closed.
    void instantHelpRequested();

private:
    void build() override;
    void notNow();
    void alreadyRated();
    void finish(bool sendAnalytics, bool instantHelp);
    void close();

    const AppRatingServices& s_;
    int rating_ = 0;
    QString feedback_;
    QList<QWidget*> stars_;
    QVBoxLayout* state_ = nullptr;
    int shownRating_ = -1;
};

} // namespace zentavo
