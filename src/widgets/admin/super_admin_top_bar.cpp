/*
 * Shows a bar for administrators that is thrown away and rebuilt whenever the signed-in user or
 * the selected account changes. Two listeners store the new value in user_ or account_ and call
 * rebuild(), which makes a new content widget from those two members alone. In the account view it
 * holds a button to the family list and the account section; otherwise just a title, and in both
 * cases the user section if somebody is signed in. Resuming a suspended account runs as a
 * coroutine that can outlive the bar, so it checks the shared flag alive_ after each wait.
 */
#include "widgets/admin/super_admin_top_bar.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "hub/sign_out_sequences.h"
#include "services/account_service.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <cstdlib>

namespace zentavo {

namespace {

constexpr char32_t adminPeopleGlyph = 0xe7fb;
constexpr char32_t adminBusinessGlyph = 0xe0af;
constexpr char32_t adminPublicGlyph = 0xe80b;
constexpr char32_t adminScheduleGlyph = 0xe8b5;
constexpr char32_t adminManageAccountsGlyph = 0xf02e;
constexpr char32_t adminLogoutIconGlyph = 0xe9ba;
constexpr char32_t adminRestoreGlyph = 0xe929;
constexpr int adminIconSize = 16;
// The badges' own colours: they tell the family's state at a glance.
const QColor adminAmber = QColor::fromRgba(0xFFFFB300);
const QColor adminDeepPurple = QColor::fromRgba(0xFF673AB7);
const QColor adminBlueGrey = QColor::fromRgba(0xFF607D8B);
const QColor adminDarkRed = QColor::fromRgba(0xFFB71C1C);
const QString adminDash = QStringLiteral("\u2014");

LocKey adminKey(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key));
}

// The colour goes into the palette's WindowText role, which a QLabel draws its text with. An
// opacity below 1 marks secondary text, such as the email at 0.7.
QLabel* adminBarText(const QString& text, QWidget* parent, double opacity = 1.0, int size = 13)
{
    auto* label = new PlainLabel(text, parent);
    label->setFont(Theme::regularFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, KitPalette::withAlpha(KitPalette::white, opacity));
    label->setPalette(palette);
    return label;
}

QLabel* adminBarIcon(char32_t glyph, QWidget* parent)
{
    return MaterialIconFont::label(glyph, QColor(KitPalette::white), adminIconSize, parent);
}

QFrame* adminBarDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFixedSize(1, 16);
    divider->setStyleSheet(QStringLiteral("background: %1;")
                               .arg(KitPalette::withAlpha(KitPalette::white, 0.5).name(QColor::HexArgb)));
    return divider;
}

StatusBadge* adminBadge(const QString& text, const QColor& background, QWidget* parent)
{
    return new StatusBadge(
        StatusBadge::Params { .text = text, .color = QColor(KitPalette::white), .bgColor = background },
        parent);
}

// Keeps a missing stamp missing, so callers can tell it from a real date and show a dash or leave
// the badge out.
std::optional<QDateTime> adminDateOf(const std::optional<Timestamp>& stamp)
{
    return stamp ? std::optional<QDateTime>(stamp->toDateTime()) : std::nullopt;
}

} // namespace

SuperAdminTopBar::SuperAdminTopBar(bool accountView, const Services& services, QWidget* parent)
    : QWidget(parent)
    , accountView_(accountView)
    , services_(services)
{
    setObjectName(QStringLiteral("SuperAdminTopBar"));
    setFixedHeight(barHeight);
    // A QWidget subclass doesn't paint a style sheet background without this attribute. The
    // selector by object name keeps the amber on the bar itself, so it doesn't spread to the child
    // widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#SuperAdminTopBar { background: %1; }").arg(adminAmber.name()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The returned handle is kept because the destructor needs it to remove the listener again;
    // the callback captures this and must not run after the bar is gone.
    userListener_ = services_.holder.loggedUser().listen(this, [this](const std::optional<User>& user) {
        user_ = user;
        rebuild();
    });
    accountListener_
        = services_.hub.streams().selectedAccount.listen(this, [this](const std::optional<Account>& account) {
              account_ = account;
              rebuild();
          });
    // Gives the bar its content without depending on either listener having been called.
    rebuild();
}

