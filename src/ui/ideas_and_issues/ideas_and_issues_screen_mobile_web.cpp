#include "ui/ideas_and_issues/ideas_and_issues_screen_mobile_web.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/report_issue_service.h"
#include "ui/ideas_and_issues/ideas_and_issues_services.h"
#include "widgets/badges/issue_look.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString boardPage = QStringLiteral("ideas_issues_view");

QString _loc(const QString& key, const QString& page = QStringLiteral("global"))
{
    return LocKey(page, key).text();
}

QString tagsLine(const QStringList& tags)
{
    QStringList marked;
    for (const QString& tag : tags)
        marked.append(QLatin1Char('#') + tag);
    return marked.join(QStringLiteral(", "));
}

QWidget* titleBlock(const ReportIssue& issue, int maxLines, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(IssueLook::icon(issue.category(), 20, block), 0, Qt::AlignTop);
    auto* title = new PlainLabel(issue.title().trimmed(), block);
    title->setWordWrap(true);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * maxLines + 2);
    row->addWidget(title, 1);
    column->addLayout(row);
    if (!issue.fields().tags.isEmpty()) {
        auto* tags = new PlainLabel(tagsLine(issue.fields().tags), block);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::tagBlue)).applyTo(tags);
        column->addWidget(tags);
    }
    return block;
}

struct ReportButton {
    IssueType type;
    const char* key;
    const char* thanks;
};

const ReportButton reportButtons[] = {
    { IssueType::FEATURE_REQUEST, "request_feature", "thank_you_for_requesting_feature" },
    { IssueType::IMPROVEMENT, "improvement", "thank_you_for_suggesting_improvement" },
    { IssueType::BUG, "report_an_issue", "thank_you_for_reporting_issue" },
};

} // namespace

IdeasAndIssuesScreenMobileWeb::IdeasAndIssuesScreenMobileWeb(
    const IdeasAndIssuesServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("IdeasAndIssuesScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("ideas_and_issues_loading"));
}

IdeasAndIssuesScreenMobileWeb::~IdeasAndIssuesScreenMobileWeb()
{
    dispose();
}

void IdeasAndIssuesScreenMobileWeb::dispose()
{
    votesSubscription_.cancel();
    BaseState::dispose();
}

QString IdeasAndIssuesScreenMobileWeb::accountIdNow() const
{
    return s_.holder.accountId().currentValue().value_or(QString());
}

QCoro::Task<void> IdeasAndIssuesScreenMobileWeb::postInit()
{
    QPointer<IdeasAndIssuesScreenMobileWeb> self(this);
    votesSubscription_
        = s_.reports.getAccountVotes(accountIdNow()).listen([self](const QList<ReportVote>& votes) {
              if (self)
                  self->updState([self, votes] { self->votes_ = votes; });
          });
    co_return;
}

std::optional<int> IdeasAndIssuesScreenMobileWeb::votesLeft() const
{
    if (!votes_)
        return std::nullopt;
    return std::max(0, ReportIssueService::maxUnreleasedVotes - int(votes_->size()));
}

bool IdeasAndIssuesScreenMobileWeb::voted(const QString& issueId) const
{
    if (!votes_)
        return false;
    return std::any_of(votes_->cbegin(), votes_->cend(),
        [&issueId](const ReportVote& vote) { return vote.issueId() == issueId; });
}

QString IdeasAndIssuesScreenMobileWeb::cut(const QString& text, int length)
{
    return text.size() > length ? text.left(length) + QStringLiteral("...") : text;
}

void IdeasAndIssuesScreenMobileWeb::build()
{
    if (!initialised())
        return;
    if (!table_ || tableForStaff_ != isSuperAdmin()) {
        makeTable();
        return;
    }
    // The pills and the votes left follow the account's votes.
    table_->refreshRows();
}

QWidget* IdeasAndIssuesScreenMobileWeb::pill(const ReportIssue& issue, QWidget* parent)
{
    const bool open = issue.status() == IssueStatus::OPEN_FOR_VOTING;
    const QString id = issue.id().value_or(QString());
    QPushButton* button = IssueLook::votePill(issue.votes(), voted(id), open, parent);
    button->setObjectName(QStringLiteral("tid_vote_") + id);
    if (open)
        connect(button, &QPushButton::clicked, this, [this, id] { toggleVote(id); });
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button, 0, Qt::AlignLeft | Qt::AlignVCenter);
    button->setParent(holder);
    return holder;
}

