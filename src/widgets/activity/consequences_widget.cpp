/*
 * Shows one row, an icon beside a message, that is thrown away and built again whenever something
 * it depends on may have changed. With a consequence rule id the constructor listens to the
 * profile and rule streams, whose setters store the data and call rebuild(); a clock tick calls it
 * too. rebuild() first asks isOverdue(), then picks a look and a message, and last turns the look
 * into colours and an icon. Without a rule id only the parameters and the time matter, so no
 * stream is used.
 */
#include "widgets/activity/consequences_widget.h"

#include "foundation/clock_source.h"
#include "foundation/enum_traits.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int consequencesIconSize = 32;
constexpr int consequencesBombHeight = 64;
constexpr double consequencesTint = 0.1;
constexpr double consequencesGreenTint = 0.24;
constexpr char32_t consequencesCheckGlyph = 0xe86c;
constexpr char32_t consequencesCrossGlyph = 0xe5c9;
const QString consequencesBombCerise = QStringLiteral("assets/images/gifs/bomb_cerise.gif");
const QString consequencesBombOrange = QStringLiteral("assets/images/gifs/bomb_orange.gif");

QString _loc(const QString& key)
{
    return LocKey(QStringLiteral("consequences_widget"), key).text();
}

} // namespace

ConsequencesWidget::ConsequencesWidget(Services services, Params params, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , p_(std::move(params))
{
    setObjectName(QStringLiteral("ConsequencesWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (p_.consequenceRuleId) {
        HubStreams& streams = s_.hub.streams();
        modesListener_
            = streams.listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
                  if (modes)
                      setListOfModes(*modes);
              });
        rulesListener_
            = streams.listOfModeRules.listen(this, [this](const std::optional<QList<ModeRule>>& rules) {
                  if (rules)
                      setListOfModeRules(*rules);
              });
    }
    // The direct rebuild() below draws the first state at once instead of leaving the panel empty
    // until a tick or a stream value arrives.
    tick_ = ClockSource::aligned(tickMs, this, [this] { rebuild(); });
    rebuild();
}

ConsequencesWidget::~ConsequencesWidget()
{
    // The same test as in the constructor: the handles were only set when there is a rule id, and
    // p_ doesn't change in between.
    if (p_.consequenceRuleId) {
        HubStreams& streams = s_.hub.streams();
        streams.listOfProfiles.removeListener(modesListener_);
        streams.listOfModeRules.removeListener(rulesListener_);
    }
}

// Gets its answer from three checks in order: no slot gives no answer, no creation time counts as
// overdue, and otherwise the activity is on time only if it was made on the day of `now` and the
// slot still has time left. With a slot ending at 18:00, an activity made today is not overdue at
// 17:00, but one made yesterday is, even at 17:00.
std::optional<bool> ConsequencesWidget::isOverdue(const QDateTime& now,
    const std::optional<CalendarTimeSlot>& timeSlot, const std::optional<Timestamp>& createdAt)
{
    if (!timeSlot)
        return std::nullopt;
    if (!createdAt)
        return true;
    const QDateTime created = TimestampExtensions::toDateTime(*createdAt);
    if (TZDateTimeExtensions::isSameDate(created, now) && timeSlot->getTimeLeft(now).first)
        return false;
    return true;
}

void ConsequencesWidget::setListOfModes(const QList<Profile>& modes)
{
    modes_ = modes;
    rebuild();
}

// Keeps just the first rule whose id matches the one in the parameters; the other rules are of no
// use to this panel.
void ConsequencesWidget::setListOfModeRules(const QList<ModeRule>& rules)
{
    for (const ModeRule& rule : rules) {
        if (rule.id() == p_.consequenceRuleId) {
            rule_ = rule;
            rebuild();
            return;
        }
    }
}

QString ConsequencesWidget::text() const
{
    // This is the label's source string, so it can contain HTML such as <b> and escaped
    // characters.
    return text_ ? text_->text() : QString();
}

QString ConsequencesWidget::rowId() const
{
    return row_ ? row_->objectName() : QString();
}

