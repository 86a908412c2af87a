#include "ui/setup_device/setup_device_view.h"

#include "cloud/server_endpoint.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/text_input_formatter.h"
#include "foundation/toast_type.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/desktop_data.h"
#include "model/user.h"
#include "services/device_service.h"
#include "ui/setup_device/setup_device_services.h"
#include "ui/setup_device/usage_type_carousel.h"
#include "ui/setup_device/usage_type_dots.h"
#include "widgets/buttons/floating_multi_actions_button.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/chat/ai_help_floating_button.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/cover_picture.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/scaffold_fixed.h"
#include "widgets/layout/ui_extension.h"
#include "widgets/navigation/desktop_router.h"
#include "widgets/navigation/navigation_service.h"
#include "widgets/navigation/navigator.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr qint64 logoutTimeoutSeconds = 300;
constexpr int minPinLength = 4;
constexpr int topGap = 58;
constexpr int logoHeight = 56;
constexpr int titlePixelSize = 32;
const QString leftPicture = QStringLiteral("assets/svgs/web_onboarding/signup_desktop_left.svg");
const QString topLogo = QStringLiteral("assets/svgs/top_mobile_logo_new.svg");

QString setupText(const char* key)
{
    return LocKey(QStringLiteral("mobile_setup_device"), QString::fromLatin1(key)).text();
}

QString pageText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// The fingerprint in two lines of hex pairs, which fit the form's width and are read (and
// compared) half by half.
QString twoLines(const QString& fingerprint)
{
    const QStringList pairs = ServerEndpoint::shownFingerprint(fingerprint).split(QLatin1Char(':'));
    const qsizetype half = (pairs.size() + 1) / 2;
    return pairs.mid(0, half).join(QLatin1Char(':')) + QLatin1Char('\n')
        + pairs.mid(half).join(QLatin1Char(':'));
}

bool isMissing(const std::optional<QString>& id)
{
    return !id || id->isEmpty();
}

// The picture of the left half, covering it whatever its size.

} // namespace

