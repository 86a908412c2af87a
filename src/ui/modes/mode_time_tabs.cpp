#include "ui/modes/mode_time_tabs.h"

#include "foundation/app_constants.h"
#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/time_service.h"
#include "ui/modes/max_mode_time_dialog.h"
#include "ui/modes/mode_slots.h"
#include "ui/modes/time_slot_dialog.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/radio_field.h"
#include "widgets/layout/mv_card.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace zentavo {

namespace {
constexpr qint64 wholeDaySeconds = 86400;
constexpr qint64 twoHoursSeconds = 7200;

QString tabsText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

QWidget* tabsScrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QLabel* tabsLabel(const QString& shown, const QString& id, const KitTextStyle& style)
{
    auto* label = new PlainLabel(shown);
    label->setObjectName(id);
    style.applyTo(label);
    return label;
}

// A weekday card: the header (name and an icon button) over the given lines.
QWidget* tabsDayCard(const QString& day, const QString& title, char32_t glyph, const QString& editId,
    const std::function<void()>& onEdit, const QList<QWidget*>& lines)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->addWidget(tabsLabel(title, QStringLiteral("tid_day_") + day,
                          KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText))),
        1);
    header->addWidget(new ZtIconButton(ZtIconButton::Params {
        .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::brandBlue)),
        .onPressed = onEdit,
        .id = editId,
    }));
    column->addLayout(header);
    for (QWidget* line : lines)
        column->addWidget(line);
    // A box, not the kit's card: a card hands no click to what it holds.
    auto* card
        = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 12);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(content);
    return card;
}

// A radio with its title and description, the whole row one tap area.
class LimitChoice : public QWidget {
public:
    LimitChoice(bool selected, const QString& title, const QString& description, std::function<void()> onTap)
        : onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->addWidget(new RadioField(RadioField::Params {
                           .value = selected,
                           .onChanged =
                               [this](bool on) {
                                   if (on && onTap_)
                                       onTap_();
                               },
                       }),
            0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        auto* titleLabel = new PlainLabel(title);
        KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(titleLabel);
        auto* descriptionLabel = new PlainLabel(description);
        descriptionLabel->setWordWrap(true);
        KitTextStyle::regular(13, KitPalette::color(KitPalette::textGrey)).applyTo(descriptionLabel);
        texts->addWidget(titleLabel);
        texts->addWidget(descriptionLabel);
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
            onTap_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};
} // namespace

const Day& ModeTimeTabs::dayOf(const Allowances& allowances, const QString& key)
{
    static const std::array<const Day& (Allowances::*)() const, 7> getters { &Allowances::mon,
        &Allowances::tue, &Allowances::wed, &Allowances::thu, &Allowances::fri, &Allowances::sat,
        &Allowances::sun };
    const qsizetype index = std::max<qsizetype>(0, ModeSlots::dayKeys().indexOf(key));
    return (allowances.*getters.at(static_cast<size_t>(index)))();
}

Allowances ModeTimeTabs::limitsSet(const Allowances& allowances, const QList<QPair<QString, qint64>>& limits)
{
    std::array<Day, 7> days;
    for (size_t i = 0; i < days.size(); ++i)
        days[i] = dayOf(allowances, ModeSlots::dayKeys().at(static_cast<qsizetype>(i)));
    for (const auto& [key, seconds] : limits) {
        const qsizetype index = ModeSlots::dayKeys().indexOf(key);
        if (index < 0)
            continue;
        const Day& day = days[static_cast<size_t>(index)];
        days[static_cast<size_t>(index)] = Day(seconds, day.maxSeconds(), day.warningSeconds());
    }
    return Allowances(days[0], days[1], days[2], days[3], days[4], days[5], days[6]);
}

Allowances ModeTimeTabs::limitsSwitched(const Allowances& allowances, bool on)
{
    QList<QPair<QString, qint64>> limits;
    for (const QString& key : ModeSlots::dayKeys())
        limits.append({ key, on ? twoHoursSeconds : wholeDaySeconds });
    return limitsSet(allowances, limits);
}

