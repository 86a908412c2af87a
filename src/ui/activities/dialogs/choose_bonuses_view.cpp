/*
 * Lets the user pick bonuses and a number of completions for one activity, then saves it or hands
 * it back. postInit reads the activity when just an id was given, listens to the hub for bonuses
 * and avatars, and sets the starting choice. build then swaps the spinner for the choice page, and
 * taps change chosen_ or times_ and refresh the figures through showAmounts. Activities that
 * savesAtOnce accepts skip the choice and save once the avatars are there. Saving, the close
 * button and the failures all end in finish, which reports the changed activity or nothing.
 */
#include "ui/activities/dialogs/choose_bonuses_view.h"

#include "foundation/clock_source.h"
#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "services/activity_service.h"
#include "services/app_rating_prompt_type.h"
#include "services/mobile_app_rating_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/dialogs/bonus_grid.h"
#include "ui/activities/dialogs/bonus_tiles_model.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/pill_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString choosePage = QStringLiteral("choose_bonuses_view");
constexpr char32_t chooseCheckGlyph = 0xe5ca;
constexpr char32_t chooseMinusGlyph = 0xe15b;
constexpr int chooseGridBottomPadding = 220;
constexpr int choosePanelMargin = 24;

// Looks up a text by page and key; the key is read as Latin-1, so keep keys to plain ASCII.
QString chooseText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

QString chooseGlobal(const char* key)
{
    return chooseText(QStringLiteral("global"), key);
}

QLabel* chooseIcon(const QString& svg, int size)
{
    return ImageU::asset(ImageFileName::getSVG(svg), ImageOptions { .height = size, .width = size });
}

// The label starts empty and without a parent. The caller keeps the pointer for later updates, and
// the layout it is added to settles its ownership.
QLabel* chooseAmountLabel(const QString& id, int size, QRgb colour)
{
    auto* label = new PlainLabel;
    label->setObjectName(id);
    KitTextStyle::boldFace(size, KitPalette::color(colour)).applyTo(label);
    return label;
}

// One half of the white box: the icon, the amount times n and the chip.
QWidget* chooseHalf(const QString& svg, QLabel* amount, QLabel* chip)
{
    // The half takes over the amount and the chip through its layout, while the view goes on
    // updating both through its own pointers.
    auto* half = new QWidget;
    auto* row = new QHBoxLayout(half);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(chooseIcon(svg, 22));
    row->addWidget(amount);
    row->addWidget(chip);
    row->addStretch(1);
    return half;
}

// A bonus's amount on its pill: green, or light red for a negative amount.
PillLabel::Look chooseChipLook(double amount)
{
    // Zero is not negative, so a chosen bonus worth nothing shows on the green pill.
    const bool negative = amount < 0;
    return {
        .fill = negative ? KitPalette::withAlpha(KitPalette::red, 0.12)
                         : KitPalette::color(KitPalette::switchGreen),
        .ink = KitPalette::color(negative ? KitPalette::red : KitPalette::white),
        .radius = 8,
        .padding = { 8, 2, 8, 2 },
    };
}

// The look for zero is just a start; showAmounts sets the real one before the chip is shown with a
// value.
PillLabel* chooseChip(const QString& id)
{
    auto* chip = new PillLabel(chooseChipLook(0));
    chip->setObjectName(id);
    KitTextStyle::boldFace(13, KitPalette::color(KitPalette::white)).applyTo(chip);
    return chip;
}

} // namespace

