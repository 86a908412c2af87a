/*
 * Lays out the details of one mode: a warning about its availability, its time slots and a link
 * that expands or collapses them. whatIsShown() first works out a plain value from the parameters,
 * the clock and the collapsed state; rebuild() then compares it with the last one and replaces the
 * widgets only when it differs. The constructor, setParams() and build() all go through rebuild(),
 * so anything that affects the look has to be part of that value.
 */
#include "widgets/mode/mode_details_row_widget.h"

#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "services/time_bar_service.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace zentavo {

namespace {
LocKey modeRowLoc(const QString& key)
{
    return LocKey(QStringLiteral("switch_mode"), key);
}

const QColor modeRowRed = QColor::fromRgba(0xFFF8290D);
const QColor modeRowGreen = QColor::fromRgba(0xFF9CCB3B);
const QColor modeRowDark = QColor::fromRgba(0xFF1F2A37);

// The availability label's text and colour; nothing for ALL_GOOD.
std::optional<std::pair<QString, QColor>> availabilityLabel(
    ModeAvailabilityType availability, const QList<ModeAllowance::SlotEntry>& entries)
{
    // The text of the first slot entry, empty when there are no entries or it carries none. Only
    // the two temporary cases use it; the others have fixed translated texts.
    const QString firstReason = entries.isEmpty() ? QString() : entries.first().first().value_or(QString());
    switch (availability) {
    case ModeAvailabilityType::TEMP_ALLOWED:
        return std::pair(firstReason, modeRowGreen);
    case ModeAvailabilityType::TEMP_RESTRICTED:
        return std::pair(firstReason, modeRowRed);
    case ModeAvailabilityType::NOT_ENOUGHT_TOKENS:
        return std::pair(modeRowLoc(QStringLiteral("not_enought_tokens")).text(), modeRowRed);
    case ModeAvailabilityType::TODAY_TIME_EXCEEDED:
        return std::pair(modeRowLoc(QStringLiteral("out_of_avatar_time_new")).text(), modeRowRed);
    case ModeAvailabilityType::MODE_TIME_EXCEEDED:
        return std::pair(modeRowLoc(QStringLiteral("out_of_mode_time")).text(), modeRowRed);
    case ModeAvailabilityType::DISABLED_FOR_ALL:
        return std::pair(modeRowLoc(QStringLiteral("disabled_for_all")).text(), modeRowRed);
    case ModeAvailabilityType::DISABLED_FOR_USER:
        return std::pair(modeRowLoc(QStringLiteral("disabled_for_user")).text(), modeRowRed);
    case ModeAvailabilityType::NOT_ALLOWED_TODAY: {
        // Today's windows are over (evening after the last one): "not today" would read as if
        // the mode had none today.
        const bool over = std::any_of(entries.begin(), entries.end(),
            [](const ModeAllowance::SlotEntry& entry) { return entry.second() == TimeSlotType::PREV; });
        return std::pair(
            modeRowLoc(over ? QStringLiteral("over_for_today") : QStringLiteral("not_allowed_today")).text(),
            modeRowRed);
    }
    case ModeAvailabilityType::NOT_ALLOWED_NOW:
        return std::pair(modeRowLoc(QStringLiteral("not_allowed_now")).text(), modeRowRed);
    case ModeAvailabilityType::ALL_GOOD:
        break;
    }
    return std::nullopt;
}

QLabel* modeRowText(
    const QString& text, const KitTextStyle& style, const std::optional<QString>& id, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    // Plain text keeps a character such as < in a text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    TestableWrapper::wrapTestable(label, id);
    return label;
}

// A 20 px help icon in `colour` whose tooltip opens on hover and on a tap.
QWidget* modeRowHelp(const QString& tooltip, const QColor& colour, QWidget* parent)
{
    QLabel* help = MaterialIconFont::label(MaterialGlyph::helpOutline, colour, 20, parent);
    help->setObjectName(QStringLiteral("mode_time_left_help"));
    help->setToolTip(tooltip);
    return help;
}
} // namespace

