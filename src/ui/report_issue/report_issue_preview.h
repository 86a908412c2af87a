#pragma once

#include "foundation/outcome.h"
#include "foundation/stream_subscription.h"
#include "model/report_issue.h"
#include "model/report_vote.h"
#include "widgets/state/base_state.h"

#include <QList>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class InputField;
class MarkdownFormFieldNew;
class ProgressButton;
class ScreenFrame;
class ZtIconButton;
struct ReportIssueServices;
template <class T> class InputDropdownField;

// One report of the board, live: its kind, title, stage, description, attachments and
// platforms, with the vote pill for the families while it is open for voting. Staff also edit
// its stage, title, description, kind and tags, copy the voters' addresses and delete it.
// A new snapshot of the report replaces only what staff have not edited, and a change of
// stage is judged against the stage stored last, so votes are released or counted again from
// what is really stored.
class ReportIssuePreview : public BaseState {
    Q_OBJECT

public:
    // What a change of stage does to the report's votes.
    enum class VoteStep { None, Release, Reset };
    // The fields staff edit; the others always follow the stored report.
    enum class Edit { Title = 1, Description = 2, Category = 4, Status = 8, Tags = 16 };

    ReportIssuePreview(const ReportIssueServices& services, QString issueId, QWidget* parent = nullptr);
    ~ReportIssuePreview() override;

    static VoteStep voteStep(IssueStatus stored, IssueStatus next);
    // The stored report with the edited fields of `edited` in place.
    static ReportIssue withEdits(const ReportIssue& stored, const ReportIssue& edited, int edits);

    const QString& issueId() const { return issueId_; }
    const std::optional<ReportIssue>& shownIssue() const { return shown_; }
    const std::optional<ReportIssue>& storedIssue() const { return stored_; }
    bool voted() const;
    int voteCount() const { return accountVotes_ ? int(accountVotes_->size()) : 0; }

    void dispose() override;

Q_SIGNALS:
    // The last write of a save or a delete went through; the preview closes.
    void saved();
    void deleted();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void setReportIssue(const std::optional<ReportIssue>& issue);
    void edit(Edit field, const ReportIssue::Changes& changes);
    QCoro::Task<void> toggleVote();
    QCoro::Task<Outcome<void>> copyEmails();
    QCoro::Task<Outcome<void>> onSave();
    QCoro::Task<void> onDelete();
    QCoro::Task<void> readReporter(QString userId);
    void makeStaffEditors();
    void fillStaffEditors();
    QWidget* viewPart(QWidget* parent);
    QWidget* infoPart(QWidget* parent);
    QString accountIdNow() const;

    const ReportIssueServices& s_;
    const QString issueId_;
    std::optional<ReportIssue> stored_;
    std::optional<ReportIssue> shown_;
    int edits_ = 0;
    std::optional<QList<ReportVote>> accountVotes_;
    std::optional<QString> reporterEmail_;
    bool reporterAsked_ = false;
    bool filling_ = false;
    StreamSubscription issueSubscription_;
    StreamSubscription votesSubscription_;

    QLabel* typeIcon_ = nullptr;
    QLabel* typeTitle_ = nullptr;
    ZtIconButton* delete_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    QWidget* scroll_ = nullptr;
    QVBoxLayout* viewBox_ = nullptr;
    QWidget* staffBox_ = nullptr;
    QVBoxLayout* infoBox_ = nullptr;
    InputDropdownField<IssueStatus>* status_ = nullptr;
    InputField* title_ = nullptr;
    MarkdownFormFieldNew* description_ = nullptr;
    InputDropdownField<IssueType>* type_ = nullptr;
    QWidget* tags_ = nullptr;
    ProgressButton* save_ = nullptr;
};

} // namespace zentavo
