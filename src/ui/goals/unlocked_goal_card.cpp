/*
 * Shows one unlocked goal to the parent as a card and carries out the actions offered on it. The
 * goal's status decides everything that varies: actionsFor picks the buttons, and statusColour and
 * statusBadge give the look of the states that are spelled out. actionButton ties each button to
 * runAction, which awaits the UnlockedGoalService and then reports with a toast. The card is a
 * snapshot taken at construction: an action does not alter its goal or its buttons, so a new
 * status needs a new card.
 */
#include "ui/goals/unlocked_goal_card.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/unlocked_goal_service.h"
#include "ui/goals/goals_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int unlockedCardPictureSide = 52;
constexpr int cardChildBadge = 20;
constexpr int cardButtonHeight = 36;
// These two are code points in the private use area, which have a shape only in the icon font, so
// they must be drawn through MaterialIconFont.
constexpr char32_t undoGlyph = 0xe166;
constexpr char32_t replayGlyph = 0xe042;
const QString unlockedGemIcon = QStringLiteral("child_style/gem.svg");

// The wording keys of one action. key belongs to the "global" page, success and failure to
// "page_goal". The pointers refer to string literals, which live as long as the program, so the
// struct can be copied freely.
struct ActionLook {
    const char* key;
    const char* success;
    const char* failure;
};

// The switch has no default, so a compiler can warn when a new action is left out; the return
// after it covers values outside the enum.
ActionLook lookOf(UnlockedGoalCard::Action action)
{
    switch (action) {
    case UnlockedGoalCard::Action::approve:
        return { "approve", "goal_approved", "failed_to_approve_goal" };
    case UnlockedGoalCard::Action::reject:
        return { "reject", "goal_rejected", "failed_to_reject_goal" };
    case UnlockedGoalCard::Action::provide:
        return { "provide", "goal_provided", "failed_to_provide_goal" };
    case UnlockedGoalCard::Action::undo:
        return { "undo", "goal_undone", "failed_to_undo_goal" };
    }
    return { "approve", "goal_approved", "failed_to_approve_goal" };
}

// The call and its toast; the toast only while the button's screen or card is still there.
QCoro::Task<Outcome<void>> runAction(UnlockedGoalService* service, UnlockedGoalCard::Action action,
    QString id, std::optional<QString> actingAvatarId, QPointer<QWidget> context)
{
    // Starts as not done, so the failure toast is shown unless a service call reports otherwise.
    // The id and the avatar id are parameters by value because the coroutine goes on using them
    // after the caller has returned; the service is a bare pointer and must outlive the call.
    Outcome<bool> outcome(false);
    switch (action) {
    case UnlockedGoalCard::Action::approve:
        outcome = co_await service->approveUnlockedGoal(id);
        break;
    case UnlockedGoalCard::Action::reject:
        // Rejecting is the one action that also passes on the acting avatar.
        outcome = co_await service->rejectUnlockedGoal(id, actingAvatarId);
        break;
    case UnlockedGoalCard::Action::provide:
        outcome = co_await service->provideUnlockedGoal(id);
        break;
    case UnlockedGoalCard::Action::undo:
        outcome = co_await service->undoProvidedGoal(id);
        break;
    }
    // This has to come after the await, since the widget may be destroyed while the service is
    // working. The call itself has been made by then; only the toast is dropped.
    if (!context)
        co_return Outcome<void>::success();
    const ActionLook look = lookOf(action);
    // A call can complete and still answer false, so both checks are needed before success is
    // announced.
    if (outcome.ok() && outcome.value())
        ToastSink::show(LocKey(QStringLiteral("page_goal"), QString::fromLatin1(look.success)).text(),
            ToastType::SUCCESS);
    else
        ToastSink::show(
            LocKey(QStringLiteral("page_goal"), QString::fromLatin1(look.failure)).text(), ToastType::ERROR);
    // The button is told success even after a failed action, because the toast has already
    // reported the failure.
    co_return Outcome<void>::success();
}

