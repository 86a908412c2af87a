#include "widgets/dialogs/quit_shortcut_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "services/quit_shortcut_service.h"
#include "widgets/buttons/text_button_t.h"
#include "widgets/dialogs/dialog_title_row.h"
#include "widgets/dialogs/unlock_pin_dialog.h"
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

} // namespace

QuitShortcutDialog::QuitShortcutDialog(const PinServices* services, QWidget* parent)
    : QWidget(parent)
    , services_(PinServices::resolve(services))
{
    setObjectName(QStringLiteral("QuitShortcutDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QuitShortcutDialog { background: white; border-radius: 16px; }"));
    setFixedWidth(quitDialogWidth);
    const Theme theme = baseTheme();

    field_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_quit_code"),
        .onFieldSubmitted = [this](const QString&) { validateAndAct(); },
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
        .maxLength = maxCodeLength,
    });
    lockout_ = new PlainLabel;
    lockout_->setObjectName(QStringLiteral("quit_code_lockout"));
    lockout_->setWordWrap(true);
    lockout_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme().error.name()));
    lockout_->hide();
    auto* hint = new PlainLabel(QStringLiteral("Contact Zentavo support for\nyour one time quit code"));
    hint->setFont(theme.font(Theme::TextRole::bodyMedium));
    quit_ = new TextButtonT(
        QStringLiteral("tid_btn_quit"), QStringLiteral("Quit"), [this] { validateAndAct(); });

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(quit_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(8);
    column->addWidget(new DialogTitleRow(DialogTitleRow::Params { .title = QStringLiteral("Enter Code") }));
    column->addWidget(field_);
    column->addWidget(lockout_);
    column->addWidget(hint);
    column->addLayout(actions);
}

void QuitShortcutDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Focus once the popup around the dialog has taken its place.
    QTimer::singleShot(0, field_->lineEdit(), [edit = field_->lineEdit()] { edit->setFocus(); });
}

void QuitShortcutDialog::validateAndAct()
{
    QuitShortcutService& codes = services_.quitCodes;
    if (codes.checkSecretCode(field_->text())) {
        lockout_->hide();
        Q_EMIT valid();
        return;
    }
    field_->setText(QString());
    field_->lineEdit()->setFocus();
    if (!codes.isLockedOut()) {
        lockout_->hide();
        return;
    }
    const std::optional<QDateTime> since = codes.lockedOutSince();
    const int minutes = since ? UnlockPinDialog::minutesToWait(*since, services_.time.dateTimeNow()) : 3;
    lockout_->setText(StringExtensions::inject(
        LocKey(QStringLiteral("app_constants"), QStringLiteral("try_in_n_minutes")).text(), minutes));
    lockout_->show();
}

} // namespace zentavo

#include "moc_quit_shortcut_dialog.cpp"