SetupDeviceView::SetupDeviceView(const SetupDeviceServices& services, Device localDevice, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , localDevice_(std::move(localDevice))
{
    setObjectName(QStringLiteral("SetupDeviceView"));
    auto* page = new QWidget;
    auto* halves = new QHBoxLayout(page);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    picture_ = new CoverPicture(leftPicture);
    picture_->setObjectName(QStringLiteral("setup_device_picture"));
    halves->addWidget(picture_, 1);
    halves->addWidget(UIExtension::wrapGradientNew(buildForm()), 1);

    auto* help = new FloatingMultiActionsButton({}, new AIHelpFloatingButton(HelpTargetScreen::SetupDevice));
    auto* scaffold = new ScaffoldFixed(ScaffoldFixed::Params { .body = page, .floatingActionButton = help });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
}

SetupDeviceView::~SetupDeviceView()
{
    *alive_ = false;
}

QWidget* SetupDeviceView::buildForm()
{
    const Theme theme = baseTheme();
    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->addSpacing(topGap);
    logo_ = ImageU::asset(topLogo, ImageOptions { .height = logoHeight });
    logo_->setObjectName(QStringLiteral("setup_device_logo"));
    top->addWidget(logo_, 1, Qt::AlignCenter);
    // The language selector's place.
    top->addSpacing(topGap);
    column->addLayout(top);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("setup_device_form"));
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    QPalette onGradient;
    onGradient.setColor(QPalette::WindowText, theme.colorScheme().onPrimary);
    auto* title = new PlainLabel(setupText("title"));
    title->setObjectName(QStringLiteral("setup_device_title"));
    QFont titleFont = theme.font(Theme::TextRole::headlineMedium);
    titleFont.setPixelSize(titlePixelSize);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setPalette(onGradient);
    fields->addWidget(title);
    auto* subtitle = new PlainLabel(setupText("subtitle"));
    subtitle->setFont(theme.font(Theme::TextRole::bodyLarge));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setPalette(onGradient);
    fields->addWidget(subtitle);
    // Under the logo, where the page is dark enough for small white text; outside the form,
    // whose height is capped, so that the form's own rows keep their room.
    serverCertificate_ = new PlainLabel;
    serverCertificate_->setObjectName(QStringLiteral("mobile_setup_device::server_certificate"));
    serverCertificate_->setAlignment(Qt::AlignCenter);
    serverCertificate_->setWordWrap(true);
    serverCertificate_->setFont(theme.font(Theme::TextRole::bodyMedium));
    serverCertificate_->setPalette(onGradient);
    // The parent may copy it to compare it elsewhere.
    serverCertificate_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (services_.server) {
        // The certificate is pinned by the first request to the server, which may still run.
        connect(services_.server, &ServerEndpoint::pinned, serverCertificate_,
            [this](const QString&) { showServerCertificate(); });
    }
    showServerCertificate();
    fields->addSpacing(8);

    auto* laptop = new PlainLabel;
    laptop->setPixmap(KitIcons::icon(KitIcons::Kind::Laptop, theme.colorScheme().primary, 22).pixmap(22, 22));
    const QString emptyName = setupText("error_empty_name");
    const QString simpleName = pageText("page_post_login", "error_simple_name");
    nameField_ = new InputField(InputField::Params {
        .id = QStringLiteral("mobile_setup_device::device_name"),
        .label = setupText("device_name"),
        .value = localDevice_.name(),
        .onChanged =
            [this](const QString& text) {
                localDevice_ = localDevice_.copyWith(Device::Changes { .name = text.trimmed() });
                setNameError(std::nullopt);
            },
        .validator = [emptyName, simpleName](const std::optional<QString>& text) -> std::optional<QString> {
            const QString name = text.value_or(QString()).trimmed();
            if (name.isEmpty())
                return emptyName;
            const QString lower = name.toLower();
            if (lower == QLatin1String("ipad") || lower == QLatin1String("iphone"))
                return simpleName;
            return std::nullopt;
        },
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .prefixIcon = laptop,
    });
    fields->addWidget(nameField_);

    pinField_ = new InputField(InputField::Params {
        .id = QStringLiteral("page_device_view::device_quit_pin"),
        .label = pageText("page_device_view", "device_quit_pin"),
        .tooltip = setupText("device_quit_pin_tooltip"),
        .onChanged =
            [this](const QString& text) {
                const QString digits = text.trimmed();
                quitPin_ = digits.isEmpty() ? std::nullopt : std::optional<QString>(digits);
            },
        // Enter goes on, as the button does.
        .onFieldSubmitted = [this](const QString&) { continue_->click(); },
        .keyboardType = InputField::KeyboardType::number,
        // Masked as on the device's settings: a PIN is never shown back, and a child may be
        // watching the parent type it.
        .obscureText = true,
        .enableSuggestions = false,
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            if (text.value_or(QString()).trimmed().size() < minPinLength)
                return pageText("app_constants", "error_message_pin");
            return std::nullopt;
        },
        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
        .inputFormatters = { TextInputFormatter(QStringLiteral("[0-9]+")) },
        .maxLength = maxPinLength,
    });
    fields->addWidget(pinField_);

    carousel_ = new UsageTypeCarousel;
    connect(carousel_, &UsageTypeCarousel::pageChanged, this,
        [this](int page) { onUsageTypeSelected(UsageTypeCarousel::pageTypes().at(page)); });
    connect(carousel_, &UsageTypeCarousel::cardTapped, this,
        [this](int page) { onUsageTypeSelected(UsageTypeCarousel::pageTypes().at(page)); });
    fields->addWidget(carousel_);
    dots_ = new UsageTypeDots;
    connect(dots_, &UsageTypeDots::tapped, this, [this](DeviceUsageType type) {
        onUsageTypeSelected(type);
        carousel_->animateToPage(static_cast<int>(UsageTypeCarousel::pageTypes().indexOf(type)));
    });
    fields->addWidget(dots_);
    usageHint_ = new PlainLabel;
    usageHint_->setObjectName(QStringLiteral("mobile_setup_device::choose_usage_type"));
    usageHint_->setAlignment(Qt::AlignCenter);
    usageHint_->setWordWrap(true);
    usageHint_->setFont(theme.font(Theme::TextRole::bodyMedium));
    // Its place stays once a kind is chosen: Continue does not move under the pointer.
    QSizePolicy hintPolicy = usageHint_->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(true);
    usageHint_->setSizePolicy(hintPolicy);
    fields->addWidget(usageHint_);
    showUsageHint(false);
    fields->addSpacing(8);
    continue_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::continue"),
        .onPressedAsync = [this] { return onPressedContinue(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = pageText("global", "continue"),
        .width = continueWidth,
    });
    fields->addWidget(continue_, 0, Qt::AlignHCenter);
    column->addWidget(serverCertificate_);
    column->addStretch(1);
    column->addWidget(form_);
    column->addStretch(1);
    return right;
}

void SetupDeviceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    const int height = event->size().height();
    logo_->setMaximumWidth(static_cast<int>(width * 0.16));
    form_->setMaximumHeight(static_cast<int>(height * 0.8));
    const int margin = static_cast<int>(width * 0.08);
    form_->setContentsMargins(margin / 2, 0, margin / 2, 0);
}

bool SetupDeviceView::isShown() const
{
    return Navigator::isShown(this);
}

void SetupDeviceView::setNameError(std::optional<QString> error)
{
    nameError_ = std::move(error);
    nameField_->setErrorText(nameError_);
}

