/*
 * Shows one activity with its picture, status, rewards, bonuses and checklist, and lets the user
 * complete, approve, reject, undo, edit or delete it. It starts from a full record or from an id;
 * postInit reads a missing record, subscribes to the bonus and avatar streams, and starts reading
 * the parent schedule. New values pass through updState, and build swaps the whole body: a waiting
 * screen until record, bonuses and avatars are there, then the real view. The handlers are
 * coroutines, so after a wait they check that the widget still exists. Completing, rejecting,
 * undoing or deleting ends in closePreview; a checklist mark is shown first and written
 * afterwards.
 */
#include "ui/activities/dialogs/mobile_preview_activity.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/activity_template.h"
#include "services/action_service.h"
#include "services/activity_service.h"
#include "services/activity_template_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/activity_editor_services.h"
#include "ui/activities/dialogs/activity_dialog.h"
#include "ui/activities/dialogs/choose_bonuses_dialog_arguments.h"
#include "ui/activities/dialogs/choose_bonuses_view.h"
#include "widgets/activity/activity_glyph.h"
#include "widgets/activity/activity_rewards.h"
#include "widgets/activity/consequences_widget.h"
#include "widgets/activity/due_time_widget.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/media/speeker.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/app_style_enum.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString previewPage = QStringLiteral("mobile_preview_activity");
const QString activityPage = QStringLiteral("page_activity");
const QString widgetPage = QStringLiteral("activity_mobile_widget");
constexpr int previewPicture = 120;
// The evidence photo and the scroll content derive their widths from this by taking off 40, the 20
// pixel margins on both sides.
constexpr int previewWidth = 560;
// Largest share of the available screen height for the scrolling part; title and action bar come
// on top of it.
constexpr double previewContentShare = 0.7;
constexpr char32_t previewThumbUp = 0xe8dc;
constexpr char32_t previewThumbDown = 0xe8db;
constexpr char32_t previewBlock = 0xe14b;
constexpr char32_t previewCheck = 0xe5ca;
constexpr char32_t previewDeleteOutline = 0xe92e;
constexpr char32_t previewBell = 0xe7f4;

QString previewText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

QString previewKeyId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

// Prefers the readable message and falls back to the full error text, so a toast is not left blank
// when the message is empty.
QString errorText(const Error& error)
{
    return error.message().isEmpty() ? error.toString() : error.message();
}

// A localised template with the friendly time put in ("?????" without a time).
QString dateLine(const char* key, const std::optional<Timestamp>& time)
{
    const std::optional<QString> when = time
        ? std::optional<QString>(TZDateTimeExtensions::toFriendlyDateTime(time->toDateTime(), true))
        : std::nullopt;
    return StringExtensions::inject(previewText(activityPage, key), when);
}

QLabel* previewLabel(const QString& text, int size, bool bold, QRgb colour)
{
    auto* label = new PlainLabel(text);
    (bold ? KitTextStyle::boldFace(size, KitPalette::color(colour))
          : KitTextStyle::regular(size, KitPalette::color(colour)))
        .applyTo(label);
    return label;
}

} // namespace

