/*
 * Shows a child one goal and lets the child unlock it for gems. Two hub streams feed the avatar
 * and the balance, and each arrival throws away the whole view and builds a new one, or falls back
 * to the waiting screen while either value is missing. Affordability and the gems left are fixed
 * into the button when a view is built, so a press acts on the numbers that were on screen. The
 * press runs a coroutine that hands over to the shared unlock sequence and then closes the popup
 * or leaves it open, depending on the result.
 */
#include "ui/goals/goal_preview.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "ui/goals/goals_services.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/goals/goal_unlock_sequence.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/media/speeker.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/waiting_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int previewWidth = 560;
constexpr int previewPictureSide = 120;
constexpr int previewGemSize = 18;
constexpr int previewButtonWidth = 320;

QString previewText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The label has no parent until a caller puts it into a layout, which then gives it its owner. The
// same holds for previewGem() and previewUnlockLabel().
QLabel* previewLabel(const QString& text, QRgb colour = KitPalette::darkText, bool bold = false)
{
    auto* label = new PlainLabel(text);
    (bold ? KitTextStyle::boldFace(14, KitPalette::color(colour))
          : KitTextStyle::regular(14, KitPalette::color(colour)))
        .applyTo(label);
    return label;
}

QWidget* previewGem(QRgb colour = KitPalette::brandBlue)
{
    return new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(colour), previewGemSize);
}

// "unlock", the white gem and the cost.
QWidget* previewUnlockLabel(qint64 cost)
{
    auto* row = new QWidget;
    // The row and its children take no mouse events, so a press on the text or the gem lands on
    // the button underneath.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(6);
    layout->addStretch(1);
    layout->addWidget(previewLabel(previewText("global", "unlock"), KitPalette::white, true));
    layout->addWidget(previewGem(KitPalette::white));
    layout->addWidget(previewLabel(QString::number(cost), KitPalette::white, true));
    layout->addStretch(1);
    return row;
}
} // namespace

GoalPreview::GoalPreview(const GoalsServices& services, Goal goal, QString avatarId, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , goal_(std::move(goal))
    , avatarId_(std::move(avatarId))
{
    setObjectName(QStringLiteral("GoalPreview"));
    setMinimumWidth(previewWidth);
    // The waiting screen stays page 0 for the life of the preview, and build() counts on that
    // index to return to it. The stack must exist before the listeners below are registered, since
    // their handlers end in build().
    stack_ = new QStackedLayout(this);
    stack_->addWidget(new WaitingScreen(QStringLiteral("_GoalPreviewState"),
        {
            WaitingScreen::AwaitedValue::of(QStringLiteral("Avatar"), avatar_),
            WaitingScreen::AwaitedValue::of(QStringLiteral("ActivityReward"), balance_),
        },
        DesktopBackgroundType::TRANSPARENT));
    HubStreams& streams = s_.hub.streams();
    // An absent list counts as an empty one, so the preview keeps waiting until its avatar turns
    // up.
    streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& avatars) {
        setAvatars(avatars.value_or(QList<Avatar> {}));
    });
    streams.avatarsBalances.listen(
        this, [this](const std::optional<QHash<QString, ActivityReward>>& balances) {
            setBalances(balances.value_or(QHash<QString, ActivityReward> {}));
        });
}

// The hub's listeners were registered with this preview as their context: they go with it.
GoalPreview::~GoalPreview() = default;

std::unique_ptr<GoalPreview> GoalPreview::makeNamed(
    const GoalsServices& services, const QVariantMap& arguments)
{
    // A missing argument reads as an empty string. A goal without an id still does not match it,
    // because an empty optional differs from every string.
    const QString id = arguments.value(QStringLiteral("goalId")).toString();
    // value_or() returns a list of its own, which the loop keeps alive while goal refers into it.
    // The preview takes the goal by value, so later changes in the hub's list do not reach one
    // that is already open.
    for (const Goal& goal : services.hub.streams().listOfGoals.currentValue().value_or(QList<Goal> {})) {
        if (goal.id() == id)
            return std::make_unique<GoalPreview>(
                services, goal, arguments.value(QStringLiteral("avatarId")).toString());
    }
    services.log.warnN(QStringLiteral("Cannot open GoalPreview: no goal ") + id);
    return nullptr;
}

bool GoalPreview::canUnlock() const
{
    // An unknown balance is passed on as no value rather than as 0, so the shared rule can tell
    // the two apart.
    return GoalUnlockSequence::canUnlock(
        goal_, balance_ ? std::optional<double>(balance_->gems()) : std::nullopt);
}

double GoalPreview::gemsLeft() const
{
    // Negative when the cost is above the balance: 30 gems and a cost of 50 give -20. An unknown
    // balance counts as 0 gems here.
    return (balance_ ? balance_->gems() : 0.0) - double(goal_.cost());
}