// Takes a full activity, so postInit finds given_ filled and skips the read. An activity without
// an id leaves activityId_ empty.
ChooseBonusesView::ChooseBonusesView(
    const ActivityDialogsServices& services, ChooseBonusesDialogArguments arguments, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , approveMode_(arguments.approveMode)
    , given_(std::move(arguments.activity))
    , tiles_(std::make_unique<BonusTilesModel>())
{
    activityId_ = given_->id().value_or(QString());
    buildFrame();
}

// Takes an id alone; given_ stays empty, and the spinner stays up until postInit has read the
// activity.
ChooseBonusesView::ChooseBonusesView(
    const ActivityDialogsServices& services, bool approveMode, QString activityId, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , approveMode_(approveMode)
    , activityId_(std::move(activityId))
    , tiles_(std::make_unique<BonusTilesModel>())
{
    buildFrame();
}

// Cleanup has to run here, while the listener ids, the timer and the other members are still
// alive; the base destructor could no longer reach this class's dispose.
ChooseBonusesView::~ChooseBonusesView()
{
    dispose();
}

// Builds the view from loosely typed arguments. A missing approveAtOnce reads as false, which
// means choose mode.
std::unique_ptr<ChooseBonusesView> ChooseBonusesView::makeNamed(
    const ActivityDialogsServices& services, const QVariantMap& arguments)
{
    const bool approve = arguments.value(QStringLiteral("approveAtOnce")).toBool();
    const QVariant record = arguments.value(QStringLiteral("activity"));
    // The type must be exactly Activity. Anything else under this key, or nothing at all, falls
    // back to the id, and a missing id becomes an empty string.
    if (record.metaType() == QMetaType::fromType<Activity>())
        return std::make_unique<ChooseBonusesView>(services,
            ChooseBonusesDialogArguments { .approveMode = approve, .activity = record.value<Activity>() });
    return std::make_unique<ChooseBonusesView>(
        services, approve, arguments.value(QStringLiteral("activityId")).toString());
}

// Works out all the figures on the choice page without touching the view. The activity's own
// reward is multiplied by the count here, while the bonus sums already receive the count and are
// added once. A reward of 10 tokens done 3 times, with bonusTokens coming back as 6, totals 10 * 3
// + 6 = 36.
ChooseBonusesView::Amounts ChooseBonusesView::amounts(
    const Activity& activity, const QList<Bonus>& bonuses, const DocumentMap& chosen, qint64 times)
{
    Amounts a;
    // Without a reward the activity's own amounts keep their defaults, and the totals rest on the
    // bonuses.
    if (activity.reward()) {
        a.tokens = activity.reward()->tokens();
        a.gems = activity.reward()->gems();
    }
    const double n = static_cast<double>(times);
    a.bonusTokens = activity.bonusTokens(bonuses, chosen, n);
    a.bonusGems = activity.bonusGems(bonuses, chosen, n);
    a.totalTokens = a.tokens * n + a.bonusTokens;
    a.totalGems = a.gems * n + a.bonusGems;
    // The loop goes over the listed bonuses, not the map, so a chosen id whose bonus is no longer
    // in the list does not bring up the chips.
    for (const Bonus& bonus : bonuses) {
        if (BonusTilesModel::isChosen(chosen, bonus.id())) {
            a.anyChosen = true;
            break;
        }
    }
    return a;
}

// Adds the plus sign for positive amounts only; zero gets none. The units are joined on as they
// are, so they must bring their own leading space. An amount of 1 or -1 takes the singular, 0 and
// 1.5 the plural.
QString ChooseBonusesView::chipText(double amount, const QString& unit, const QString& singularUnit)
{
    return (amount > 0 ? QStringLiteral("+") : QString()) + FriendlyTokenGems::toFriendlyPoints(amount)
        + (amount == 1 || amount == -1 ? singularUnit : unit);
}

// Tells whether there is nothing to choose: the reward is zero in both tokens and gems, the
// activity takes no bonus, or it counts as overdue at the given time.
bool ChooseBonusesView::savesAtOnce(const Activity& activity, const QDateTime& now)
{
    const std::optional<ActivityReward>& reward = activity.reward();
    // An absent reward is not the same as a zero one; it goes on to the next checks.
    if (reward && reward->tokens() == 0 && reward->gems() == 0)
        return true;
    if (activity.instance().fields().noBonus)
        return true;
    return activity.isConsequencesNoRewardsOverdue(now);
}

bool ChooseBonusesView::showsChoice() const
{
    // Index 0 is the spinner from buildFrame and index 1 the page build adds later, so the order
    // in which pages join the stack matters.
    return stack_->currentIndex() == 1;
}

// The listener ids are meaningful only after postInit has subscribed, which listening_ records.
// Clearing the flag makes a second call, such as the destructor's after an earlier dispose, skip
// the removal.
void ChooseBonusesView::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfBonuses.removeListener(bonusesListener_);
        streams.selectedAvatar.removeListener(avatarListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        listening_ = false;
    }
    familyWait_.cancel();
    BaseState::dispose();
}

// Makes what is needed before any data arrives: the title, the close button and the spinner page.
// The choice page waits for build, because it reads the activity.
void ChooseBonusesView::buildFrame()
{
    setObjectName(QStringLiteral("ChooseBonusesView"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    // Fits the sheet of an 800-pixel window; the grid takes what is left.
    setMinimumSize(560, 480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(chooseText(choosePage, "choose_bonus"));
    title->setObjectName(QStringLiteral("choose_bonus_title"));
    KitTextStyle::boldFace(22, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    // The close button from the start, also while the sheet waits to save at once.
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { finish(std::nullopt); },
        .tooltip = chooseGlobal("close"),
        .id = QStringLiteral("choose_bonus_close"),
    });
    close->setObjectName(QStringLiteral("choose_bonus_close"));
    head->addWidget(close);
    column->addLayout(head);
    stack_ = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(ImageU::mediumBlueSpinner(), 0, Qt::AlignCenter);
    waitingColumn->addStretch(1);
    waiting->setObjectName(QStringLiteral("choose_bonus_spinner"));
    // The spinner must be added first, since build and showsChoice refer to the pages by index.
    stack_->addWidget(waiting);
    column->addWidget(stack_, 1);
}

// Makes the choice page and fills the widget pointers that build and showAmounts use. It needs
// activity_ to be set. Texts that depend on the mode, the count or the choice are left blank here,
// and build fills them right after.
QWidget* ChooseBonusesView::buildChoice()
{
    const Activity& activity = *activity_;
    const QString name = activity.instance().displayName();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("choose_bonus_choice"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The activity row.
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params {
        .image = activity.instance().fields().img, .art = PlaceholderArt::Kind::activity });
    picture->setFixedSize(54, 54);
    row->addWidget(picture);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(4);
    auto* nameText = new MarkdownText(MarkdownText::Params { .text = name,
        .style = KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)),
        .markdown = false });
    nameText->setObjectName(QStringLiteral("choose_bonus_activity_name"));
    nameColumn->addWidget(nameText);
    auto* rewardRow = new QHBoxLayout;
    rewardRow->setSpacing(4);
    rewardRow->addWidget(chooseIcon(QStringLiteral("child_style/token.svg"), 16));
    activityTokens_ = chooseAmountLabel(QStringLiteral("tid_tokens_") + name, 13, KitPalette::darkText);
    rewardRow->addWidget(activityTokens_);
    rewardRow->addSpacing(8);
    rewardRow->addWidget(chooseIcon(QStringLiteral("child_style/gem.svg"), 16));
    activityGems_ = chooseAmountLabel(QStringLiteral("tid_gems_") + name, 13, KitPalette::darkText);
    rewardRow->addWidget(activityGems_);
    rewardRow->addStretch(1);
    nameColumn->addLayout(rewardRow);
    row->addLayout(nameColumn, 1);
    auto* add = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_bonus_dialog_add"),
        .onPressed = [this] { onPressedAddBonus(); },
        .styles = ButtonStyles::SECONDARY(),
        .text = chooseGlobal("add_bonus"),
        .icon = MaterialIconFont::icon(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue)),
    });
    add->setObjectName(QStringLiteral("tid_bonus_dialog_add"));
    add->setMinimumWidth(add->sizeHint().width() + 24);
    addBonus_ = add;
    row->addWidget(add, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(new Divider({ .margin = 1 }));

    // The grid, scrolling clear of the bottom panel.
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("list_view_bonus"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, chooseGridBottomPadding);
    // The bonus is passed by reference into the model's own list. That holds during the tap,
    // because the handler changes the ticks and leaves the list alone.
    grid_ = new BonusGrid(*tiles_, [this](int index) { onChangedSelectedBonusIds(tiles_->bonusAt(index)); });
    // The activity must be set before setBonuses, whose reset makes the tiles with their amounts
    // for it.
    grid_->setActivity(activity);
    tiles_->setBonuses(bonuses_, chosen_);
    holderColumn->addWidget(grid_);
    // A family without bonuses still has its say: the activity counts with its own reward.
    noBonuses_ = new PlainLabel(chooseText(choosePage, "no_bonuses_yet"));
    noBonuses_->setObjectName(QStringLiteral("no_bonuses_yet"));
    noBonuses_->setAlignment(Qt::AlignCenter);
    noBonuses_->setWordWrap(true);
    noBonuses_->setContentsMargins(24, 32, 24, 0);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(noBonuses_);
    holderColumn->addWidget(noBonuses_);
    holderColumn->addStretch(1);
    scroll_->setWidget(holder);
    // On the sheet's white, not the window's grey.
    scroll_->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);

    // The bottom panel, floating over the grid's end.
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::brandBlue), std::nullopt, 16, page);
    panel->setObjectName(QStringLiteral("choose_bonus_panel"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(16, 12, 16, 16);
    panelColumn->setSpacing(10);
    auto* stepper = new QHBoxLayout;
    auto* question = new PlainLabel(chooseText(choosePage, "how_many_times_completed"));
    question->setWordWrap(true);
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::white)).applyTo(question);
    stepper->addWidget(question, 1);
    // Makes either step button. The delta is copied into the tap handler, so the handler stays
    // valid after this helper is gone.
    auto stepButton = [this](char32_t glyph, const QString& id, int delta) {
        auto* button = new InkWellT(
            MaterialIconFont::label(glyph, KitPalette::color(KitPalette::white), 26),
            [this, delta] { changeTimes(delta); }, id);
        button->setObjectName(id);
        button->setCursor(Qt::PointingHandCursor);
        button->setBorderRadius(16);
        return button;
    };
    timesDown_ = stepButton(chooseMinusGlyph, QStringLiteral("tid_arrow_down"), -1);
    stepper->addWidget(timesDown_);
    timesLabel_ = chooseAmountLabel(QStringLiteral("choose_bonus_times"), 22, KitPalette::white);
    timesLabel_->setMinimumWidth(28);
    timesLabel_->setAlignment(Qt::AlignCenter);
    stepper->addWidget(timesLabel_);
    timesUp_ = stepButton(MaterialGlyph::add, QStringLiteral("tid_arrow_up"), 1);
    stepper->addWidget(timesUp_);
    panelColumn->addLayout(stepper);
    // At the top of the range the plus greys and this line says why it stopped.
    timesLimit_ = new PlainLabel(LocKey(choosePage, QStringLiteral("times_at_most")).countText(maxTimes));
    timesLimit_->setObjectName(QStringLiteral("tid_times_at_most"));
    KitTextStyle::regular(13, KitPalette::color(KitPalette::white)).applyTo(timesLimit_);
    timesLimit_->setAlignment(Qt::AlignRight);
    timesLimit_->hide();
    panelColumn->addWidget(timesLimit_);
    auto* box = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 12);
    box->setObjectName(QStringLiteral("choose_bonus_amounts"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(4, 4, 4, 4);
    tokensTimes_ = chooseAmountLabel(QStringLiteral("choose_bonus_tokens"), 16, KitPalette::darkText);
    tokensChip_ = chooseChip(QStringLiteral("choose_bonus_tokens_chip"));
    gemsTimes_ = chooseAmountLabel(QStringLiteral("choose_bonus_gems"), 16, KitPalette::darkText);
    gemsChip_ = chooseChip(QStringLiteral("choose_bonus_gems_chip"));
    boxRow->addWidget(chooseHalf(QStringLiteral("child_style/token.svg"), tokensTimes_, tokensChip_), 1);
    boxRow->addWidget(chooseHalf(QStringLiteral("child_style/gem.svg"), gemsTimes_, gemsChip_), 1);
    panelColumn->addWidget(box);

    // The action: complete or approve (approve mode), or apply (choose mode), with the totals.
    auto* content = new QWidget;
    // The button's content lets clicks through, so a tap on an icon or amount still presses the
    // button.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(0, 0, 0, 0);
    contentRow->setSpacing(6);
    contentRow->addStretch(1);
    actionIcon_ = new PlainLabel;
    contentRow->addWidget(actionIcon_);
    actionLabel_ = chooseAmountLabel(QStringLiteral("choose_bonus_action_label"), 16, KitPalette::white);
    contentRow->addWidget(actionLabel_);
    contentRow->addSpacing(8);
    contentRow->addWidget(chooseIcon(QStringLiteral("child_style/token.svg"), 18));
    actionTokens_ = chooseAmountLabel(QStringLiteral("choose_bonus_total_tokens"), 16, KitPalette::white);
    contentRow->addWidget(actionTokens_);
    contentRow->addWidget(chooseIcon(QStringLiteral("child_style/gem.svg"), 18));
    actionGems_ = chooseAmountLabel(QStringLiteral("choose_bonus_total_gems"), 16, KitPalette::white);
    contentRow->addWidget(actionGems_);
    contentRow->addStretch(1);
    // The id depends on the mode, so a lookup of the action button by name must know which mode
    // the chooser runs in.
    const QString actionId = approveMode_
        ? QStringLiteral("tid_complete_with_selected_bonuses")
        : LocKey(QStringLiteral("global"), QStringLiteral("apply")).joinedKey();
    // The press handler returns the task of the save itself, so the button can follow the save to
    // its end.
    action_ = new ProgressButton(ProgressButton::Params {
        .id = actionId,
        .onPressedAsync = [this] { return onPressedSaveChosenBonuses(); },
        .styles = ButtonStyles::PRIMARY(),
        .height = 48,
        .child = content,
        .loadingChild = ImageU::customSpinner(KitPalette::color(KitPalette::white), 24),
    });
    action_->setObjectName(actionId);
    panelColumn->addWidget(action_);
    column->addWidget(panel);
    Q_UNUSED(choosePanelMargin);
    return page;
}

// Gets the activity, subscribes to the hub, sets the starting choice and then decides between the
// choice page and saving at once. The part after the subscriptions does not wait for their values;
// build and trySaveAtOnce check what has arrived.
QCoro::Task<void> ChooseBonusesView::postInit()
{
    const ActivityDialogsServices& s = s_;
    // The view can be destroyed while the read is pending, and the pointer then turns null.
    // closed_ covers the other case, a view that was closed but still exists. After either, no
    // member may be changed.
    QPointer<ChooseBonusesView> self(this);
    if (!given_) {
        const std::optional<Activity> read = co_await s.activities.activityFuture(activityId_);
        if (!self || closed_)
            co_return;
        if (!read) {
            LogService::instance().warnN(
                QStringLiteral("The bonus chooser found no activity ") + activityId_);
            ToastSink::show(chooseText(choosePage, "error_activity_not_found"), ToastType::ERROR);
            finish(std::nullopt);
            co_return;
        }
        given_ = read;
    }
    HubStreams& streams = s.hub.streams();
    // Set together with the subscriptions, so a view that left early above has nothing to remove
    // in dispose.
    listening_ = true;
    bonusesListener_ = streams.listOfBonuses.listen(this, [this](const std::optional<QList<Bonus>>& bonuses) {
        // A null list is treated as an empty one. Before the grid exists the list is just kept,
        // and buildChoice gives it to the model; afterwards the reset uses chosen_, so ticks
        // survive a new list.
        bonuses_ = bonuses.value_or(QList<Bonus> {});
        if (grid_)
            tiles_->setBonuses(bonuses_, chosen_);
        updState();
    });
    avatarsListener_
        = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
              // Saving at once needs the family members as well as the acting avatar, and either
              // may come last, so both listeners try it.
              avatars_ = avatars.value_or(QList<Avatar> {});
              updState();
              trySaveAtOnce();
          });
    avatarListener_ = streams.selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
        avatar_ = avatar;
        updState();
        trySaveAtOnce();
    });
    // Until this is set, build stays on the spinner and trySaveAtOnce returns, even if a listener
    // has already run.
    activity_ = *given_;
    // The count and the ticks start from what the activity carries, so an earlier choice shows
    // again and can be changed.
    times_ = activity_->instance().multiply();
    chosen_ = activity_->fields().applyBonuses;
    if (savesAtOnce(*activity_, s.time.dateTimeNow())) {
        atOnce_ = true;
        // Puts a limit on the wait, so the sheet does not stay on the spinner when the avatars do
        // not arrive. A save already under way is left to finish.
        familyWait_ = ClockSource::singleShot(familyWaitMs, this, [this] {
            if (saving_ || closed_)
                return;
            LogService::instance().warnN(
                QStringLiteral("The bonus chooser could not save at once: no acting person "
                               "or family members after 5 s"));
            ToastSink::show(chooseText(choosePage, "error_family_not_loaded"), ToastType::ERROR);
            finish(std::nullopt);
        });
        // Called directly as well, because the avatars may have arrived before atOnce_ was set,
        // and no further change need follow.
        trySaveAtOnce();
    }
    co_return;
}