void ConsequencesWidget::rebuild()
{
    // Deleting the row also deletes the label inside it, so both pointers must be cleared
    // together. Resetting everything first means each early return below leaves an empty panel; on
    // the first call row_ is null and the delete does nothing.
    delete row_;
    row_ = nullptr;
    text_ = nullptr;
    look_ = Look::nothing;

    const std::optional<bool> overdue = isOverdue(s_.time.dateTimeNow(), p_.timeSlot, p_.createdAt);
    if (!overdue)
        return;
    QString message;
    QString id;
    // Without a rule, a set completedWithoutRewards wins over noRewards: true gives rewardsLost
    // and false gives rewardsKept, whatever the overdue answer was. Only when it is unset does
    // noRewards lead to a bomb.
    if (!p_.consequenceRuleId) {
        if (p_.completedWithoutRewards)
            look_ = *p_.completedWithoutRewards ? Look::rewardsLost : Look::rewardsKept;
        else if (p_.noRewards.value_or(false))
            look_ = *overdue ? Look::bombOverdue : Look::bombNotYet;
        else
            return;
        // Escaped because the label below renders rich text; a plain "<" or "&" would be read as
        // markup.
        message = _loc(QStringLiteral("NO_REWARDS_IF_NOT_COMPLETED")).toHtmlEscaped();
        id = valueName(ConsequencesType::NO_REWARDS);
    } else {
        // The rule and the profiles come from separate streams in either order, so nothing is
        // drawn until both are there. The setter that runs second completes the row.
        if (!rule_ || !modes_)
            return;
        look_ = *overdue ? Look::bombOverdue : Look::bombNotYet;
        const ConsequencesType kind = rule_->getConsequencesType();
        QStringList blocked;
        for (const Profile& mode : *modes_) {
            if (!mode.id().isEmpty() && rule_->modes().contains(mode.id()))
                blocked.append(mode.displayName());
        }
        // Two blocked modes "Games" and "Videos" give "Games, Videos". The message shows the
        // names, escaped and in bold, only for BLOCK_SOME_MODES, while the id below gets the
        // unescaped names for each kind of rule.
        const QString names = blocked.join(QStringLiteral(", "));
        message = _loc(valueName(kind)).toHtmlEscaped();
        if (kind == ConsequencesType::BLOCK_SOME_MODES)
            message += QStringLiteral(" <b>") + names.toHtmlEscaped() + QStringLiteral("</b>");
        id = valueName(kind) + QLatin1Char('_') + names;
    }

    QColor fill;
    QWidget* icon = nullptr;
    switch (look_) {
    case Look::rewardsLost:
        fill = KitPalette::color(KitPalette::pink, consequencesTint);
        icon = MaterialIconFont::label(
            consequencesCrossGlyph, KitPalette::color(KitPalette::pink), consequencesIconSize);
        break;
    case Look::rewardsKept:
        fill = KitPalette::color(KitPalette::darkGreen, consequencesGreenTint);
        icon = MaterialIconFont::label(
            consequencesCheckGlyph, KitPalette::color(KitPalette::switchGreen), consequencesIconSize);
        break;
    case Look::bombOverdue:
    case Look::bombNotYet: {
        const bool late = look_ == Look::bombOverdue;
        fill = KitPalette::color(late ? KitPalette::pink : KitPalette::orange, consequencesTint);
        auto* bomb = new PlainLabel;
        bomb->setObjectName(late ? QStringLiteral("bomb_cerise") : QStringLiteral("bomb_orange"));
        bomb->setPixmap(ImageU::pixmap(late ? consequencesBombCerise : consequencesBombOrange,
            ImageOptions { .height = consequencesBombHeight }));
        bomb->setFixedHeight(consequencesBombHeight);
        icon = bomb;
        break;
    }
    // The branches above either set another look or return, so this case just completes the
    // switch.
    case Look::nothing:
        return;
    }

    auto* box = new RoundedBox(fill, std::nullopt, 12);
    box->setObjectName(id);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    text_ = new QLabel(message);
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setContentsMargins(0, 8, 0, 8);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(text_);
    row->addWidget(text_, 1);
    row_ = box;
    // The box was made without a parent; adding it to the layout makes this widget its owner,
    // which also holds for the icon and label inside the box.
    layout()->addWidget(row_);
}

} // namespace zentavo

#include "moc_consequences_widget.cpp"