QWidget* ModeTimeTabs::drawTimeSlotsTab(const Profile& mode, const TimeService& time,
    std::function<void(const QString& day)> onEditDay, bool markToday)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mode_access_time_tab"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const QStringList names = AppConstants::DAYS_FULL_MODES();
    const QString today = time.getWeekDayName();
    const Timestamp now = time.now();
    for (int i = 0; i < ModeSlots::dayKeys().size(); ++i) {
        const QString& day = ModeSlots::dayKeys().at(i);
        QString title = names.value(i);
        if (markToday && day == today)
            title += QStringLiteral(" (") + tabsText("date_selection_type", "today").toLower()
                + QLatin1Char(')');
        const QList<TimeSlot> daySlots = mode.getTimeSlots(day);
        QList<QWidget*> lines;
        for (const TimeSlot& slot : daySlots) {
            const QString friendly = slot.toFriendlyString(now);
            lines.append(tabsLabel(friendly, QStringLiteral("tid_day_") + day + QLatin1Char('_') + friendly,
                KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText))));
        }
        column->addWidget(tabsDayCard(
            day, title, daySlots.isEmpty() ? MaterialGlyph::add : MaterialGlyph::edit,
            QStringLiteral("tid_day_") + day + QStringLiteral("_timeslots_edit"),
            [onEditDay, day] {
                if (onEditDay)
                    onEditDay(day);
            },
            lines));
    }
    column->addStretch(1);
    return tabsScrolling(content);
}

QWidget* ModeTimeTabs::drawDailyLimitsTab(const Profile& mode, std::function<void(bool on)> onToggle,
    std::function<void(const QString& day)> onEditDay)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("mode_daily_limits_tab"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* help = new MarkdownText(MarkdownText::Params {
        .text = tabsText("page_mode_detail_view", "mode_daily_limits_help_text"),
    });
    auto* helpBox = new MVCard(MVCard::Params { .child = help,
        .color = KitPalette::withAlpha(KitPalette::brandBlue, 0.08),
        .contentInsets = QMargins(12, 10, 12, 10),
        .borderRadius = 12 });
    helpBox->setObjectName(QStringLiteral("tid_page_description_daily_limit"));
    column->addWidget(helpBox);

    const bool limited = mode.hasTimeLimit();
    const auto choice = [&](bool on, const char* title, const char* description) {
        auto* row = new LimitChoice(on == limited, tabsText("mode_daily_limit", title),
            tabsText("mode_daily_limit", description), [onToggle, on] {
                if (onToggle)
                    onToggle(on);
            });
        TestableWrapper::wrapTestable(row, QStringLiteral("mode_daily_limit::") + QString::fromLatin1(title));
        return row;
    };
    column->addWidget(choice(false, "no_limit_title", "no_limit_description"));
    column->addWidget(choice(true, "set_limit_title", "set_limit_description"));

    if (limited) {
        const QStringList names = AppConstants::DAYS_FULL_MODES();
        for (int i = 0; i < ModeSlots::dayKeys().size(); ++i) {
            const QString& day = ModeSlots::dayKeys().at(i);
            const QString value = tabsText("page_modes_view", "maximum_time") + QStringLiteral(": ")
                + IntExtensions::formatSecondsToHm(dayOf(mode.allowances(), day).limitSeconds());
            column->addWidget(tabsDayCard(day, names.value(i), MaterialGlyph::edit,
                QStringLiteral("tid_day_") + day + QStringLiteral("_edit"),
                [onEditDay, day] {
                    if (onEditDay)
                        onEditDay(day);
                },
                { tabsLabel(value, QStringLiteral("tid_") + day + QStringLiteral("_max_time"),
                    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText))) }));
        }
    }
    column->addStretch(1);
    return tabsScrolling(content);
}

QCoro::Task<std::optional<QList<TimeSlot>>> ModeTimeTabs::editDaySlots(
    QWidget* context, const TimeService& time, Profile mode, QString day)
{
    auto* dialog = new TimeSlotDialog(time, mode.getTimeSlots(day), day);
    auto result = std::make_shared<std::optional<QPair<QStringList, QList<TimeSlot>>>>();
    QObject::connect(dialog, &TimeSlotDialog::saved, dialog,
        [result](const QStringList& days, const QList<TimeSlot>& daySlots) {
            *result = qMakePair(days, daySlots);
        });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(context, dialog);
    co_await std::move(showing);
    if (!*result)
        co_return std::nullopt;
    co_return ModeSlots::replaceDays(mode.timeSlots(), (*result)->first, (*result)->second);
}

QCoro::Task<std::optional<Allowances>> ModeTimeTabs::editDayLimit(QWidget* context, Profile mode, QString day)
{
    auto* dialog = new MaxModeTimeDialog(dayOf(mode.allowances(), day).limitSeconds(), day);
    auto result = std::make_shared<std::optional<QList<QPair<QString, qint64>>>>();
    QObject::connect(dialog, &MaxModeTimeDialog::saved, dialog,
        [result](const QList<QPair<QString, qint64>>& limits) { *result = limits; });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(context, dialog);
    co_await std::move(showing);
    if (!*result)
        co_return std::nullopt;
    co_return limitsSet(mode.allowances(), **result);
}

} // namespace zentavo
