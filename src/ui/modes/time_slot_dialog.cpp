#include "ui/modes/time_slot_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/time_of_day_extensions.h"
#include "ui/modes/mode_slots.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/time_field.h"
#include "widgets/layout/divider.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/recurrence/day_button_grid.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString slotDialogPage = QStringLiteral("time_slot_dialog");

QString slotDialogText(const char* key)
{
    return LocKey(slotDialogPage, QString::fromLatin1(key)).text();
}

QString slotDialogKey(const char* key)
{
    return slotDialogPage + QStringLiteral("::") + QString::fromLatin1(key);
}

void clearSlotRows(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearSlotRows(inner);
        }
        delete item;
    }
}

QList<DayButtonGrid::Cell> slotDayCells()
{
    QList<DayButtonGrid::Cell> cells;
    for (const QString& day : ModeSlots::dayKeys())
        cells.append(DayButtonGrid::Cell {
            .label = LocKey(QStringLiteral("app_constants"), day).text(), .entry = day });
    return cells;
}
} // namespace

TimeSlotDialog::TimeSlotDialog(
    const TimeService& time, QList<TimeSlot> daySlots, const QString& day, QWidget* parent)
    : QWidget(parent)
    , time_(time)
    , timeSlots_(std::move(daySlots))
    , days_ { day }
    , availability_(Availability::TIME_RANGE)
{
    setObjectName(QStringLiteral("TimeSlotDialog"));
    // As wide as the kit's confirmations, with room between its fields and its buttons.
    setMinimumWidth(DialogMetrics::smallDialogWidth);
    const bool givenEmpty = timeSlots_.isEmpty();
    for (const TimeSlot& slot : timeSlots_) {
        if (slot.isAllDay())
            availability_ = Availability::AVAILABLE_24_HOURS;
    }

    form_ = new FormContainer;
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 8, 0, DialogMetrics::smallDialogButtonsGap);
    column->setSpacing(8);
    column->addWidget(new InputDropdownField<Availability>(InputDropdownField<Availability>::Params {
        .id = slotDialogKey("availability"),
        .label = slotDialogText("availability"),
        .items = { Availability::TIME_RANGE, Availability::AVAILABLE_24_HOURS },
        .value = availability_,
        .onChanged =
            [this](const std::optional<Availability>& chosen) {
                if (chosen)
                    setAvailability(*chosen);
            },
        .itemLabel = [](const Availability& value) { return AvailabilityExtension::title(value); },
    }));
    rows_ = new QVBoxLayout;
    rows_->setSpacing(4);
    column->addLayout(rows_);
    column->addWidget(new Divider({ .margin = 1 }));
    column->addWidget(new PlainLabel(
        LocKey(QStringLiteral("add_time_slot_dialogue"), QStringLiteral("apply_to_days")).text()));
    dayButtons_ = new DayButtonGrid(DayButtonGrid::Params {
        .cells = slotDayCells(),
        .chosen = days_,
        .idForm = DayButtonGrid::IdForm::tuple,
        .onTap = [this](const QString& entry) { toggleDay(entry); },
    });
    column->addWidget(dayButtons_);
    column->addStretch(1);

    auto* close = new ZtIconButton(ZtIconButton::Params {
        .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::color(KitPalette::darkText)),
        .onPressed = [this] { BlurredPopup::close(this); },
        .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("close")).text(),
    });
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = slotDialogText(givenEmpty ? "dialog_title_add" : "dialog_title_edit"),
        .child = form_,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            QList<TimeSlot> withDays;
            for (const TimeSlot& slot : timeSlots_)
                withDays.append(slot.copyWith(TimeSlot::Changes { .days = days_ }));
            timeSlots_ = ModeSlots::mergeOverlapping(withDays);
            const QStringList days = days_;
            const QList<TimeSlot> daySlots = timeSlots_;
            Q_EMIT saved(days, daySlots);
            BlurredPopup::close(this);
            co_return Outcome<void>::success();
        },
        .validation = [this] { return form_->validate(); },
        .titleTrailing = close,
        .showCancel = true,
        .maxWidth = 520,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    rebuild();
}

std::optional<QString> TimeSlotDialog::endTimeError(const TimeSlot& slot, const QTime& end)
{
    const qint64 seconds = end.hour() * 3600LL + end.minute() * 60LL;
    if (seconds != 0 && slot.startTimeInSeconds() >= seconds)
        return LocKey(QStringLiteral("app_constants"), QStringLiteral("error_message_compare_time")).text();
    return std::nullopt;
}

