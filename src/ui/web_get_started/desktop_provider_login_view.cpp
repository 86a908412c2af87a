#include "ui/web_get_started/desktop_provider_login_view.h"

#include "cloud/auth_error_codes.h"
#include "cloud/localisation_service_new.h"
#include "foundation/loc_key.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/get_started_background_wrapper.h"
#include "widgets/navigation/navigator.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/text_t.h"
#include "widgets/theme/get_started_styles.h"
#include "widgets/theme/kit_ink.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/waiting_screen.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int providerButtonHeight = 54;
constexpr int providerButtonWidth = 250;
const QString providerTopLogo = QStringLiteral("assets/images/web_onboarding/top_logo.png");

QLabel* providerPageText(const QString& text, Theme::TextRole role)
{
    const Theme theme = baseTheme();
    auto* label = new PlainLabel(text);
    label->setFont(theme.font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::white));
    label->setPalette(labelInk);
    return label;
}

} // namespace

DesktopProviderLoginView::DesktopProviderLoginView(
    const WebGetStartedServices& services, QString handoffId, Provider provider, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , handoffId_(std::move(handoffId))
    , provider_(std::move(provider))
{
    setObjectName(provider_.viewName);
    root_ = new QStackedWidget;
    root_->addWidget(new WaitingScreen(provider_.viewName, {}, DesktopBackgroundType::TRANSPARENT));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 48, 24, 48);
    column->addWidget(ImageU::asset(providerTopLogo, ImageOptions { .height = 56 }), 0, Qt::AlignHCenter);
    column->addWidget(
        providerPageText(LocKey(QStringLiteral("page_login"), QStringLiteral("welcome_title")).text(),
            Theme::TextRole::headlineMedium));
    column->addStretch(1);
    line_ = providerPageText(QString(), Theme::TextRole::bodyLarge);
    line_->setObjectName(QStringLiteral("tid_provider_login_line"));
    column->addWidget(line_);
    button_ = new ProgressButton(ProgressButton::Params {
        .id = provider_.buttonId,
        .onPressedAsync = [this] { return signIn(); },
        .styles = GetStartedStyles::THIRD_PARTY_LOGIN_BTN_STYLE(),
        .text = LocKey(QStringLiteral("page_login"), provider_.buttonKey).text(),
        .imageAsset = provider_.logo,
        .spinnerColor = GetStartedStyles::providerSpinnerColour(),
        .height = providerButtonHeight,
        .width = providerButtonWidth,
    });
    column->addWidget(button_, 0, Qt::AlignHCenter);
    errorLine_ = new TextT(provider_.errorId, QString());
    QFont errorFont = errorLine_->font();
    errorFont.setPixelSize(13);
    errorLine_->setFont(errorFont);
    KitInk::apply(errorLine_, KitPalette::color(KitPalette::white));
    errorLine_->setAlignment(Qt::AlignCenter);
    errorLine_->setWordWrap(true);
    column->addWidget(errorLine_);
    root_->addWidget(GetStartedBackgroundWrapper::wrapGetStartedBackground(
        content, BackgroundType::FULL_FAMILY_CENTER_TOP));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    render();
    const std::shared_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        this,
        [this, alive] {
            services_.localisation.sync().then([this, alive] {
                if (!*alive || !Navigator::isShown(this))
                    return;
                loaded_ = true;
                render();
            });
        },
        Qt::QueuedConnection);
}

DesktopProviderLoginView::~DesktopProviderLoginView()
{
    *alive_ = false;
}

void DesktopProviderLoginView::render()
{
    root_->setCurrentIndex(loaded_ ? 1 : 0);
    line_->setText(LocKey(QStringLiteral("app_constants"),
        done_ ? QStringLiteral("welcome_description_desktop_login")
              : QString::fromLatin1(provider_.continueKey))
                       .text());
    button_->setVisible(!done_);
    button_->setLoading(busy_);
    errorLine_->setText(error_.value_or(QString()));
}

QCoro::Task<Outcome<void>> DesktopProviderLoginView::signIn()
{
    const std::shared_ptr<bool> alive = alive_;
    error_.reset();
    busy_ = true;
    render();
    std::optional<QString> result = co_await finish(handoffId_);
    if (!*alive || !Navigator::isShown(this))
        co_return Outcome<void>::success();
    // A pop-up the person closed on purpose needs no message where the page says so.
    if (result && !provider_.showsClosedPopup && result->startsWith(auth_error::popupClosedByUser))
        result.reset();
    else if (!result)
        done_ = true;
    error_ = result;
    busy_ = false;
    render();
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_desktop_provider_login_view.cpp"
