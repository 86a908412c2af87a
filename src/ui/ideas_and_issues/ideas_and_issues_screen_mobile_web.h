#pragma once

#include "foundation/stream_subscription.h"
#include "model/report_issue.h"
#include "model/report_vote.h"
#include "widgets/state/base_state.h"

#include <QList>

#include <optional>

namespace zentavo {

class ScreenFrame;

struct IdeasAndIssuesServices;
template <class T> class AdvancedTableWidget;

// The board of the reports families and staff filed about the program: bugs, improvements
// and feature requests with their stage and votes. A family votes for reports open for
// voting, at most five votes at a time, files new reports and opens one to read it; staff
// also see when each was filed and the reports under review of every family.
class IdeasAndIssuesScreenMobileWeb : public BaseState {
    Q_OBJECT

public:
    static constexpr int descriptionCut = 220;
    static constexpr int cardDescriptionCut = 120;

    explicit IdeasAndIssuesScreenMobileWeb(const IdeasAndIssuesServices& services, QWidget* parent = nullptr);
    ~IdeasAndIssuesScreenMobileWeb() override;

    AdvancedTableWidget<ReportIssue>* table() const { return table_; }
    // 5 minus the unreleased votes, never below 0; none until the votes arrived.
    std::optional<int> votesLeft() const;
    bool voted(const QString& issueId) const;
    // The text cut to `length` characters followed by "..." when longer.
    static QString cut(const QString& text, int length);
    // The thanks shown once a report of the kind was stored.
    static QString thanksFor(IssueType type);

    void dispose() override;

Q_SIGNALS:
    // A report dialog closed after its report was stored.
    void reportFiled(IssueType type);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void makeTable();
    QList<QWidget*> rowCells(const ReportIssue& issue, QWidget* parent);
    QWidget* card(const ReportIssue& issue, QWidget* parent);
    QWidget* toolbar(QWidget* parent);
    QWidget* pill(const ReportIssue& issue, QWidget* parent);
    QCoro::Task<void> toggleVote(QString issueId);
    QCoro::Task<void> openReport(IssueType type);
    QCoro::Task<void> openPreview(QString issueId);
    QString accountIdNow() const;

    const IdeasAndIssuesServices& s_;
    std::optional<QList<ReportVote>> votes_;
    StreamSubscription votesSubscription_;
    ScreenFrame* frame_ = nullptr;
    AdvancedTableWidget<ReportIssue>* table_ = nullptr;
    bool tableForStaff_ = false;
};

} // namespace zentavo
