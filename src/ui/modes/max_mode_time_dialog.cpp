/*
 * Collects one duration and a set of days and reports them together on save. The duration field
 * writes straight into limit_, and taps on the day grid go through toggleDay(), which keeps days_,
 * the grid and the Save button in step. Saving reads both members at that moment, so nothing has
 * to be gathered from the widgets.
 */
#include "ui/modes/max_mode_time_dialog.h"

#include "foundation/loc_key.h"
#include "ui/modes/mode_slots.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/fields/duration_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/recurrence/day_button_grid.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"

#include <QVBoxLayout>

namespace zentavo {

namespace {
const QString limitDialogPage = QStringLiteral("max_mode_time_dialog");
} // namespace

MaxModeTimeDialog::MaxModeTimeDialog(qint64 limitSeconds, const QString& day, QWidget* parent)
    : QWidget(parent)
    , limit_(limitSeconds)
    , days_ { day }
{
    setObjectName(QStringLiteral("MaxModeTimeDialog"));
    // As wide as the kit's confirmations, with room between its fields and its buttons.
    setMinimumWidth(DialogMetrics::smallDialogWidth);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, DialogMetrics::smallDialogButtonsGap);
    column->setSpacing(12);
    auto* duration = new DurationField(DurationField::Params {
        .label = LocKey(limitDialogPage, QStringLiteral("limit_label")).text(),
        .initValue = limit_,
        .onChanged = [this](qint64 seconds) { limit_ = seconds; },
    });
    TestableWrapper::wrapTestable(duration, limitDialogPage + QStringLiteral("::limit_label"));
    column->addWidget(duration);
    QList<DayButtonGrid::Cell> cells;
    for (const QString& key : ModeSlots::dayKeys())
        cells.append(DayButtonGrid::Cell {
            .label = LocKey(QStringLiteral("app_constants"), key).text(), .entry = key });
    dayButtons_ = new DayButtonGrid(DayButtonGrid::Params {
        .cells = cells,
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
        .title = LocKey(limitDialogPage, QStringLiteral("dialog_title")).text(),
        .child = body,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            // Each chosen day gets the same limit: 3600 with days A and B gives (A, 3600) and (B,
            // 3600). The signal goes out before the popup closes, while the dialog still exists.
            // The body has no co_await, so it runs to its end without suspending.
            QList<QPair<QString, qint64>> limits;
            for (const QString& key : days_)
                limits.append({ key, limit_ });
            Q_EMIT saved(limits);
            BlurredPopup::close(this);
            co_return Outcome<void>::success();
        },
        .titleTrailing = close,
        .showCancel = true,
        .maxWidth = 480,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

// Tapping a chosen day removes it and tapping it again puts it at the end, so with A and B chosen
// two taps on A leave B, A. The last day can be removed too; Save is then hidden, so that no empty
// list is offered for saving.
void MaxModeTimeDialog::toggleDay(const QString& day)
{
    if (days_.contains(day))
        days_.removeAll(day);
    else
        days_.append(day);
    dayButtons_->setChosen(days_);
    // The constructor needs no such step, since it starts with one day chosen.
    if (ProgressButton* save = frame_->saveButton())
        save->setVisible(!days_.isEmpty());
}

} // namespace zentavo

#include "moc_max_mode_time_dialog.cpp"
