#include "ui/account_settings/account_settings_screen_mobile_web.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/currency_enum.h"
#include "foundation/document_cast.h"
#include "foundation/lang_enum.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/time_service.h"
#include "foundation/timestamp.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/account_features.h"
#include "services/account_service.h"
#include "ui/account_settings/account_settings_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

const QString pageKey = QStringLiteral("page_account_settings");

QString _loc(const QString& key, const QString& page = pageKey)
{
    return LocKey(page, key).text();
}

QString idOf(const QString& key, const QString& page = pageKey)
{
    return page + QStringLiteral("::") + key;
}

const QList<CurrencyEnum>& currencies()
{
    static const QList<CurrencyEnum> all { CurrencyEnum::USD, CurrencyEnum::EUR, CurrencyEnum::GBP,
        CurrencyEnum::JPY, CurrencyEnum::INR, CurrencyEnum::UAH, CurrencyEnum::ZAR };
    return all;
}

const QList<AccountFeatures>& features()
{
    static const QList<AccountFeatures> all { AccountFeatures::POCKET_MONEY, AccountFeatures::QUIZEES,
        AccountFeatures::DISABLE_FREE_USE_IN_FRONT, AccountFeatures::MODE_DISALLOWED_MULTIPLIER,
        AccountFeatures::ANDROID_RESTRICT_WIFI_KIDS, AccountFeatures::LOCATION_TRACKING,
        AccountFeatures::WEB_BLOCKING };
    return all;
}

QString featureTitle(AccountFeatures feature)
{
    if (feature == AccountFeatures::WEB_BLOCKING)
        return _loc(QStringLiteral("web_blocking"), QStringLiteral("page_device_view"));
    return _loc(value(feature) == QLatin1String("pm") ? QStringLiteral("pocket_money") : value(feature),
        QStringLiteral("account"));
}

// A whole number typed into a digits-only field; none for an empty or unreadable text.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The check of a bounded number field: empty, below the minimum, above the maximum.
Validator bounded(const QString& empty, const QString& below, const QString& above, qint64 min, qint64 max)
{
    const QString page = QStringLiteral("app_constants");
    return [=](const std::optional<QString>& text) -> std::optional<QString> {
        const std::optional<qint64> number = wholeNumber(text.value_or(QString()));
        if (!number)
            return _loc(empty, page);
        if (*number < min)
            return _loc(below, page);
        if (*number > max)
            return _loc(above, page);
        return std::nullopt;
    };
}

QString nameError(const QString& text)
{
    return text.trimmed().isEmpty()
        ? _loc(QStringLiteral("error_message_name"), QStringLiteral("app_constants"))
        : QString();
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new PlainLabel(text, parent);
    KitTextStyle::boldFace(18, KitPalette::color(KitPalette::darkText)).applyTo(title);
    return title;
}

QLabel* helpText(const QString& id, QWidget* parent)
{
    auto* help = new PlainLabel(QString(), parent);
    help->setObjectName(id);
    help->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::label()).applyTo(help);
    return help;
}

// Staff-only parts sit on the staff's amber.
QWidget* staffGround(QWidget* content, QWidget* parent)
{
    auto* ground = new RoundedBox(KitPalette::color(KitPalette::staffAmber), std::nullopt, 12, parent);
    ground->setObjectName(QStringLiteral("staff_only"));
    auto* layout = new QVBoxLayout(ground);
    layout->setContentsMargins(12, 8, 12, 8);
    content->setParent(ground);
    layout->addWidget(content);
    return ground;
}

QCoro::Task<void> runWrite(QPointer<AccountSettingsScreenMobileWeb> screen, AccountService* accounts,
    QString accountId, DocumentMap fields, bool toastOnSuccess,
    std::function<void(const QStringList&, bool)> done)
{
    const QStringList keys = fields.keys();
    const Outcome<void> outcome = co_await accounts->update(accountId, std::move(fields));
    if (!outcome) {
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
    } else if (toastOnSuccess && screen) {
        ToastSink::show(_loc(QStringLiteral("account_updated")));
    }
    if (screen)
        done(keys, outcome.ok());
}

} // namespace

