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
    case ModeAvailabilityType::NOT_ALLOWED_TODAY:
        return std::pair(modeRowLoc(QStringLiteral("not_allowed_today")).text(), modeRowRed);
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
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void ModeDetailsRowWidget::setParams(Params params)
{
    params_ = std::move(params);
    rebuild();
}

bool ModeDetailsRowWidget::isShowingTimeSlotsAllowed(ModeAvailabilityType availability)
{
    return availability == ModeAvailabilityType::ALL_GOOD
        || availability == ModeAvailabilityType::NOT_ALLOWED_TODAY
        || availability == ModeAvailabilityType::NOT_ALLOWED_NOW;
}

std::optional<QString> ModeDetailsRowWidget::getTimeLeftTooltip(
    qint64 left, qint64 modeRemaining, qint64 modeLimit)
{
    if (modeRemaining > left)
        return std::nullopt;
    return StringExtensions::inject(modeRowLoc(QStringLiteral("time_left_tooltip_mode")).text(),
        IntExtensions::formatSecondsToHm(modeLimit));
}

qint64 ModeDetailsRowWidget::modeLimit() const
{
    const Profile& mode = params_.modeAllowance.profile();
    if (mode.multiplier() == 0)
        return 86400;
    return mode.allowances().get(timeService_.dateTimeNow()).limitSeconds();
}

qint64 ModeDetailsRowWidget::modeRemaining() const
{
    return std::max<qint64>(
        modeLimit() - TimeBarService::usedSeconds(params_.modeAllowance.getModeSessions()), 0);
}

void ModeDetailsRowWidget::build()
{
    rebuild();
}

void ModeDetailsRowWidget::rebuild()
{
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    column_->addWidget(content_);

    const QDateTime now = timeService_.dateTimeNow();
    const Profile& mode = params_.modeAllowance.profile();
    const QString name = mode.displayName();
    const QList<ModeAllowance::SlotEntry> entries = params_.modeAllowance.getListOfTimeSlots(now);
    QList<ModeAllowance::SlotEntry> current;
    QList<ModeAllowance::SlotEntry> earlier;
    QList<ModeAllowance::SlotEntry> later;
    for (const ModeAllowance::SlotEntry& entry : entries) {
        if (entry.second() == TimeSlotType::PREV)
            earlier.append(entry);
        else if (entry.second() == TimeSlotType::CURRENT)
            current.append(entry);
        else if (entry.second() == TimeSlotType::FUTURE)
            later.append(entry);
    }
    QList<ModeAllowance::SlotEntry> shown = collapsed_ ? QList<ModeAllowance::SlotEntry>() : earlier;
    shown += current;
    if (!collapsed_)
        shown += later;
    else if (current.isEmpty() && !later.isEmpty())
        shown.append(later.first());

    const ModeAvailabilityType availability
        = params_.modeAllowance.getModeAvailabilityType(params_.timeLeftToday, now);
    const bool showSlots = isShowingTimeSlotsAllowed(availability);
    if (const auto label = availabilityLabel(availability, entries)) {
        auto* warning = new WarningLabel(label->first, label->second, std::nullopt,
            Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("tid_availability_") + name + QLatin1Char('_') + textForm(availability), content_);
        rows->addWidget(warning);
        if (showSlots)
            rows->addSpacing(8);
    }
    if (!showSlots)
        return;

    const bool anyCurrentShown = !current.isEmpty();
    bool futureSeen = false;
    for (int i = 0; i < shown.size(); ++i) {
        const bool firstShownFuture = !futureSeen && shown.at(i).second() == TimeSlotType::FUTURE;
        futureSeen = futureSeen || firstShownFuture;
        addSlotRow(i, shown.at(i), firstShownFuture, anyCurrentShown);
    }

    const QColor modeColour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    std::optional<QString> linkKey;
    std::optional<qint64> linkGlyph;
    QString linkSuffix;
    if (collapsed_ && shown.size() < entries.size()) {
        linkKey = shown.isEmpty() ? QStringLiteral("show_all_timeslots") : QStringLiteral("show_all");
        linkGlyph = MaterialGlyph::keyboardArrowDown;
        linkSuffix = QStringLiteral("_show_all");
    } else if (!collapsed_) {
        linkKey = QStringLiteral("hide_all");
        linkGlyph = MaterialGlyph::keyboardArrowUp;
        linkSuffix = QStringLiteral("_hide_all");
    }
    if (!linkKey)
        return;
    auto* link = new QWidget;
    auto* linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(4);
    linkRow->addWidget(
        modeRowText(modeRowLoc(*linkKey).text(), KitTextStyle::boldFace(14, modeColour), std::nullopt, link));
    linkRow->addWidget(MaterialIconFont::label(*linkGlyph, modeColour, 18, link));
    linkRow->addStretch();
    auto* tap = new InkWellT(
        link, [this] { updState([this] { collapsed_ = !collapsed_; }); },
        QStringLiteral("tid_mode_time_slot_") + name + linkSuffix, content_);
    tap->setBorderRadius(8);
    rows->addSpacing(8);
    rows->addWidget(tap);
}

