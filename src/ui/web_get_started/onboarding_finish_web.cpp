#include "ui/web_get_started/onboarding_finish_web.h"

#include "cloud/firebase_auth.h"
#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/current_time_zone.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/time_service.h"
#include "foundation/url_opener.h"
#include "hub/selected_dependencies_service.h"
#include "ui/web_get_started/web_get_started_services.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/images/image_u.h"
#include "widgets/images/qr_matrix.h"
#include "widgets/layout/horizontal_or_line.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/web_router.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_scroll_style.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr int headerBox = 58;
constexpr int finishButtonWidth = 290;
constexpr double qrShareOfHeight = 0.2761;
const QString finishTopLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");
const QString waitingPicture = QStringLiteral("assets/images/web_onboarding/signup_desktop_finish_web.png");
const QString addedPicture
    = QStringLiteral("assets/images/web_onboarding/signup_desktop_finish_web_device_added.png");
const QString addedCardPicture
    = QStringLiteral("assets/images/web_onboarding/signup_desktop_finish_web_device_added_form_bg.png");

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("page_login"), QString::fromLatin1(key)).text();
}

QLabel* finishText(const QString& text, Theme::TextRole role, const QColor& colour)
{
    auto* label = new PlainLabel(text);
    label->setFont(baseTheme().font(role));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette labelInk = label->palette();
    labelInk.setColor(QPalette::WindowText, colour);
    label->setPalette(labelInk);
    return label;
}

// The QR code of a text in dark blue, square in its room.
class FinishQrCode : public QWidget {
public:
    explicit FinishQrCode(const QString& text)
        : matrix_(QrMatrix::encode(text))
    {
        setObjectName(QStringLiteral("tid_download_qr_code"));
        setMinimumSize(96, 96);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!matrix_)
            return;
        const int side = qMin(width(), static_cast<int>(window()->height() * qrShareOfHeight));
        const double cell = static_cast<double>(side) / matrix_->size();
        const double left = (width() - side) / 2.0;
        QPainter p(this);
        for (int y = 0; y < matrix_->size(); ++y) {
            for (int x = 0; x < matrix_->size(); ++x) {
                if (matrix_->isDark(x, y))
                    p.fillRect(QRectF(left + x * cell, y * cell, cell, cell),
                        KitPalette::color(KitPalette::darkBlue));
            }
        }
    }

    QSize sizeHint() const override { return QSize(200, 200); }

private:
    std::optional<QrMatrix> matrix_;
};

// The right half: a picture on a light blue gradient.
class FinishPicture : public QWidget {
public:
    explicit FinishPicture(QString path)
        : path_(std::move(path))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, QColor::fromRgba(0xFFE0F2FE));
        fill.setColorAt(1, QColor::fromRgba(0xFFBAE6FD));
        p.fillRect(rect(), fill);
        const QPixmap picture = ImageU::pixmap(
            path_, ImageOptions { .fit = ImageFit::contain, .height = height(), .width = width() });
        const QSizeF shown = picture.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), picture);
    }

private:
    QString path_;
};

} // namespace

OnboardingFinishWeb::OnboardingFinishWeb(const WebGetStartedServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("OnboardingFinishWeb"));
    views_ = new QStackedWidget;
    views_->addWidget(desktopViewWaitingDevice());
    views_->addWidget(desktopViewDeviceAdded());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(views_);
}

OnboardingFinishWeb::~OnboardingFinishWeb() = default;

QWidget* OnboardingFinishWeb::halves(QWidget* column, const QString& picture)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    auto* header = new QHBoxLayout;
    header->addSpacing(headerBox);
    header->addWidget(ImageU::asset(finishTopLogo, ImageOptions { .height = 56 }), 1, Qt::AlignCenter);
    LocalisationServiceNew* localisation = &services_.localisation;
    auto* lang = new LangSelector(LangSelector::Params {
        .sync = [localisation] { return localisation->sync(); },
        .preferences = &services_.preferences,
    });
    lang->setFixedWidth(LangSelector::buttonWidth);
    header->addWidget(lang);
    leftColumn->addLayout(header);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(column);
    KitScrollStyle::seeThrough(scroll);
    leftColumn->addWidget(scroll, 1);
    row->addWidget(UIExtension::wrapGradientNew(left), 1);
    row->addWidget(new FinishPicture(picture), 1);
    return page;
}

QWidget* OnboardingFinishWeb::desktopViewWaitingDevice()
{
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->addStretch(1);
    rows->addWidget(finishText(_loc("onboarding_finish_title"), Theme::TextRole::headlineMedium, Qt::white));
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("onboarding_finish_card"));
    PaintedGround::under(card, KitPalette::color(KitPalette::white), 16);
    auto* inside = new QVBoxLayout(card);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    inside->addWidget(finishText(_loc("onboarding_finish_sub_title"), Theme::TextRole::titleLarge, dark));
    inside->addWidget(finishText(_loc("onboarding_finish_subsub_title"), Theme::TextRole::bodyLarge, dark));
    inside->addWidget(new ProgressButton(ProgressButton::Params {
                          .id = QStringLiteral("page_login::download_app_button"),
                          .onPressed = [this] { openDownload(); },
                          .styles = ButtonStyles::PRIMARY_OUTLINED(),
                          .text = _loc("download_app_button"),
                          .width = finishButtonWidth,
                      }),
        0, Qt::AlignHCenter);
    inside->addWidget(new HorizontalOrLine(_loc("label_separator_or").toUpper()));
    inside->addWidget(new FinishQrCode(_loc("download_apps_link")));
    rows->addWidget(card);
    rows->addStretch(1);
    return halves(column, waitingPicture);
}

