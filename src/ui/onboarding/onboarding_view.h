#pragma once

#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "model/account.h"
#include "model/activity_template.h"
#include "model/onboarding_entity.h"
#include "widgets/state/base_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace zentavo {

class CoverPicture;
class OnboardingActivitiesPage;
class OnboardingDots;
class OnboardingKidsPage;
class ProgressButton;
class SpinnerWidget;
class ZtIconButton;
struct OnboardingServices;

// The sign-up wizard ("/onboarding"): up to seven steps through which a new parent gives their
// name, the children with their ages and daily time, and one activity per child. The answers
// are stored after every accepted step, so a restarted wizard resumes where they stopped; the
// last step sends them to the backend and goes on to the post-login check.
class OnboardingView : public BaseState {
    Q_OBJECT

public:
    static inline const QString accountIdMissingText = QStringLiteral("Account ID is not available");

    explicit OnboardingView(const OnboardingServices& services, QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingStep step() const { return step_; }
    const std::optional<OnboardingEntity>& record() const { return record_; }
    const QStringList& tickedSources() const { return sources_; }
    bool busy() const { return busy_; }
    bool backBusy() const { return backBusy_; }
    // Without a child the activities step is left out.
    QList<OnboardingStep> getAllowedSteps() const;
    // The shown step's page.
    QWidget* currentPage() const { return page_; }
    OnboardingDots* dots() const { return dots_; }

    QCoro::Task<Outcome<void>> nextStep();
    QCoro::Task<void> back();

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QWidget* buildFrame();
    QWidget* drawStep(OnboardingStep step);
    void showStep(OnboardingStep step);
    void edit(const OnboardingEntity& record);
    void setAccount(const std::optional<Account>& account);
    void openTestimonials();
    void leaveFor(const QString& route);
    int indexOf(OnboardingStep step, const QString& childId) const;

    const OnboardingServices& services_;
    OnboardingStep step_ = OnboardingStep::INTRO_DETAILS;
    std::optional<OnboardingStep> pageStep_;
    std::optional<OnboardingEntity> record_;
    std::optional<QList<ActivityTemplate>> templates_;
    QStringList sources_;
    std::optional<QString> urlQuery_;
    bool busy_ = false;
    bool backBusy_ = false;
    StreamSubscription templatesSubscription_;

    QStackedWidget* root_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    OnboardingKidsPage* kidsPage_ = nullptr;
    OnboardingActivitiesPage* activitiesPage_ = nullptr;
    OnboardingDots* dots_ = nullptr;
    ProgressButton* next_ = nullptr;
    ZtIconButton* backButton_ = nullptr;
    SpinnerWidget* backSpinner_ = nullptr;
    CoverPicture* picture_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zentavo
