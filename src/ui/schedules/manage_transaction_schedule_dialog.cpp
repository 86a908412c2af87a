/*
 * Wraps one ScheduleDateSection in a titled sheet with cancel and save buttons and reports the
 * result both as a signal and as the popup's result. The section holds the schedule being edited
 * and draws its own errors, so the dialog keeps no copy and reads the section's schedule when save
 * runs.
 */
#include "ui/schedules/manage_transaction_schedule_dialog.h"

#include "foundation/variant_record.h"
#include "model/calendar_meta_type.h"
#include "ui/schedules/schedule_date_section.h"
#include "ui/schedules/schedule_sheet_frame.h"
#include "ui/schedules/schedules_services.h"
#include "widgets/overlay/blurred_popup.h"

#include <QVBoxLayout>

namespace zentavo {

ManageTransactionScheduleDialog::ManageTransactionScheduleDialog(const SchedulesServices& services,
    const QString& title, std::optional<Calendar> schedule, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ManageTransactionScheduleDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    date_
        = new ScheduleDateSection(ScheduleDateSection::Use::transaction, services.time, std::move(schedule));
    column->addWidget(date_);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScheduleSheetFrame(ScheduleSheetFrame::Params {
        .title = title,
        .body = body,
        .cancelId = QStringLiteral("tid_btn_cancel_transaction_schedule"),
        .saveId = QStringLiteral("tid_btn_save_transaction_schedule"),
        .onClose =
            [this] {
                Q_EMIT dismissed();
                BlurredPopup::close(this);
            },
        .onSave = [this] { save(); },
    }));
}

// A missing title reads as empty text. The view is made without a parent, so the caller owns it
// until it hands it on.
std::unique_ptr<ManageTransactionScheduleDialog> ManageTransactionScheduleDialog::makeNamed(
    const SchedulesServices& services, const QVariantMap& arguments)
{
    return std::make_unique<ManageTransactionScheduleDialog>(services,
        arguments.value(QStringLiteral("title")).toString(),
        variantRecord<Calendar>(arguments.value(QStringLiteral("calendar"))));
}

void ManageTransactionScheduleDialog::save()
{
    QList<Calendar> calendars;
    // No schedule is a valid answer and skips the date check, giving an empty list.
    if (date_->schedule()) {
        // On failure the popup stays open, nothing is emitted, and the section already shows the
        // message.
        if (!date_->validate())
            return;
        calendars.append(*date_->schedule());
    }
    // The signal goes out before the popup closes, and both carry the same list.
    Q_EMIT saved(calendars);
    BlurredPopup::close(this, QVariant::fromValue(calendars));
}

} // namespace zentavo

#include "moc_manage_transaction_schedule_dialog.cpp"