QWidget* OnboardingFinishWeb::desktopViewDeviceAdded()
{
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->addStretch(1);
    rows->addWidget(
        finishText(_loc("onboarding_finish_device_added_title"), Theme::TextRole::headlineMedium, Qt::white));
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("onboarding_finish_added_card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#onboarding_finish_added_card { background: white; border-radius: 16px; "
                       "border-image: url(%1); }")
            .arg(ImageU::resourcePath(addedCardPicture)));
    auto* inside = new QVBoxLayout(card);
    const QColor dark = KitPalette::color(KitPalette::darkText);
    inside->addWidget(
        finishText(_loc("onboarding_finish_device_added_sub_title"), Theme::TextRole::titleLarge, dark));
    inside->addWidget(finishText(_loc("onboarding_finish_device_added_subsub_title"),
        Theme::TextRole::bodyLarge, KitPalette::color(KitPalette::darkBlue)));
    inside->addWidget(
        finishText(_loc("onboarding_finish_device_added_help"), Theme::TextRole::bodyMedium, dark));
    inside->addWidget(new ProgressButton(ProgressButton::Params {
                          .id = QStringLiteral("page_login::go_to_dashboard_button"),
                          .onPressedAsync = [this]() -> QCoro::Task<Outcome<void>> {
                              co_await services_.preferences.setHasManuallyNavigatedToDashboard(true);
                              if (Navigator::isShown(this))
                                  goToDashboard();
                              co_return Outcome<void>::success();
                          },
                          .styles = ButtonStyles::PRIMARY_OUTLINED(),
                          .text = _loc("go_to_dashboard_button"),
                          .width = finishButtonWidth,
                      }),
        0, Qt::AlignHCenter);
    rows->addWidget(card);
    rows->addStretch(1);
    return halves(column, addedPicture);
}

QCoro::Task<void> OnboardingFinishWeb::postInit()
{
    state_ = State::WAITING_DEVICES;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!services_.auth.currentUser()) {
                if (Navigator* navigator = Navigator::of(this); navigator && Navigator::isShown(this))
                    navigator->pushNamedAndRemoveAll(WebRouter::initialRoute);
                return;
            }
            HubStreams& streams = services_.hub.streams();
            streams.listOfDevices.listen(this, [this](const std::optional<QList<Device>>& devices) {
                setDevices(devices.value_or(QList<Device> {}));
            });
            // The account may arrive after its devices: the decision needs both.
            streams.selectedAccount.listen(this, [this, &streams](const std::optional<Account>&) {
                if (state_ == State::WAITING_DEVICES && streams.listOfDevices.currentValue())
                    setDevices(*streams.listOfDevices.currentValue());
            });
        },
        Qt::QueuedConnection);
    co_return;
}

bool OnboardingFinishWeb::createdToday() const
{
    const std::optional<Account>& account = services_.hub.streams().selectedAccount.currentValue();
    if (!account || !account->createdAt())
        return false;
    // Calendar days in the corrected zone: the same day whatever the language writes it as.
    const QDate created = account->createdAt()->toDateTime().toTimeZone(CurrentTimeZone::zone()).date();
    return created == services_.time.dateTimeNow().date();
}

void OnboardingFinishWeb::setDevices(const QList<Device>& devices)
{
    if (!Navigator::isShown(this))
        return;
    const std::optional<Account>& account = services_.hub.streams().selectedAccount.currentValue();
    const bool manually = services_.preferences.getHasManuallyNavigatedToDashboard();
    if (manually && devices.isEmpty())
        services_.preferences.setHasManuallyNavigatedToDashboard(false).then([](bool) {});
    if (devices.isEmpty() || !account)
        return;
    services_.preferences.clearOnboardingFinishStep().then([](bool) {});
    if (createdToday() && !manually) {
        updState([this] { state_ = State::DEVICE_ADDED; });
        return;
    }
    goToDashboard();
}

void OnboardingFinishWeb::goToDashboard()
{
    if (SecurePlatform::isDesktopHost()) {
        NavigationService::instance().navigateToDashboard();
        return;
    }
    // The section switch serves only the desktop: the browser opens its main screen itself.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamedAndRemoveAll(DesktopRouter::mainRoute);
}

void OnboardingFinishWeb::build()
{
    views_->setCurrentIndex(state_ == State::DEVICE_ADDED ? 1 : 0);
}

void OnboardingFinishWeb::openDownload()
{
    const QUrl address(_loc("download_apps_link"));
    // Only a web page is handed to the browser.
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))
        return;
    services_.urls.openUrl(address).then([](bool) {});
}

} // namespace zentavo

#include "moc_onboarding_finish_web.cpp"
