#include "ui/super_admin/accounts_view.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "foundation/tz_date_time_extensions.h"
#include "services/account_service.h"
#include "services/user_service.h"
#include "ui/super_admin/account_dialog.h"
#include "ui/super_admin/super_admin_services.h"
#include "ui/super_admin/suspend_account_dialog.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/elided_label.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t familiesEditGlyph = 0xe3c9;
constexpr char32_t familiesArchiveGlyph = 0xe149;
constexpr char32_t familiesRestoreGlyph = 0xe8b3;
constexpr char32_t familiesDeleteOutlineGlyph = 0xe92e;
constexpr char32_t familiesDeleteForeverGlyph = 0xe92b;
constexpr char32_t familiesWrenchGlyph = 0xe869;
constexpr int familiesButtonSide = 32;
constexpr int familiesButtonIcon = 20;
constexpr int familiesRowHeight = 84;
constexpr int familiesButtonGap = 4;
constexpr double familiesTintOpacity = 0.3;
constexpr double familiesPanelRadius = 24;
const QString familiesDash = QStringLiteral("—");

QString familiesText(const QString& key, const QString& page = AccountsView::page)
{
    return LocKey(page, key).text();
}

QString familiesTextWith(const QString& key, const QString& value)
{
    return StringExtensions::inject(familiesText(key), value);
}

QString familiesCreated(const Account& account)
{
    return account.createdAt()
        ? TZDateTimeExtensions::toFriendlyDate(TimestampExtensions::toDateTime(*account.createdAt()))
        : QString();
}

QString familiesCountry(const Account& account)
{
    return account.fields().country.value_or(familiesDash);
}

QString familiesLanguage(const Account& account)
{
    return code(account.lang()).toUpper();
}

QString familiesOrDash(const std::optional<QString>& text)
{
    return text.value_or(familiesDash);
}

PlainLabel* familiesLabel(
    const QString& text, const QString& id, double size, QWidget* parent, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(id);
    (bold ? KitTextStyle::boldFace(size, KitPalette::color(KitPalette::darkText))
          : KitTextStyle::regular(size, KitPalette::color(KitPalette::darkText)))
        .applyTo(label);
    return label;
}

} // namespace

AccountsView::AccountsView(const SuperAdminServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("AccountsView"));
    frame_ = ScreenFrame::filling(this);
    frame_->spinner()->setObjectName(QStringLiteral("accounts_loading"));
}

AccountsView::~AccountsView()
{
    dispose();
}

void AccountsView::dispose()
{
    BaseState::dispose();
}

QCoro::Task<void> AccountsView::postInit()
{
    const QPointer<AccountsView> self(this);
    UserService& users = s_.users;
    usersReadAtMs_ = s_.time.dateTimeNow().toMSecsSinceEpoch();
    const QList<User> all = co_await users.allUsersFuture();
    if (!self)
        co_return;
    const int year = s_.time.dateTimeNow().date().year();
    updState([this, all, year] { users_ = UsersByAccount(all, year); });
}

void AccountsView::build()
{
    if (!initialised() || !users_ || table_)
        return;
    makeTable();
}

QString AccountsView::actionId(const QString& prefix, const QString& name)
{
    QString id = name;
    id.replace(QLatin1Char(' '), QChar(0x00A0));
    return prefix + id;
}

QColor AccountsView::rowTint(const Account& account)
{
    if (account.isAutomationAccount())
        return KitPalette::color(KitPalette::red, familiesTintOpacity);
    if (account.sandBox().value_or(false))
        return KitPalette::color(KitPalette::orange, familiesTintOpacity);
    return {};
}

QString AccountsView::statusOf(const Account& account) const
{
    return account.getAccountStatus(s_.time.now());
}

QStringList AccountsView::csvHeader()
{
    return { familiesText(QStringLiteral("column_family_name")), familiesText(QStringLiteral("emails")),
        familiesText(QStringLiteral("column_created")), familiesText(QStringLiteral("column_country")),
        QStringLiteral("Language"), QStringLiteral("Region"), QStringLiteral("City"),
        QStringLiteral("Timezone"), familiesText(QStringLiteral("column_status")), QStringLiteral("Sanbox"),
        QStringLiteral("Kid ages") };
}