// Opens with a record already at hand, so postInit skips the first read. A non-empty
// actionsBuilder may supply its own action bar, and it also turns off the edit and delete buttons
// and makes the checklist marks plain icons.
MobilePreviewActivity::MobilePreviewActivity(const ActivityEditorServices& services, Activity activity,
    ActionsBuilder actionsBuilder, bool showAssignees, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , shown_(std::move(activity))
    , actionsBuilder_(std::move(actionsBuilder))
    , showAssignees_(showAssignees)
{
    activityId_ = shown_->id().value_or(QString());
    setObjectName(QStringLiteral("MobilePreviewActivity"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setFixedWidth(previewWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

// Opens with an id alone: shown_ stays empty, and build shows the waiting screen until postInit
// has read the record.
MobilePreviewActivity::MobilePreviewActivity(
    const ActivityEditorServices& services, QString activityId, bool showAssignees, QWidget* parent)
    : BaseState(&services.dialogs.holder, parent)
    , s_(services)
    , activityId_(std::move(activityId))
    , showAssignees_(showAssignees)
{
    setObjectName(QStringLiteral("MobilePreviewActivity"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setFixedWidth(previewWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

MobilePreviewActivity::~MobilePreviewActivity()
{
    dispose();
}

// Builds the preview from named arguments. A value under "activity" wins over "activityId", but
// only if it holds exactly the Activity type; otherwise the id form is used. No actions builder
// can be passed this way.
std::unique_ptr<MobilePreviewActivity> MobilePreviewActivity::makeNamed(
    const ActivityEditorServices& services, const QVariantMap& arguments)
{
    const QVariant flag = arguments.value(QStringLiteral("showAssignees"));
    // An invalid QVariant converts to false, so a missing flag is tested for first and means true.
    const bool showAssignees = flag.isValid() ? flag.toBool() : true;
    const QVariant record = arguments.value(QStringLiteral("activity"));
    if (record.metaType() == QMetaType::fromType<Activity>())
        return std::make_unique<MobilePreviewActivity>(
            services, record.value<Activity>(), ActionsBuilder {}, showAssignees);
    return std::make_unique<MobilePreviewActivity>(
        services, arguments.value(QStringLiteral("activityId")).toString(), showAssignees);
}

void MobilePreviewActivity::dispose()
{
    // The handles are set only once postInit has got past reading the record. A preview closed
    // before that has nothing to remove, and clearing the flag makes a second dispose, from the
    // destructor, harmless to the streams.
    if (listening_) {
        HubStreams& streams = s_.dialogs.hub.streams();
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.selectedAvatar.removeListener(avatarListener_);
        streams.listOfBonuses.removeListener(bonusesListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> MobilePreviewActivity::postInit()
{
    // Covers the wait below: the widget may be destroyed during the read, and then even closed_
    // must not be looked at, which is why self is tested first.
    QPointer<MobilePreviewActivity> self(this);
    if (!shown_) {
        // Opened with an id alone: the record is read first.
        const std::optional<Activity> read = co_await s_.dialogs.activities.activityFuture(activityId_);
        // closed_ is tested as well because a closed preview can still exist for a while; it
        // should not subscribe or close again.
        if (!self || closed_)
            co_return;
        if (!read) {
            LogService::instance().warnN(
                QStringLiteral("The activity preview found no activity ") + activityId_);
            closePreview();
            co_return;
        }
        shown_ = read;
    }
    HubStreams& streams = s_.dialogs.hub.streams();
    // Set together with the three subscriptions and with no wait in between, so dispose sees
    // either none of them or the full set.
    listening_ = true;
    bonusesListener_ = streams.listOfBonuses.listen(this, [this](const std::optional<QList<Bonus>>& bonuses) {
        bonuses_ = bonuses;
        updState();
    });
    avatarListener_ = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
        currentAvatar_ = avatar;
        updState();
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              avatars_ = avatars;
              updState();
          });
    // Started but not waited for: the view can appear without the schedule, and the edit and
    // delete buttons follow when it arrives.
    static_cast<void>(readSchedule());
    co_return;
}

// Reads the schedule this activity came from. An activity without a parent id takes the same path,
// so that the loaded flag gets set for it too.
QCoro::Task<void> MobilePreviewActivity::readSchedule()
{
    // Without an account the service reads nothing: the actions stay hidden.
    if (!accountId())
        co_return;
    QPointer<MobilePreviewActivity> self(this);
    const std::optional<QString> parentId = shown_ ? shown_->fields().parentScheduleId : std::nullopt;
    const std::optional<Activity> schedule = co_await s_.dialogs.activities.activityFuture(parentId);
    if (!self || closed_)
        co_return;
    updState([this, schedule] {
        schedule_ = schedule;
        // Tells "not read yet" from "read, and there is none". rightActions needs the difference,
        // since an empty schedule_ alone would briefly offer the actions of a one-off activity for
        // an occurrence of a schedule.
        scheduleLoaded_ = true;
    });
}

// Replaces the whole body on a state change instead of updating parts of it, so the view methods
// can simply read the current members and need no code for going from one state to another.
void MobilePreviewActivity::build()
{
    // The read-aloud button is kept across builds: its engine lives as long as the preview.
    if (speeker_ && speeker_->parentWidget() != this) {
        // Moved out of the old body before that body is deleted, because Qt deletes children with
        // their parent and speeker_ would be left dangling.
        speeker_->hide();
        speeker_->setParent(this);
    }
    QWidget* next = nullptr;
    // The optionals are tested for having arrived, not for content: an empty bonus or avatar list
    // is enough to show the view.
    if (shown_ && bonuses_ && avatars_) {
        next = desktopView();
    } else {
        next = new WaitingScreen(QStringLiteral("MobilePreviewActivity"),
            { WaitingScreen::AwaitedValue::of(QStringLiteral("Activity"), shown_),
                WaitingScreen::AwaitedValue::of(QStringLiteral("List<Bonus>"), bonuses_),
                WaitingScreen::AwaitedValue::of(QStringLiteral("List<Avatar>"), avatars_) },
            DesktopBackgroundType::TRANSPARENT);
        next->setObjectName(QStringLiteral("mobile_preview_activity_waiting"));
        next->setMinimumHeight(240);
    }
    // Hidden at once but deleted later, since the update may stem from a button inside the old
    // body whose handler has not returned yet.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = next;
    column_->addWidget(next);
}

// Builds the loaded view: title row, scrolling content, action bar. It dereferences shown_
// unchecked and must be called only when build has found a record.
QWidget* MobilePreviewActivity::desktopView()
{
    const Activity& activity = *shown_;
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("mobile_preview_activity_view"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 12, 20, 16);
    column->setSpacing(8);
    column->addWidget(titleRow());
    column->addWidget(new Divider({ .margin = 1 }));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("mobile_preview_activity_content"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Caps the scrolling part: with no screen, 800 * 0.7 gives 560 pixels. The minimum height set
    // further down is measured against this maximum, so it has to be set first.
    scroll->setMaximumHeight(
        static_cast<int>((screen ? screen->availableGeometry().height() : 800) * previewContentShare));
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    contentColumn->addWidget(headerRow(activity));
    // Either a consequence rule or the plain "no rewards" flag counts; an unset flag is read as
    // false.
    const bool hasConsequence = activity.consequencesModeRuleId().has_value()
        || activity.fields().consequencesNoRewards.value_or(false);
    if (hasConsequence) {
        contentColumn->addWidget(new ConsequencesWidget(
            ConsequencesWidget::Services { .hub = s_.dialogs.hub, .time = s_.dialogs.time },
            ConsequencesWidget::Params {
                .timeSlot = activity.fields().timeSlot,
                .createdAt = activity.fields().createdAt,
                .consequenceRuleId = activity.consequencesModeRuleId(),
                .noRewards = activity.fields().consequencesNoRewards,
                .completedWithoutRewards = activity.fields().completedNoRewards,
            }));
    }
    const QString description = activity.instance().displayDescription();
    if (!description.isEmpty()) {
        auto* text = new MarkdownText(MarkdownText::Params { .text = description,
            .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::textGrey)) });
        text->setObjectName(QStringLiteral("tid_activity_description"));
        contentColumn->addWidget(text);
    }
    // The evidence photo is shown to managers only; other users get no hint of it here.
    if (activity.fields().evidencePhotoUrl && isManager())
        contentColumn->addWidget(evidencePhoto(*activity.fields().evidencePhotoUrl));
    const QList<Bonus> applied = appliedBonuses(activity);
    const bool showTags = !activity.fields().tags.isEmpty() && isManager();
    // The box is added only if it would hold something. The tag condition must match the one in
    // greyBox, or an empty box could appear or tags could be left out.
    if (!applied.isEmpty() || !activity.instance().checklist().isEmpty() || showTags)
        contentColumn->addWidget(greyBox(activity, applied));
    contentColumn->addStretch(1);
    // As tall as the content, up to the most a popup's content may take.
    content->setFixedWidth(previewWidth - 40 - scroll->verticalScrollBar()->sizeHint().width());
    // With a maximum of 560, content 300 high gives a minimum of 300 and needs no scrolling, while
    // content 900 high stops at 560 and scrolls.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), scroll->maximumHeight()));
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Placed outside the scroll area, so the buttons stay in view however long the content is.
    column->addWidget(actionBar(activity));
    return view;
}

// Title on the left, then the edit and delete buttons allowed by rightActions, in the order
// returned, then close. The row is rebuilt with the body, so the buttons appear once the schedule
// has been read.
QWidget* MobilePreviewActivity::titleRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = previewLabel(previewText(previewPage, "page_title"), 20, true, KitPalette::darkText);
    title->setObjectName(QStringLiteral("mobile_preview_activity_title"));
    layout->addWidget(title, 1);
    const QList<RightAction> actions = shown_
        ? rightActions(*shown_, schedule_, avatars_.value_or(QList<Avatar> {}))
        : QList<RightAction> {};
    for (const RightAction& action : actions) {
        const bool remove = action.kind == RightAction::Kind::remove;
        const QColor colour = KitPalette::color(remove ? KitPalette::red : KitPalette::labelGrey);
        // The label is the translated text, so this id, which is also the object name, changes
        // with the language.
        const QString id = QStringLiteral("bar_right_side_action_") + action.label;
        // The handler holds its own copy of the action, since the list it came from ends with this
        // method.
        auto* button = new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(remove ? previewDeleteOutline : MaterialGlyph::edit, colour, 20),
            .onPressed =
                [this, action] {
                    // readAgain empties shown_ while it reloads, and a press can still reach a
                    // button of the old body before the next build.
                    if (!shown_)
                        return;
                    if (action.kind == RightAction::Kind::edit)
                        static_cast<void>(onEditActivity(*shown_, action.schedule));
                    else
                        static_cast<void>(
                            onDeleteActivity(*shown_, action.schedule, avatars_.value_or(QList<Avatar> {})));
                },
            .tooltip = action.label,
            .iconSize = 20,
            .id = id,
        });
        button->setObjectName(id);
        layout->addWidget(button);
    }
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { closePreview(); },
        .tooltip = previewText(QStringLiteral("global"), "close"),
        .id = QStringLiteral("activity_preview_close"),
    });
    close->setObjectName(QStringLiteral("activity_preview_close"));
    layout->addWidget(close);
    return row;
}

// Picture beside name, status, dates and rewards, then lines that depend on the data: assignees,
// the note for several assignees, the schedule and the reminders.
QWidget* MobilePreviewActivity::headerRow(const Activity& activity)
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(pictureBlock(activity), 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    const QString name = activity.instance().displayName();
    if (!isManager()) {
        // The kept button is reused as long as the name is the same; after an edit that renames
        // the activity it is replaced, because it would read out the old name.
        if (!speeker_ || speeker_->text() != name) {
            delete speeker_;
            speeker_ = new Speeker(name);
        }
        speeker_->show();
        nameRow->addWidget(speeker_, 0, Qt::AlignTop);
    }
    auto* nameText = new MarkdownText(MarkdownText::Params { .text = name,
        .style = KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)),
        .markdown = false });
    nameText->setObjectName(QStringLiteral("tid_activity_name"));
    nameRow->addWidget(nameText, 1);
    // statusLabel returns null for a status without a pill; nothing may be added to the row then.
    if (QWidget* pill = statusLabel(activity))
        nameRow->addWidget(pill, 0, Qt::AlignTop);
    side->addLayout(nameRow);
    // The lines come without a parent; adding them to the layout gives them to the header, which
    // deletes them later.
    for (QWidget* line : dateLines(activity))
        side->addWidget(line);
    side->addSpacing(8);
    side->addWidget(rewardRow(activity));
    side->addStretch(1);
    top->addLayout(side, 1);
    column->addLayout(top);

    const QList<Avatar> assigned = activity.getAssignedAvatarList(avatars_.value_or(QList<Avatar> {}));
    if (showAssignees_ && !assigned.isEmpty())
        column->addWidget(assigneeChips(assigned));
    // Counts the assignees themselves, not the chips, so the note also appears when showAssignees_
    // is off.
    if (assigned.size() > 1) {
        auto* badge = new StatusBadge(StatusBadge::Params {
            .text = previewText(activityPage, "first_gets_rewards"),
            .color = KitPalette::color(KitPalette::orange),
            .id = QStringLiteral("tid_first_gets_rewards"),
        });
        badge->setObjectName(QStringLiteral("tid_first_gets_rewards"));
        column->addWidget(badge, 0, Qt::AlignLeft);
    }
    // Appears only after readSchedule has delivered a schedule. If it has several calendars, just
    // the first is described.
    if (schedule_ && !schedule_->fields().calendars.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            MaterialIconFont::label(ActivityGlyph::event, KitPalette::color(KitPalette::labelGrey), 18));
        auto* text
            = previewLabel(schedule_->fields().calendars.first().prettyTitle(s_.dialogs.time.now(), false),
                13, false, KitPalette::labelGrey);
        text->setObjectName(QStringLiteral("tid_schedule"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    if (!activity.fields().reminders.isEmpty()) {
        // The titles share one wrapping line: two reminders "A" and "B" read "A, B".
        QStringList titles;
        for (const Reminder& reminder : activity.fields().reminders)
            titles.append(reminder.title());
        auto* row = new QHBoxLayout;
        row->addWidget(MaterialIconFont::label(previewBell, KitPalette::color(KitPalette::labelGrey), 18));
        auto* text = previewLabel(titles.join(QStringLiteral(", ")), 13, false, KitPalette::labelGrey);
        text->setObjectName(QStringLiteral("tid_reminders"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return header;
}

// Draws the picture, grey once approved, and for a complete activity adds a badge on top: a tick
// when approved, a clock-coloured sign otherwise.
QWidget* MobilePreviewActivity::pictureBlock(const Activity& activity)
{
    const std::optional<QString>& image = activity.instance().fields().img;
    const bool complete = activity.isComplete();
    const bool approved = activity.status() == ActivityStatusEnum::approved;
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = image && !image->isEmpty() ? image : std::nullopt,
        .art = PlaceholderArt::Kind::activity,
        .isGrey = approved,
    });
    picture->setObjectName(QStringLiteral("tid_activity_picture"));
    picture->setFixedSize(previewPicture, previewPicture);
    // An activity that is not complete gets the bare picture.
    if (!complete)
        return picture;
    // A translucent dark layer over the picture holding the round badge.
    auto* layer = new QWidget(picture);
    layer->setObjectName(QStringLiteral("tid_activity_picture_badge"));
    PaintedGround::under(layer, KitPalette::withAlpha(KitPalette::black, 0.35), 16);
    // The layer is in no layout, so it is sized by hand to cover the picture. As the picture's
    // child it moves and is deleted with it.
    layer->setGeometry(0, 0, previewPicture, previewPicture);
    auto* centre = new QVBoxLayout(layer);
    auto* badge = new QLabel;
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    // Radius 24 is half of the 48 pixel side, which makes the badge a circle.
    PaintedGround::under(badge, KitPalette::color(KitPalette::white), 24);
    // Only complete activities get here, so "not approved" means done by the user and still
    // awaiting approval or a similar state.
    badge->setPixmap(MaterialIconFont::pixmap(approved ? previewCheck : MaterialGlyph::schedule,
        KitPalette::color(approved ? KitPalette::tickGreen : KitPalette::pink), 32));
    centre->addWidget(badge, 0, Qt::AlignCenter);
    return picture;
}

// Chooses colour, icon, text and tooltip by status and builds the pill once at the end. The id
// goes on the label and not on the pill, whose own name is the same for every status.
QWidget* MobilePreviewActivity::statusLabel(const Activity& activity) const
{
    QRgb colour = 0;
    char32_t glyph = 0;
    QString text;
    QString id;
    QString tooltip;
    const Activity::Fields& f = activity.fields();
    switch (activity.status()) {
    case ActivityStatusEnum::rejected:
        colour = KitPalette::orange;
        glyph = ActivityGlyph::replay;
        text = previewText(QStringLiteral("activity_status"), "Rejected");
        id = QStringLiteral("tid_rejected");
        // The tooltip is left out when the time is missing, as dateLine would show question marks.
        // The branches below do the same, whereas dateLines shows its line even without a time.
        if (f.rejectedAt)
            tooltip = dateLine("rejected_date_tooltip", f.rejectedAt);
        break;
    case ActivityStatusEnum::approval_required:
        colour = KitPalette::pink;
        glyph = MaterialGlyph::schedule;
        text = previewText(previewPage, "waiting_for_approval");
        id = QStringLiteral("tid_pending_approval");
        if (f.completedAt)
            tooltip = dateLine("completed_date_tooltip", f.completedAt);
        break;
    case ActivityStatusEnum::approved:
        colour = KitPalette::tickGreen;
        glyph = ActivityGlyph::checkCircle;
        text = previewText(previewPage, "completed");
        id = QStringLiteral("tid_completed");
        if (f.approvedAt)
            tooltip = dateLine("approved_date_tooltip", f.approvedAt);
        break;
    default:
        // Other statuses have no pill; null tells headerRow to add nothing.
        return nullptr;
    }
    auto* pill = new QFrame;
    pill->setObjectName(QStringLiteral("tid_status_pill"));
    PaintedGround::under(pill, KitPalette::color(colour), 12);
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    row->addWidget(MaterialIconFont::label(glyph, KitPalette::color(KitPalette::white), 16));
    auto* label = previewLabel(text, 13, true, KitPalette::white);
    label->setObjectName(id);
    row->addWidget(label);
    if (!tooltip.isEmpty()) {
        // Set on the label too, so that the text part of the pill carries the same tooltip as its
        // edge.
        pill->setToolTip(tooltip);
        label->setToolTip(tooltip);
    }
    return pill;
}

// Spells out the times that belong to the status. It returns widgets without a parent, which the
// caller must put in a layout; other statuses give an empty list.
QList<QWidget*> MobilePreviewActivity::dateLines(const Activity& activity) const
{
    const Activity::Fields& f = activity.fields();
    QList<QString> lines;
    switch (activity.status()) {
    case ActivityStatusEnum::approved:
        // Two empty optionals are equal as well. Equal times give one combined line, and if both
        // are missing it falls back to the last change. Completed at 10:00 and approved at 12:00
        // gives two lines; completed at 10:00 with no approval time also gives two, the second
        // with question marks.
        if (f.completedAt == f.approvedAt) {
            lines.append(
                dateLine("completed_approved_date_tooltip", f.approvedAt ? f.approvedAt : f.lastModifyAt));
        } else {
            lines.append(dateLine("completed_date_tooltip", f.completedAt));
            lines.append(dateLine("approved_date_tooltip", f.approvedAt));
        }
        break;
    case ActivityStatusEnum::approval_required:
        lines.append(dateLine("completed_date_tooltip", f.completedAt));
        break;
    case ActivityStatusEnum::rejected:
        lines.append(dateLine("rejected_date_tooltip", f.rejectedAt));
        break;
    default:
        break;
    }
    QList<QWidget*> widgets;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* label = previewLabel(lines.at(i), 13, false, KitPalette::descriptionGrey);
        label->setObjectName(QStringLiteral("tid_date_line_") + QString::number(i));
        widgets.append(label);
    }
    return widgets;
}

// Rewards on the left, the no-bonus sign if bonuses are barred, and on the right the due time,
// which is left out once the activity is complete.
QWidget* MobilePreviewActivity::rewardRow(const Activity& activity)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ActivityRewards(activity, RewardSizeEnum::BIG, false, s_.dialogs.time));
    if (activity.instance().fields().noBonus) {
        auto* block = MaterialIconFont::label(previewBlock, KitPalette::color(KitPalette::mutedGrey), 20);
        block->setObjectName(QStringLiteral("tid_no_bonus"));
        block->setToolTip(previewText(QStringLiteral("activity_dialog"), "no_bonus_preview_tooltip"));
        layout->addWidget(block);
    }
    layout->addStretch(1);
    if (!activity.isComplete()) {
        // The same condition as in desktopView; both have to change together, or the due time and
        // the consequence block would disagree.
        const bool hasConsequence = activity.consequencesModeRuleId().has_value()
            || activity.fields().consequencesNoRewards.value_or(false);
        auto* due = new DueTimeWidget(AppStyleEnum::DEFAULT_STYLE, activity.fields().timeSlot,
            activity.fields().createdAt, hasConsequence, s_.dialogs.time);
        due->setObjectName(QStringLiteral("tid_due_time"));
        layout->addWidget(due);
    }
    return row;
}

// Lays the chips out in a single row that does not wrap. The object names are built from the
// avatar names, so two avatars with one name share an object name.
QWidget* MobilePreviewActivity::assigneeChips(const QList<Avatar>& assigned) const
{
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("tid_assignees"));
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Avatar& avatar : assigned) {
        auto* chip = new QFrame;
        chip->setObjectName(QStringLiteral("tid_assigned_user_") + avatar.name());
        PaintedGround::under(chip, KitPalette::color(KitPalette::softOutline), 12);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(4, 2, 10, 2);
        chipRow->setSpacing(6);
        chipRow->addWidget(
            new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 20 }));
        chipRow->addWidget(previewLabel(avatar.name(), 13, false, KitPalette::darkText));
        row->addWidget(chip);
    }
    row->addStretch(1);
    return chips;
}