AccountSettingsScreenMobileWeb::AccountSettingsScreenMobileWeb(
    const AccountSettingsServices& services, SettingsViewEnum view, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , view_(view)
{
    setObjectName(QStringLiteral("AccountSettingsScreenMobileWeb"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("account_settings_loading"));
}

AccountSettingsScreenMobileWeb::~AccountSettingsScreenMobileWeb()
{
    dispose();
}

void AccountSettingsScreenMobileWeb::dispose()
{
    if (listening_) {
        HubStreams& streams = s_.hub.streams();
        streams.selectedAccount.removeListener(accountListener_);
        streams.listOfAvatars.removeListener(avatarsListener_);
        streams.listOfUsers.removeListener(usersListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> AccountSettingsScreenMobileWeb::postInit()
{
    HubStreams& streams = s_.hub.streams();
    listening_ = true;
    accountListener_ = streams.selectedAccount.listen(this,
        [this](const std::optional<Account>& account) { updState([this, account] { account_ = account; }); });
    avatarsListener_ = streams.listOfAvatars.listen(this, [this](const std::optional<QList<Avatar>>& list) {
        updState([this, list] { avatars_ = list.value_or(QList<Avatar> {}); });
    });
    usersListener_ = streams.listOfUsers.listen(this, [this](const std::optional<QList<User>>& list) {
        updState([this, list] { users_ = list.value_or(QList<User> {}); });
    });
    co_return;
}

QString AccountSettingsScreenMobileWeb::referralLink(const QString& code)
{
    if (code.trimmed().isEmpty())
        return QString();
    QString site = AppSharedPreferences::websiteUrl();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/?r=") + code.trimmed();
}

QList<std::pair<Avatar, std::optional<QString>>> AccountSettingsScreenMobileWeb::managersInOrder(
    const QList<Avatar>& avatars, const QList<User>& users)
{
    QHash<QString, QString> emails;
    for (const User& user : users) {
        if (user.email() && !user.email()->isEmpty())
            emails.insert(user.id(), *user.email());
    }
    QList<std::pair<Avatar, std::optional<QString>>> managers;
    for (const Avatar& avatar : avatars) {
        if (!avatar.isAdmin())
            continue;
        const auto email = emails.constFind(avatar.userId());
        managers.append(
            { avatar, email != emails.constEnd() ? std::optional<QString>(*email) : std::nullopt });
    }
    std::stable_sort(managers.begin(), managers.end(), [](const auto& a, const auto& b) {
        if (a.second && b.second)
            return *a.second < *b.second;
        return a.second.has_value() && !b.second.has_value();
    });
    return managers;
}

void AccountSettingsScreenMobileWeb::build()
{
    if (!initialised() || !account_)
        return;
    if (!form_ || builtForStaff_ != isSuperAdmin()) {
        makeForm();
        return;
    }
    refresh();
}

void AccountSettingsScreenMobileWeb::write(
    DocumentMap fields, bool toastOnSuccess, std::function<void()> onFailure)
{
    if (!account_)
        return;
    runWrite(this, &s_.accounts, account_->id(), std::move(fields), toastOnSuccess,
        [this, onFailure](const QStringList& keys, bool ok) {
            if (!ok && onFailure)
                onFailure();
            Q_EMIT written(keys, ok);
        });
}

void AccountSettingsScreenMobileWeb::makeForm()
{
    builtForStaff_ = isSuperAdmin();
    switches_.clear();
    steps_ = nullptr;
    stepsHelp_ = nullptr;
    created_ = nullptr;
    // A form made before (for the other kind of reader) goes with its panel.
    delete panel_;
    auto* panel = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    panel_ = panel;
    panel->setObjectName(QStringLiteral("account_settings_panel"));
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(4, 16, 4, 16);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    form_ = new QWidget(scroll);
    form_->setObjectName(QStringLiteral("account_settings_form"));
    QPalette formGround = form_->palette();
    formGround.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    form_->setPalette(formGround);
    form_->setAutoFillBackground(true);
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(20, 0, 20, 0);
    formColumn->setSpacing(20);
    formColumn->addWidget(detailsSection(form_));
    formColumn->addWidget(managersSection(form_));
    formColumn->addWidget(transactionsSection(form_));
    if (isSuperAdmin())
        formColumn->addWidget(staffGround(featuresSection(nullptr), form_));
    auto* deleteButton = new ProgressButton(
        ProgressButton::Params {
            .id = idOf(QStringLiteral("tid_delete_account"), QStringLiteral("page_settings")),
            .onPressed = [this] { onPressedDeleteAccount(); },
            .styles = ButtonStyles::SYSTEM_ERROR(),
            .text = _loc(QStringLiteral("tid_delete_account"), QStringLiteral("page_settings")),
            .height = 40,
            .width = 200,
        },
        form_);
    formColumn->addWidget(deleteButton, 0, Qt::AlignLeft);
    formColumn->addStretch(1);
    scroll->setWidget(form_);
    panelColumn->addWidget(scroll);
    frame_->showContent(panel);
    refresh();
}

QWidget* AccountSettingsScreenMobileWeb::detailsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    name_ = new InputField(InputField::Params {
                               .id = idOf(QStringLiteral("family_name")),
                               .label = _loc(QStringLiteral("family_name")),
                               .value = account_->name(),
                               .onChanged =
                                   [this](const QString& text) {
                                       // A name the field refuses is not stored.
                                       if (!nameError(text).isEmpty() || text.size() > nameMaxLength
                                           || !account_ || text == account_->name())
                                           return;
                                       write(DocumentMap { { QStringLiteral("name"), DocumentValue(text) } });
                                   },
                               .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
                                   const QString error = nameError(text.value_or(QString()));
                                   return error.isEmpty() ? std::nullopt : std::optional<QString>(error);
                               },
                               .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                               .maxLength = nameMaxLength,
                           },
        section);
    first->addWidget(name_, 1);
    QList<LangEnum> languages = supportedLanguages();
    if (isSuperAdmin())
        languages.append(supperAdminLanguages());
    language_ = new InputDropdownField<LangEnum>(
        InputDropdownField<LangEnum>::Params {
            .id = idOf(QStringLiteral("language")),
            .label = _loc(QStringLiteral("language")),
            .items = languages,
            .value = account_->lang(),
            .onChanged =
                [this](const std::optional<LangEnum>& language) {
                    if (!language || !account_ || *language == account_->lang())
                        return;
                    write(DocumentMap { { QStringLiteral("lang"), DocumentValue(code(*language)) } });
                },
            .itemLabel = [](const LangEnum& language) { return title(language); },
            .itemBuilder = [](const LangEnum& language) -> QWidget* {
                auto* row = new PlainLabel(title(language));
                row->setContentsMargins(12, 0, 12, 0);
                if (language == LangEnum::DE) {
                    row->setAutoFillBackground(true);
                    QPalette ground = row->palette();
                    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::staffAmber));
                    row->setPalette(ground);
                }
                return row;
            },
        },
        section);
    first->addWidget(language_, 1);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    auto* referral = new QWidget(section);
    auto* referralColumn = new QVBoxLayout(referral);
    referralColumn->setContentsMargins(0, 0, 0, 0);
    referralColumn->addWidget(new PlainLabel(_loc(QStringLiteral("referral")), referral));
    auto* referralLine = new QHBoxLayout;
    referral_ = new PlainLabel(QString(), referral);
    referral_->setObjectName(QStringLiteral("tid_referral_link"));
    referral_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(referral_);
    referralLine->addWidget(referral_);
    referralCopy_ = new InkWellT(
        MaterialIconFont::label(0xe14d, KitPalette::color(KitPalette::brandBlue), 20),
        [this] { QGuiApplication::clipboard()->setText(referral_->text()); },
        QStringLiteral("tid_copy_referral_link"), referral);
    referralCopy_->setObjectName(QStringLiteral("tid_copy_referral_link"));
    referralCopy_->setAccessibleName(_loc(QStringLiteral("copy"), QStringLiteral("global")));
    referralCopy_->setCursor(Qt::PointingHandCursor);
    referralLine->addWidget(referralCopy_);
    referralLine->addStretch(1);
    referralColumn->addLayout(referralLine);
    second->addWidget(referral, 1);
    if (isSuperAdmin()) {
        auto* created = new QWidget;
        auto* createdColumn = new QVBoxLayout(created);
        createdColumn->setContentsMargins(0, 0, 0, 0);
        createdColumn->addWidget(
            new PlainLabel(_loc(QStringLiteral("created"), QStringLiteral("global")), created));
        created_ = new PlainLabel(QString(), created);
        created_->setObjectName(QStringLiteral("tid_account_created"));
        createdColumn->addWidget(created_);
        second->addWidget(staffGround(created, section), 1);
    } else {
        second->addStretch(1);
    }
    column->addLayout(second);
    return section;
}

QWidget* AccountSettingsScreenMobileWeb::managersSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(sectionTitle(_loc(QStringLiteral("account_managers")), section), 1);
    const std::optional<QString> id = accountId();
    head->addWidget(new ProgressButton(
        ProgressButton::Params {
            .id = idOf(QStringLiteral("label_all_users"), QStringLiteral("filter")),
            .onPressed = [id] { NavigationService::instance().navigateToAvatars(id); },
            .styles = ButtonStyles::PRIMARY(),
            .text = _loc(QStringLiteral("label_all_users"), QStringLiteral("filter")),
            .height = 36,
            .width = 140,
        },
        section));
    column->addLayout(head);
    auto* list = new QWidget(section);
    list->setObjectName(QStringLiteral("account_managers_list"));
    managers_ = new QVBoxLayout(list);
    managers_->setContentsMargins(0, 0, 0, 0);
    managers_->setSpacing(4);
    column->addWidget(list);
    return section;
}