// Starts the save without a tap once everything it needs is present. It can be called freely:
// saving_ and closed_ turn away repeated calls, and without atOnce_ it does nothing.
void ChooseBonusesView::trySaveAtOnce()
{
    if (!atOnce_ || saving_ || closed_ || !activity_ || !avatar_ || avatars_.isEmpty())
        return;
    // From here the save decides how the sheet closes, so the time limit must not close it too.
    familyWait_.cancel();
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with this temporary lambda at the first suspension.
    [](QPointer<ChooseBonusesView> self) -> QCoro::Task<void> {
        if (self) {
            const Outcome<void> done = co_await self->onPressedSaveChosenBonuses();
            Q_UNUSED(done);
        }
    }(this);
}

// Brings the page up to date with the current state and can run any number of times. Without an
// activity, before initialisation, or when saving at once, it stays on the spinner.
void ChooseBonusesView::build()
{
    const bool choosing = activity_ && !atOnce_ && initialised();
    if (!choosing) {
        stack_->setCurrentIndex(0);
        return;
    }
    // Made once, on the first pass that needs it; later passes change the existing widgets, which
    // keeps the scroll position and the count.
    if (!choice_) {
        choice_ = buildChoice();
        stack_->addWidget(choice_);
    }
    stack_->setCurrentIndex(1);
    // Adding a bonus is offered to managers only.
    addBonus_->setVisible(isManager());
    noBonuses_->setVisible(bonuses_.isEmpty());
    // The button says approve only when a manager handles an activity that waits for approval. In
    // approve mode all other cases say complete, including a manager with an activity in another
    // status.
    const bool approving
        = approveMode_ && isManager() && activity_->status() == ActivityStatusEnum::approval_required;
    if (approveMode_) {
        actionLabel_->setText(chooseGlobal(approving ? "approve" : "complete"));
        actionIcon_->setPixmap(
            MaterialIconFont::pixmap(approving ? MaterialGlyph::schedule : chooseCheckGlyph,
                KitPalette::color(KitPalette::white), 20));
        action_->setStyles(approving ? ButtonStyles::PINK() : ButtonStyles::PRIMARY_GREEN());
    } else {
        actionLabel_->setText(chooseGlobal("apply"));
        actionIcon_->setPixmap(
            MaterialIconFont::pixmap(chooseCheckGlyph, KitPalette::color(KitPalette::white), 20));
    }
    showAmounts();
}