QWidget* MobilePreviewActivity::evidencePhoto(const QString& url) const
{
    auto* photo = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = url });
    photo->setObjectName(QStringLiteral("tid_evidence_photo"));
    // A square of 560 - 40 = 520 pixels.
    const int side = previewWidth - 40;
    photo->setFixedSize(side, side);
    auto* label = new PillLabel(previewText(previewPage, "photo_confirmation"),
        { .fill = KitPalette::color(KitPalette::white), .radius = 6, .padding = { 6, 2, 6, 2 } }, photo);
    // The label lies on the photo without a layout, so it must take its natural size before its
    // width is used. A label 100 wide lands at x = 520 - 100 - 8 = 412, 8 pixels from the right
    // edge.
    label->adjustSize();
    label->move(side - label->width() - 8, 8);
    return photo;
}

// Picks the bonuses switched on for this activity, in the order of the bonus list. An id the
// activity names but the list lacks is left out, since there would be nothing to show for it.
QList<Bonus> MobilePreviewActivity::appliedBonuses(const Activity& activity) const
{
    QList<Bonus> applied;
    const DocumentMap& chosen = activity.fields().applyBonuses;
    for (const Bonus& bonus : bonuses_.value_or(QList<Bonus> {})) {
        if (!bonus.id())
            continue;
        const DocumentValue* value = chosen.find(*bonus.id());
        // Only a real boolean true counts. With a: true, b: false and c: "true" just the bonus
        // with id a is returned.
        if (value && value->isBool() && value->toBool())
            applied.append(bonus);
    }
    return applied;
}