void AccountSettingsScreenMobileWeb::fillManagers()
{
    const auto managers = managersInOrder(avatars_, users_);
    // The rows are made again only when what they show changed.
    QStringList shown;
    for (const auto& [avatar, email] : managers)
        shown << avatar.id() << avatar.name() << email.value_or(QString())
              << avatar.img().value_or(QString());
    if (managers_->count() > 0 && shown == shownManagers_)
        return;
    shownManagers_ = shown;
    while (QLayoutItem* item = managers_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* list = managers_->parentWidget();
    for (const auto& [avatar, email] : managers) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 6, 8, 6);
        line->addWidget(
            new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar, .size = 24 }, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new PlainLabel(avatar.name(), row);
        name->setObjectName(QStringLiteral("tid_account_manager_") + avatar.name());
        KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
        texts->addWidget(name);
        auto* mail = new PlainLabel(email.value_or(QStringLiteral("—")), row);
        mail->setObjectName(QStringLiteral("tid_account_manager_email_") + avatar.name());
        KitTextStyle::regular(12, KitPalette::label()).applyTo(mail);
        texts->addWidget(mail);
        line->addLayout(texts, 1);
        line->addWidget(MaterialIconFont::label(0xe5e1, KitPalette::label(), 16, row));
        const QString avatarId = avatar.id();
        auto* well = new InkWellT(
            row,
            [this, avatarId] {
                [](QWidget* on, QString id) -> QCoro::Task<void> {
                    co_await ScreenOpeners::shared().openMobileAvatarSettingsView(
                        on, MobileAvatarSettingsArgs { .index = 0, .avatarId = id });
                }(this, avatarId);
            },
            QStringLiteral("tid_account_manager_details_") + avatar.name(), list);
        well->setHoverColor(KitPalette::withAlpha(KitPalette::brandBlue, 0.1));
        well->setBorderRadius(8);
        well->setCursor(Qt::PointingHandCursor);
        managers_->addWidget(well);
    }
}

