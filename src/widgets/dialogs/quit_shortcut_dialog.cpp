/*
 * Guards the forced exit with one masked field that takes either of two secrets. An entry first
 * meets the shared lock-out, then the day's code, which is settled at once, and last the stored
 * PIN, which may have to wait for the device record. Success is reported through valid() and every
 * refusal goes through refuse(). The flag behind alive_ is shared with a running check, which must
 * test it after each wait before it touches the dialog.
 */
#include "widgets/dialogs/quit_shortcut_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "services/quit_shortcut_service.h"
#include "services/unlock_pin_code_service.h"
#include "services/wrong_attempt_lockout.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
#include "widgets/dialogs/unlock_pin_record.h"
#include "widgets/fields/input_field.h"
#include "widgets/pin/pin_services.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int quitDialogWidth = 400;

DocumentMap checkInfo()
{
    return DocumentMap { { QStringLiteral("methodName"), QStringLiteral("validateAndAct") },
        { QStringLiteral("className"), QStringLiteral("QuitShortcutDialog") } };
}

} // namespace

QuitShortcutDialog::QuitShortcutDialog(const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(PinServices::resolve(services))
{
    setObjectName(QStringLiteral("QuitShortcutDialog"));
    // A plain QWidget subclass paints a style sheet background only with this attribute; the
    // selector by object name keeps the white background off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QuitShortcutDialog { background: white; border-radius: 16px; }"));
    setFixedWidth(quitDialogWidth);
    const Theme theme = baseTheme();
    // Picks the title and the hint once, so that the dialog mentions a day's code only where one
    // can be accepted.
    const bool withCode = services_.quitCodes.isEnabled();
    record_ = new UnlockPinRecord(services_, this);

    field_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_quit_code"),
        .onChanged =
            [this](const QString& text) {
                // Only typed digits take the old refusal away; an empty field, as refuse() leaves
                // it, keeps the reason in view.
                if (!text.isEmpty())
                    message_->hide();
            },
        .onFieldSubmitted = [this](const QString&) { validateAndAct().then([] {}); },
        // It may be the PC's quit PIN, which a child at the side must not read.
        .obscureText = true,
        .enableSuggestions = false,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
        .maxLength = maxCodeLength,
    });
    message_ = new PlainLabel;
    message_->setObjectName(QStringLiteral("quit_code_refused"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme().error.name()));
    message_->hide();
    hint_ = new PlainLabel(withCode ? howToQuit : howToQuitWithoutCode);
    hint_->setObjectName(QStringLiteral("quit_code_how"));
    hint_->setWordWrap(true);
    hint_->setFont(theme.font(Theme::TextRole::bodyMedium));
    quit_ = new TextButtonT(
        QStringLiteral("tid_btn_quit"), QStringLiteral("Quit"), [this] { validateAndAct().then([] {}); });

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(quit_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(8);
    column->addWidget(
        new DialogTitleRow(DialogTitleRow::Params { .title = withCode ? title : titleWithoutCode }));
    column->addWidget(field_);
    column->addWidget(message_);
    column->addWidget(hint_);
    column->addLayout(actions);
}

// The base class deletes the child record_ after this body, and that can resume a check still
// waiting in stored(). The flag has to be false by then, and the check's own copy of the pointer
// keeps it readable.
QuitShortcutDialog::~QuitShortcutDialog()
{
    *alive_ = false;
}

void QuitShortcutDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus once the popup around the dialog has taken its place.
    QTimer::singleShot(0, field_->lineEdit(), [edit = field_->lineEdit()] { edit->setFocus(); });
}

// Empties the field and takes the focus back so that the next try can be typed straight away. The
// log gets the reason only, not what was typed.
void QuitShortcutDialog::refuse(const QString& why)
{
    field_->setText(QString());
    field_->lineEdit()->setFocus();
    message_->setText(why);
    message_->show();
    services_.log.warnN(QStringLiteral("Quit entry refused: ") + why, checkInfo());
}

QCoro::Task<void> QuitShortcutDialog::validateAndAct()
{
    if (checking_)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    // Read before the first wait, so typing during the check does not change what is compared.
    const QString typed = field_->text();
    QuitShortcutService& codes = services_.quitCodes;
    // Without a known start the full lock-out is shown: a lockoutMs of 180000 gives 3 minutes.
    const auto lockedOut = [this, &codes] {
        const std::optional<QDateTime> since = codes.lockedOutSince();
        const int minutes = since ? UnlockPinDialog::minutesToWait(*since, services_.time.dateTimeNow())
                                  : static_cast<int>(WrongAttemptLockout::lockoutMs / 60'000);
        return StringExtensions::inject(
            LocKey(QStringLiteral("app_constants"), QStringLiteral("try_in_n_minutes")).text(), minutes);
    };
    // Comes before both comparisons, so even a right entry is refused during a lock-out.
    if (codes.isLockedOut()) {
        refuse(lockedOut());
        co_return;
    }
    if (codes.acceptIfTodaysCode(typed)) {
        message_->hide();
        Q_EMIT valid();
        co_return;
    }
    // Set only for the part that can suspend; the paths above finish in one go. Together with the
    // disabled button it keeps Enter and the button from starting a second check.
    checking_ = true;
    quit_->setEnabled(false);
    // Not the day's code: the quit PIN the PC was set up with, checked as the unlock PIN is.
    const std::optional<std::optional<QString>> stored = co_await record_->stored();
    if (!*alive)
        co_return;
    // Stays false when the record did not come, so that case falls through to the refusals below.
    bool right = false;
    if (stored) {
        right = co_await services_.unlockPins.compareUnlockPin(typed, *stored);
        if (!*alive)
            co_return;
    }
    checking_ = false;
    quit_->setEnabled(true);
    if (right) {
        message_->hide();
        Q_EMIT valid();
        co_return;
    }
    // The order matters: without a record nothing was compared, so the entry is not called wrong.
    // The lock-out is asked again because this very entry may have started it, and then the
    // waiting time is of more use than the plain refusal.
    if (!stored)
        refuse(notChecked);
    else if (codes.isLockedOut())
        refuse(lockedOut());
    else
        refuse(codes.isEnabled() ? wrongEntry : wrongEntryWithoutCode);
}

} // namespace zentavo

#include "moc_quit_shortcut_dialog.cpp"