// The flag is cleared for a restore coroutine that is still waiting. It holds its own reference to
// the flag, so it can read false there after the bar's members are gone.
SuperAdminTopBar::~SuperAdminTopBar()
{
    *alive_ = false;
    services_.holder.loggedUser().removeListener(userListener_);
    services_.hub.streams().selectedAccount.removeListener(accountListener_);
}

// Takes what follows the last slash, so "America/Argentina/Buenos_Aires" becomes "Buenos Aires". A
// zone without a slash, such as "UTC", is kept whole.
QString SuperAdminTopBar::timezoneCity(const QString& zone)
{
    const qsizetype slash = zone.lastIndexOf(QLatin1Char('/'));
    QString city = slash < 0 ? zone : zone.mid(slash + 1);
    return city.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString SuperAdminTopBar::restoredText(const QString& name)
{
    return QStringLiteral("The access for ") + name + QStringLiteral(" has been restored.");
}

// Returns object names, not texts; they agree because the account section names each badge after
// its text. Changing one without the other changes what this reports.
QStringList SuperAdminTopBar::badges() const
{
    QStringList texts;
    for (StatusBadge* shown : findChildren<StatusBadge*>())
        texts.append(shown->objectName());
    return texts;
}

void SuperAdminTopBar::rebuild()
{
    // The cast relies on the constructor having installed a QHBoxLayout before the first call.
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    if (content_) {
        layout->removeWidget(content_);
        // The old content may hold the very button whose click led here, as when signing out
        // changes the user, so it can't be deleted on the spot. It is hidden at once and destroyed
        // when control returns to the event loop.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    if (accountView_) {
        auto* families = new QToolButton(content_);
        families->setIcon(MaterialIconFont::icon(adminPeopleGlyph, QColor(KitPalette::white), adminIconSize));
        families->setText(adminKey("app_constants", "family_list").text());
        families->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        families->setToolTip(QStringLiteral("Go to family list"));
        families->setAutoRaise(true);
        families->setCursor(Qt::PointingHandCursor);
        families->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
        TestableWrapper::wrapTestable(families, QStringLiteral("tid_super_admin_accounts_list"));
        // Without a current navigator the click does nothing.
        connect(families, &QToolButton::clicked, this, [] {
            if (Navigator* navigator = NavigationService::instance().context())
                navigator->pushNamed(familiesRoute);
        });
        row->addWidget(families);
        row->addWidget(adminBarDivider(content_));
        row->addWidget(buildAccountSection());
        row->addStretch(1);
    } else {
        QLabel* title = adminBarText(adminKey("page_super_admin", "super_admin_dashboard").text(), content_);
        title->setFont(Theme::boldFont(13));
        row->addWidget(title);
        row->addStretch(1);
    }
    // addUserSection reads user_ without checking it, so this test is its precondition.
    if (user_)
        addUserSection(row);
    layout->addWidget(content_);
    // A child created after its parent was shown starts hidden, so the new content is shown
    // explicitly.
    content_->show();
}

QWidget* SuperAdminTopBar::buildAccountSection()
{
    auto* section = new QWidget(content_);
    auto* row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Without a selected account the section is just a dimmed text, and everything below can rely
    // on the account being there.
    if (!account_) {
        row->addWidget(adminBarText(noAccountText, section, 0.7));
        return section;
    }
    const Account account = *account_;
    const Account::Fields& fields = account.fields();
    row->addWidget(adminBarIcon(adminBusinessGlyph, section));
    auto* name = new QToolButton(section);
    name->setObjectName(QStringLiteral("tid_super_admin_account_name"));
    name->setText(account.name());
    name->setAutoRaise(true);
    name->setCursor(Qt::PointingHandCursor);
    name->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; font-weight: bold; }"));
    // A missing creation date puts the dash in both places of the tooltip, the date and the number
    // of days. The count is made absolute, so it never shows a minus sign.
    const std::optional<QDateTime> created = adminDateOf(fields.createdAt);
    const QString createdText = created ? TZDateTimeExtensions::toFriendlyDate(*created) : adminDash;
    const QString days = created ? QString::number(std::llabs(services_.time.daysAgo(created))) : adminDash;
    name->setToolTip(QStringLiteral("ID: ") + account.id() + QStringLiteral(" \u2022 Created: ") + createdText
        + QStringLiteral(" \u2022 Duration: ") + days + QStringLiteral(" days"));
    const QString id = account.id();
    // The id is captured by value, since the local variables are gone by the time of the click.
    // The button shows the name but copies the id.
    connect(name, &QToolButton::clicked, this, [id] { QGuiApplication::clipboard()->setText(id); });
    row->addWidget(name);

    // Unset and empty are treated alike; otherwise a separator dot and an icon would stand there
    // with no text after them.
    if (fields.country && !fields.country->isEmpty()) {
        row->addWidget(adminBarText(QStringLiteral("\u00b7"), section));
        row->addWidget(adminBarIcon(adminPublicGlyph, section));
        row->addWidget(adminBarText(*fields.country, section));
    }
    if (fields.timezone && !fields.timezone->isEmpty()) {
        row->addWidget(adminBarText(QStringLiteral("\u00b7"), section));
        row->addWidget(adminBarIcon(adminScheduleGlyph, section));
        QLabel* city = adminBarText(timezoneCity(*fields.timezone), section);
        city->setObjectName(QStringLiteral("super_admin_timezone"));
        // The result is optional, and the tooltip then reads "N/A" for the current time while
        // still naming the full zone.
        const std::optional<QString> local
            = TimeService::getFamilyLocalTime(services_.time.dateTimeNow(), fields.timezone);
        city->setToolTip(QStringLiteral("Timezone: ") + *fields.timezone + QStringLiteral("\nCurrent time: ")
            + local.value_or(QStringLiteral("N/A")));
        row->addWidget(city);
    }
    // Returns the badge so that the caller can add a tooltip. Capturing by reference is fine here
    // because the lambda is only called inside this method.
    const auto addBadge = [&](const QString& text, const QColor& colour) {
        StatusBadge* shown = adminBadge(text, colour, section);
        shown->setObjectName(text);
        row->addWidget(shown);
        return shown;
    };
    // An unset flag counts as false.
    if (fields.sandBox.value_or(false))
        addBadge(QStringLiteral("SANDBOX"), adminDeepPurple);
    if (fields.autoGenerated)
        addBadge(QStringLiteral("ONBOARDING"), adminBlueGrey);
    // Deletion takes precedence: an account with both dates set shows SOFT DELETED only, without
    // the SUSPENDED badge or the resume button.
    if (fields.softDeletedAt) {
        row->addWidget(adminBarDivider(section));
        StatusBadge* deleted = addBadge(QStringLiteral("SOFT DELETED"), QColor(KitPalette::red));
        deleted->setToolTip(
            adminKey("page_accounts", "soft_deleted_days")
                .countText(std::llabs(services_.time.daysAgo(adminDateOf(fields.softDeletedAt)))));
    } else if (fields.suspendedAt) {
        row->addWidget(adminBarDivider(section));
        StatusBadge* suspended = addBadge(QStringLiteral("SUSPENDED"), adminDarkRed);
        const qint64 ago = services_.time.daysAgo(adminDateOf(fields.suspendedAt));
        suspended->setToolTip(adminKey("page_accounts", ago > 0 ? "will_pause_days" : "paused_days")
                                  .countText(std::llabs(ago)));
        auto* restore = new QToolButton(section);
        restore->setIcon(MaterialIconFont::icon(adminRestoreGlyph, QColor(KitPalette::white), adminIconSize));
        restore->setAutoRaise(true);
        restore->setCursor(Qt::PointingHandCursor);
        restore->setToolTip(
            StringExtensions::inject(adminKey("page_accounts", "resume").text(), account.name()));
        TestableWrapper::wrapTestable(
            restore, QStringLiteral("tid_super_admin_resume_account_") + account.name());
        // The account is captured by value, so the dialog resumes the one whose button was clicked
        // even if another is selected meanwhile. Dropping the returned task doesn't stop the
        // coroutine, which reports its result itself.
        connect(restore, &QToolButton::clicked, this,
            [this, account] { static_cast<void>(showConfirmRestoreDialog(account)); });
        row->addWidget(restore);
    }
    return section;
}

