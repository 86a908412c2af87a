#include "ui/report_issue/report_issue_preview.h"

#include "foundation/confirmation_message.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/report_issue_service.h"
#include "services/user_service.h"
#include "ui/report_issue/report_issue_services.h"
#include "widgets/badges/issue_look.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/media/media_widget.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/state/async_action.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString dialogPage = QStringLiteral("report_issue_dialog");

QString _loc(const QString& key, const QString& pageKey = QStringLiteral("global"))
{
    return LocKey(pageKey, key).text();
}

void clearBox(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item->widget();
        delete item;
    }
}

// What only staff see sits on a translucent amber ground.
QWidget* amber(QWidget* content, QWidget* parent)
{
    auto* ground
        = new RoundedBox(KitPalette::withAlpha(KitPalette::staffAmber, 0.2), std::nullopt, 8, parent);
    ground->setObjectName(QStringLiteral("staff_ground"));
    auto* column = new QVBoxLayout(ground);
    column->setContentsMargins(8, 8, 8, 8);
    content->setParent(ground);
    column->addWidget(content);
    return ground;
}

bool releasedOrScheduled(IssueStatus status)
{
    return status == IssueStatus::RELEASED || status == IssueStatus::SCHEDULED;
}

} // namespace

ReportIssuePreview::ReportIssuePreview(const ReportIssueServices& services, QString issueId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , issueId_(std::move(issueId))
{
    setObjectName(QStringLiteral("ReportIssuePreview"));
    setMinimumWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    typeIcon_ = new QLabel(this);
    typeIcon_->setFixedSize(24, 24);
    head->addWidget(typeIcon_);
    typeTitle_ = new PlainLabel(this);
    typeTitle_->setObjectName(QStringLiteral("report_issue_preview_type"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(typeTitle_);
    head->addWidget(typeTitle_, 1);
    delete_ = new ZtIconButton(
        ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::red), 24),
            .onPressed = [this] { onDelete(); },
            .tooltip = _loc(QStringLiteral("delete")),
            .id = QStringLiteral("report_issue_remove2"),
        },
        this);
    delete_->hide();
    head->addWidget(delete_);
    head->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::label(), 24),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = _loc(QStringLiteral("close")),
            .id = QStringLiteral("report_issue_preview_close"),
        },
        this));
    column->addLayout(head);
    column->addWidget(new Divider(this));

    // The body is in the frame from the start, so the card keeps its size while the report loads.
    frame_ = new ScreenFrame(this);
    frame_->spinner()->setObjectName(QStringLiteral("report_issue_preview_loading"));
    column->addWidget(frame_, 1);

    auto* scroll = new QScrollArea(frame_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int tallest = std::max(320, DialogMetrics::maxDesktopPopupContentHeight(this));
    scroll->setMaximumHeight(tallest);
    // The body takes the room it needs up to the tallest content of a dialog.
    scroll->setMinimumHeight(std::min(420, tallest));
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 8, 0, 0);
    bodyColumn->setSpacing(12);
    viewBox_ = new QVBoxLayout;
    viewBox_->setSpacing(12);
    bodyColumn->addLayout(viewBox_);
    staffBox_ = new QWidget(body);
    staffBox_->hide();
    bodyColumn->addWidget(staffBox_);
    infoBox_ = new QVBoxLayout;
    bodyColumn->addLayout(infoBox_);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    scroll_ = scroll;
    frame_->addContent(scroll);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    foot->addWidget(new ProgressButton(ProgressButton::Params {
                        .id = QStringLiteral("global::cancel"),
                        .onPressed = [this] { BlurredPopup::close(this); },
                        .styles = ButtonStyles::SECONDARY(),
                        .text = _loc(QStringLiteral("cancel")),
                    }),
        1);
    save_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::save"),
        .onPressedAsync = [this] { return onSave(); },
        .styles = ButtonStyles::SUPER_ADMIN(),
        .text = _loc(QStringLiteral("save")),
    });
    save_->hide();
    foot->addWidget(save_, 1);
    column->addLayout(foot);
}

