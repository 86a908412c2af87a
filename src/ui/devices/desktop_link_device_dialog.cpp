#include "ui/devices/desktop_link_device_dialog.h"

#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/authentication.h"
#include "services/auth_service.h"
#include "ui/devices/desktop_qr_reader_dialog.h"
#include "ui/devices/devices_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zentavo {

namespace {

QString linkText(const char* key)
{
    return LocKey(QStringLiteral("page_qr_code"), QString::fromLatin1(key)).text();
}

char32_t glyphOf(DesktopLinkDeviceDialog::DeviceKind kind)
{
    switch (kind) {
    case DesktopLinkDeviceDialog::DeviceKind::mac:
        return 0xe320; // laptop_mac
    case DesktopLinkDeviceDialog::DeviceKind::iphone:
        return 0xe325; // phone_iphone
    case DesktopLinkDeviceDialog::DeviceKind::windows:
        return 0xe30c; // desktop_windows
    case DesktopLinkDeviceDialog::DeviceKind::android:
        return 0xe324; // phone_android
    case DesktopLinkDeviceDialog::DeviceKind::box:
        return MaterialGlyph::deviceHub;
    case DesktopLinkDeviceDialog::DeviceKind::unknown:
        break;
    }
    return 0xe339; // device_unknown
}

// A picture inside two rings of its colour (10 % and 20 %), round at the picture's height.
QWidget* rings(const QColor& colour, QWidget* inner, int innerHeight, QWidget* parent)
{
    constexpr int ringWidth = 14;
    auto* outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("pairing_rings"));
    QColor light = colour;
    light.setAlphaF(0.1F);
    QColor middle = colour;
    middle.setAlphaF(0.2F);
    PaintedGround::under(outer, light, innerHeight / 2 + 2 * ringWidth);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(ringWidth, ringWidth, ringWidth, ringWidth);
    auto* ring = new QWidget(outer);
    ring->setObjectName(QStringLiteral("pairing_ring"));
    PaintedGround::under(ring, middle, innerHeight / 2 + ringWidth);
    auto* ringLayout = new QVBoxLayout(ring);
    ringLayout->setContentsMargins(ringWidth, ringWidth, ringWidth, ringWidth);
    inner->setParent(ring);
    ringLayout->addWidget(inner, 0, Qt::AlignCenter);
    outerLayout->addWidget(ring);
    return outer;
}

