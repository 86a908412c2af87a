#include "ui/super_admin/account_dialog.h"

#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/validators.h"
#include "services/account_service.h"
#include "ui/super_admin/super_admin_services.h"
#include "widgets/dialogs/basic_dialog_headless.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/waiting/spinner_widget.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString accountDialogText(const char* key)
{
    return LocKey(AccountDialog::page, QString::fromLatin1(key)).text();
}

} // namespace

AccountDialog::AccountDialog(const SuperAdminServices& services, Account account, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , account_(std::move(account))
    , tags_(account_.tags())
    , sandBox_(account_.sandBox().value_or(false))
{
    setObjectName(QStringLiteral("AccountDialog"));
    setMinimumWidth(480);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    states_ = new ScreenFrame(this);
    states_->spinner()->setObjectName(QStringLiteral("account_dialog_loading"));
    column_->addWidget(states_);
}

AccountDialog::~AccountDialog()
{
    dispose();
}

QString AccountDialog::nameFor(const QString& surname)
{
    return surname.trimmed() + familySuffix;
}

QString AccountDialog::surnameOf(const Account& account)
{
    const QString stored = account.fields().surname.trimmed();
    if (!stored.isEmpty())
        return stored;
    QString name = account.name().trimmed();
    if (name.endsWith(familySuffix, Qt::CaseInsensitive))
        name.chop(familySuffix.size());
    return name.trimmed();
}

QString AccountDialog::tagLabel(const QString& tag)
{
    return QStringLiteral("#") + tag.toUpper();
}

QCoro::Task<void> AccountDialog::postInit()
{
    const QPointer<AccountDialog> self(this);
    AccountService& accounts = s_.accounts;
    const std::optional<QList<Account>> all = co_await accounts.accountsFuture();
    // A failed read keeps the spinner: the service has logged it.
    if (!self || !all)
        co_return;
    QStringList suggestions;
    for (const Account& account : *all) {
        for (const QString& tag : account.tags()) {
            if (!suggestions.contains(tag))
                suggestions.append(tag);
        }
    }
    updState([this, suggestions] { suggestions_ = suggestions; });
}

void AccountDialog::build()
{
    if (!initialised() || !suggestions_ || frame_)
        return;
    buildForm();
}

void AccountDialog::buildForm()
{
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 8, 0, 0);
    form->setSpacing(4);
    surname_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_surName"),
        .label = accountDialogText("surname_group_name"),
        .value = surnameOf(account_),
        .onChanged =
            [this](const QString& text) {
                // The name field is made after this one.
                if (name_)
                    name_->setText(nameFor(text));
            },
        .validator = Validators::required(accountDialogText("error_message_surname")),
    });
    name_ = new InputField(InputField::Params {
        .id = QStringLiteral("tid_name"),
        .label = accountDialogText("name"),
        .value = account_.name(),
        .validator = Validators::required(accountDialogText("error_message_name")),
    });
    sandBoxField_ = new SwitchTextField(SwitchTextField::Params {
        .value = sandBox_,
        .onChanged = [this](bool value) { sandBox_ = value; },
        .title = QStringLiteral("SandBox"),
        .description = accountDialogText("sandbox_description"),
    });
    sandBoxField_->setObjectName(QStringLiteral("tid_sandbox"));
    tagsField_ = new TagsSuggest<QString>(TagsSuggest<QString>::Params {
        .tagLabel = [](const QString& tag) { return tagLabel(tag); },
        .suggestions = *suggestions_,
        .tags = tags_,
        .id = QStringLiteral("tid_account_dialog_tags"),
        .allowAddNewOne = true,
        .alignment = Qt::AlignLeft,
        .onTagSubmitted = [](const QString& text) { return text.trimmed(); },
        .onTagRemoved = [](const QString&, const QList<QString>&) {},
        .onChanged = [this](const QList<QString>& tags) { tags_ = tags; },
    });
    form->addWidget(surname_);
    form->addWidget(name_);
    form->addWidget(sandBoxField_);
    form->addWidget(tagsField_);
    form->addStretch(1);
    // Room for a row of chips more than the tags take now: the dialog is sized as it opens.
    body->setMinimumHeight(body->sizeHint().height() + 48);
    frame_ = new BasicDialogHeadless(BasicDialogHeadless::Params {
        .title = accountDialogText("edit_family"),
        .child = body,
        .onSave = [this] { return save(); },
        .validation =
            [this] {
                const bool surnameOk = surname_->validate();
                const bool nameOk = name_->validate();
                return surnameOk && nameOk;
            },
        .showCancel = true,
        .maxWidth = 520,
    });
    states_->showContent(frame_);
}

QCoro::Task<Outcome<void>> AccountDialog::save()
{
    const QPointer<AccountDialog> self(this);
    AccountService& accounts = s_.accounts;
    DocumentList tags;
    for (const QString& tag : tags_)
        tags.append(DocumentValue(tag));
    const DocumentMap fields {
        { QStringLiteral("surname"), DocumentValue(surname_->text().trimmed()) },
        { QStringLiteral("name"), DocumentValue(name_->text().trimmed()) },
        { QStringLiteral("tags"), DocumentValue(tags) },
        { QStringLiteral("sandBox"), DocumentValue(sandBox_) },
    };
    const Outcome<void> written = co_await accounts.update(account_.id(), fields);
    if (!written) {
        // The form stays as typed.
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return written;
    }
    if (self) {
        Q_EMIT self->saved();
        BlurredPopup::close(self);
    }
    co_return written;
}

} // namespace zentavo

#include "moc_account_dialog.cpp"
