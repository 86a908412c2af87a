#pragma once

#include "foundation/value_stream_controller.h"
#include "model/account.h"
#include "model/avatar.h"
#include "model/daily_summary.h"
#include "widgets/state/base_state.h"

#include <optional>

namespace zentavo {

class ScreenFrame;

struct DailySummariesServices;
template <class T> class AdvancedTableWidget;

// The parent console's table of the children's days: balances at the start of each day and
// what was earned and spent, the time used free and on tokens, the activity counts and the
// number of sessions, newest day first. A row opens the day's preview. Only reads.
class DailySummariesScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    static constexpr int superAdminLimit = 1000;
    static constexpr int rowLimit = 500;

    explicit DailySummariesScreenMobileWeb(const DailySummariesServices& services, QWidget* parent = nullptr);
    ~DailySummariesScreenMobileWeb() override;

    AdvancedTableWidget<DailySummary>* table() const { return table_; }
    int limit() const { return isSuperAdmin() ? superAdminLimit : rowLimit; }
    // The child's name the summary stores first ("" for none): the user column and the ids.
    static QString firstName(const DailySummary& summary);

    void dispose() override;

Q_SIGNALS:
    // A row's preview was opened.
    void previewOpened(const QString& summaryId);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    QList<QWidget*> rowCells(const DailySummary& summary, QWidget* parent) const;

    const DailySummariesServices& s_;
    std::optional<Account> account_;
    QList<Avatar> avatars_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<DailySummary>* table_ = nullptr;
    ValueStreamController<Account>::Handle accountListener_;
    ValueStreamController<QList<Avatar>>::Handle avatarsListener_;
    bool listening_ = false;
};

} // namespace zentavo