QStringList AccountsView::csvRow(const Account& account) const
{
    const Account::Fields& f = account.fields();
    const QString created = familiesCreated(account);
    return { account.name() + QLatin1Char(' ') + account.getTagsString(),
        users_ ? users_->emailsText(account.id()) : familiesDash, created.isEmpty() ? familiesDash : created,
        familiesCountry(account), familiesLanguage(account), familiesOrDash(f.regionName),
        familiesOrDash(f.city), familiesOrDash(f.timezone), statusOf(account),
        account.sandBox().value_or(false) ? QStringLiteral("true") : QStringLiteral("false"),
        users_ ? users_->kidAgesText(account.id()) : familiesDash };
}

void AccountsView::makeTable()
{
    AccountService* accounts = &s_.accounts;
    TimeService* time = &s_.time;
    AdvancedTableParams<Account> params;
    const QPointer<AccountsView> self(this);
    params.dataStream = [accounts, self](const QList<TableFilter>&) -> std::optional<Stream<QList<Account>>> {
        const Stream<QList<Account>> families = accounts->accountsStream();
        return Stream<QList<Account>>([families, self](Stream<QList<Account>>::Listener listener) {
            return families.listen(
                [listener, self](const QList<Account>& list) {
                    if (self)
                        self->noticeFamilies(list);
                    listener.data(list);
                },
                [listener](const Error& error) { listener.error(error); }, [listener] { listener.done(); });
        });
    };
    params.updateThrottle = updateThrottle;
    params.csvExport = std::pair { csvHeader(), [this](const Account& a) { return csvRow(a); } };
    params.columns = {
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("column_family_name")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const Account& a) {
                    CellValue::List values;
                    for (const QString& tag : a.tags())
                        values.push_back(CellValue(QStringLiteral("#") + tag));
                    values.push_back(CellValue(a.name()));
                    return CellValue(std::move(values));
                },
            .sortable = true,
            .width = 1.5 },
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("emails")),
            .getValue = [this](const Account& a) { return CellValue(users_->emailsText(a.id())); },
            .width = 1.5 },
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("column_created")),
            .filterType = FilterTypeEnum::DATE,
            .getValue =
                [](const Account& a) {
                    return CellValue(a.createdAt().value_or(Timestamp::fromMillisecondsSinceEpoch(0)));
                },
            .sortable = true,
            .defaultSortValue = Pair<int, SortTypeEnum>(0, SortTypeEnum::DESC),
            .width = 0.85 },
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("column_country")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue =
                [](const Account& a) {
                    return CellValue(
                        CellValue::List { CellValue(familiesCountry(a)), CellValue(code(a.lang())) });
                },
            .width = 0.8 },
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("column_status")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [time](const Account& a) { return CellValue(a.getAccountStatus(time->now())); },
            .defaultFilterValues = [] { return QList<FilterValue> { FilterValue(CellValue(activeStatus)) }; },
            .width = 0.68 },
        CellWidget<Account> { .columnName = familiesText(QStringLiteral("actions"), QStringLiteral("filter")),
            .getValue = [](const Account& a) { return CellValue(CellValue::List { CellValue(a.id()) }); },
            .width = 0.8 },
    };

    AdvancedTableViewParams<Account> view;
    view.desktopRowBuilder = [this](const Account& a, QWidget* parent) { return rowCells(a, parent); };
    view.onRowTap = [this](const Account& a) {
        const QString id = a.id();
        // After the tap has been handled: the page that took it goes with the navigation.
        QMetaObject::invokeMethod(
            this, [this, id] { openFamily(id); }, Qt::QueuedConnection);
    };
    view.rowTint = [](const Account& a) { return rowTint(a); };
    view.rowTestId = [](const Account& a) {
        return std::optional<QString>(page + QStringLiteral("::family-card-") + a.id());
    };
    view.tableId = QStringLiteral("accounts_table");
    view.scrollContainerId = scrollContainerId;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = familiesRowHeight;
    view.summaryRowBuilder = [](const QList<Account>& rows, QWidget* parent) {
        auto* total = familiesLabel(
            StringExtensions::inject(familiesText(QStringLiteral("total")), static_cast<qint64>(rows.size())),
            QStringLiteral("tid_accounts_total"), 14, parent, true);
        return QList<QWidget*> { total };
    };
    view.fileChooser = s_.files;
    view.onExportFailed = [](const QString& reason) { ToastSink::show(reason, ToastType::ERROR); };
    view.mobile.cardBuilder = [this](const Account& a, QWidget* parent) { return familyCard(a, parent); };

    table_ = new AdvancedTableWidget<Account>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("accounts_table_widget"));
    auto* panel = new RoundedBox(KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border),
        familiesPanelRadius, this);
    panel->setObjectName(QStringLiteral("accounts_panel"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(table_);
    frame_->showContent(panel);
}

void AccountsView::noticeFamilies(const QList<Account>& accounts)
{
    if (!users_)
        return;
    // A minute's margin: a family made while the read began may be missing from it.
    const qint64 since = usersReadAtMs_ - 60'000;
    for (const Account& account : accounts) {
        const std::optional<Timestamp>& created = account.createdAt();
        if (!created || created->toMillisecondsSinceEpoch() < since || users_->countOf(account.id()) > 0
            || familiesRead_.contains(account.id()))
            continue;
        familiesRead_.insert(account.id());
        readFamily(account.id()).then([] {});
    }
}

QCoro::Task<void> AccountsView::readFamily(QString accountId)
{
    const QPointer<AccountsView> self(this);
    UserService& users = s_.users;
    const QList<User> people = co_await users.accountUsersFuture(accountId);
    if (!self || people.isEmpty() || !users_)
        co_return;
    users_->setFamily(accountId, people);
    if (table_)
        table_->refreshRows();
}

QString AccountsView::shownName(const Account& account)
{
    return account.name().trimmed().isEmpty() ? account.id() : account.name();
}

QWidget* AccountsView::nameCell(const Account& account, QWidget* parent) const
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    // A long name (or a family's id) ends in "…" at the column's edge, whole in its tooltip.
    auto* name = new ElidedLabel(shownName(account), cell);
    name->setObjectName(page + QStringLiteral("::account-name-") + account.name());
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    column->addWidget(name);
    const QString tags = account.getTagsString();
    if (!tags.isEmpty()) {
        auto* label = familiesLabel(tags, QStringLiteral("tid_tags_") + tags, 11, cell);
        KitTextStyle::regular(11, KitPalette::label()).applyTo(label);
        column->addWidget(label);
    }
    column->addStretch(1);
    return cell;
}