QWidget* AccountSettingsScreenMobileWeb::transactionsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionTitle(_loc(QStringLiteral("transactions_details")), section));
    const QString settings = QStringLiteral("page_settings");
    const auto rateField = [&](const QString& key, const QString& path, qint64 start, Validator check,
                               QLabel*& help, const QString& helpId) {
        auto* box = new QWidget(section);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(0);
        auto* field = new InputField(
            InputField::Params {
                .id = idOf(key, settings),
                .label = _loc(key, settings),
                .value = QString::number(start),
                .onChanged =
                    [this, path](const QString& text) {
                        // 0 and an empty text only show the field's error.
                        const std::optional<qint64> number = wholeNumber(text);
                        if (!number || *number < 1)
                            return;
                        write(DocumentMap { { path, DocumentValue(*number) } });
                    },
                .keyboardType = InputField::KeyboardType::number,
                .validator = std::move(check),
                .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
                .maxLength = 2,
            },
            box);
        boxColumn->addWidget(field);
        help = helpText(helpId, box);
        boxColumn->addWidget(help);
        return std::make_pair(box, field);
    };
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    auto [tokensBox, tokensField] = rateField(QStringLiteral("tokens_into_gems"),
        QStringLiteral("rateOptions.tokensIntoOneGem"), account_->rateOptions().tokensIntoOneGem(),
        bounded(QStringLiteral("error_message_tokens_one_gem"),
            QStringLiteral("error_message_min_tokens_one_gem"),
            QStringLiteral("error_message_max_tokens_one_gem"), 1, 1000),
        tokensHelp_, QStringLiteral("tid_details_tokens_to_gems"));
    tokensIntoGem_ = tokensField;
    first->addWidget(tokensBox, 1);
    auto [gemsBox, gemsField] = rateField(QStringLiteral("gems_into_money"),
        QStringLiteral("rateOptions.gemsIntoOneMoney"), account_->rateOptions().gemsIntoOneMoney(),
        bounded(QStringLiteral("error_message_gems_one_money"),
            QStringLiteral("error_message_min_gems_one_money"),
            QStringLiteral("error_message_max_gems_one_money"), 1, 1000),
        gemsHelp_, QStringLiteral("tid_details_gems_to_money"));
    gemsIntoMoney_ = gemsField;
    first->addWidget(gemsBox, 1);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    auto* currencyBox = new QWidget(section);
    auto* currencyColumn = new QVBoxLayout(currencyBox);
    currencyColumn->setContentsMargins(0, 0, 0, 0);
    currencyColumn->addWidget(new PlainLabel(_loc(QStringLiteral("pocket_money_currency")), currencyBox));
    currency_ = new InputDropdownField<CurrencyEnum>(
        InputDropdownField<CurrencyEnum>::Params {
            .id = idOf(QStringLiteral("pocket_money_currency")),
            .items = currencies(),
            .value = account_->currency(),
            .onChanged =
                [this](const std::optional<CurrencyEnum>& chosen) {
                    if (!chosen || !account_ || *chosen == account_->currency())
                        return;
                    write(DocumentMap { { QStringLiteral("currency"), DocumentValue(valueName(*chosen)) } });
                },
            .itemLabel = [](const CurrencyEnum& currency) { return sign(currency); },
        },
        currencyBox);
    currencyColumn->addWidget(currency_);
    second->addWidget(currencyBox, 1);
    if (isSuperAdmin()) {
        auto* stepsBox = new QWidget;
        auto* stepsColumn = new QVBoxLayout(stepsBox);
        stepsColumn->setContentsMargins(0, 0, 0, 0);
        stepsColumn->setSpacing(0);
        steps_ = new InputField(
            InputField::Params {
                .id = idOf(QStringLiteral("default_steps_per_token"), settings),
                .label = _loc(QStringLiteral("default_steps_per_token"), settings),
                .value = QString::number(account_->stepsPerToken()),
                .onChanged =
                    [this](const QString& text) {
                        // Only what the field's check passes is stored.
                        const std::optional<qint64> number = wholeNumber(text);
                        if (!number || *number < stepsMin || *number > stepsMax)
                            return;
                        write(DocumentMap { { QStringLiteral("stepsPerToken"), DocumentValue(*number) } });
                    },
                .keyboardType = InputField::KeyboardType::number,
                .validator = bounded(QStringLiteral("error_message_family_token"),
                    QStringLiteral("error_message_min_family_token"),
                    QStringLiteral("error_message_max_family_token"), stepsMin, stepsMax),
                .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
                .maxLength = 5,
            },
            stepsBox);
        stepsColumn->addWidget(steps_);
        stepsHelp_ = helpText(QStringLiteral("tid_details_steps_per_token"), stepsBox);
        stepsColumn->addWidget(stepsHelp_);
        second->addWidget(staffGround(stepsBox, section), 1);
    } else {
        second->addStretch(1);
    }
    column->addLayout(second);
    return section;
}