// Holds the applied bonuses, the checklist and, for managers, the tags. The bonuses are passed in
// so that they are worked out once for both the check in desktopView and the rows here.
QWidget* MobilePreviewActivity::greyBox(const Activity& activity, const QList<Bonus>& applied)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("tid_preview_grey_box"));
    PaintedGround::under(box, KitPalette::color(KitPalette::captionTop), 12);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    for (qsizetype i = 0; i < applied.size(); ++i) {
        column->addWidget(bonusRow(applied.at(i), activity));
        // Dividers go between bonuses only: three bonuses get two dividers, and one gets none.
        if (i + 1 < applied.size())
            column->addWidget(new Divider({ .margin = 1 }));
    }
    const QList<ActivityInstance::CheckEntry>& checklist = activity.instance().checklist();
    // The position in the list travels with the row, because onChangedChecklistItem finds the
    // entry by index and not by text, which may repeat.
    for (qsizetype i = 0; i < checklist.size(); ++i)
        column->addWidget(checklistRow(int(i), checklist.at(i).first(), checklist.at(i).second()));
    if (!activity.fields().tags.isEmpty() && isManager()) {
        auto* tags = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
            .tagLabel = [](const QString& tag) { return tag; },
            .tags = shownTags(activity.fields().tags),
            .readOnly = true,
        });
        tags->setObjectName(QStringLiteral("tid_preview_tags"));
        column->addWidget(tags);
    }
    return box;
}