void GoalPreview::setAvatars(const QList<Avatar>& avatars)
{
    // Cleared first, so an avatar that has left the list also leaves the preview, which then goes
    // back to waiting.
    avatar_.reset();
    for (const Avatar& avatar : avatars) {
        if (avatar.id() == avatarId_) {
            avatar_ = avatar;
            break;
        }
    }
    build();
}

void GoalPreview::setBalances(const QHash<QString, ActivityReward>& balances)
{
    const auto found = balances.constFind(avatarId_);
    // A child without an entry has no known balance and sends the preview back to waiting. An
    // entry with 0 gems is a known balance and does show.
    balance_ = found == balances.cend() ? std::nullopt : std::optional<ActivityReward>(*found);
    build();
}

void GoalPreview::build()
{
    if (shown_) {
        stack_->removeWidget(shown_);
        shown_->hide();
        // The old view is hidden at once but deleted from the event loop, so a widget of it that
        // is still handling an event is not destroyed under its own call.
        shown_->deleteLater();
        shown_ = nullptr;
        // The button belonged to the old view; without this unlockButton() would hand out a
        // pointer to a widget about to be deleted.
        unlock_ = nullptr;
    }
    if (!isReady()) {
        stack_->setCurrentIndex(0);
        return;
    }
    shown_ = desktopView();
    stack_->addWidget(shown_);
    stack_->setCurrentWidget(shown_);
}

// Only the middle part scrolls. The head, the line on the gems and the unlock button sit outside
// the scroll area, so they stay in sight however long the description is.
QWidget* GoalPreview::desktopView()
{
    auto* frame = new RoundedBox(KitPalette::color(KitPalette::white), std::nullopt, 16);
    frame->setObjectName(QStringLiteral("goal_preview_frame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    auto* title = previewLabel(previewText("global", "goal"), KitPalette::darkText, true);
    // Replaces the size 14 that previewLabel() has just applied.
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    // The button callbacks hold this guarded pointer, which turns null once the preview is
    // destroyed.
    QPointer<GoalPreview> self(this);
    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(MaterialGlyph::close, KitPalette::color(KitPalette::darkText)),
        .onPressed =
            [self] {
                if (self)
                    BlurredPopup::close(self);
            },
        .tooltip = previewText("global", "close"),
        .id = QStringLiteral("activity_preview_close"),
    });
    close->setObjectName(QStringLiteral("activity_preview_close"));
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(new Divider({ .margin = 1 }));

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* picture = new ActivityImageWidgetNew(
        { .image = goal_.fields().img, .art = PlaceholderArt::Kind::goal, .borderRadius = 16 });
    picture->setFixedSize(previewPictureSide, previewPictureSide);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new Speeker(goal_.displayName()), 0, Qt::AlignTop);
    // The name is drawn as plain text, so signs such as * in it are not read as formatting.
    auto* name = new MarkdownText({ .text = goal_.displayName(),
        .style = KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)),
        .markdown = false });
    name->setObjectName(QStringLiteral("tid_goal_name"));
    nameRow->addWidget(name, 1);
    side->addLayout(nameRow);
    auto* costRow = new QHBoxLayout;
    costRow->addWidget(previewGem());
    auto* cost = previewLabel(QString::number(goal_.cost()), KitPalette::brandBlue, true);
    cost->setObjectName(QStringLiteral("tid_goal_cost"));
    costRow->addWidget(cost);
    costRow->addStretch(1);
    side->addLayout(costRow);
    side->addStretch(1);
    top->addLayout(side, 1);
    bodyColumn->addLayout(top);
    // An empty description gets no widget, as even an empty one would add another gap of the
    // column's spacing.
    if (!goal_.displayDescription().isEmpty()) {
        auto* description = new MarkdownText({ .text = goal_.displayDescription() });
        description->setObjectName(QStringLiteral("tid_goal_description"));
        bodyColumn->addWidget(description);
    }
    auto* hold = new RoundedBox(KitPalette::withAlpha(KitPalette::orange, 0.1), std::nullopt, 8);
    hold->setObjectName(QStringLiteral("goal_hold_note"));
    auto* holdRow = new QHBoxLayout(hold);
    holdRow->setContentsMargins(12, 8, 12, 8);
    // The sentence is split around the gem and the cost. Only its second half wraps, and it takes
    // the spare width.
    holdRow->addWidget(previewLabel(previewText("page_goal", "need_parent_approval")));
    holdRow->addWidget(previewGem());
    holdRow->addWidget(previewLabel(QString::number(goal_.cost()), KitPalette::brandBlue, true));
    auto* onHold = previewLabel(previewText("page_goal", "go_on_hold_until_parent_approves"));
    onHold->setWordWrap(true);
    holdRow->addWidget(onHold, 1);
    bodyColumn->addWidget(hold);
    bodyColumn->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns this on for the widget it is given, so it has to be switched off after
    // that call. Otherwise the body would paint over the white frame.
    body->setAutoFillBackground(false);
    const int cap = DialogMetrics::maxDesktopPopupContentHeight(window());
    const int wanted = body->sizeHint().height();
    // The area is as high as its content wants, up to the cap, and a cap of 0 or less means no
    // cap. Content of 700 under a cap of 500 gives 500 and scrolls; content of 300 gives 300. The
    // height holds until the next build().
    scroll->setFixedHeight(cap > 0 ? std::min(wanted, cap) : wanted);
    column->addWidget(scroll);

    column->addWidget(bottomLine(), 0, Qt::AlignHCenter);
    const bool affordable = canUnlock();
    const double left = gemsLeft();
    ButtonStylePair look = ButtonStyles::PRIMARY();
    if (!affordable) {
        // Pale in every state, as the goal tiles draw it; a press still tells the reason.
        look.fill = QColor::fromRgba(unaffordableFill);
        look.disabledFill = look.fill;
    }
    // The goal's id ends the button's id, so the buttons of two stored goals differ. The press
    // cannot await the coroutine, so its task is left to run on its own.
    unlock_ = new ProgressButton(ProgressButton::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("unlock")).joinedKey() + QLatin1Char('_')
            + goal_.id().value_or(QString()),
        .onPressed =
            [self, affordable, left] {
                if (self)
                    self->onPressedUnlock(affordable, left).then([] {});
            },
        .styles = look,
        .width = previewButtonWidth,
        .child = previewUnlockLabel(goal_.cost()),
    });
    unlock_->setProperty("affordable", affordable);
    column->addWidget(unlock_, 0, Qt::AlignHCenter);
    return frame;
}