ReportIssuePreview::~ReportIssuePreview()
{
    dispose();
}

void ReportIssuePreview::dispose()
{
    issueSubscription_.cancel();
    votesSubscription_.cancel();
    BaseState::dispose();
}

ReportIssuePreview::VoteStep ReportIssuePreview::voteStep(IssueStatus stored, IssueStatus next)
{
    if (next != stored && releasedOrScheduled(next))
        return VoteStep::Release;
    if (releasedOrScheduled(stored) && !releasedOrScheduled(next))
        return VoteStep::Reset;
    return VoteStep::None;
}

ReportIssue ReportIssuePreview::withEdits(const ReportIssue& stored, const ReportIssue& edited, int edits)
{
    ReportIssue::Changes changes;
    if (edits & int(Edit::Title))
        changes.title = edited.title();
    if (edits & int(Edit::Description))
        changes.description = edited.description();
    if (edits & int(Edit::Category))
        changes.category = edited.category();
    if (edits & int(Edit::Status))
        changes.status = edited.status();
    if (edits & int(Edit::Tags))
        changes.tags = edited.fields().tags;
    return stored.copyWith(changes);
}

QString ReportIssuePreview::accountIdNow() const
{
    return s_.holder.accountId().currentValue().value_or(QString());
}

bool ReportIssuePreview::voted() const
{
    if (!accountVotes_)
        return false;
    for (const ReportVote& vote : *accountVotes_) {
        if (vote.issueId() == issueId_)
            return true;
    }
    return false;
}

QCoro::Task<void> ReportIssuePreview::postInit()
{
    QPointer<ReportIssuePreview> self(this);
    issueSubscription_ = s_.reports.getIssueById(issueId_, accountIdNow(), isSuperAdmin())
                             .listen([self](const std::optional<ReportIssue>& issue) {
                                 if (self)
                                     self->setReportIssue(issue);
                             });
    votesSubscription_
        = s_.reports.getAccountVotes(accountIdNow()).listen([self](const QList<ReportVote>& votes) {
              if (self)
                  self->updState([self, votes] { self->accountVotes_ = votes; });
          });
    co_return;
}

void ReportIssuePreview::setReportIssue(const std::optional<ReportIssue>& issue)
{
    // A missing report leaves what was shown: deleted meanwhile, or never there.
    if (!issue)
        return;
    updState([this, issue] {
        stored_ = issue;
        shown_ = shown_ ? withEdits(*issue, *shown_, edits_) : *issue;
        if (isSuperAdmin() && !reporterAsked_) {
            reporterAsked_ = true;
            readReporter(issue->fields().loggedUserId);
        }
    });
}

QCoro::Task<void> ReportIssuePreview::readReporter(QString userId)
{
    QPointer<ReportIssuePreview> self(this);
    const std::optional<QString> id = userId.isEmpty() ? std::nullopt : std::optional<QString>(userId);
    // Named before the await: GCC 12 destroys temporaries of an awaited call twice.
    QCoro::Task<std::optional<User>> reading = s_.users.userFuture(id);
    const std::optional<User> user = co_await std::move(reading);
    if (!self)
        co_return;
    updState([this, user] { reporterEmail_ = user ? user->email() : std::nullopt; });
}

void ReportIssuePreview::edit(Edit field, const ReportIssue::Changes& changes)
{
    if (filling_ || !shown_)
        return;
    edits_ |= int(field);
    shown_ = shown_->copyWith(changes);
    if (field != Edit::Tags)
        updState();
}