void SetupDeviceView::showUsageHint(bool refused)
{
    const Theme theme = baseTheme();
    usageHint_->setText(setupText(refused ? "error_no_usage_type" : "choose_usage_type"));
    // On the blue page the usual red cannot be read.
    const QColor ink = refused ? KitPalette::color(KitPalette::errorOnDark) : theme.colorScheme().onPrimary;
    QPalette hintInk = usageHint_->palette();
    hintInk.setColor(QPalette::WindowText, ink);
    usageHint_->setPalette(hintInk);
    QFont font = theme.font(Theme::TextRole::bodyMedium);
    font.setBold(refused);
    usageHint_->setFont(font);
    usageHint_->setVisible(!usageType_);
}

void SetupDeviceView::showServerCertificate()
{
    const std::optional<QString> pinned
        = services_.server ? services_.server->pinnedFingerprint() : std::optional<QString>();
    serverCertificate_->setText(
        pinned ? StringExtensions::inject(setupText("server_certificate"), twoLines(*pinned)) : QString());
    serverCertificate_->setVisible(pinned.has_value());
}

void SetupDeviceView::onUsageTypeSelected(DeviceUsageType type)
{
    usageType_ = type;
    const bool tracked = type != DeviceUsageType::ONLY_PARENT;
    const bool shared = type == DeviceUsageType::MIXED;
    const DesktopData desktop = localDevice_.fields().desktopData.value_or(DesktopData());
    localDevice_ = localDevice_.copyWith(Device::Changes {
        .desktopData = desktop.copyWith(
            DesktopData::Changes { .shared = shared, .logoutTimeoutSeconds = logoutTimeoutSeconds }),
        .deviceUsageType = type,
        .enableTimeTracking = tracked,
    });
    carousel_->setChosen(type);
    dots_->setChosen(type);
    showUsageHint(false);
}

QCoro::Task<Outcome<void>> SetupDeviceView::onPressedContinue()
{
    const std::shared_ptr<bool> alive = alive_;
    setNameError(std::nullopt);
    const bool nameValid = nameField_->validate();
    const bool pinValid = pinField_->validate();
    showUsageHint(!usageType_);
    if (!nameValid || !pinValid)
        co_return Error(QStringLiteral("invalid"), QStringLiteral("The form has errors"));

    const QString name = localDevice_.name().trimmed();
    const std::optional<QList<Device>>& devices = services_.hub.streams().listOfDevices.currentValue();
    for (const Device& device : devices.value_or(QList<Device>())) {
        if (device.name().trimmed().toLower() == name.toLower()) {
            setNameError(StringExtensions::inject(pageText("page_post_login", "error_taken_name"), name));
            co_return Error(QStringLiteral("taken-name"), *nameError_);
        }
    }
    if (!usageType_)
        co_return Error(QStringLiteral("no-usage-type"), usageHint_->text());

    // Only the salted digest of the quit PIN leaves the screen.
    const std::optional<QString> stored = co_await User::encode(quitPin_);
    if (!*alive)
        co_return Outcome<void>::success();
    Device device = localDevice_;
    if (stored)
        device = device.copyWith(Device::Changes { .unlockPin = *stored });
    QCoro::Task<Outcome<void>> write = services_.devices.setupNewDevice(device);
    const Outcome<void> written = co_await std::move(write);
    if (!*alive)
        co_return Outcome<void>::success();
    if (!written.ok()) {
        services_.log.warnN(
            QStringLiteral("The new device was not registered: ") + written.error().message());
        ToastPresenter::showTopStyledToast(ToastPresenter::Options {
            .text = setupText("error_device_not_saved"), .type = ToastType::ERROR });
        co_return written;
    }
    localDevice_ = device;
    checkPermissions(device);
    co_return Outcome<void>::success();
}

void SetupDeviceView::checkPermissions(const Device& saved)
{
    // A desktop needs no system permission; other platforms would ask here.
    onPostLoginEnd(saved);
}

void SetupDeviceView::onPostLoginEnd(const Device& saved)
{
    const Device::Fields& fields = saved.fields();
    services_.hub.setupRestoringScript(fields.enableTimeTracking.value_or(fields.childDevice));
    GlobalDataHolder& holder = services_.holder;
    if (isMissing(holder.userId().currentValue()) || isMissing(holder.avatarId().currentValue())
        || isMissing(holder.profileId().currentValue())) {
        // The choice of user locks the screen on arrival.
        if (SecurePlatform::isDesktopHost() && isShown()) {
            if (Navigator* navigator = Navigator::of(this))
                navigator->pushReplacementNamed(DesktopRouter::selectUserRoute);
        }
        return;
    }
    if (isShown())
        NavigationService::instance().navigateToDashboard();
}

} // namespace zentavo

#include "moc_setup_device_view.cpp"