// Writes the figures for the current count and choice. With a reward of 10 tokens, a count of 3
// and bonusTokens at 6, the activity row shows 10, the white box 30, the chip +6 and the button
// 36.
void ChooseBonusesView::showAmounts()
{
    // The labels exist only once buildChoice has run, so an earlier call must leave here.
    if (!choice_ || !activity_)
        return;
    const Amounts a = amounts(*activity_, bonuses_, chosen_, times_);
    const double n = static_cast<double>(times_);
    activityTokens_->setText(FriendlyTokenGems::toFriendlyPoints(a.tokens));
    activityGems_->setText(FriendlyTokenGems::toFriendlyPoints(a.gems));
    timesLabel_->setText(QString::number(times_));
    // Opens or closes one step button, along with its cursor and the strength of its icon. The
    // icon is painted anew because its colour is part of the pixmap; a button whose child is no
    // label keeps its picture.
    const auto reach = [](InkWellT* step, char32_t glyph, bool open) {
        step->setEnabled(open);
        step->setCursor(open ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (auto* icon = qobject_cast<QLabel*>(step->child()))
            icon->setPixmap(MaterialIconFont::pixmap(glyph,
                KitPalette::color(KitPalette::white, open ? 1.0 : 0.4), 26, icon->devicePixelRatioF()));
    };
    reach(timesDown_, chooseMinusGlyph, times_ > minTimes);
    reach(timesUp_, MaterialGlyph::add, times_ < maxTimes);
    // The comparison also holds for a count above the range, which an activity may bring along.
    timesLimit_->setVisible(times_ >= maxTimes);
    tokensTimes_->setText(FriendlyTokenGems::toFriendlyPoints(a.tokens * n));
    gemsTimes_->setText(FriendlyTokenGems::toFriendlyPoints(a.gems * n));
    tokensChip_->setVisible(a.anyChosen);
    gemsChip_->setVisible(a.anyChosen);
    // Hidden chips keep their old text and look; both are set again before they matter, in the
    // same pass that shows them.
    if (a.anyChosen) {
        tokensChip_->setText(chipText(a.bonusTokens, QStringLiteral(" tokens"), QStringLiteral(" token")));
        gemsChip_->setText(chipText(a.bonusGems, QStringLiteral(" gems"), QStringLiteral(" gem")));
        tokensChip_->setLook(chooseChipLook(a.bonusTokens));
        gemsChip_->setLook(chooseChipLook(a.bonusGems));
    }
    actionTokens_->setText(FriendlyTokenGems::toFriendlyPoints(a.totalTokens));
    actionGems_->setText(FriendlyTokenGems::toFriendlyPoints(a.totalGems));
}

// Turns one bonus on or off. With a chosen, a tap on b gives a and b, and a second tap on a leaves
// b. Switching off removes the entry instead of storing false.
void ChooseBonusesView::onChangedSelectedBonusIds(const Bonus& bonus)
{
    // The choice is keyed by id, so a bonus without one cannot be chosen.
    if (!bonus.id()) {
        LogService::instance().debug(QStringLiteral("bonusId is null"));
        return;
    }
    DocumentMap next = chosen_;
    if (BonusTilesModel::isChosen(chosen_, bonus.id()))
        next.remove(*bonus.id());
    else
        next.insert(*bonus.id(), true);
    chosen_ = next;
    // The ticks change here rather than at the tap, and only the tapped bonus's row differs, so
    // the grid is not built again.
    tiles_->setChosen(chosen_);
    showAmounts();
}

// Clamps after the step, so a count that started outside the range comes back into it at the first
// tap.
void ChooseBonusesView::changeTimes(int delta)
{
    times_ = std::clamp<qint64>(times_ + delta, minTimes, maxTimes);
    showAmounts();
}

// Returns a copy with the count, the ticks and the resulting bonus sums; activity_ itself stays as
// it was. The caller must have checked that activity_ is set.
Activity ChooseBonusesView::chosenActivity() const
{
    const Activity& activity = *activity_;
    const ActivityInstance instance = activity.instance().copyWith({ .multiply = times_ });
    const double n = static_cast<double>(times_);
    // Gems come first here and tokens second, unlike the order used elsewhere in this view.
    const ActivityBonuses bonuses(
        activity.bonusGems(bonuses_, chosen_, n), activity.bonusTokens(bonuses_, chosen_, n));
    return activity.copyWith(Activity::Changes {
        .id = activity.id(),
        .applyBonuses = chosen_,
        .bonuses = std::optional<ActivityBonuses>(bonuses),
        .instance = instance,
    });
}

// Runs for the button and for saving at once. Choose mode closes with the changed activity and
// saves nothing; approve mode saves first and closes with the activity or, after a failure, with
// nothing. The outcome is a success in either case, as onPressedSaveActivity has already told the
// user about a failure.
QCoro::Task<Outcome<void>> ChooseBonusesView::onPressedSaveChosenBonuses()
{
    if (saving_ || !activity_ || closed_)
        co_return Outcome<void>::success();
    // Set before the first suspension, so a second tap during the save returns at once.
    saving_ = true;
    const Activity result = chosenActivity();
    if (!approveMode_) {
        finish(result);
        co_return Outcome<void>::success();
    }
    QPointer<ChooseBonusesView> self(this);
    const bool done = co_await onPressedSaveActivity(result);
    if (self) {
        saving_ = false;
        // The user may have closed the sheet during the save; that close has already reported its
        // result.
        if (!self->closed_)
            finish(done ? std::optional<Activity>(result) : std::nullopt);
    }
    co_return Outcome<void>::success();
}

// Saves the activity and tells the user how it went; returns whether the save succeeded. The
// activity is taken by value so that it lives in the coroutine's frame across the waits.
QCoro::Task<bool> ChooseBonusesView::onPressedSaveActivity(Activity activity)
{
    const ActivityDialogsServices& s = s_;
    QPointer<ChooseBonusesView> self(this);
    // These copies hold the state at the moment of the tap. The listeners can replace the members
    // while the save is pending, and the view may be gone by the time it returns.
    const bool manager = isManager();
    const std::optional<Avatar> avatar = avatar_;
    const QList<Avatar> avatars = avatars_;
    const QList<Bonus> bonuses = bonuses_;
    const QString accountId = this->accountId().value_or(QString());
    // The avatar goes in as a pointer to the local copy, which stays alive for the whole call, or
    // as null when none is selected.
    const Outcome<void> outcome = co_await s.activities.approveActivity(
        activity, avatar ? &*avatar : nullptr, bonuses, accountId, manager, avatars);
    if (!outcome.ok()) {
        LogService::instance().warnN(
            QStringLiteral("Completing an activity failed: ") + outcome.error().toString());
        // Prefers the plain message and falls back to the full error text, so the toast is not
        // empty for an error without a message.
        ToastSink::show(
            outcome.error().message().isEmpty() ? outcome.error().toString() : outcome.error().message(),
            ToastType::ERROR);
        co_return false;
    }
    ToastSink::show(
        StringExtensions::inject(chooseText(QStringLiteral("activity_mobile_widget"),
                                     manager ? "activity_approved_new" : "activity_completed_new"),
            activity.instance().displayName()));
    if (s.rating) {
        // The prompt is checked before this activity is counted, so the new count can matter from
        // the next one on.
        const AppRatingPromptType prompt = co_await s.rating->checkForAppRatingPrompt();
        // The prompt opens over this view and is left out if the view is gone; the counting below
        // happens either way.
        if (self && prompt != AppRatingPromptType::NONE) {
            const QString view = prompt == AppRatingPromptType::INITIAL
                ? QStringLiteral("InitialAppRatingPrompt")
                : QStringLiteral("FollowUpAppRatingPrompt");
            const QVariantMap none;
            co_await ScreenOpeners::shared().openView(self, view, none, ScreenOpeners::Presentation::popup);
        }
        // A failure here is logged and no more, because the activity is already saved and the
        // result must stay true.
        const Outcome<void> counted = co_await s.rating->addApprovedActivitiesCount(1);
        if (!counted.ok())
            LogService::instance().warnN(
                QStringLiteral("Counting an approved activity failed: ") + counted.error().toString());
    }
    co_return true;
}

// As in trySaveAtOnce, the view goes in as a parameter so that the coroutine owns its pointer. The
// editor's result is not used.
void ChooseBonusesView::onPressedAddBonus()
{
    // The bonus editor makes the new bonus, saves it and closes with it only after a successful
    // save; the bonus reaches the grid through the hub and is not chosen here.
    [](QPointer<ChooseBonusesView> self) -> QCoro::Task<void> {
        const QString view = QStringLiteral("BonusDialog");
        const QVariantMap arguments { { QStringLiteral("saveAction"), QStringLiteral("add") } };
        if (self)
            co_await ScreenOpeners::shared().openView(
                self, view, arguments, ScreenOpeners::Presentation::modalSheet);
    }(this);
}

// Closes the sheet with the activity, or with nothing when cancelled or failed. The first call
// wins; later ones return at once.
void ChooseBonusesView::finish(std::optional<Activity> result)
{
    if (closed_)
        return;
    // Set before the signal, so a receiver that leads back here does not close the sheet twice.
    closed_ = true;
    familyWait_.cancel();
    // Receivers of the signal get the result before the popup starts to close.
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_choose_bonuses_view.cpp"