QList<QWidget*> AccountsView::rowCells(const Account& account, QWidget* parent)
{
    const QString name = account.name();
    auto* emails = familiesLabel(
        users_->emailsText(account.id()), QStringLiteral("tid_account_emails_") + name, 12, parent);
    const QString created = familiesCreated(account);
    return {
        nameCell(account, parent),
        emails,
        familiesLabel(created.isEmpty() ? familiesDash : created,
            QStringLiteral("tid_account_created_at_") + name, 12, parent),
        familiesLabel(
            familiesCountry(account) + QStringLiteral(" (") + familiesLanguage(account) + QLatin1Char(')'),
            QStringLiteral("tid_account_country_") + name, 12, parent),
        familiesLabel(statusOf(account), QStringLiteral("tid_account_status_") + name, 12, parent, true),
        actionButtons(account, parent),
    };
}

const QIcon& AccountsView::buttonIcon(char32_t glyph)
{
    auto found = buttonIcons_.find(glyph);
    if (found == buttonIcons_.end())
        found = buttonIcons_.insert(
            glyph, MaterialIconFont::icon(glyph, QColor(KitPalette::white), familiesButtonIcon));
    return *found;
}

QWidget* AccountsView::actionButtons(const Account& account, QWidget* parent)
{
    struct Action {
        const char* key;
        QRgb colour;
        char32_t glyph;
        const char* prefix;
        QCoro::Task<void> (AccountsView::*flow)(Account);
    };
    const bool suspended = account.suspendedAt().has_value();
    const bool deleted = account.softDeletedAt().has_value();
    QList<Action> shown { { "edit_family_tooltip", KitPalette::brandBlue, familiesEditGlyph, "tid_edit_",
        &AccountsView::edit } };
    if (!suspended)
        shown.append(
            { "suspend", KitPalette::orange, familiesArchiveGlyph, "tid_suspend_", &AccountsView::suspend });
    if (suspended && !deleted) {
        shown.append({ "resume", KitPalette::switchGreen, familiesRestoreGlyph, "tid_resume_",
            &AccountsView::resume });
        shown.append({ "soft_delete", KitPalette::red, familiesDeleteOutlineGlyph, "tid_soft_delete_",
            &AccountsView::softDelete });
    }
    if (suspended)
        shown.append({ "hard_delete", KitPalette::red, familiesDeleteForeverGlyph, "tid_hard_delete_",
            &AccountsView::hardDelete });

    // The buttons wrap onto a second line when the column is narrower than all of them, and
    // stay centred in the row's height.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* buttons = new QWidget(box);
    auto* row = new FlowLayout(buttons, familiesButtonGap, familiesButtonGap);
    column->addStretch(1);
    column->addWidget(buttons);
    column->addStretch(1);
    const QPointer<AccountsView> self(this);
    for (const Action& action : shown) {
        const auto flow = action.flow;
        auto* button = new ZtIconButton(ZtIconButton::Params {
            .variant = ZtIconButton::Variant::filled,
            .icon = buttonIcon(action.glyph),
            .onPressed =
                [self, flow, account] {
                    if (self)
                        ((*self).*flow)(account).then([] {});
                },
            .tooltip = familiesTextWith(QString::fromLatin1(action.key), shownName(account)),
            .iconSize = familiesButtonIcon,
            .id = actionId(QString::fromLatin1(action.prefix), account.name()),
            .padding = QMargins(6, 6, 6, 6),
            .constraints
            = ZtIconButton::Constraints { .minimum = QSize(familiesButtonSide, familiesButtonSide),
                .maximum = QSize(familiesButtonSide, familiesButtonSide) },
            .style = ButtonStyle { .fill = KitPalette::color(action.colour),
                .foreground = KitPalette::color(KitPalette::white),
                .radius = familiesButtonSide / 2.0 },
        });
        row->addWidget(button);
    }
    return box;
}