// Shows a bonus with a chip for tokens and one for gems, each left out when the bonus changes
// nothing for this activity.
QWidget* MobilePreviewActivity::bonusRow(const Bonus& bonus, const Activity& activity) const
{
    const double rewardTokens = activity.reward() ? activity.reward()->tokens() : 0;
    const double rewardGems = activity.reward() ? activity.reward()->gems() : 0;
    // The multipliers are percentages of the reward: 50 on a reward of 20 tokens gives 10 and a
    // green chip, -25 gives -5 and a red one. Without a reward the result is 0 and no chip
    // appears. The number decides only presence and colour; the text comes from the bonus.
    const double tokens = double(bonus.fields().multiplierTokens) / 100.0 * rewardTokens;
    const double gems = double(bonus.fields().multiplierGems) / 100.0 * rewardGems;
    const QString name = bonus.displayName();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* picture = new ActivityImageWidgetNew(
        ActivityImageWidgetNew::Params { .image = bonus.fields().img, .borderRadius = 8 });
    picture->setFixedSize(32, 32);
    layout->addWidget(picture);
    auto* label = previewLabel(name, 14, true, KitPalette::darkText);
    label->setObjectName(QStringLiteral("tid_bonus_name_") + name);
    layout->addWidget(label, 1);
    const auto chip = [layout](const QString& id, const QString& text, QRgb colour) {
        auto* badge = new StatusBadge(
            StatusBadge::Params { .text = text, .color = KitPalette::color(colour), .id = id });
        badge->setObjectName(id);
        layout->addWidget(badge);
    };
    if (tokens != 0)
        chip(QStringLiteral("tid_bonus_tokens_") + name, bonus.tokensAsString(&activity),
            tokens >= 0 ? KitPalette::green : KitPalette::red);
    if (gems != 0)
        chip(QStringLiteral("tid_bonus_gems_") + name, bonus.gemsAsString(&activity),
            gems >= 0 ? KitPalette::brandBlue : KitPalette::red);
    return row;
}

// One checklist entry with two thumbs. The mark has three states: true, false and not set, the
// last leaving both thumbs grey.
QWidget* MobilePreviewActivity::checklistRow(int index, const QString& text, const std::optional<bool>& mark)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // With an actions builder the thumbs are plain icons, in line with onChangedChecklistItem,
    // which refuses changes in that case.
    const bool reacts = !actionsBuilder_;
    const auto thumb = [this, reacts, index](char32_t glyph, bool on, QRgb colour, const QString& id,
                           std::optional<bool> next) -> QWidget* {
        QLabel* icon
            = MaterialIconFont::label(glyph, KitPalette::color(on ? colour : KitPalette::mutedGrey), 24);
        if (!reacts)
            return icon;
        // The new mark is fixed when the row is built; the press merely passes it on with the
        // index.
        auto* button = new InkWellT(
            icon, [this, index, next] { static_cast<void>(onChangedChecklistItem(index, next)); }, id);
        button->setObjectName(id);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    // A press on the lit thumb clears the mark, and a press on the other sets it. From true, up
    // gives no mark and down gives false. An empty optional equals neither true nor false, so an
    // unmarked entry offers both.
    layout->addWidget(thumb(previewThumbUp, mark == true, KitPalette::tickGreen,
        QStringLiteral("tid_thumb_up_") + text, mark == true ? std::nullopt : std::optional<bool>(true)));
    layout->addWidget(thumb(previewThumbDown, mark == false, KitPalette::orange,
        QStringLiteral("tid_thumb_down_") + text, mark == false ? std::nullopt : std::optional<bool>(false)));
    auto* label = previewLabel(text, 14, false, KitPalette::darkText);
    label->setObjectName(QStringLiteral("tid_checklist_") + text);
    label->setWordWrap(true);
    // Struck through only for an explicit false; an entry without a mark keeps its normal text.
    if (mark == false) {
        QFont font = label->font();
        font.setStrikeOut(true);
        label->setFont(font);
    }
    layout->addWidget(label, 1);
    return row;
}