QLabel* iconLabel(char32_t glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(MaterialIconFont::icon(glyph, colour, size).pixmap(size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DesktopLinkDeviceDialog::DesktopLinkDeviceDialog(
    const DevicesServices& services, QString code, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , code_(std::move(code))
{
    setObjectName(QStringLiteral("DesktopLinkDeviceDialog"));
    setMinimumWidth(480);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    start();
}

DesktopLinkDeviceDialog::~DesktopLinkDeviceDialog()
{
    *alive_ = false;
    dotsTimer_.cancel();
    // Ends the watch; the document stays until the device signs in or it expires.
    if (s_.auth)
        s_.auth->cancelAuthenticationSubscription();
}

DesktopLinkDeviceDialog::DeviceKind DesktopLinkDeviceDialog::getDeviceType(
    const std::optional<QString>& platform)
{
    const QString text = platform.value_or(QString()).trimmed().toLower();
    if (text == QStringLiteral("darwin") || text == QStringLiteral("macintel"))
        return DeviceKind::mac;
    if (text == QStringLiteral("ios"))
        return DeviceKind::iphone;
    if (text == QStringLiteral("win32"))
        return DeviceKind::windows;
    if (text == QStringLiteral("android"))
        return DeviceKind::android;
    if (text == QStringLiteral("zentavo box"))
        return DeviceKind::box;
    return DeviceKind::unknown;
}

DesktopLinkDeviceDialog::State DesktopLinkDeviceDialog::state() const
{
    if (inProgress_)
        return State::inProgress;
    return failure_ ? State::failed : State::successful;
}

void DesktopLinkDeviceDialog::start()
{
    dotsTimer_ = ClockSource::periodic(dotsMs, this, [this] { tick(); });
    if (code_.size() != DesktopQrReaderDialog::codeLength)
        fail(linkText("incorrect_pairing_code"));
    checkTimer_ = ClockSource::singleShot(noRequestMs, this, [this] { noRequestCheck(); });
    avatar_ = s_.hub.streams().selectedAvatar.currentValue();
    rebuild();
    if (!inProgress_ || !s_.auth)
        return;
    const std::shared_ptr<bool> alive = alive_;
    s_.auth
        ->subscribeToAuthentication(code_,
            [this, alive](std::optional<Authentication> record, std::optional<QString> error) {
                if (*alive)
                    onUpdate(std::move(record), std::move(error));
            })
        .then([] {});
}

void DesktopLinkDeviceDialog::tick()
{
    if (!inProgress_)
        dotsTimer_.cancel();
    dots_ += QLatin1Char('.');
    if (dots_.size() > 3)
        dots_.clear();
    if (progressTitle_)
        progressTitle_->setText(linkText("pairing") + dots_);
}

void DesktopLinkDeviceDialog::noRequestCheck()
{
    // Only when nothing arrived: a record without name or platform still counts.
    if (!inProgress_ || failure_ || received_)
        return;
    if (s_.auth)
        s_.auth->cancelAuthenticationSubscription();
    fail(linkText("incorrect_pairing_code"));
}

void DesktopLinkDeviceDialog::fail(const QString& text)
{
    failure_ = text;
    inProgress_ = false;
    rebuild();
}

void DesktopLinkDeviceDialog::onUpdate(std::optional<Authentication> record, std::optional<QString> error)
{
    if (!inProgress_)
        return;
    if (!record) {
        fail(error.value_or(QString()));
        return;
    }
    received_ = true;
    deviceName_ = record->fields().deviceName;
    platform_ = record->fields().platform;
    rebuild();
    const std::shared_ptr<bool> alive = alive_;
    [](DesktopLinkDeviceDialog* self, std::shared_ptr<bool> alive, AuthService* auth, QString code,
        Authentication record) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QString>> login = auth->qrCodeLogin(code, std::move(record));
        const std::optional<QString> failure = co_await std::move(login);
        if (!*alive)
            co_return;
        if (failure) {
            if (self->inProgress_)
                self->fail(*failure);
            co_return;
        }
        self->successTimer_ = ClockSource::singleShot(successDelayMs, self, [self] {
            if (!self->inProgress_)
                return;
            self->inProgress_ = false;
            self->rebuild();
        });
    }(this, alive, s_.auth, code_, *record);
}

void DesktopLinkDeviceDialog::onSave()
{
    switch (state()) {
    case State::inProgress:
    case State::successful:
        BlurredPopup::close(this);
        return;
    case State::failed: {
        Q_EMIT retryRequested();
        QPointer<QWidget> host = window();
        const DevicesServices* services = &s_;
        BlurredPopup::close(this);
        if (host) {
            WidgetExtension::openPopup(host, new DesktopQrReaderDialog(*services),
                BlurredPopup::Options { .barrierDismissible = true });
        }
        return;
    }
    }
}

QWidget* DesktopLinkDeviceDialog::progressView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("pairing_progress"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(
        new AvatarImageWidgetNew(AvatarImageWidgetNew::Params { .avatar = avatar_, .size = 86 }, pair));
    auto* disc = new QWidget(pair);
    disc->setObjectName(QStringLiteral("pairing_device_disc"));
    disc->setFixedSize(85, 85);
    PaintedGround::under(disc, KitPalette::color(KitPalette::pink), 42);
    auto* discLayout = new QVBoxLayout(disc);
    auto* icon = iconLabel(glyphOf(getDeviceType(platform_)), Qt::white, 50, disc);
    icon->setObjectName(QStringLiteral("pairing_device_icon"));
    icon->setProperty("kind", static_cast<int>(getDeviceType(platform_)));
    discLayout->addWidget(icon, 0, Qt::AlignCenter);
    row->addWidget(disc);
    column->addWidget(rings(KitPalette::color(KitPalette::brandBlue), pair, 86, view), 0, Qt::AlignHCenter);
    progressTitle_ = new PlainLabel(linkText("pairing") + dots_, view);
    progressTitle_->setObjectName(QStringLiteral("pairing_title"));
    KitTextStyle::boldFace(26, KitPalette::color(KitPalette::darkText)).applyTo(progressTitle_);
    column->addWidget(progressTitle_, 0, Qt::AlignHCenter);
    if (deviceName_) {
        auto* name = new PlainLabel(*deviceName_, view);
        name->setObjectName(QStringLiteral("pairing_device_name"));
        KitTextStyle::boldFace(18, KitPalette::color(KitPalette::pink)).applyTo(name);
        column->addWidget(name, 0, Qt::AlignHCenter);
    }
    return view;
}

QWidget* DesktopLinkDeviceDialog::successView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("pairing_success"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    const QColor green = KitPalette::color(KitPalette::switchGreen);
    column->addWidget(
        rings(green, iconLabel(MaterialGlyph::check, green, 120, nullptr), 120, view), 0, Qt::AlignHCenter);
    auto* title = new PlainLabel(linkText("pairing_successful"), view);
    KitTextStyle::boldFace(26, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title, 0, Qt::AlignHCenter);
    if (deviceName_) {
        auto* name = new PlainLabel(*deviceName_, view);
        name->setObjectName(QStringLiteral("pairing_device_name"));
        KitTextStyle::boldFace(18, KitPalette::color(KitPalette::pink)).applyTo(name);
        column->addWidget(name, 0, Qt::AlignHCenter);
    }
    return view;
}

QWidget* DesktopLinkDeviceDialog::failureView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("pairing_failure"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    const QColor red = KitPalette::color(KitPalette::red);
    column->addWidget(rings(red, iconLabel(MaterialGlyph::errorOutline, red, 120, nullptr), 120, view), 0,
        Qt::AlignHCenter);
    auto* title = new PlainLabel(linkText("pairing_failed"), view);
    KitTextStyle::boldFace(26, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* text = new PlainLabel(failure_.value_or(QString()), view);
    text->setObjectName(QStringLiteral("pairing_failure_text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(text);
    column->addWidget(text);
    return view;
}

void DesktopLinkDeviceDialog::rebuild()
{
    const State now = state();
    if (frame_ && shownState_ == now && now != State::inProgress)
        return;
    shownState_ = now;
    if (frame_) {
        // Out of sight at once: the old view must not show beside the new one until it goes.
        column_->removeWidget(frame_);
        frame_->hide();
        frame_->deleteLater();
        frame_ = nullptr;
    }
    progressTitle_ = nullptr;
    QWidget* content = nullptr;
    std::pair<QString, ButtonStylePair> button;
    switch (now) {
    case State::inProgress:
        content = progressView(nullptr);
        button = std::make_pair(linkText("cancel_pairing_btn"), ButtonStyles::SECONDARY());
        break;
    case State::successful:
        content = successView(nullptr);
        button = std::make_pair(
            LocKey(QStringLiteral("global"), QStringLiteral("done")).text(), ButtonStyles::PRIMARY());
        break;
    case State::failed:
        content = failureView(nullptr);
        button = std::make_pair(linkText("retry_btn"), ButtonStyles::TERTIARY());
        break;
    }
    frame_ = new BasicDialogHead(
        BasicDialogHead::Params {
            .title = linkText("parent_page_title"),
            .child = content,
            .onSave = [this]() -> QCoro::Task<Outcome<void>> {
                onSave();
                co_return Outcome<void>::success();
            },
            .submitButton = button,
            .appStyle = AppStyleEnum::CHILD_STYLE,
        },
        this);
    column_->addWidget(frame_);
}

} // namespace zentavo

#include "moc_desktop_link_device_dialog.cpp"