ModeDetailsRowWidget::ModeDetailsRowWidget(
    Params params, const TimeService& timeService, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , params_(std::move(params))
    , timeService_(timeService)
{
    // The column must exist before rebuild(), which adds the content to it.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ModeDetailsRowWidget::setParams(Params params)
{
    // The collapsed state is not part of the parameters, so an expanded list stays expanded when
    // new ones arrive.
    params_ = std::move(params);
    rebuild();
}

bool ModeDetailsRowWidget::isShowingTimeSlotsAllowed(ModeAvailabilityType availability)
{
    // In these cases the slots tell when the mode can be used. In the others the warning stands
    // alone, without slots or link.
    return availability == ModeAvailabilityType::ALL_GOOD
        || availability == ModeAvailabilityType::NOT_ALLOWED_TODAY
        || availability == ModeAvailabilityType::NOT_ALLOWED_NOW;
}

std::optional<QString> ModeDetailsRowWidget::getTimeLeftTooltip(
    qint64 left, qint64 modeRemaining, qint64 modeLimit)
{
    // The tooltip explains the time left only when the mode's own limit is what bounds it. With
    // 1800 seconds left and 3600 remaining for the mode, something else ends sooner and there is
    // none; with 3600 for both and a limit of 7200, it names the limit of two hours.
    if (modeRemaining > left)
        return std::nullopt;
    return StringExtensions::inject(modeRowLoc(QStringLiteral("time_left_tooltip_mode")).text(),
        IntExtensions::formatSecondsToHm(modeLimit));
}

qint64 ModeDetailsRowWidget::modeLimit() const
{
    const Profile& mode = params_.modeAllowance.profile();
    // A multiplier of zero bypasses the allowance table and gives a full day, 86400 seconds.
    if (mode.multiplier() == 0)
        return 86400;
    return mode.allowances().get(timeService_.dateTimeNow()).limitSeconds();
}

qint64 ModeDetailsRowWidget::modeRemaining() const
{
    // Use beyond the limit counts as nothing left: a limit of 3600 with 4000 used gives 0, not
    // -400.
    return std::max<qint64>(
        modeLimit() - TimeBarService::usedSeconds(params_.modeAllowance.getModeSessions()), 0);
}

void ModeDetailsRowWidget::build()
{
    rebuild();
}

// The texts, colours and test ids of the row, worked out from the parameters and the clock.
struct ModeDetailsRowWidget::Shown {
    // Equality is what rebuild() decides by, so a new property that changes the look must be a
    // compared field here or in the structs below, or its change will not reach the screen.
    struct Text {
        QString text;
        QColor colour;
        bool bold = false;
        std::optional<QString> id;
        bool operator==(const Text&) const = default;
    };
    struct Slot {
        // The arrow of the slot the child is in now, in the mode's colour.
        std::optional<QColor> arrow;
        Text time;
        // Set together with the arrow, for the slot in use; the tooltip below is set only along
        // with it.
        std::optional<Text> left;
        // The help icon's tooltip; in the colour of the time left.
        std::optional<QString> help;
        std::optional<Text> availableIn;
        bool operator==(const Slot&) const = default;
    };
    struct Link {
        Text text;
        char32_t glyph = 0;
        QString id;
        bool operator==(const Link&) const = default;
    };
    // The availability warning: text, colour, id.
    std::optional<std::tuple<QString, QColor, QString>> warning;
    // When false, slotRows and link stay empty.
    bool showSlots = false;
    QList<Slot> slotRows;
    std::optional<Link> link;
    bool operator==(const Shown&) const = default;
};

ModeDetailsRowWidget::Shown ModeDetailsRowWidget::whatIsShown() const
{
    Shown shown;
    const QDateTime now = timeService_.dateTimeNow();
    const qint64 daySecond = timeService_.nowAsDaySeconds();
    const Profile& mode = params_.modeAllowance.profile();
    const QString name = mode.displayName();
    const QList<ModeAllowance::SlotEntry> entries = params_.modeAllowance.getListOfTimeSlots(now);
    QList<ModeAllowance::SlotEntry> current;
    QList<ModeAllowance::SlotEntry> earlier;
    QList<ModeAllowance::SlotEntry> later;
    // Sorting into three groups fixes the display order as past, current, future, and keeps the
    // given order within each group.
    for (const ModeAllowance::SlotEntry& entry : entries) {
        if (entry.second() == TimeSlotType::PREV)
            earlier.append(entry);
        else if (entry.second() == TimeSlotType::CURRENT)
            current.append(entry);
        else if (entry.second() == TimeSlotType::FUTURE)
            later.append(entry);
    }
    // Expanded, all three groups are listed. Collapsed, only the current slots are, or the next
    // future one when none is current. With two past, one current and three future slots that
    // makes six rows against one; with only past slots the collapsed list is empty.
    QList<ModeAllowance::SlotEntry> listed = collapsed_ ? QList<ModeAllowance::SlotEntry>() : earlier;
    listed += current;
    if (!collapsed_)
        listed += later;
    else if (current.isEmpty() && !later.isEmpty())
        listed.append(later.first());

    const ModeAvailabilityType availability
        = params_.modeAllowance.getModeAvailabilityType(params_.timeLeftToday, now);
    shown.showSlots = isShowingTimeSlotsAllowed(availability);
    // The availability is part of the test id, so the id changes with the reason shown.
    if (const auto label = availabilityLabel(availability, entries))
        shown.warning = std::tuple(label->first, label->second,
            QStringLiteral("tid_availability_") + name + QLatin1Char('_') + textForm(availability));
    if (!shown.showSlots)
        return shown;

    // The stored number is read as alpha, red, green and blue; fromRgba keeps the alpha, which the
    // plain QColor constructor would drop.
    const QColor modeColour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    const bool anyCurrentShown = !current.isEmpty();
    const qint64 remaining = modeRemaining();
    // The day's time and the mode's own time both apply, so the smaller one counts. The end of the
    // slot is taken into account for each row below.
    const qint64 effectiveLeft = std::min(params_.timeLeftToday.first, remaining);
    bool futureSeen = false;
    for (int i = 0; i < listed.size(); ++i) {
        const ModeAllowance::SlotEntry& entry = listed.at(i);
        // True for one row at most, the first future one, because futureSeen is set right after.
        const bool firstShownFuture = !futureSeen && entry.second() == TimeSlotType::FUTURE;
        futureSeen = futureSeen || firstShownFuture;
        // The number is the position in the displayed list, not in all the slots. After two past
        // slots, the current one is 0 when collapsed and 2 when expanded.
        const QString slotId
            = QStringLiteral("tid_mode_time_slot_") + name + QLatin1Char('_') + QString::number(i);
        const TimeSlot& slot = entry.third();
        // The slot being current is not enough; this mode must also be the one in use. Otherwise
        // the current slot is listed without arrow, bold text or time left.
        const bool currentEntry
            = params_.currentModeId == mode.id() && entry.second() == TimeSlotType::CURRENT;
        Shown::Slot row;
        row.time = { slot.toFriendlyString(Timestamp::fromDateTime(now)), modeRowDark, currentEntry, slotId };
        if (currentEntry) {
            row.arrow = modeColour;
            // With 5400 seconds left today, 3600 for the mode and 1800 until the slot ends, this
            // gives 1800. As the mode still has more than that, no tooltip is made.
            const qint64 left = std::min(effectiveLeft, slot.remainTimeTillEndInSeconds(daySecond));
            const QString hm = IntExtensions::formatSecondsToHm(left);
            // The key picks the text and also ends the test id, so the id differs once the end is
            // near.
            const QString key = params_.isEndingSoon ? QStringLiteral("up_in") : QStringLiteral("time_left");
            row.left = Shown::Text { StringExtensions::inject(modeRowLoc(key).text(), hm),
                params_.isEndingSoon ? modeRowRed : modeColour, true, slotId + QLatin1Char('_') + key };
            row.help = getTimeLeftTooltip(left, remaining, modeLimit());
        }
        // The waiting time is given only when no slot is current, and only for the nearest future
        // row.
        if (!anyCurrentShown && firstShownFuture) {
            const QString hm = IntExtensions::formatSecondsToHm(slot.remainTimeTillStartInSeconds(daySecond));
            row.availableIn = Shown::Text {
                StringExtensions::inject(modeRowLoc(QStringLiteral("available_in")).text(), hm), modeRowRed,
                true, QStringLiteral("tid_mode_time_slot_") + name + QStringLiteral("_available_in")
            };
        }
        shown.slotRows.append(row);
    }

    std::optional<QString> linkKey;
    char32_t linkGlyph = 0;
    QString linkSuffix;
    // Collapsed, the link appears only if some slots are hidden, and its wording depends on
    // whether any row is visible above it. Expanded, it is offered whatever the number of slots,
    // so that the list can always be closed again.
    if (collapsed_ && listed.size() < entries.size()) {
        linkKey = listed.isEmpty() ? QStringLiteral("show_all_timeslots") : QStringLiteral("show_all");
        linkGlyph = MaterialGlyph::keyboardArrowDown;
        linkSuffix = QStringLiteral("_show_all");
    } else if (!collapsed_) {
        linkKey = QStringLiteral("hide_all");
        linkGlyph = MaterialGlyph::keyboardArrowUp;
        linkSuffix = QStringLiteral("_hide_all");
    }
    // The glyph and suffix are set in the same branches as the key, so they are valid whenever it
    // is.
    if (linkKey)
        shown.link = Shown::Link { { modeRowLoc(*linkKey).text(), modeColour, true, std::nullopt }, linkGlyph,
            QStringLiteral("tid_mode_time_slot_") + name + linkSuffix };
    return shown;
}

void ModeDetailsRowWidget::rebuild()
{
    auto shown = std::make_shared<const Shown>(whatIsShown());
    // An equal result leaves the widgets in place, so repeated updates do not recreate them.
    if (content_ && shown_ && *shown_ == *shown)
        return;
    shown_ = shown;
    if (content_) {
        column_->removeWidget(content_);
        // The old content may hold the link whose tap led here, so deleting it at once would
        // destroy a widget whose handler is still running. It is hidden because it would otherwise
        // stay visible until the event loop deletes it.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    column_->addWidget(content_);

    if (shown->warning) {
        const auto& [text, colour, id] = *shown->warning;
        rows->addWidget(
            new WarningLabel(text, colour, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter, id, content_));
        // The gap is added only if slots follow, so a lone warning has no empty space below it.
        if (shown->showSlots)
            rows->addSpacing(8);
    }
    // content_ is already in place at this point, so the next rebuild has something to compare and
    // replace.
    if (!shown->showSlots)
        return;
    addSlotRows(*shown, rows);
    if (!shown->link)
        return;
    const Shown::Link& link = *shown->link;
    auto* linkBox = new QWidget;
    auto* linkRow = new QHBoxLayout(linkBox);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(4);
    linkRow->addWidget(
        modeRowText(link.text.text, KitTextStyle::boldFace(14, link.text.colour), std::nullopt, linkBox));
    linkRow->addWidget(MaterialIconFont::label(link.glyph, link.text.colour, 18, linkBox));
    linkRow->addStretch();
    // The state is flipped through updState() because the rows change only when whatIsShown()
    // reads collapsed_ again.
    auto* tap = new InkWellT(
        linkBox, [this] { updState([this] { collapsed_ = !collapsed_; }); }, link.id, content_);
    tap->setBorderRadius(8);
    rows->addSpacing(8);
    rows->addWidget(tap);
}

void ModeDetailsRowWidget::addSlotRows(const Shown& shown, QVBoxLayout* rows)
{
    const auto text = [](const Shown::Text& t, QWidget* parent) {
        return modeRowText(t.text,
            t.bold ? KitTextStyle::boldFace(14, t.colour) : KitTextStyle::regular(14, t.colour), t.id,
            parent);
    };
    for (const Shown::Slot& slot : shown.slotRows) {
        // Each row belongs to content_ and goes with it when the content is replaced.
        auto* row = new QWidget(content_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        if (slot.arrow)
            line->addWidget(MaterialIconFont::label(MaterialGlyph::arrowCircleRight, *slot.arrow, 24, row));
        // The stretch gives the slot's time the spare width and pushes the texts after it to the
        // right edge.
        line->addWidget(text(slot.time, row), 1);
        if (slot.left) {
            line->addWidget(text(*slot.left, row));
            // Checked inside the time left because the icon takes its colour from it.
            if (slot.help)
                line->addWidget(modeRowHelp(*slot.help, slot.left->colour, row));
        }
        if (slot.availableIn)
            line->addWidget(text(*slot.availableIn, row));
        rows->addWidget(row);
    }
}

} // namespace zentavo

#include "moc_mode_details_row_widget.cpp"
