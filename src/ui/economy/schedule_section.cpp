/*
 * Shows the schedule picked for a balance dialog and can ask the user for another. setCalendars()
 * turns a list of calendars into the summary and the optional end line, while summary() and
 * endText() read the result back from the labels. choose() is separate from the card: it is
 * static, changes no label, and hands the new list to its caller, who passes it to setCalendars()
 * to show it.
 */
#include "ui/economy/schedule_section.h"

#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "model/calendar_meta_type.h"
#include "widgets/buttons/styled_section_button.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {

// Material icon event.
constexpr qint64 eventGlyph = 0xe878;
const QString endsPrefix = QStringLiteral("Ends ");

} // namespace

ScheduleSection::ScheduleSection(
    const QString& id, const TimeService& time, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , time_(time)
{
    auto* title
        = new PlainLabel(LocKey(QStringLiteral("manage_schedule_view"), QStringLiteral("title")).text());
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    summary_ = new PlainLabel;
    summary_->setObjectName(QStringLiteral("tid_schedule_summary"));
    summary_->setWordWrap(true);
    KitTextStyle::regular(13, KitPalette::color(KitPalette::descriptionGrey)).applyTo(summary_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledSectionButton(StyledSectionButton::Params {
        .id = id,
        .icon = eventGlyph,
        .children = { title, summary_ },
        .onTap = std::move(onTap),
    }));
    ends_ = new PlainLabel(this);
    ends_->setObjectName(QStringLiteral("tid_schedule_end_time"));
    KitTextStyle::regular(12, KitPalette::color(KitPalette::descriptionGrey)).applyTo(ends_);
    column->addWidget(ends_);
    // Starts as "instant", with the end line hidden, until a list is set.
    setCalendars({});
}

void ScheduleSection::setCalendars(const QList<Calendar>& calendars)
{
    if (calendars.isEmpty()) {
        summary_->setText(LocKey(QStringLiteral("mobile_change_balance"), QStringLiteral("instant")).text());
        ends_->clear();
        ends_->hide();
        return;
    }
    // Just the first calendar is described; further ones in the list do not change the card.
    const Calendar& first = calendars.first();
    summary_->setText(first.prettyTitle(time_.now(), false));
    // The end line needs both an end date and a recurrence. A single event with an end date, or a
    // repeating one without, leaves the line empty and hidden.
    const bool ends = first.endDate() && first.recurrenceType() != RecurrenceType::NONE;
    ends_->setText(ends ? endsPrefix
                + TZDateTimeExtensions::toDayOfTheWeekPlusFriendlyDate(
                    first.endDate()->toDateTime(), time_.dateTimeNow())
                        : QString());
    ends_->setVisible(ends);
}

QString ScheduleSection::summary() const
{
    return summary_->text();
}

QString ScheduleSection::endText() const
{
    // isHidden() tells whether the label itself was hidden, so the text can be read even before
    // the dialog around it is on screen.
    return ends_->isHidden() ? QString() : ends_->text();
}

QCoro::Task<std::optional<QList<Calendar>>> ScheduleSection::choose(
    QWidget* context, QString title, std::optional<Calendar> calendar)
{
    QVariantMap arguments { { QStringLiteral("title"), title } };
    if (calendar)
        arguments.insert(QStringLiteral("calendar"), QVariant::fromValue(*calendar));
    QCoro::Task<std::optional<QVariant>> opening = ScreenOpeners::shared().openView(
        context, scheduleDialog, arguments, ScreenOpeners::Presentation::modalSheet);
    const std::optional<QVariant> result = co_await std::move(opening);
    // Closing without a result and a result that cannot become a list of calendars both give
    // nullopt. An empty list passes through as a real answer, so callers must test the optional
    // and not the length of the list.
    if (!result || !result->canConvert<QList<Calendar>>())
        co_return std::nullopt;
    co_return result->value<QList<Calendar>>();
}

} // namespace zentavo

#include "moc_schedule_section.cpp"