// Lets the builder supply the bar if there is one; otherwise offers the buttons that fit the role
// and the status.
QWidget* MobilePreviewActivity::actionBar(const Activity& activity)
{
    if (actionsBuilder_) {
        // A builder may return null, and then the standard bar is built after all.
        if (QWidget* view = actionsBuilder_(*this))
            return view;
    }
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("mobile_preview_activity_actions"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    const QString titleId = previewKeyId(previewPage, "page_title");
    // Adds one button whose id joins the page title key and the action key. A wide button is 320,
    // just as much as two narrow ones with their gap: 156 + 8 + 156. titleId is held by reference,
    // which is fine because this helper is called only within this method.
    const auto button = [row, &titleId](const char* key, const ButtonStylePair& styles, char32_t glyph,
                            AsyncAction action, bool wide) {
        const QString id = titleId + QLatin1Char('_') + previewKeyId(QStringLiteral("global"), key);
        auto* b = new ProgressButton(ProgressButton::Params {
            .id = id,
            .onPressedAsync = std::move(action),
            .styles = styles,
            .text = previewText(QStringLiteral("global"), key),
            .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::white)),
            .width = wide ? 320 : 156,
        });
        b->setObjectName(id);
        row->addWidget(b);
    };
    const ActivityStatusEnum status = activity.status();
    // The handlers hold a copy of the activity, because shown_ can be replaced or emptied before
    // the button is pressed.
    const auto complete = [this, activity] { return onCompleteWithBonus(activity); };
    const auto reject = [this, activity] { return onRejectActivity(activity); };
    if (status == ActivityStatusEnum::done) {
        // Nothing for either role.
    } else if (isManager()) {
        if (status == ActivityStatusEnum::approved) {
            // A manager can still send back an approved activity, but that is the only step left
            // for it.
            button("reject", ButtonStyles::WARNING(), ActivityGlyph::replay, reject, true);
        } else if (status == ActivityStatusEnum::approval_required) {
            button("reject", ButtonStyles::WARNING(), ActivityGlyph::replay, reject, false);
            // Approving runs the same handler as completing; the bonus chooser is opened in both
            // cases.
            button("approve", ButtonStyles::PINK(), MaterialGlyph::schedule, complete, false);
        } else {
            button("complete", ButtonStyles::PRIMARY_GREEN(), previewCheck, complete, true);
        }
    } else if (status == ActivityStatusEnum::approval_required) {
        // A user who is not a manager can only take back an activity that waits for approval.
        button(
            "undo", ButtonStyles::WARNING(), ActivityGlyph::undo,
            [this, activity]() -> QCoro::Task<Outcome<void>> {
                const bool confirmed = co_await onPressedUndo(activity);
                Q_UNUSED(confirmed);
                // Declining the confirmation is not an error, and a failed undo has already shown
                // its own toast, so the button gets success in each case.
                co_return Outcome<void>::success();
            },
            true);
    } else if (status != ActivityStatusEnum::approved) {
        button("complete", ButtonStyles::PRIMARY_GREEN(), previewCheck, complete, true);
    }
    row->addStretch(1);
    return bar;
}

// Decides which of edit and delete the title row offers, from status, schedule, role and creator.
// The schedule stored in an action later tells the handlers whether they deal with a series or a
// single activity.
QList<MobilePreviewActivity::RightAction> MobilePreviewActivity::rightActions(
    const Activity& activity, const std::optional<Activity>& schedule, const QList<Avatar>& avatars) const
{
    Q_UNUSED(avatars);
    // Nothing is offered until the schedule has been read, since a series and a single activity
    // get different actions.
    if (actionsBuilder_ || !scheduleLoaded_)
        return {};
    const QString edit = previewText(QStringLiteral("global"), "edit");
    const QString remove = previewText(QStringLiteral("global"), "delete");
    const Avatar* current = currentAvatar_ ? &*currentAvatar_ : nullptr;
    // Without a selected avatar this stays empty, and the creator checks below are made with no
    // id.
    const std::optional<QString> currentId = current ? std::optional<QString>(current->id()) : std::nullopt;
    // An approved activity can no longer be edited. Its delete action carries no schedule even if
    // there is one, so onDeleteActivity removes just this activity.
    if (activity.status() == ActivityStatusEnum::approved) {
        if (activity.canBeDeleted(isManager(), current))
            return { RightAction { RightAction::Kind::remove, std::nullopt, remove } };
        return {};
    }
    if (!schedule) {
        // For a single activity a manager gets edit alone, with no delete button here.
        if (isManager())
            return { RightAction { RightAction::Kind::edit, std::nullopt, edit } };
        if (activity.isCreatedBy(currentId)) {
            // The creator of a copy made from a template may remove it but not edit it; for an
            // activity of their own making it is the other way round.
            if (activity.fields().copyFromActivityTemplate)
                return { RightAction { RightAction::Kind::remove, std::nullopt, remove } };
            return { RightAction { RightAction::Kind::edit, std::nullopt, edit } };
        }
        return {};
    }
    // Occurrences of a schedule are judged by who created the schedule, not the occurrence.
    if (isManager() || schedule->isCreatedBy(currentId))
        return { RightAction { RightAction::Kind::remove, schedule, remove },
            RightAction { RightAction::Kind::edit, schedule, edit } };
    return {};
}

// Opens the editor and afterwards reads the record again. The arguments are taken by value because
// a coroutine outlives the handler that started it.
QCoro::Task<void> MobilePreviewActivity::onEditActivity(Activity activity, std::optional<Activity> schedule)
{
    QPointer<MobilePreviewActivity> self(this);
    // With a schedule the editor gets the schedule and not this occurrence, so the edit applies to
    // the series.
    auto* editor = new ActivityDialog(s_, schedule ? *schedule : activity);
    const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, editor);
    // The answer does not matter: the record is read again even if the editor was dismissed, so
    // the preview shows what is stored now.
    Q_UNUSED(answer);
    if (!self || closed_)
        co_return;
    const std::optional<QString> id = shown_ ? shown_->id() : std::nullopt;
    if (!id) {
        closePreview();
        co_return;
    }
    co_await readAgain(*id);
}