void ReportIssuePreview::build()
{
    if (!shown_)
        return;
    const ReportIssue& issue = *shown_;
    frame_->showContent();
    typeIcon_->setPixmap(MaterialIconFont::pixmap(
        IssueLook::glyph(issue.category()), IssueLook::color(issue.category()), 24, devicePixelRatioF()));
    typeTitle_->setText(IssueParser::title(issue.category()));
    delete_->setVisible(isSuperAdmin());
    save_->setVisible(isSuperAdmin());

    clearBox(viewBox_);
    viewBox_->addWidget(viewPart(scroll_));
    if (isSuperAdmin()) {
        if (!status_)
            makeStaffEditors();
        fillStaffEditors();
        staffBox_->show();
    }
    clearBox(infoBox_);
    if (isSuperAdmin())
        infoBox_->addWidget(infoPart(scroll_));
}

QWidget* ReportIssuePreview::viewPart(QWidget* parent)
{
    const ReportIssue& issue = *shown_;
    const bool open = issue.status() == IssueStatus::OPEN_FOR_VOTING;
    auto* part = new QWidget(parent);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* title = new PlainLabel(issue.title().trimmed(), part);
    title->setObjectName(QStringLiteral("report_issue_preview_title"));
    title->setWordWrap(true);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(title);
    titleRow->addWidget(title, 1);
    if (open || isSuperAdmin()) {
        QPushButton* pill = IssueLook::votePill(issue.votes(), voted(), open, part);
        pill->setObjectName(QStringLiteral("tid_vote_pill"));
        if (open)
            connect(pill, &QPushButton::clicked, this, [this] { toggleVote(); });
        titleRow->addWidget(pill);
    }
    if (isSuperAdmin()) {
        auto* copy = new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("global::copy_emails"),
            .onPressedAsync = [this] { return copyEmails(); },
            .styles = ButtonStyles::SUPER_ADMIN(),
            .text = _loc(QStringLiteral("copy_emails")),
            .icon
            = MaterialIconFont::icon(MaterialGlyph::contentCopy, KitPalette::color(KitPalette::darkText), 18),
        });
        copy->setParent(part);
        titleRow->addWidget(copy);
    }
    column->addLayout(titleRow);

    if (!open) {
        auto* badge = new StatusBadge(
            StatusBadge::Params {
                .text = IssueParser::title(issue.status()),
                .color = IssueLook::color(issue.status()),
                .id = QStringLiteral("tid_status_badge"),
            },
            part);
        column->addWidget(badge, 0, Qt::AlignLeft);
    }
    auto* description
        = new MarkdownText(MarkdownText::Params { .text = issue.description().trimmed() }, part);
    description->setObjectName(QStringLiteral("report_issue_preview_description"));
    column->addWidget(description);

    const QStringList& media = issue.fields().attachedImages;
    if (!media.isEmpty()) {
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        const int side = std::max(80, (minimumWidth() - 32) / 3 - 8);
        for (qsizetype i = 0; i < media.size(); ++i) {
            auto* view = new MediaWidget(
                MediaWidget::Params {
                    .mediaFile = media.at(i),
                    .height = double(side),
                    .width = double(side),
                },
                globalDataHolder(), part);
            view->setObjectName(QStringLiteral("tid_media_") + QString::number(i));
            grid->addWidget(view, int(i / 3), int(i % 3));
        }
        column->addLayout(grid);
    }
    const QStringList& platforms = issue.fields().affectedPlatforms;
    if (!platforms.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* label
            = new PlainLabel(_loc(QStringLiteral("affected_platforms"), dialogPage) + QLatin1Char(':'), part);
        KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(label);
        row->addWidget(label);
        for (const QString& name : platforms) {
            row->addWidget(new StatusBadge(
                StatusBadge::Params { .text = name, .color = KitPalette::color(KitPalette::accentBlue) },
                part));
        }
        row->addStretch(1);
        column->addLayout(row);
    }
    if (!isSuperAdmin() && !issue.fields().tags.isEmpty()) {
        auto* tags = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
            .tagLabel = [](const QString& tag) { return tag; },
            .tags = issue.fields().tags,
            .id = QStringLiteral("tid_issue_tags"),
            .readOnly = true,
            .alignment = Qt::AlignLeft,
        });
        tags->setParent(part);
        column->addWidget(tags);
    }
    return part;
}

