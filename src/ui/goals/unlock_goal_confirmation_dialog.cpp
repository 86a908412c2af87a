/*
 * Builds the popup that asks a child to confirm an unlock and passes the answer back through
 * BlurredPopup::close. The constructor lays everything out once from its own copy of the goal and
 * a gem balance worked out by the caller. No unlock happens here, so whoever opened the popup has
 * to act on the true it receives. makeNamed is the second way in: it finds the goal by id in the
 * hub's current list and then runs the same constructor.
 */
#include "ui/goals/unlock_goal_confirmation_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "model/friendly_token_gems.h"
#include "ui/goals/goals_services.h"
#include "widgets/activity/reward_glyph.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/images/activity_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/media/speeker.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr int confirmPictureSide = 120;
constexpr int confirmGemSize = 18;
// With the column's side margins of 16 each, this width makes the content at least 16 + 320 + 16 =
// 352 pixels wide.
constexpr int confirmButtonWidth = 320;

// Both arguments are read as Latin-1, so they must be key names, not wording to show.
QString confirmText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The label is made without a parent; it gets one when the row it is added to joins the layout of
// a widget.
QLabel* confirmLabel(const QString& text, QRgb colour = KitPalette::darkText, bool bold = false)
{
    auto* label = new PlainLabel(text);
    (bold ? KitTextStyle::boldFace(14, KitPalette::color(colour))
          : KitTextStyle::regular(14, KitPalette::color(colour)))
        .applyTo(label);
    return label;
}
} // namespace