// Drops the shown record and fetches it anew; meanwhile build falls back to the waiting screen.
QCoro::Task<void> MobilePreviewActivity::readAgain(QString id)
{
    QPointer<MobilePreviewActivity> self(this);
    updState([this] { shown_.reset(); });
    const std::optional<Activity> read = co_await s_.dialogs.activities.activityFuture(id);
    if (!self || closed_)
        co_return;
    // The record may be gone after the edit. With nothing left to show, the preview closes.
    if (!read) {
        closePreview();
        co_return;
    }
    updState([this, read] { shown_ = read; });
}

// Takes one of two ways: a confirmation dialog that deletes a single activity or template, or a
// separate view for an occurrence of a schedule. The preview closes only if something was deleted.
QCoro::Task<void> MobilePreviewActivity::onDeleteActivity(
    Activity activity, std::optional<Activity> schedule, QList<Avatar> avatars)
{
    QPointer<MobilePreviewActivity> self(this);
    const QList<Avatar> assigned = activity.getAssignedAvatarList(avatars);
    // Only the first assignee is used, both for the record of the deletion and for the schedule
    // view.
    const std::optional<Avatar> assignee
        = assigned.isEmpty() ? std::nullopt : std::optional<Avatar>(assigned.first());
    // Copied before the waits: the stream can change the member, and the preview itself may be
    // gone by the time the value is needed.
    const std::optional<Avatar> actor = currentAvatar_;
    ActionService& actions = s_.actions;
    bool deleted = false;
    // The schedule view needs an avatar, so an occurrence without an assignee is deleted like a
    // single activity.
    if (!schedule || !assignee) {
        const bool isTemplate = activity.fields().isActivityTemplate;
        ActivityService& activities = s_.dialogs.activities;
        ActivityTemplateService& templates = s_.templates;
        auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
            .title = isTemplate
                ? ConfirmationTitle::item(previewText(QStringLiteral("global"), "activity_template"))
                : ConfirmationTitle::ACTIVITY(),
            .message
            = isTemplate ? ConfirmationMessage::ACTIVITY_TEMPLATE() : ConfirmationMessage::ACTIVITY(),
            .submitType = ConfirmDialogSubmitType::DELETE,
            .onSubmit = [&activities, &templates, &actions, activity, actor, assignee,
                            isTemplate]() -> QCoro::Task<Outcome<void>> {
                // Everything needed here is captured without "this", so the deletion can finish
                // even if the preview has been destroyed.
                const QString id = activity.id().value_or(QString());
                if (isTemplate) {
                    const Outcome<void> removed = co_await templates.remove(id);
                    if (!removed.ok()) {
                        ToastSink::show(errorText(removed.error()), ToastType::ERROR);
                        co_return removed;
                    }
                    ToastSink::show(previewText(activityPage, "catalog_item_removed"), ToastType::SUCCESS);
                    co_return Outcome<void>::success();
                }
                const Outcome<void> removed = co_await activities.remove(id);
                if (!removed.ok()) {
                    ToastSink::show(errorText(removed.error()), ToastType::ERROR);
                    co_return removed;
                }
                // Recorded only after the removal succeeded. A failure here is merely logged,
                // because the activity is already gone and reporting an error would suggest
                // otherwise.
                const Outcome<void> recorded = co_await actions.deleteActivity(
                    activity, actor ? &*actor : nullptr, assignee ? &*assignee : nullptr);
                if (!recorded.ok())
                    LogService::instance().warnN(QStringLiteral("Recording a deleted activity failed: ")
                        + recorded.error().toString());
                ToastSink::show(previewText(activityPage, "activity_removed"), ToastType::SUCCESS);
                co_return Outcome<void>::success();
            },
        });
        const std::optional<QVariant> answer = co_await WidgetExtension::showInPopup(this, confirm);
        // A dismissed dialog gives no answer, which counts as not deleted.
        deleted = answer && answer->toBool();
    } else {
        // Made before the await: GCC 12 cannot build a braced list of literals inside one.
        const QString view = QStringLiteral("DeleteScheduledActivityDialog");
        QVariantMap arguments;
        arguments.insert(QStringLiteral("occurrence"), QVariant::fromValue(activity));
        arguments.insert(QStringLiteral("schedule"), QVariant::fromValue(*schedule));
        arguments.insert(QStringLiteral("avatar"), QVariant::fromValue(*assignee));
        const std::optional<QVariant> answer = co_await ScreenOpeners::shared().openView(
            this, view, arguments, ScreenOpeners::Presentation::popup);
        // The type is checked because QVariant would also turn other values, such as a non-zero
        // number, into true. Only a real boolean from the view counts as a deletion.
        deleted = answer && answer->typeId() == QMetaType::Bool && answer->toBool();
        if (deleted) {
            // No removal is called on this path; a true answer is taken to mean the view has done
            // it, and what remains is the record and the toast.
            const Outcome<void> recorded
                = co_await actions.deleteActivity(activity, actor ? &*actor : nullptr, &*assignee);
            if (!recorded.ok())
                LogService::instance().warnN(
                    QStringLiteral("Recording a deleted activity failed: ") + recorded.error().toString());
            ToastSink::show(previewText(activityPage, "activity_removed"), ToastType::SUCCESS);
        }
    }
    if (self && deleted)
        closePreview();
}

// Serves both "complete" and "approve". It opens the bonus chooser and closes the preview when the
// chooser comes back with an activity.
QCoro::Task<Outcome<void>> MobilePreviewActivity::onCompleteWithBonus(Activity activity)
{
    // If photo evidence is required, a user who is not a manager gets a message and the chooser is
    // not opened; managers pass.
    if (activity.instance().fields().requireEvidence && !isManager()) {
        ToastSink::show(previewText(QStringLiteral("global"),
                            "error_message_evidence_required_can_be_uploaded_only_on_mobile"),
            ToastType::ERROR);
        co_return Outcome<void>::success();
    }
    QPointer<MobilePreviewActivity> self(this);
    auto* chooser = new ChooseBonusesView(
        s_.dialogs, ChooseBonusesDialogArguments { .approveMode = true, .activity = activity });
    const std::optional<QVariant> answer = co_await WidgetExtension::showInModalBottomSheet(this, chooser);
    // Only an answer holding an Activity closes the preview. A dismissed sheet, or any other type
    // of value, leaves it open and unchanged.
    if (self && answer && answer->metaType() == QMetaType::fromType<Activity>())
        closePreview();
    co_return Outcome<void>::success();
}