void SuperAdminTopBar::addUserSection(QHBoxLayout* row)
{
    row->addWidget(adminBarDivider(content_));
    row->addWidget(adminBarIcon(adminManageAccountsGlyph, content_));
    row->addWidget(adminBarText(user_->name(), content_));
    // The email is optional and may also be empty; in both cases no label is added, so the row
    // gets no blank gap.
    if (user_->email() && !user_->email()->isEmpty()) {
        QLabel* email = adminBarText(*user_->email(), content_, 0.7, 11);
        email->setObjectName(QStringLiteral("super_admin_user_email"));
        row->addWidget(email);
    }
    auto* logout = new QToolButton(content_);
    logout->setIcon(MaterialIconFont::icon(adminLogoutIconGlyph, QColor(KitPalette::white), adminIconSize));
    logout->setToolTip(adminKey("app_constants", "logout").text());
    logout->setAutoRaise(true);
    logout->setCursor(Qt::PointingHandCursor);
    TestableWrapper::wrapTestable(logout, QStringLiteral("tid_super_admin_logout"));
    connect(logout, &QToolButton::clicked, this,
        [this] { static_cast<void>(services_.holder.signOut(SignOutOptions { .reason = logOutReason })); });
    row->addWidget(logout);
}

// Built outside the coroutine: GCC cannot keep designated aggregates in a coroutine frame.
MobileConfirmDialog* SuperAdminTopBar::makeRestoreDialog(const QString& name)
{
    MobileConfirmDialog::Params params;
    params.title = adminKey("page_accounts", "resume_title").text();
    // The name is escaped so that characters such as * or _ in it are shown as typed and not read
    // as Markdown.
    params.message = StringExtensions::inject(
        adminKey("page_accounts", "resume_description").text(), MarkdownText::escaped(name));
    params.showCancel = true;
    params.showClose = false;
    MobileConfirmDialog::SubmitButton submit;
    submit.label = QStringLiteral("Resume");
    submit.style = ButtonStyles::GREEN();
    params.submitButton = submit;
    return new MobileConfirmDialog(params);
}