QWidget* AccountsView::familyCard(const Account& account, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("family_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    const QColor tint = rowTint(account);
    card->setStyleSheet(
        QStringLiteral("#family_card{background:%1;border:1px solid %2;border-radius:16px;}")
            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QColor(KitPalette::white).name(),
                KitPalette::color(KitPalette::border).name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QString name = account.name();
    const auto labelled = [card](const QString& label, QWidget* value) {
        auto* cell = new QWidget(card);
        auto* inner = new QVBoxLayout(cell);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(2);
        if (!label.isEmpty()) {
            auto* title = new PlainLabel(label, cell);
            KitTextStyle::regular(11, KitPalette::label()).applyTo(title);
            inner->addWidget(title);
        }
        value->setParent(cell);
        inner->addWidget(value);
        return cell;
    };

    auto* first = new QHBoxLayout;
    if (name.startsWith(QStringLiteral("AT"))) {
        QLabel* wrench
            = MaterialIconFont::label(familiesWrenchGlyph, KitPalette::color(KitPalette::orange), 16, card);
        wrench->setObjectName(QStringLiteral("tid_automation_wrench"));
        first->addWidget(wrench);
    }
    first->addWidget(familiesLabel(name, page + QStringLiteral("::account-name-") + name, 15, card, true), 1);
    first->addWidget(actionButtons(account, card));
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->addWidget(
        labelled(familiesText(QStringLiteral("emails")),
            familiesLabel(users_ ? users_->emailsText(account.id()) : familiesDash, QString(), 12, card)),
        1);
    second->addWidget(labelled(familiesText(QStringLiteral("column_created")),
                          familiesLabel(familiesCreated(account),
                              QStringLiteral("tid_account_created_at_") + name, 12, card)),
        1);
    column->addLayout(second);

    auto* third = new QHBoxLayout;
    const QString tags = account.getTagsString();
    third->addWidget(labelled(familiesText(QStringLiteral("tag_filter"), QStringLiteral("filter")),
                         familiesLabel(tags.isEmpty() ? QStringLiteral("None") : tags,
                             QStringLiteral("tid_tags_") + tags, 12, card)),
        1);
    third->addWidget(new QWidget(card), 1);
    third->addWidget(labelled(familiesText(QStringLiteral("column_status")),
                         familiesLabel(statusOf(account).toLower(), QString(), 12, card)),
        1);
    column->addLayout(third);
    return card;
}

void AccountsView::openFamily(const QString& accountId)
{
    Q_EMIT familyOpened(accountId);
    // The web router selects the address's account for staff.
    if (Navigator* navigator = NavigationService::instance().context())
        navigator->pushNamed(QStringLiteral("/main?a=") + accountId);
}

QCoro::Task<Outcome<void>> AccountsView::reported(QCoro::Task<Outcome<void>> write)
{
    const Outcome<void> written = co_await std::move(write);
    if (!written)
        ToastSink::show(written.error().message(), ToastType::ERROR);
    co_return written;
}

QCoro::Task<void> AccountsView::edit(Account account)
{
    auto* dialog = new AccountDialog(s_, account);
    co_await WidgetExtension::showInPopup(this, dialog);
}

QCoro::Task<void> AccountsView::suspend(Account account)
{
    if (account.isTemplate()) {
        ToastSink::show(familiesText(QStringLiteral("template_family_suspend_error")), ToastType::WARNING);
        co_return;
    }
    AccountService* accounts = &s_.accounts;
    auto* dialog = new SuspendAccountDialog(s_, account);
    const std::optional<QVariant> chosen = co_await WidgetExtension::showInPopup(this, dialog);
    if (!chosen || !chosen->isValid())
        co_return;
    // Made before the await: GCC 12 cannot keep an initializer list inside one.
    const Timestamp from = Timestamp::fromMillisecondsSinceEpoch(chosen->toLongLong());
    const DocumentMap suspended { { QStringLiteral("suspendedAt"), DocumentValue(from) } };
    const QString name = shownName(account);
    const Outcome<void> written = co_await reported(accounts->update(account.id(), suspended));
    if (written)
        ToastSink::show(StringExtensions::inject(familiesTextWith(QStringLiteral("suspended_toast"), name),
                            TZDateTimeExtensions::toFriendlyDateTime(TimestampExtensions::toDateTime(from))),
            ToastType::SUCCESS);
}

QCoro::Task<Outcome<void>> AccountsView::resumed(AccountService& accounts, QString id, QString name)
{
    const DocumentMap cleared { { QStringLiteral("suspendedAt"), DocumentValue() } };
    const Outcome<void> written = co_await reported(accounts.update(id, cleared));
    if (written)
        ToastSink::show(familiesTextWith(QStringLiteral("resumed_toast"), name), ToastType::SUCCESS);
    co_return written;
}

QCoro::Task<void> AccountsView::resume(Account account)
{
    AccountService* accounts = &s_.accounts;
    const QString id = account.id();
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = familiesText(QStringLiteral("resume_title")),
        .message = familiesTextWith(QStringLiteral("resume_description"), shownName(account)),
        .onSubmit = [accounts, id, name = shownName(account)] { return resumed(*accounts, id, name); },
        .submitButton
        = MobileConfirmDialog::SubmitButton { .label = resumeText, .style = ButtonStyles::GREEN() },
    });
    co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
}

QCoro::Task<void> AccountsView::softDelete(Account account)
{
    AccountService* accounts = &s_.accounts;
    TimeService* time = &s_.time;
    const QString id = account.id();
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = familiesText(QStringLiteral("soft_delete_title")),
        .message = familiesTextWith(QStringLiteral("soft_delete_description"), shownName(account)),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .onSubmit =
            [accounts, time, id] {
                return reported(accounts->update(
                    id, DocumentMap { { QStringLiteral("softDeletedAt"), DocumentValue(time->now()) } }));
            },
    });
    co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
}

QCoro::Task<void> AccountsView::hardDelete(Account account)
{
    AccountService* accounts = &s_.accounts;
    const QString id = account.id();
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = familiesText(QStringLiteral("delete_title")),
        .message = familiesTextWith(QStringLiteral("delete_description"), shownName(account)),
        .submitType = ConfirmDialogSubmitType::DELETE,
        .onSubmit = [accounts, id] { return reported(accounts->remove(id)); },
    });
    co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
}

} // namespace zentavo

#include "moc_accounts_view.cpp"