// Lays the gem and the cost side by side. The returned widget is the one from wrapCrossed, so
// callers must place that and not look for the inner cell; struck asks for the amount to be
// crossed out.
QWidget* unlockedGemAndCost(qint64 cost, int iconSize, int fontSize, bool struck, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(
        ImageU::asset(ImageFileName::getSVG(unlockedGemIcon), ImageOptions { .width = double(iconSize) }));
    auto* amount = new PlainLabel(QString::number(cost), cell);
    amount->setObjectName(QStringLiteral("tid_unlocked_goal_cost"));
    KitTextStyle::boldFace(fontSize, KitPalette::color(KitPalette::brandBlue)).applyTo(amount);
    row->addWidget(amount);
    return UIExtension::wrapCrossed(cell, KitPalette::color(KitPalette::brandBlue), struck);
}
} // namespace

// The list of children is used only to find whose request this is; the card keeps the goal but not
// the list.
UnlockedGoalCard::UnlockedGoalCard(
    const GoalsServices& services, UnlockedGoal goal, QList<Avatar> children, QWidget* parent)
    : RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 16, parent)
    , goal_(std::move(goal))
{
    setObjectName(QStringLiteral("UnlockedGoalCard"));
    // Inside the border, as a framed box's contents were.
    setContentsMargins(1, 1, 1, 1);
    // Stays empty when no listed avatar has the goal's avatar id; the card then has no badge and
    // shows "N/A" as the name.
    std::optional<Avatar> child;
    for (const Avatar& avatar : children) {
        if (avatar.id() == goal_.fields().avatarId) {
            child = avatar;
            break;
        }
    }
    // Read once here and stored in the buttons, so selecting another avatar later does not change
    // what this card sends.
    const std::optional<Avatar> acting = services.hub.streams().selectedAvatar.currentValue();
    const std::optional<QString> actingId = acting ? std::optional<QString>(acting->id()) : std::nullopt;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* picture = new ActivityImageWidgetNew(ActivityImageWidgetNew::Params { .image = goal_.fields().img,
        .art = PlaceholderArt::Kind::goal,
        .borderRadius = 16,
        .noBorder = true });
    picture->setFixedSize(unlockedCardPictureSide, unlockedCardPictureSide);
    // The box is 4 pixels larger than the picture, 56 against 52, and has no layout, so its
    // children are placed by hand. The 20 pixel badge goes to 56 - 20 = 36 on both axes and thus
    // sticks out 4 pixels past the picture's lower right corner. The badge is created after the
    // picture has moved into the box, which puts it on top.
    auto* pictureBox = new QWidget;
    pictureBox->setFixedSize(unlockedCardPictureSide + 4, unlockedCardPictureSide + 4);
    picture->setParent(pictureBox);
    if (child) {
        auto* badge = new AvatarImageWidgetNew(
            AvatarImageWidgetNew::Params { .avatar = child, .size = cardChildBadge, .borderWidth = 1 },
            pictureBox);
        badge->setFixedSize(cardChildBadge, cardChildBadge);
        badge->move(
            unlockedCardPictureSide + 4 - cardChildBadge, unlockedCardPictureSide + 4 - cardChildBadge);
    }
    top->addWidget(pictureBox, 0, Qt::AlignTop);
    // The child's name is filled in first and the goal's name second, so the order of these calls
    // matters. Both are escaped because this label does read markdown: a * typed in a name would
    // otherwise be taken as formatting.
    QString text = LocKey(QStringLiteral("page_goal"), QStringLiteral("wants_to_unlock_goal")).text();
    text = StringExtensions::inject(
        text, MarkdownText::escaped(child ? child->name() : QStringLiteral("N/A")));
    text = StringExtensions::inject(text, MarkdownText::escaped(goal_.fields().name));
    auto* wants = new MarkdownText(MarkdownText::Params {
        .text = text, .style = KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)) });
    wants->setObjectName(QStringLiteral("tid_wants_to_unlock_goal"));
    top->addWidget(wants, 1);
    // A rejected request has its cost crossed out.
    top->addWidget(unlockedGemAndCost(
        goal_.fields().cost, 24, 24, goal_.status() == UnlockedGoalStatus::rejected, this));
    column->addLayout(top);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    const UnlockedGoalStatus status = goal_.status();
    // Makes the status text for the two states below that show it. The parent is passed in because
    // one places it directly on the card and the other inside a half-row widget.
    const auto wording = [status](QWidget* parent) {
        auto* label = new PlainLabel(parentTitle(status), parent);
        label->setObjectName(QStringLiteral("tid_unlocked_goal_status"));
        KitTextStyle::boldFace(14, statusColour(status)).applyTo(label);
        return label;
    };
    // The width of -1 leaves the buttons without a fixed width, and the equal stretch of 1 shares
    // the row: two buttons take half each.
    const QList<Action> buttons = actionsFor(status);
    for (const Action action : buttons)
        actions->addWidget(actionButton(services, action, goal_, actingId, this, -1, cardButtonHeight), 1);
    // A rejected goal has no buttons, so the stretch pushes its badge and wording to the right
    // edge. The two states that still wait for the parent show buttons only.
    if (status == UnlockedGoalStatus::rejected) {
        actions->addStretch(1);
        auto* end = new QHBoxLayout;
        end->setSpacing(4);
        end->addWidget(statusBadge(status));
        end->addWidget(wording(this));
        actions->addLayout(end);
    } else if (status == UnlockedGoalStatus::received) {
        // Has the same stretch as the single undo button, so the button takes one half of the row
        // and the centred badge and wording the other.
        auto* half = new QWidget(this);
        auto* centred = new QHBoxLayout(half);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->setSpacing(4);
        centred->addStretch(1);
        centred->addWidget(statusBadge(status));
        centred->addWidget(wording(half));
        centred->addStretch(1);
        actions->addWidget(half, 1);
    }
    column->addLayout(actions);
}