QWidget* GoalPreview::bottomLine()
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("tid_goal_unlock_line"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const bool affordable = canUnlock();
    // The subtraction is turned round when the goal is out of reach, so the line tells a shortage
    // as a positive number: 30 gems and a cost of 50 show 20 more needed.
    const double amount
        = affordable ? gemsLeft() : double(goal_.cost()) - (balance_ ? balance_->gems() : 0.0);
    row->addWidget(
        previewLabel(previewText("page_goal", affordable ? "after_unlocking_youll_have" : "you_need")));
    row->addWidget(previewGem());
    auto* value = previewLabel(FriendlyTokenGems::toFriendlyPoints(amount), KitPalette::brandBlue, true);
    value->setObjectName(QStringLiteral("tid_goal_gems_amount"));
    row->addWidget(value);
    row->addWidget(previewLabel(previewText("page_goal", affordable ? "gems_left" : "more_gems_to_unlock")));
    return line;
}

// The parameters hide the methods of the same names on purpose of use: inside, they mean the
// values of the view that was pressed, not the current balance.
QCoro::Task<void> GoalPreview::onPressedUnlock(bool canUnlock, double gemsLeft)
{
    // One sequence at a time: a second press while the first is still waiting for an answer ends
    // here.
    if (unlocking_)
        co_return;
    unlocking_ = true;
    QPointer<GoalPreview> self(this);
    // The sequence asks with the gems of the press: the confirmation shows what was seen.
    const std::optional<double> gems = canUnlock ? std::optional<double>(gemsLeft + double(goal_.cost()))
                                                 : std::optional<double>(std::nullopt);
    // The balance is worked back from what was left: 30 left and a cost of 50 give 80. A goal that
    // was out of reach passes no value.
    const GoalUnlockSequence::Result result
        = co_await GoalUnlockSequence::run(this, s_.unlockedGoals, goal_, avatarId_, gems);
    // The preview can be closed and deleted during the wait, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    unlocking_ = false;
    switch (result.kind) {
    case GoalUnlockSequence::Kind::sent:
        // The signal goes out before the close, so directly connected listeners run while the
        // preview is still in its popup.
        Q_EMIT closedWith(true);
        BlurredPopup::close(this, QVariant(true));
        break;
    case GoalUnlockSequence::Kind::declined:
    case GoalUnlockSequence::Kind::dismissed:
        Q_EMIT closedWith(false);
        // Closes without a value; only the signal carries the false.
        BlurredPopup::close(this);
        break;
    case GoalUnlockSequence::Kind::notEnoughGems:
    case GoalUnlockSequence::Kind::refused:
        // The toast said why; the preview stays.
        break;
    }
}

} // namespace zentavo

#include "moc_goal_preview.cpp"