// Rejects at once, without asking for confirmation, and closes the preview on success.
QCoro::Task<Outcome<void>> MobilePreviewActivity::onRejectActivity(Activity activity)
{
    QPointer<MobilePreviewActivity> self(this);
    // The service gets a pointer to this copy. As a local of the coroutine it lives through the
    // wait, while currentAvatar_ could be replaced by the stream or destroyed with the preview.
    const std::optional<Avatar> avatar = currentAvatar_;
    const QList<Avatar> avatars = avatars_.value_or(QList<Avatar> {});
    const Outcome<void> rejected
        = co_await s_.dialogs.activities.rejectActivity(activity, avatar ? &*avatar : nullptr, avatars);
    if (!rejected.ok()) {
        ToastSink::show(errorText(rejected.error()), ToastType::ERROR);
        // The failure has been shown in the toast, so the button is told success; the preview
        // stays open for another try.
        co_return Outcome<void>::success();
    }
    ToastSink::show(previewText(widgetPage, "activity_rejected"), ToastType::SUCCESS);
    if (self)
        closePreview();
    co_return Outcome<void>::success();
}

// Asks first, then undoes. The return value says whether the user confirmed, which is not the same
// as whether the undo went through.
QCoro::Task<bool> MobilePreviewActivity::onPressedUndo(Activity activity)
{
    QPointer<MobilePreviewActivity> self(this);
    // The name is escaped before it is put into the message, so that markdown signs in it are
    // shown as typed instead of formatting the text.
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = previewText(widgetPage, "undo_activity_confirm_title"),
        .message = StringExtensions::inject(previewText(widgetPage, "undo_activity_confirm_subtitle"),
            MarkdownText::escaped(activity.instance().displayName())),
        .submitButton
        = MobileConfirmDialog::SubmitButton { .label = previewText(QStringLiteral("global"), "undo"),
            .style = ButtonStyles::WARNING(),
            .icon = MaterialIconFont::icon(ActivityGlyph::undo, Qt::white) },
    });
    ActivityService& activities = s_.dialogs.activities;
    const std::optional<Avatar> avatar = currentAvatar_;
    // Set by the lambda through a reference. That works because this coroutine waits for the
    // dialog below and so keeps the variable alive while the lambda runs.
    bool undone = false;
    AsyncAction undo = [&activities, activity, avatar, &undone]() -> QCoro::Task<Outcome<void>> {
        const Outcome<void> outcome = co_await activities.undoActivity(activity, avatar ? &*avatar : nullptr);
        if (!outcome.ok()) {
            ToastSink::show(errorText(outcome.error()), ToastType::ERROR);
            co_return outcome;
        }
        undone = true;
        ToastSink::show(previewText(widgetPage, "undo_activity_confirm_result_msg"), ToastType::SUCCESS);
        co_return outcome;
    };
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, std::move(undo));
    const bool confirmed = co_await std::move(confirming);
    // Depends on undone and not on confirmed: after a confirmed undo whose write failed, the
    // preview stays open.
    if (self && undone)
        closePreview();
    co_return confirmed;
}

// Sets or clears the mark of one entry: the list is changed on screen at once, then written, and
// put back if the write fails.
QCoro::Task<void> MobilePreviewActivity::onChangedChecklistItem(int index, std::optional<bool> mark)
{
    // While a write is under way further presses are dropped, not queued. Otherwise a failing
    // first write would restore its old list over a later change.
    if (!shown_ || actionsBuilder_ || writingChecklist_)
        co_return;
    // Marks are frozen once the activity is complete; the user gets a message instead of a silent
    // refusal.
    if (shown_->isComplete()) {
        ToastSink::show(previewText(previewPage, "try_modify_completed_activity_error"), ToastType::ERROR);
        co_return;
    }
    const QList<ActivityInstance::CheckEntry> before = shown_->instance().checklist();
    // The index dates from when the row was built, and the list may have become shorter since.
    if (index < 0 || index >= before.size())
        co_return;
    QList<ActivityInstance::CheckEntry> after = before;
    after[index] = ActivityInstance::CheckEntry(before.at(index).first(), mark);
    // The whole list is written, not the one entry. A list with "Dishes" true and "Floor" unmarked
    // becomes first "Dishes", second true, then first "Floor", second null.
    DocumentList list;
    for (const ActivityInstance::CheckEntry& entry : after) {
        DocumentMap row;
        row.insert(QStringLiteral("first"), entry.first());
        // An entry without a mark is stored as an explicit null, which keeps it distinct from
        // false.
        row.insert(QStringLiteral("second"),
            entry.second() ? DocumentValue(*entry.second()) : DocumentValue(nullptr));
        list.append(DocumentValue(std::move(row)));
    }
    DocumentMap fields;
    fields.insert(QStringLiteral("instance.checklistOrdered"), DocumentValue(std::move(list)));
    const QString id = shown_->id().value_or(QString());
    // Shown at once; put back when the write fails.
    const auto showList = [this](const QList<ActivityInstance::CheckEntry>& checklist) {
        if (!shown_)
            return;
        shown_ = shown_->copyWith(Activity::Changes {
            .id = shown_->id(), .instance = shown_->instance().copyWith({ .checklist = checklist }) });
    };
    // By value: the turn that runs it may come after this frame has moved on.
    updState([showList, after] { showList(after); });
    QPointer<MobilePreviewActivity> self(this);
    writingChecklist_ = true;
    const Outcome<void> written = co_await s_.dialogs.activities.update(id, fields);
    // closed_ is not tested here, unlike in the other handlers: as long as the object exists, the
    // busy flag has to be released.
    if (!self)
        co_return;
    writingChecklist_ = false;
    if (!written.ok()) {
        ToastSink::show(errorText(written.error()), ToastType::ERROR);
        // Restores the complete earlier list, which is correct because no other checklist change
        // could start during the write.
        updState([showList, before] { showList(before); });
    }
}

// Every way of closing comes through here. The flag is set before the signal is sent, so a
// receiver that calls back in finds the preview closed already, and coroutines still waiting see
// it and stop.
void MobilePreviewActivity::closePreview()
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closed();
    BlurredPopup::close(this);
}

} // namespace zentavo

#include "moc_mobile_preview_activity.cpp"