void ModeDetailsRowWidget::addSlotRow(
    int index, const ModeAllowance::SlotEntry& entry, bool firstShownFuture, bool anyCurrentShown)
{
    const QDateTime now = timeService_.dateTimeNow();
    const qint64 daySecond = timeService_.nowAsDaySeconds();
    const Profile& mode = params_.modeAllowance.profile();
    const QString name = mode.displayName();
    const QString slotId
        = QStringLiteral("tid_mode_time_slot_") + name + QLatin1Char('_') + QString::number(index);
    const QColor modeColour = QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor));
    const TimeSlot& slot = entry.third();
    const qint64 remaining = modeRemaining();
    const qint64 effectiveLeft = std::min(params_.timeLeftToday.first, remaining);
    const qint64 left = std::min(effectiveLeft, slot.remainTimeTillEndInSeconds(daySecond));
    const std::optional<QString> tooltip = getTimeLeftTooltip(left, remaining, modeLimit());
    const bool currentEntry = params_.currentModeId == mode.id() && entry.second() == TimeSlotType::CURRENT;

    auto* row = new QWidget(content_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (currentEntry)
        line->addWidget(MaterialIconFont::label(MaterialGlyph::arrowCircleRight, modeColour, 24, row));
    const KitTextStyle slotStyle
        = currentEntry ? KitTextStyle::boldFace(14, modeRowDark) : KitTextStyle::regular(14, modeRowDark);
    line->addWidget(
        modeRowText(slot.toFriendlyString(Timestamp::fromDateTime(now)), slotStyle, slotId, row), 1);
    if (currentEntry) {
        const QString hm = IntExtensions::formatSecondsToHm(left);
        const QColor colour = params_.isEndingSoon ? modeRowRed : modeColour;
        const QString key = params_.isEndingSoon ? QStringLiteral("up_in") : QStringLiteral("time_left");
        line->addWidget(modeRowText(StringExtensions::inject(modeRowLoc(key).text(), hm),
            KitTextStyle::boldFace(14, colour), slotId + QLatin1Char('_') + key, row));
        if (tooltip)
            line->addWidget(modeRowHelp(*tooltip, colour, row));
    }
    if (!anyCurrentShown && firstShownFuture) {
        const QString hm = IntExtensions::formatSecondsToHm(slot.remainTimeTillStartInSeconds(daySecond));
        line->addWidget(
            modeRowText(StringExtensions::inject(modeRowLoc(QStringLiteral("available_in")).text(), hm),
                KitTextStyle::boldFace(14, modeRowRed),
                QStringLiteral("tid_mode_time_slot_") + name + QStringLiteral("_available_in"), row));
    }
    static_cast<QVBoxLayout*>(content_->layout())->addWidget(row);
}

} // namespace zentavo

#include "moc_mode_details_row_widget.cpp"