void ReportIssuePreview::makeStaffEditors()
{
    auto* column = new QVBoxLayout(staffBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    status_ = new InputDropdownField<IssueStatus>(InputDropdownField<IssueStatus>::Params {
        .id = QStringLiteral("global::status"),
        .label = _loc(QStringLiteral("status")),
        .items = { IssueStatus::RELEASED, IssueStatus::SCHEDULED, IssueStatus::OPEN_FOR_VOTING,
            IssueStatus::UNDER_REVIEW },
        .onChanged =
            [this](const std::optional<IssueStatus>& status) {
                if (status)
                    edit(Edit::Status, ReportIssue::Changes { .status = *status });
            },
        .itemLabel = [](const IssueStatus& status) { return IssueParser::title(status); },
    });
    column->addWidget(amber(status_, staffBox_));
    const QString tooLong = _loc(QStringLiteral("error_message_max_length"), QStringLiteral("app_constants"));
    title_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_title"),
        .label = _loc(QStringLiteral("title")),
        .value = shown_->title(),
        .onChanged
        = [this](const QString& text) { edit(Edit::Title, ReportIssue::Changes { .title = text }); },
        .validator = Validators::compose({
            Validators::required(
                _loc(QStringLiteral("error_message_required"), QStringLiteral("app_constants"))),
            Validators::maxLength(100, tooLong),
        }),
        .maxLength = 100,
    });
    column->addWidget(amber(title_, staffBox_));
    description_ = new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
        .id = QStringLiteral("tid_description"),
        .label = _loc(QStringLiteral("description")),
        .initialValue = shown_->description(),
        .hintText = _loc(QStringLiteral("description"), dialogPage),
        .onChanged
        = [this](
              const QString& text) { edit(Edit::Description, ReportIssue::Changes { .description = text }); },
        .maxLines = 12,
        .minLines = 8,
    });
    column->addWidget(amber(description_, staffBox_));
    type_ = new InputDropdownField<IssueType>(InputDropdownField<IssueType>::Params {
        .id = QStringLiteral("report_issue_dialog::issue_type"),
        .label = _loc(QStringLiteral("issue_type"), dialogPage),
        .items = { IssueType::BUG, IssueType::IMPROVEMENT, IssueType::FEATURE_REQUEST },
        .onChanged =
            [this](const std::optional<IssueType>& type) {
                if (type)
                    edit(Edit::Category, ReportIssue::Changes { .category = *type });
            },
        .itemLabel = [](const IssueType& type) { return IssueParser::title(type); },
    });
    column->addWidget(amber(type_, staffBox_));
    auto* tags = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
        .tagLabel = [](const QString& tag) { return tag; },
        .tags = shown_->fields().tags,
        .id = QStringLiteral("tid_issue_tags"),
        .allowAddNewOne = true,
        .alignment = Qt::AlignLeft,
        .onTagSubmitted = [](const QString& text) { return text.trimmed(); },
        .onChanged =
            [this](const QList<QString>& tags) {
                edit(Edit::Tags, ReportIssue::Changes { .tags = QStringList(tags) });
            },
    });
    tags_ = tags;
    column->addWidget(amber(tags, staffBox_));
}

void ReportIssuePreview::fillStaffEditors()
{
    // What staff have not touched follows the stored report; the fields' own change reports
    // are not edits.
    filling_ = true;
    const ReportIssue& issue = *shown_;
    if (!(edits_ & int(Edit::Status)))
        status_->setValue(issue.status());
    if (!(edits_ & int(Edit::Category)))
        type_->setValue(issue.category());
    if (!(edits_ & int(Edit::Title)) && title_->text() != issue.title())
        title_->setText(issue.title());
    if (!(edits_ & int(Edit::Description)) && description_->text() != issue.description())
        description_->controller()->setText(issue.description());
    if (!(edits_ & int(Edit::Tags)))
        static_cast<TagsSuggest<QString>*>(tags_)->setTags(issue.fields().tags);
    filling_ = false;
}