UnlockedGoalCard::~UnlockedGoalCard() = default;

// Builds the card from the hub's present lists. An unknown id, or a goal list that has not
// arrived, gives null, which the caller must handle; a missing list of avatars still gives a card,
// only without the child.
std::unique_ptr<QWidget> UnlockedGoalCard::makeNamed(
    const GoalsServices& services, const QVariantMap& arguments)
{
    const QString id = arguments.value(QStringLiteral("unlockedGoalId")).toString();
    HubStreams& streams = services.hub.streams();
    const QList<UnlockedGoal> goals
        = streams.listOfUnlockedGoals.currentValue().value_or(QList<UnlockedGoal> {});
    for (const UnlockedGoal& goal : goals) {
        if (goal.id() == id)
            return std::make_unique<UnlockedGoalCard>(
                services, goal, streams.listOfAvatars.currentValue().value_or(QList<Avatar> {}));
    }
    return nullptr;
}

// The order is the order on screen, left to right. Rejecting stays possible after approval until
// the goal is provided; a received goal can only be undone, and a rejected one offers nothing
// more.
QList<UnlockedGoalCard::Action> UnlockedGoalCard::actionsFor(UnlockedGoalStatus status)
{
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
        return { Action::reject, Action::approve };
    case UnlockedGoalStatus::approved_not_received:
        return { Action::reject, Action::provide };
    case UnlockedGoalStatus::received:
        return { Action::undo };
    case UnlockedGoalStatus::rejected:
        return {};
    }
    return {};
}

// Approve has one fixed id whichever goal it belongs to, so it does not tell cards apart. The
// others begin with the goal's name: rejecting a goal called Bike gives "Bike_global::reject".
QString UnlockedGoalCard::actionId(Action action, const UnlockedGoal& goal)
{
    if (action == Action::approve)
        return QStringLiteral("page_goal::page_title_global::approve");
    return goal.fields().name + QStringLiteral("_global::") + QString::fromLatin1(lookOf(action).key);
}