QList<QWidget*> IdeasAndIssuesScreenMobileWeb::rowCells(const ReportIssue& issue, QWidget* parent)
{
    QList<QWidget*> cells;
    cells.append(titleBlock(issue, 3, parent));
    auto* description
        = new MarkdownText(MarkdownText::Params { .text = cut(issue.description(), descriptionCut) }, parent);
    cells.append(description);
    if (isSuperAdmin()) {
        const std::optional<Timestamp>& created = issue.fields().createdAt;
        auto* date = new PlainLabel(created
                ? TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(*created))
                : QStringLiteral("—"),
            parent);
        KitTextStyle::regular(12, KitPalette::color(KitPalette::darkText)).applyTo(date);
        cells.append(date);
    }
    auto* badgeHolder = new QWidget(parent);
    auto* badgeRow = new QHBoxLayout(badgeHolder);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->addWidget(new StatusBadge(
                            StatusBadge::Params {
                                .text = IssueParser::title(issue.status()),
                                .color = IssueLook::color(issue.status()),
                            },
                            badgeHolder),
        0, Qt::AlignLeft | Qt::AlignVCenter);
    cells.append(badgeHolder);
    cells.append(pill(issue, parent));
    return cells;
}

QWidget* IdeasAndIssuesScreenMobileWeb::card(const ReportIssue& issue, QWidget* parent)
{
    const bool open = issue.status() == IssueStatus::OPEN_FOR_VOTING;
    const QColor statusColour = IssueLook::color(issue.status());
    QColor ground = statusColour;
    ground.setAlphaF(0.1f);
    auto* frame = new RoundedBox(open ? KitPalette::color(KitPalette::white) : ground,
        KitPalette::color(KitPalette::border), 12, parent);
    frame->setObjectName(QStringLiteral("issue_card"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(titleBlock(issue, 2, frame), 1);
    if (!open) {
        auto* stage = new PlainLabel(IssueParser::title(issue.status()), frame);
        KitTextStyle::boldFace(12, statusColour).applyTo(stage);
        top->addWidget(stage, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addWidget(new MarkdownText(
        MarkdownText::Params { .text = cut(issue.description(), cardDescriptionCut) }, frame));
    const qsizetype attached = issue.fields().attachedImages.size();
    if (attached > 0) {
        auto* clip = new QHBoxLayout;
        clip->setSpacing(4);
        clip->addWidget(MaterialIconFont::label(MaterialGlyph::attachFile, KitPalette::label(), 16, frame));
        clip->addWidget(new PlainLabel(QString::number(attached), frame));
        clip->addStretch(1);
        column->addLayout(clip);
    }
    if (!issue.fields().tags.isEmpty() || open) {
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(6);
        for (const QString& tag : issue.fields().tags) {
            bottom->addWidget(new StatusBadge(
                StatusBadge::Params { .text = tag, .color = KitPalette::color(KitPalette::tagBlue) }, frame));
        }
        bottom->addStretch(1);
        if (open)
            bottom->addWidget(pill(issue, frame));
        column->addLayout(bottom);
    }
    return frame;
}

QWidget* IdeasAndIssuesScreenMobileWeb::toolbar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (const std::optional<int> left = votesLeft()) {
        auto* count = new PillLabel(LocKey(boardPage, QStringLiteral("votes_left")).countText(*left),
            { .fill = KitPalette::withAlpha(KitPalette::accentBlue, 0.1),
                .radius = 12,
                .padding = { 10, 4, 10, 4 } },
            bar);
        count->setObjectName(QStringLiteral("tid_votes_left"));
        KitTextStyle::boldFace(13, KitPalette::color(KitPalette::accentBlue)).applyTo(count);
        row->addWidget(count);
    }
    for (const ReportButton& b : reportButtons) {
        const QColor colour = IssueLook::color(b.type);
        const IssueType type = b.type;
        row->addWidget(new ProgressButton(
            ProgressButton::Params {
                .id = boardPage + QStringLiteral("::") + QLatin1String(b.key),
                .onPressed = [this, type] { openReport(type); },
                .styles = ButtonStyles::CUSTOM_OUTLINED(colour),
                .text = _loc(QLatin1String(b.key), boardPage),
                .icon = MaterialIconFont::icon(IssueLook::glyph(b.type), colour, 20),
            },
            bar));
    }
    return bar;
}

QString IdeasAndIssuesScreenMobileWeb::thanksFor(IssueType type)
{
    for (const ReportButton& b : reportButtons) {
        if (b.type == type)
            return _loc(QLatin1String(b.thanks));
    }
    return {};
}

QCoro::Task<void> IdeasAndIssuesScreenMobileWeb::openReport(IssueType type)
{
    QPointer<IdeasAndIssuesScreenMobileWeb> self(this);
    // Named before the await: GCC 12 destroys temporaries of an awaited call twice.
    const QString view = QStringLiteral("ReportIssueDialog");
    const QVariantMap arguments { { QStringLiteral("type"), valueName(type) } };
    QCoro::Task<std::optional<QVariant>> opening
        = ScreenOpeners::shared().openView(this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    const std::optional<QVariant> result = co_await std::move(opening);
    if (!self || !result || !result->toBool())
        co_return;
    ToastSink::show(thanksFor(type), ToastType::SUCCESS);
    Q_EMIT reportFiled(type);
}

QCoro::Task<void> IdeasAndIssuesScreenMobileWeb::openPreview(QString issueId)
{
    const QString view = QStringLiteral("ReportIssuePreview");
    const QVariantMap arguments { { QStringLiteral("issueId"), issueId } };
    QCoro::Task<std::optional<QVariant>> opening
        = ScreenOpeners::shared().openView(this, view, arguments, ScreenOpeners::Presentation::modalSheet);
    co_await std::move(opening);
}

QCoro::Task<void> IdeasAndIssuesScreenMobileWeb::toggleVote(QString issueId)
{
    const auto refuse = [] {
        ToastSink::show(LocKey(QStringLiteral("global"), QStringLiteral("max_votes_reached"))
                            .countText(ReportIssueService::maxUnreleasedVotes),
            ToastType::WARNING);
    };
    const int held = votes_ ? int(votes_->size()) : 0;
    if (!voted(issueId) && held >= ReportIssueService::maxUnreleasedVotes) {
        refuse();
        co_return;
    }
    const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue();
    const QString account = accountIdNow();
    const QString email = user ? user->email().value_or(QString()) : QString();
    QCoro::Task<Outcome<int>> toggling = s_.reports.toggleVote(issueId, account, email);
    const Outcome<int> step = co_await std::move(toggling);
    if (!step.ok() && step.error().code() == ReportIssueService::maxVotesReached)
        refuse();
}

void IdeasAndIssuesScreenMobileWeb::makeTable()
{
    tableForStaff_ = isSuperAdmin();
    ReportIssueService* reports = &s_.reports;
    GlobalDataHolder* holder = &s_.holder;
    const QString account = accountIdNow();

    AdvancedTableParams<ReportIssue> params;
    params.dataStream = [reports, holder, account](const QList<TableFilter>&) {
        return std::optional<Stream<QList<ReportIssue>>>(
            reports->getAllIssues(account, holder->isSuperAdmin().currentValue().value_or(false)));
    };
    params.columns.append(CellWidget<ReportIssue> {
        .columnName = _loc(QStringLiteral("title")),
        .filterType = FilterTypeEnum::ENUM,
        .getValue =
            [](const ReportIssue& i) {
                return CellValue::ofEnum(i.category(), IssueParser::title(i.category()));
            },
        .sortable = true,
        .width = 1,
    });
    params.columns.append(CellWidget<ReportIssue> {
        .columnName = _loc(QStringLiteral("description")),
        .getValue
        = [](const ReportIssue& i) { return CellValue(i.description() + QLatin1Char(' ') + i.title()); },
        .width = 2.0,
    });
    if (tableForStaff_) {
        params.columns.append(CellWidget<ReportIssue> {
            .columnName = _loc(QStringLiteral("created")),
            .getValue =
                [](const ReportIssue& i) {
                    return i.fields().createdAt ? CellValue(*i.fields().createdAt) : CellValue();
                },
            .sortable = true,
            .width = 0.6,
        });
    }
    params.columns.append(CellWidget<ReportIssue> {
        .columnName = _loc(QStringLiteral("status")),
        .filterType = FilterTypeEnum::ENUM,
        .getValue
        = [](const ReportIssue& i) { return CellValue::ofEnum(i.status(), IssueParser::title(i.status())); },
        .sortable = true,
        .defaultFilterValues =
            [] {
                QList<FilterValue> shown;
                for (IssueStatus status :
                    { IssueStatus::OPEN_FOR_VOTING, IssueStatus::SCHEDULED, IssueStatus::UNDER_REVIEW })
                    shown.append(FilterValue(CellValue::ofEnum(status, IssueParser::title(status))));
                return shown;
            },
        .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::ASC),
        .width = 0.6,
    });
    params.columns.append(CellWidget<ReportIssue> {
        .columnName = _loc(QStringLiteral("votes")),
        .getValue = [](const ReportIssue& i) { return CellValue(i.votes()); },
        .sortable = true,
        .defaultSortValue = Pair<int, SortTypeEnum>(1, SortTypeEnum::DESC),
        .width = 0.5,
    });

    AdvancedTableViewParams<ReportIssue> view;
    view.desktopRowBuilder = [this](const ReportIssue& i, QWidget* parent) { return rowCells(i, parent); };
    view.mobile.cardBuilder = [this](const ReportIssue& i, QWidget* parent) { return card(i, parent); };
    view.onRowTap = [this](const ReportIssue& i) { openPreview(i.id().value_or(QString())); };
    view.rowTestId = [](const ReportIssue& i) {
        return std::optional<QString>(QStringLiteral("tid_issue_") + i.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("ideas_and_issues_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.headerActionsBuilder = [this](const QList<ReportIssue>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) { return toolbar(parent); };
    view.rowHeight = 72;

    // A table made before (for the other kind of reader) goes with its panel.
    if (table_)
        delete table_->parentWidget();
    table_ = new AdvancedTableWidget<ReportIssue>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("ideas_and_issues_table_widget"));
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel->setObjectName(QStringLiteral("ideas_and_issues_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

} // namespace zentavo

#include "moc_ideas_and_issues_screen_mobile_web.cpp"