QWidget* ReportIssuePreview::infoPart(QWidget* parent)
{
    const ReportIssue::Fields& f = shown_->fields();
    auto* block = new QWidget;
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const QString none = QStringLiteral("N/A");
    int row = 0;
    const auto line = [&](const QString& label, const QString& value, const QString& id) {
        auto* name = new PlainLabel(label + QLatin1Char(':'), block);
        KitTextStyle::boldFace(13, KitPalette::color(KitPalette::darkText)).applyTo(name);
        auto* shown = new PlainLabel(value, block);
        shown->setObjectName(id);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        KitTextStyle::regular(13, KitPalette::color(KitPalette::darkText)).applyTo(shown);
        grid->addWidget(name, row, 0);
        grid->addWidget(shown, row, 1);
        ++row;
    };
    line(_loc(QStringLiteral("created")),
        f.createdAt ? TZDateTimeExtensions::toFriendlyDateTime(TimestampExtensions::toDateTime(*f.createdAt))
                    : QString(),
        QStringLiteral("tid_info_created"));
    line(_loc(QStringLiteral("user")), f.avatarName.isEmpty() ? none : f.avatarName,
        QStringLiteral("tid_info_user"));
    const QString email = reporterEmail_.value_or(QString());
    line(_loc(QStringLiteral("email_field_name"), QStringLiteral("page_group_view")),
        email.isEmpty() ? none : email, QStringLiteral("tid_info_email"));
    if (!email.trimmed().isEmpty()) {
        grid->addWidget(new ZtIconButton(
                            ZtIconButton::Params {
                                .icon = MaterialIconFont::icon(
                                    MaterialGlyph::contentCopy, KitPalette::color(KitPalette::darkText), 16),
                                .onPressed = [email] { QGuiApplication::clipboard()->setText(email); },
                                .iconSize = 16,
                                .id = QStringLiteral("tid_copy_email"),
                            },
                            block),
            row - 1, 2);
    }
    line(_loc(QStringLiteral("account_name"), QStringLiteral("page_account_report")),
        f.accountName.isEmpty() ? none : f.accountName, QStringLiteral("tid_info_account"));
    grid->setColumnStretch(1, 1);
    return amber(block, parent);
}

QCoro::Task<void> ReportIssuePreview::toggleVote()
{
    const auto refuse = [] {
        ToastSink::show(LocKey(QStringLiteral("global"), QStringLiteral("max_votes_reached"))
                            .countText(ReportIssueService::maxUnreleasedVotes),
            ToastType::WARNING);
    };
    if (!voted() && voteCount() >= ReportIssueService::maxUnreleasedVotes) {
        refuse();
        co_return;
    }
    const std::optional<User>& user = s_.hub.streams().selectedUser.currentValue();
    const QString account = accountIdNow();
    const QString email = user ? user->email().value_or(QString()) : QString();
    QCoro::Task<Outcome<int>> toggling = s_.reports.toggleVote(issueId_, account, email);
    const Outcome<int> step = co_await std::move(toggling);
    // The store counts the votes too: another device of the family may have voted meanwhile.
    if (!step.ok() && step.error().code() == ReportIssueService::maxVotesReached)
        refuse();
}

