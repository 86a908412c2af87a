/*
 * Builds a date field inside a dialog frame and hands the chosen moment back in two ways: as a
 * signal and as the popup's result. chosen_ is the single value behind both; it is empty at first,
 * is filled by startAtMidnight() on a later turn of the event loop, and then follows the field's
 * changes. Saving goes through submit(), which reads chosen_ and not the field.
 */
#include "ui/super_admin/suspend_account_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "ui/super_admin/accounts_view.h"
#include "ui/super_admin/super_admin_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/date_time_field.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QVBoxLayout>

#include <chrono>

namespace zentavo {

namespace {

QString suspendText(const char* key)
{
    return LocKey(SuspendAccountDialog::page, QString::fromLatin1(key)).text();
}

} // namespace

SuspendAccountDialog::SuspendAccountDialog(
    const SuperAdminServices& services, Account account, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , account_(std::move(account))
{
    setObjectName(QStringLiteral("SuspendAccountDialog"));
    setMinimumWidth(440);
    auto* body = new QWidget;
    content_ = new QVBoxLayout(body);
    content_->setContentsMargins(0, 8, 0, 0);
    content_->setSpacing(10);
    auto* description = new PlainLabel(
        StringExtensions::inject(suspendText("suspend_description"), AccountsView::shownName(account_)),
        body);
    description->setObjectName(QStringLiteral("tid_suspend_description"));
    description->setWordWrap(true);
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(description);
    content_->addWidget(description);
    // The field takes its place at once (so the dialog is sized for it) and its first moment
    // after a turn, as the dialog's first frame is drawn.
    TimeService& time = s_.time;
    // Both limits hang on this day's start: the first is the start itself, the last lies 24 * 365
    // = 8760 hours after it.
    const Timestamp today = TimestampExtensions::toDayStart(time.now());
    dateField_ = new DateTimeField(
        DateTimeField::Params {
            .id = QStringLiteral("tid_suspend_date"),
            .label = suspendText("suspend_date"),
            .onChanged = [this](const Timestamp& at) { chosen_ = at; },
            .firstDate = today,
            .lastDate = TimestampExtensions::add(today, std::chrono::hours(24 * daysAhead)),
        },
        time, body);
    content_->addWidget(dateField_);
    auto* frame = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = suspendText("suspend_title"),
        .child = body,
        .onSave = [this]() -> QCoro::Task<Outcome<void>> {
            submit();
            co_return Outcome<void>::success();
        },
        .saveText = suspendText("suspend_btn"),
        .saveButtonStyle = ButtonStyles::DANGER(),
        .showCancel = true,
        .maxWidth = 480,
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    // The first moment is set after a turn, as the dialog's first frame is drawn.
    QMetaObject::invokeMethod(
        this, [this] { startAtMidnight(); }, Qt::QueuedConnection);
}

// Queued with the dialog as its context, so the call is dropped if the dialog is destroyed first.
// chosen_ is set here directly, so submit() has a moment even if setting the field's value does
// not report back through onChanged.
void SuspendAccountDialog::startAtMidnight()
{
    chosen_ = TimestampExtensions::toDayStart(s_.time.now());
    dateField_->setValue(chosen_);
}

void SuspendAccountDialog::submit()
{
    // Saving before the queued first moment has arrived emits nothing and does not ask the popup
    // to close.
    if (!chosen_)
        return;
    // Emitted before closing, while the dialog is still there for its listeners. The popup's
    // result carries the same moment as a plain integer, so its reader needs no Timestamp in a
    // QVariant.
    Q_EMIT suspensionChosen(*chosen_);
    BlurredPopup::close(this, QVariant(chosen_->toMillisecondsSinceEpoch()));
}

} // namespace zentavo

#include "moc_suspend_account_dialog.cpp"