void SuperAdminTopBar::reportRestore(const Outcome<void>& written, const QString& name)
{
    ToastPresenter::Options options;
    // Success keeps the default toast type and names the account; a failure shows the error's own
    // message as an ERROR toast.
    if (written.ok()) {
        options.text = restoredText(name);
    } else {
        options.text = written.error().message();
        options.type = ToastType::ERROR;
    }
    ToastPresenter::showTopStyledToast(options);
}

// The account is taken by value because the coroutine suspends: a reference could dangle by the
// time it resumes.
QCoro::Task<Outcome<void>> SuperAdminTopBar::showConfirmRestoreDialog(Account account)
{
    // Copied before the first wait, while the bar surely exists. After each co_await the bar may
    // be gone, so no member may be used until *alive has been read.
    const std::shared_ptr<bool> alive = alive_;
    const QString name = account.name();
    const QString id = account.id();
    MobileConfirmDialog* dialog = makeRestoreDialog(name);
    const std::optional<QVariant> result = co_await WidgetExtension::showInPopup(this, dialog);
    // The order matters: the flag comes first, then whether there is an answer, then its value. A
    // closed popup, a cancel and a destroyed bar all end here with nothing written, and the caller
    // gets success, so success alone doesn't prove that the account was resumed.
    if (!*alive || !result || !result->toBool())
        co_return Outcome<void>::success();
    DocumentMap lift;
    // The map names just this key, with an explicit null as its value. The bar is not changed
    // here; the badge goes away when selectedAccount delivers an account without the date.
    lift.insert(QStringLiteral("suspendedAt"), DocumentValue(nullptr));
    const Outcome<void> written = co_await services_.accounts.update(id, lift);
    // Checked again because the write was a second wait. If the bar is gone there is no toast, but
    // the outcome still reaches the caller.
    if (*alive)
        reportRestore(written, name);
    co_return written;
}

} // namespace zentavo

#include "moc_super_admin_top_bar.cpp"