QCoro::Task<Outcome<void>> ReportIssuePreview::copyEmails()
{
    const Outcome<QList<ReportVote>> votes = co_await s_.reports.getVotesForIssue(issueId_);
    if (!votes.ok())
        co_return votes.error();
    QStringList emails;
    for (const ReportVote& vote : votes.value()) {
        if (!vote.userEmail().trimmed().isEmpty())
            emails.append(vote.userEmail());
    }
    if (emails.isEmpty()) {
        ToastSink::show(_loc(QStringLiteral("no_emails_found")), ToastType::WARNING);
        co_return Outcome<void>::success();
    }
    QGuiApplication::clipboard()->setText(emails.join(QStringLiteral(", ")));
    ToastSink::show(_loc(QStringLiteral("emails_copied")), ToastType::SUCCESS);
    co_return Outcome<void>::success();
}

QCoro::Task<Outcome<void>> ReportIssuePreview::onSave()
{
    if (!shown_ || !stored_ || !title_)
        co_return Outcome<void>::success();
    if (!title_->validate())
        co_return Outcome<void>::success();
    QPointer<ReportIssuePreview> self(this);
    const ReportIssue edited = *shown_;
    // The stage as stored now, not as it was when the preview opened: another member of staff
    // may have moved it meanwhile.
    const IssueStatus stored = stored_->status();
    const QString id = edited.id().value_or(QString());
    const DocumentMap fields {
        { QStringLiteral("title"), edited.title().trimmed() },
        { QStringLiteral("description"), edited.description().trimmed() },
        { QStringLiteral("category"), valueName(edited.category()) },
        { QStringLiteral("status"), valueName(edited.status()) },
        { QStringLiteral("tags"), toDocumentValue(edited.fields().tags) },
    };
    QCoro::Task<Outcome<void>> updating = s_.reports.update(id, fields);
    const Outcome<void> updated = co_await std::move(updating);
    if (!updated.ok()) {
        ToastSink::show(updated.error().message(), ToastType::ERROR);
        co_return updated.error();
    }
    switch (voteStep(stored, edited.status())) {
    case VoteStep::Release: {
        const Outcome<void> released = co_await s_.reports.releaseVotesForIssue(id);
        if (!released.ok()) {
            ToastSink::show(released.error().message(), ToastType::ERROR);
            co_return released.error();
        }
        break;
    }
    case VoteStep::Reset: {
        const Outcome<void> reset = co_await s_.reports.resetVotesForIssue(id);
        if (!reset.ok()) {
            ToastSink::show(reset.error().message(), ToastType::ERROR);
            co_return reset.error();
        }
        break;
    }
    case VoteStep::None:
        break;
    }
    ToastSink::show(_loc(QStringLiteral("issue_updated"), dialogPage), ToastType::SUCCESS);
    if (self) {
        Q_EMIT saved();
        BlurredPopup::close(this);
    }
    co_return Outcome<void>::success();
}

QCoro::Task<void> ReportIssuePreview::onDelete()
{
    if (!shown_)
        co_return;
    QPointer<ReportIssuePreview> self(this);
    const QString typeTitle = IssueParser::title(shown_->category());
    const QString id = shown_->id().value_or(issueId_);
    ReportIssueService* reports = &s_.reports;
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = typeTitle,
        .message = ConfirmationMessage::item(typeTitle.toLower()),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    const AsyncAction removing = [reports, id, typeTitle]() -> QCoro::Task<Outcome<void>> {
        QCoro::Task<Outcome<void>> removal = reports->remove(id);
        const Outcome<void> removed = co_await std::move(removal);
        if (!removed.ok()) {
            ToastSink::show(removed.error().message(), ToastType::ERROR);
            co_return removed;
        }
        ToastSink::show(
            StringExtensions::inject(_loc(QStringLiteral("issue_deleted"), dialogPage), typeTitle),
            ToastType::SUCCESS);
        co_return removed;
    };
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, removing);
    const bool confirmed = co_await std::move(confirming);
    if (confirmed && self) {
        Q_EMIT deleted();
        BlurredPopup::close(this);
    }
}

} // namespace zentavo

#include "moc_report_issue_preview.cpp"
