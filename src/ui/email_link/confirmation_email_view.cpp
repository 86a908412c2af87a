#include "ui/email_link/confirmation_email_view.h"

#include "cloud/firebase_auth.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "model/authentication.h"
#include "services/auth_service.h"
#include "ui/email_link/email_link_services.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/get_started_background_wrapper.h"
#include "widgets/navigation/navigator.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QStackedWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString confirmationTopLogo = QStringLiteral("assets/images/web_onboarding/top_logo.png");

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("page_confirm_email"), QString::fromLatin1(key)).text();
}

QLabel* confirmationText(Theme::TextRole role, const QString& id)
{
    auto* label = new PlainLabel;
    label->setObjectName(id);
    label->setFont(baseTheme().font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::white));
    label->setPalette(labelInk);
    return label;
}

// The "oobCode" of a link whose query may itself be percent-encoded.
std::optional<QString> oobCodeOf(const QString& link)
{
    const QString decoded = QUrl::fromPercentEncoding(link.toUtf8());
    const qsizetype at = decoded.indexOf(QLatin1Char('?'));
    if (at < 0)
        return std::nullopt;
    const QUrlQuery query(decoded.mid(at + 1));
    if (!query.hasQueryItem(QStringLiteral("oobCode")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded);
}

DocumentMap hrefOf(const QString& link)
{
    return DocumentMap { { QStringLiteral("href"), link } };
}

QString verifyUuidName()
{
    return QStringLiteral("_verifyUuid");
}

QString emailKey()
{
    return QStringLiteral("email");
}

DocumentMap logInfo(const QString& method)
{
    return DocumentMap { { QStringLiteral("class"), QStringLiteral("ConfirmationEmailView") },
        { QStringLiteral("method"), method } };
}

} // namespace

QStringList& ConfirmationEmailView::initialUrls()
{
    static QStringList urls;
    return urls;
}

ConfirmationEmailView::ConfirmationEmailView(const EmailLinkServices& services,
    std::optional<QString> handoffId, std::optional<QString> innerVerifyFlag, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , handoffId_(std::move(handoffId))
    , direct_(innerVerifyFlag.has_value())
{
    setObjectName(QStringLiteral("ConfirmationEmailView"));
    root_ = new QStackedWidget;
    auto* spinnerPage = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(ImageU::mediumBlueSpinner(), 0, Qt::AlignCenter);
    root_->addWidget(spinnerPage);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 48, 24, 48);
    column->addWidget(ImageU::asset(confirmationTopLogo, ImageOptions { .height = 56 }), 0, Qt::AlignHCenter);
    title_ = confirmationText(Theme::TextRole::headlineMedium, QStringLiteral("tid_confirm_email_title"));
    column->addWidget(title_);
    text_ = confirmationText(Theme::TextRole::bodyLarge, QStringLiteral("tid_confirm_email_text"));
    column->addWidget(text_);
    column->addStretch(1);
    root_->addWidget(
        GetStartedBackgroundWrapper::wrapGetStartedBackground(content, BackgroundType::FULL_FAMILY_CENTER));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    busy_ = true;
    render();
    QMetaObject::invokeMethod(
        this, [this] { (direct_ ? innerVerify() : verifyUuid()).then([] {}); }, Qt::QueuedConnection);
}

ConfirmationEmailView::~ConfirmationEmailView()
{
    *alive_ = false;
}

QString ConfirmationEmailView::shownTitle() const
{
    return title_->text();
}

QString ConfirmationEmailView::shownText() const
{
    return text_->text();
}

void ConfirmationEmailView::render()
{
    root_->setCurrentIndex(busy_ ? 0 : 1);
    title_->setText(error_ ? problemTitle : _loc("page_title"));
    text_->setText(error_ ? *error_ : _loc("page_description"));
}

void ConfirmationEmailView::finish(std::optional<QString> error)
{
    error_ = std::move(error);
    busy_ = false;
    render();
}

std::optional<QString> ConfirmationEmailView::takeLink()
{
    busy_ = true;
    render();
    std::optional<QString> link;
    for (const QString& url : initialUrls()) {
        if (FirebaseAuth::isSignInWithEmailLink(url)) {
            link = url;
            break;
        }
    }
    // Used once: a second opening in the same start has no link.
    initialUrls().clear();
    if (!link || !handoffId_ || handoffId_->isEmpty()) {
        finish(linkIssueText);
        return std::nullopt;
    }
    return link;
}

QCoro::Task<void> ConfirmationEmailView::innerVerify()
{
    const std::optional<QString> link = takeLink();
    if (!link)
        co_return;
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<std::optional<DocumentMap>> read
        = co_await services_.authService.readAuthentication(*handoffId_);
    if (!*alive)
        co_return;
    const DocumentValue* email = read.ok() && read.value() ? read.value()->find(emailKey()) : nullptr;
    if (!email || !email->isText()) {
        finish(expiredText);
        co_return;
    }
    const DocumentMap data = hrefOf(*link);
    const Outcome<void> signedIn
        = co_await services_.authService.signInWithEmailLink(*handoffId_, email->toText(), data);
    if (!*alive)
        co_return;
    finish(signedIn.ok() ? std::nullopt : std::optional<QString>(signedIn.error().message()));
}

QCoro::Task<void> ConfirmationEmailView::verifyUuid()
{
    const std::optional<QString> link = takeLink();
    if (!link)
        co_return;
    const std::optional<QString> code = oobCodeOf(*link);
    if (!code) {
        finish(linkIssueText);
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    const Outcome<ActionCodeInfo> checked = co_await services_.auth.checkActionCode(*code);
    if (!*alive)
        co_return;
    if (!checked.ok()) {
        services_.log.error(checked.error().toString(), logInfo(verifyUuidName()));
        finish(expiredText);
        co_return;
    }
    const Outcome<std::optional<DocumentMap>> read
        = co_await services_.authService.readAuthentication(*handoffId_);
    if (!*alive)
        co_return;
    if (!read.ok() || !read.value()) {
        finish(expiredText);
        co_return;
    }
    // The record keeps the waiting side's fields; only the link and its times are merged in.
    const Authentication record(Authentication::Fields { .href = *link });
    const Outcome<void> written = co_await services_.authService.setCredentials(*handoffId_, record);
    if (!*alive)
        co_return;
    finish(written.ok() ? std::nullopt : std::optional<QString>(written.error().message()));
}

} // namespace zentavo

#include "moc_confirmation_email_view.cpp"