void TimeSlotDialog::setAvailability(Availability availability)
{
    availability_ = availability;
    if (availability == Availability::AVAILABLE_24_HOURS) {
        timeSlots_ = { TimeSlot() };
    } else {
        QList<TimeSlot> ranges;
        for (const TimeSlot& slot : timeSlots_) {
            if (!slot.isAllDay())
                ranges.append(slot);
        }
        timeSlots_ = ranges;
    }
    rebuild();
}

void TimeSlotDialog::toggleDay(const QString& day)
{
    if (days_.contains(day))
        days_.removeAll(day);
    else
        days_.append(day);
    dayButtons_->setChosen(days_);
    if (ProgressButton* save = frame_->saveButton())
        save->setVisible(!days_.isEmpty());
}

void TimeSlotDialog::rebuild()
{
    clearSlotRows(rows_);
    if (timeSlots_.isEmpty()) {
        rows_->addWidget(new WarningLabel(slotDialogText("not_available_at_selected_days"),
            KitPalette::color(KitPalette::errorRed), std::nullopt, Qt::AlignCenter,
            slotDialogKey("not_available_at_selected_days")));
    }
    if (availability_ != Availability::AVAILABLE_24_HOURS) {
        QPointer<TimeSlotDialog> self(this);
        for (int i = 0; i < timeSlots_.size(); ++i) {
            const TimeSlot& slot = timeSlots_.at(i);
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto* start = new TimeField(
                TimeField::Params {
                    .label = slotDialogText("start_from"),
                    .value = slot.startTime(),
                    .onChanged =
                        [self, i](const QTime& picked) {
                            if (!self || i >= self->timeSlots_.size())
                                return;
                            self->timeSlots_[i] = self->timeSlots_.at(i).copyWith(TimeSlot::Changes {
                                .startTime = TimeOfDayExtensions::formatWithSeconds(picked) });
                            self->rebuild();
                        },
                },
                time_);
            start->setObjectName(QStringLiteral("time_slot_start_") + QString::number(i));
            auto* end = new TimeField(
                TimeField::Params {
                    .label = slotDialogText("end_time"),
                    .value = slot.endTime(),
                    .onChanged =
                        [self, i](const QTime& picked) {
                            if (!self || i >= self->timeSlots_.size())
                                return;
                            self->timeSlots_[i] = self->timeSlots_.at(i).copyWith(TimeSlot::Changes {
                                .endTime = TimeOfDayExtensions::formatWithSeconds(picked) });
                            self->rebuild();
                        },
                    .validator = [self, i](const QTime& picked) -> std::optional<QString> {
                        if (!self || i >= self->timeSlots_.size())
                            return std::nullopt;
                        return endTimeError(self->timeSlots_.at(i), picked);
                    },
                },
                time_);
            end->setObjectName(QStringLiteral("time_slot_end_") + QString::number(i));
            auto* remove = new ZtIconButton(ZtIconButton::Params {
                .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::errorRed)),
                .onPressed =
                    [self, i] {
                        if (!self || i >= self->timeSlots_.size())
                            return;
                        self->timeSlots_.removeAt(i);
                        self->rebuild();
                    },
                .tooltip = LocKey(QStringLiteral("global"), QStringLiteral("delete")).text(),
                .id = QStringLiteral("time_slot_delete_") + QString::number(i),
            });
            line->addWidget(start, 1);
            line->addWidget(end, 1);
            line->addWidget(remove, 0, Qt::AlignVCenter);
            rows_->addWidget(row);
        }
        const char* addKey = timeSlots_.isEmpty() ? "add_item" : "add_one_more_item";
        auto* addRow = new QWidget;
        auto* addLine = new QHBoxLayout(addRow);
        addLine->setContentsMargins(0, 4, 0, 4);
        auto* icon = new PlainLabel;
        icon->setPixmap(
            KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue), 20).pixmap(20, 20));
        addLine->addWidget(icon);
        auto* label = new PlainLabel(slotDialogText(addKey));
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::brandBlue)).applyTo(label);
        addLine->addWidget(label);
        addLine->addStretch(1);
        auto* add = new InkWellT(
            addRow,
            [self] {
                if (!self)
                    return;
                self->timeSlots_.append(
                    TimeSlot({}, QStringLiteral("22:00:00"), QString(), QStringLiteral("06:00:00")));
                self->rebuild();
            },
            slotDialogKey(addKey));
        rows_->addWidget(add);
    }
    if (ProgressButton* save = frame_ ? frame_->saveButton() : nullptr)
        save->setVisible(!days_.isEmpty());
}

} // namespace zentavo

#include "moc_time_slot_dialog.cpp"