// gemsLeft must already have the cost taken off, because it is shown as given: for a cost of 30
// and a gemsLeft of 12 the row shows 12, and nothing is subtracted here.
UnlockGoalConfirmationDialog::UnlockGoalConfirmationDialog(Goal goal, double gemsLeft, QWidget* parent)
    : QWidget(parent)
    , goal_(std::move(goal))
    , gemsLeft_(gemsLeft)
{
    setObjectName(QStringLiteral("UnlockGoalConfirmationDialog"));
    // Filled first without a parent, then handed to the dialog frame as its child at the end.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);
    auto* picture = new ActivityImageWidgetNew(
        { .image = goal_.fields().img, .art = PlaceholderArt::Kind::goal, .borderRadius = 16 });
    picture->setFixedSize(confirmPictureSide, confirmPictureSide);
    column->addWidget(picture, 0, Qt::AlignHCenter);

    // The equal stretches at both ends keep the speaker and the name together in the middle of the
    // row.
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch(1);
    nameRow->addWidget(new Speeker(goal_.displayName()));
    // Markdown is off so that a name containing characters such as * appears exactly as it was
    // typed.
    auto* name = new MarkdownText({ .text = goal_.displayName(),
        .style = KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)),
        .markdown = false });
    name->setObjectName(QStringLiteral("tid_activity_name"));
    nameRow->addWidget(name);
    nameRow->addStretch(1);
    column->addLayout(nameRow);

    // The sentence is put together from two translations around the gem and the number, so this
    // order of parts is the same in every language.
    auto* leftRow = new QHBoxLayout;
    leftRow->setSpacing(6);
    leftRow->addStretch(1);
    leftRow->addWidget(confirmLabel(confirmText("page_goal", "youll_have")));
    leftRow->addWidget(
        new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(KitPalette::brandBlue), confirmGemSize));
    auto* left = confirmLabel(FriendlyTokenGems::toFriendlyPoints(gemsLeft_), KitPalette::brandBlue, true);
    left->setObjectName(QStringLiteral("tid_gems_left"));
    leftRow->addWidget(left);
    leftRow->addWidget(confirmLabel(confirmText("page_goal", "gems_left")));
    leftRow->addStretch(1);
    column->addLayout(leftRow);

    // The label covers the button it is placed in. Making it transparent for the mouse lets a
    // press on the words or the gem count as a press on the button.
    auto* label = new QWidget;
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(12, 0, 12, 0);
    labelRow->setSpacing(6);
    labelRow->addStretch(1);
    labelRow->addWidget(confirmLabel(confirmText("global", "unlock"), KitPalette::white, true));
    labelRow->addWidget(
        new RewardGlyph(RewardGlyph::Kind::gem, KitPalette::color(KitPalette::white), confirmGemSize));
    labelRow->addWidget(confirmLabel(QString::number(goal_.cost()), KitPalette::white, true));
    labelRow->addStretch(1);
    // The button callbacks hold this guarded pointer instead of a bare this: it turns null once
    // the dialog is destroyed, and a late press then does nothing.
    QPointer<UnlockGoalConfirmationDialog> self(this);
    // The wording is passed as a child widget because a gem has to stand between the word and the
    // cost.
    auto* unlock = new ProgressButton(ProgressButton::Params {
        .id = LocKey(QStringLiteral("global"), QStringLiteral("unlock")).joinedKey(),
        .onPressed =
            [self] {
                if (self)
                    BlurredPopup::close(self, QVariant(true));
            },
        .styles = ButtonStyles::PRIMARY(),
        .width = confirmButtonWidth,
        .child = label,
    });
    column->addWidget(unlock, 0, Qt::AlignHCenter);

    auto* hold = new RoundedBox(KitPalette::withAlpha(KitPalette::orange, 0.1), std::nullopt, 8);
    hold->setObjectName(QStringLiteral("goal_hold_note"));
    auto* holdRow = new QHBoxLayout(hold);
    holdRow->setContentsMargins(12, 8, 12, 8);
    // Joins the cost, the lower-cased word for gems and the rest of the sentence: a cost of 30 and
    // the word "Gems" start the note with "30 gems".
    auto* note = confirmLabel(QString::number(goal_.cost()) + QLatin1Char(' ')
        + confirmText("global", "gems").toLower() + QLatin1Char(' ')
        + confirmText("page_goal", "go_on_hold_until_parent_approves"));
    // Without wrapping, a label asks for the width of its whole text on one line, which would
    // stretch the dialog.
    note->setWordWrap(true);
    holdRow->addWidget(note, 1);
    column->addWidget(hold);

    // Sends an explicit false. A caller that must tell this from closing by the title bar has to
    // check that the QVariant is valid first, since an invalid one also converts to false.
    auto* notNow
        = new TextButtonT(LocKey(QStringLiteral("app_rating"), QStringLiteral("not_now")).joinedKey(),
            confirmText("app_rating", "not_now"), [self] {
                if (self)
                    BlurredPopup::close(self, QVariant(false));
            });
    notNow->setObjectName(LocKey(QStringLiteral("app_rating"), QStringLiteral("not_now")).joinedKey());
    column->addWidget(notNow, 0, Qt::AlignHCenter);

    auto* frame = new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = confirmText("page_goal", "unlock_goal_confirmation_title"),
        .child = content,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

// The caller owns the returned dialog, which has no parent yet, and must be ready for null. A
// missing "gemsLeft" converts to 0.
std::unique_ptr<UnlockGoalConfirmationDialog> UnlockGoalConfirmationDialog::makeNamed(
    const GoalsServices& services, const QVariantMap& arguments)
{
    const QString id = arguments.value(QStringLiteral("goalId")).toString();
    // A list that has not arrived yet counts as empty, so it ends in the same warning as an
    // unknown id.
    for (const Goal& goal : services.hub.streams().listOfGoals.currentValue().value_or(QList<Goal> {})) {
        if (goal.id() == id)
            return std::make_unique<UnlockGoalConfirmationDialog>(
                goal, arguments.value(QStringLiteral("gemsLeft")).toDouble());
    }
    services.log.warnN(QStringLiteral("Cannot open UnlockGoalConfirmationDialog: no goal ") + id);
    return nullptr;
}

} // namespace zentavo

#include "moc_unlock_goal_confirmation_dialog.cpp"
