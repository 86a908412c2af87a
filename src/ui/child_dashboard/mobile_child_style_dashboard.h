#pragma once

#include "foundation/activity_status_enum.h"
#include "foundation/outcome.h"
#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/activities_agenda.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "model/goal.h"
#include "ui/child_dashboard/child_dashboard_services.h"
#include "widgets/state/base_state.h"

#include <QList>
#include <QPointer>

#include <optional>
#include <tuple>
#include <utility>

class QHBoxLayout;
class QLabel;
class QStackedWidget;

namespace zentavo {

class ChildLockNotice;
template <class T> class HighlightGridView;

// The child's dashboard on the family PC: the top bar (home and goals, the session, this PC's
// settings behind a parent PIN, sign-out, power), the child's own panel, the panel that asks
// for more tokens, today's counts with their filters and the history, and a grid of today's
// activities with their complete and undo actions. Opening it starts the PC's session.
class MobileChildStyleDashboard : public BaseState {
    Q_OBJECT
public:
    enum class View { home, goals };

    static constexpr int gridColumns = 6;
    static constexpr int gridGap = 24;
    // 300.67, the cards' height, at whole pixels.
    static constexpr int cardHeight = 301;
    static inline const QString stopReason = QStringLiteral("User stops session");
    static inline const QString signOutReason = QStringLiteral("User was log out");

    MobileChildStyleDashboard(
        const ChildDashboardServices& services, QString avatarId, QWidget* parent = nullptr);
    ~MobileChildStyleDashboard() override;

    // The order the cards take: by status (rejected, nearly done, in progress, due, awaiting
    // approval, approved; others last), then by consequence, slot end and name. Equal keys
    // keep the order they came in.
    static QList<ActivityStatusEnum> statusOrder();
    static QList<Activity> sortedForChild(const QList<Activity>& activities, const QString& avatarId);

    bool isWaiting() const;
    const ChildDashboardServices& services() const { return services_; }
    View view() const { return view_; }
    const std::optional<ActivityStatusEnum>& filter() const { return filter_; }
    // Today's activities of the child, in card order, and those the grid shows.
    const QList<Activity>& todaysActivities() const { return activities_; }
    QList<Activity> shownActivities() const;
    HighlightGridView<Activity>* grid() const { return grid_; }
    // Shown while this PC is locked: why, and what the child can do.
    ChildLockNotice* lockNotice() const { return lockNotice_; }

    void dispose() override;

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setAvatar(const std::optional<QList<Avatar>>& avatars);
    void setAccount(const std::optional<Account>& account);
    void setActivitiesAgenda(const std::optional<QList<ActivitiesAgenda>>& agendas);
    void setTodayActivities(const std::optional<QList<Activity>>& activities);

    void showWaiting();
    void buildPage();
    QWidget* topBar();
    QWidget* childPanel();
    QWidget* moreTokensPanel();
    QWidget* emptyView();
    void refreshTopBarSwitches();
    void refreshSessionToggle(bool locked);
    void refreshLockNotice();
    void refreshCountRow();
    void refreshBody();

    QCoro::Task<Outcome<void>> onCompleteWithBonus(Activity activity);
    QCoro::Task<Outcome<void>> onUndoActivity(Activity activity);
    QCoro::Task<Outcome<void>> openPreview(Activity activity);
    QCoro::Task<Outcome<void>> openRequestDialog();
    QCoro::Task<Outcome<void>> openHistory();
    QCoro::Task<void> toggleSession(bool locked);
    QCoro::Task<void> openModeChooser();
    QCoro::Task<void> openSwitchUser();
    QCoro::Task<void> openDeviceSettings();
    QCoro::Task<void> signOut();
    void power(const QString& which);

    ChildDashboardServices services_;
    QString avatarId_;
    std::optional<Avatar> child_;
    std::optional<Account> account_;
    std::optional<ActivitiesAgenda> agenda_;
    QList<Activity> activities_;
    View view_ = View::home;
    std::optional<ActivityStatusEnum> filter_;
    bool goalsShown_ = false;
    // What the count chips and the top bar's switches show (made again only when it changes):
    // the counts to do, for approval and completed with the chosen filter; whether there are
    // goals, with the view shown.
    std::optional<std::tuple<qint64, qint64, qint64, std::optional<ActivityStatusEnum>>> countRowShown_;
    std::optional<std::pair<bool, View>> switchesShown_;

    ValueStreamController<QList<Avatar>>::Handle avatarListener_;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<ActivitiesAgenda>>::Handle agendaListener_;
    ValueStreamController<QList<Activity>>::Handle activitiesListener_;
    ValueStreamController<QList<Goal>>::Handle goalsListener_;
    ValueStreamController<bool>::Handle lockedListener_;
    ValueStreamController<QString>::Handle lockReasonListener_;
    bool listening_ = false;

    QStackedWidget* stack_ = nullptr;
    QPointer<QWidget> waiting_;
    QWidget* page_ = nullptr;
    QWidget* scaffold_ = nullptr;
    QHBoxLayout* switches_ = nullptr;
    QHBoxLayout* sessionSlot_ = nullptr;
    QLabel* childName_ = nullptr;
    QHBoxLayout* countRow_ = nullptr;
    ChildLockNotice* lockNotice_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* goalsView_ = nullptr;
    QStackedWidget* gridOrEmpty_ = nullptr;
    HighlightGridView<Activity>* grid_ = nullptr;
};

} // namespace zentavo