// context is the widget whose lifetime decides whether the toast is still shown; the card passes
// itself. A width of 0 or less means no fixed width. The button is returned without a parent, so
// the caller has to put it into a layout.
ProgressButton* UnlockedGoalCard::actionButton(const GoalsServices& services, Action action,
    const UnlockedGoal& goal, std::optional<QString> actingAvatarId, QWidget* context, int width, int height)
{
    const ActionLook look = lookOf(action);
    // A pointer rather than a reference, so that the switch can point it at another style. Provide
    // keeps both defaults, the primary style and the clock, while approve changes only the style.
    const ButtonStylePair* styles = &ButtonStyles::PRIMARY();
    char32_t glyph = MaterialGlyph::accessTime;
    switch (action) {
    case Action::approve:
        styles = &ButtonStyles::PINK();
        break;
    case Action::reject:
        styles = &ButtonStyles::WARNING();
        glyph = replayGlyph;
        break;
    case Action::provide:
        break;
    case Action::undo:
        styles = &ButtonStyles::SECONDARY();
        glyph = undoGlyph;
        break;
    }
    // The press comes long after this method has returned, so the callback takes the service's
    // address and a copy of the id, not the references to services and goal. The service must
    // outlive the button.
    UnlockedGoalService* service = &services.unlockedGoals;
    const QString id = goal.id();
    QPointer<QWidget> alive(context);
    auto* button = new ProgressButton(ProgressButton::Params {
        .id = actionId(action, goal),
        .onPressedAsync = [service, action, id, actingAvatarId,
                              alive]() { return runAction(service, action, id, actingAvatarId, alive); },
        .styles = *styles,
        .text = LocKey(QStringLiteral("global"), QString::fromLatin1(look.key)).text(),
        .icon = MaterialIconFont::icon(glyph, styles->resolved().labelColour, 18),
        .height = height,
        .width = width > 0 ? std::optional<int>(width) : std::nullopt,
    });
    return button;
}

// Used for the status text and for the badge behind its icon, so the two match.
QColor UnlockedGoalCard::statusColour(UnlockedGoalStatus status)
{
    switch (status) {
    case UnlockedGoalStatus::waiting_approval:
        return KitPalette::color(KitPalette::pink);
    case UnlockedGoalStatus::approved_not_received:
        return KitPalette::color(KitPalette::brandBlue);
    case UnlockedGoalStatus::rejected:
        return KitPalette::color(KitPalette::orange);
    case UnlockedGoalStatus::received:
        return KitPalette::color(KitPalette::switchGreen);
    }
    return KitPalette::color(KitPalette::brandBlue);
}

// The box is the icon plus 2 pixels on each side, and the radius is half of that, which makes a
// circle: an icon of 16 gives a box of 20 with a radius of 10.
QWidget* UnlockedGoalCard::statusBadge(UnlockedGoalStatus status, int iconSize)
{
    // Waiting and approved goals both keep the clock and differ only in the badge's colour, pink
    // or blue.
    char32_t glyph = MaterialGlyph::accessTime;
    if (status == UnlockedGoalStatus::rejected)
        glyph = MaterialGlyph::close;
    else if (status == UnlockedGoalStatus::received)
        glyph = MaterialGlyph::check;
    auto* badge = new RoundedBox(statusColour(status), std::nullopt, (iconSize + 4) / 2.0);
    // The status is part of the object name, so a lookup by name also tells which state the badge
    // shows.
    badge->setObjectName(QStringLiteral("tid_status_badge_") + valueName(status));
    badge->setFixedSize(iconSize + 4, iconSize + 4);
    auto* layout = new QHBoxLayout(badge);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* icon = new QLabel(badge);
    icon->setPixmap(MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::white), iconSize)
                        .pixmap(iconSize, iconSize));
    layout->addWidget(icon);
    return badge;
}

} // namespace zentavo

#include "moc_unlocked_goal_card.cpp"