QWidget* AccountSettingsScreenMobileWeb::featuresSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        sectionTitle(_loc(QStringLiteral("features"), QStringLiteral("page_settings")), section));
    for (const AccountFeatures feature : features()) {
        const QString key = value(feature);
        auto* line = new QHBoxLayout;
        line->addWidget(new PlainLabel(featureTitle(feature), section), 1);
        auto* toggle = new SwitchField(
            SwitchField::Params {
                .value = account_->featuresEnabled().contains(key),
                .onChanged =
                    [this, key](bool on) {
                        if (!account_)
                            return;
                        QStringList enabled = account_->featuresEnabled();
                        if (on && !enabled.contains(key))
                            enabled.append(key);
                        if (!on)
                            enabled.removeAll(key);
                        DocumentList list;
                        for (const QString& item : enabled)
                            list.append(DocumentValue(item));
                        write(DocumentMap { { QStringLiteral("featuresEnabled"), DocumentValue(list) } },
                            true, [this, key] {
                                // Refused: the switch shows what is stored again.
                                if (SwitchField* shown = switches_.value(key); shown && account_) {
                                    const bool held = account_->featuresEnabled().contains(key);
                                    shown->setValue(!held);
                                    shown->setValue(held);
                                }
                            });
                    },
            },
            section);
        toggle->setObjectName(QStringLiteral("tid_") + key);
        switches_.insert(key, toggle);
        line->addWidget(toggle);
        column->addLayout(line);
    }
    return section;
}

void AccountSettingsScreenMobileWeb::refresh()
{
    const Account& account = *account_;
    const QString settings = QStringLiteral("page_settings");
    // The help texts show what is stored, not what is being typed.
    tokensHelp_->setText(LocKey(settings, QStringLiteral("banking_tokens_into_gems_desc"))
                             .countText(account.rateOptions().tokensIntoOneGem()));
    gemsHelp_->setText(LocKey(settings, QStringLiteral("banking_gems_into_money_desc"))
                           .countText(account.rateOptions().gemsIntoOneMoney()));
    if (stepsHelp_)
        stepsHelp_->setText(
            LocKey(settings, QStringLiteral("steps_per_token_desc")).countText(account.stepsPerToken()));
    // A family without a code has no link to share: a dash, and nothing to copy.
    const QString link = referralLink(account.fields().referralCode.value_or(QString()));
    referral_->setText(link.isEmpty() ? QStringLiteral("—") : link);
    referralCopy_->setVisible(!link.isEmpty());
    if (created_) {
        created_->setText(account.createdAt()
                ? TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(*account.createdAt()))
                : QStringLiteral("invalid date"));
    }
    QList<LangEnum> languages = supportedLanguages();
    if (isSuperAdmin())
        languages.append(supperAdminLanguages());
    language_->setValueIndex(int(languages.indexOf(account.lang())));
    currency_->setValueIndex(int(currencies().indexOf(account.currency())));
    for (auto it = switches_.cbegin(); it != switches_.cend(); ++it)
        it.value()->setValue(account.featuresEnabled().contains(it.key()));
    fillManagers();
}

void AccountSettingsScreenMobileWeb::onPressedDeleteAccount()
{
    const QString settings = QStringLiteral("page_settings");
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = _loc(QStringLiteral("tid_delete_account"), settings) + QLatin1Char('?'),
        .message = _loc(QStringLiteral("tid_delete_account_description"), settings),
        .submitType = ConfirmDialogSubmitType::DELETE_DELAY,
        .seconds = deleteCountdownSeconds,
    });
    dialog->setObjectName(QStringLiteral("delete_account_dialog"));
    QPointer<AccountSettingsScreenMobileWeb> self(this);
    AccountService* accounts = &s_.accounts;
    GlobalDataHolder* holder = &s_.holder;
    TimeService* time = &s_.time;
    const std::optional<QString> id = holder->accountId().currentValue();
    [](QWidget* on, MobileConfirmDialog* confirm, QPointer<AccountSettingsScreenMobileWeb> screen,
        AccountService* service, GlobalDataHolder* signOutHolder, TimeService* clock,
        std::optional<QString> accountId) -> QCoro::Task<void> {
        const bool confirmed = co_await MobileConfirmDialog::showConfirmDialog(
            on, confirm, []() -> QCoro::Task<Outcome<void>> { co_return Outcome<void>(); });
        if (!confirmed || !accountId)
            co_return;
        // Signed out only once the store holds the mark. The change is made before the await:
        // GCC 12 cannot build a braced list of literals inside one.
        DocumentMap suspended;
        suspended.insert(
            QStringLiteral("suspendedAt"), toDocumentValue(Timestamp::fromDateTime(clock->nowAtDayStart())));
        const Outcome<void> stored = co_await service->update(*accountId, suspended);
        if (!stored) {
            ToastSink::show(stored.error().message(), ToastType::ERROR);
            co_return;
        }
        ToastSink::show(_loc(QStringLiteral("snackbar_delete_account"), QStringLiteral("page_settings")));
        if (screen)
            Q_EMIT screen->accountDeleted();
        co_await signOutHolder->signOut();
    }(this, dialog, self, accounts, holder, time, id);
}

} // namespace zentavo

#include "moc_account_settings_screen_mobile_web.cpp"
