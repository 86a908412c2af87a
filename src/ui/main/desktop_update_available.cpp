#include "ui/main/desktop_update_available.h"

#include "cloud/http_client.h"
#include "cloud/http_reply.h"
#include "cloud/http_request.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/secure_platform.h"
#include "foundation/url_opener.h"
#include "hub/desktop_native_methods.h"
#include "ui/main/update_notice_services.h"
#include "ui/main/versions_page.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/overlay/toast_presenter.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zentavo {

namespace {

constexpr char32_t noticeBellIcon = 0xe7f4;
constexpr char32_t noticeWarningIcon = 0xe002;
constexpr char32_t noticeCloseIcon = 0xe5cd;
constexpr int noticeCardWidth = 320;
constexpr int noticeManagerCardMargin = 40;
constexpr int noticeCardMargin = 20;
constexpr int noticeManagerLabelShift = 68;
constexpr int noticeLabelFontSize = 11;
constexpr int noticeLabelInset = 6;

QString _loc(const QString& key)
{
    return LocKey(DesktopUpdateAvailable::page, key).text();
}

QString noticeKeyId(const QString& key)
{
    return LocKey(DesktopUpdateAvailable::page, key).joinedKey();
}

// Only an absolute web address read from the page is handed to the browser.
bool noticeIsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

DesktopUpdateAvailable::DesktopUpdateAvailable(
    const UpdateNoticeServices& services, GlobalDataHolder* holder, QWidget* parent)
    : BaseState(holder, parent)
    , services_(services)
{
    setObjectName(QStringLiteral("DesktopUpdateAvailable"));
    setAttribute(Qt::WA_TranslucentBackground);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // It keeps to its parent's bottom right corner, over what the parent shows.
    if (parent)
        parent->installEventFilter(this);
    build();
}

bool DesktopUpdateAvailable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInCorner();
    return BaseState::eventFilter(watched, event);
}

void DesktopUpdateAvailable::placeInCorner()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    adjustSize();
    move(host->width() - width(), host->height() - height());
}

DesktopUpdateAvailable::~DesktopUpdateAvailable()
{
    *alive_ = false;
}

QString DesktopUpdateAvailable::platform()
{
    return AppSharedPreferences::isProd() ? QStringLiteral("Windows") : QStringLiteral("Windows-staging");
}

QCoro::Task<void> DesktopUpdateAvailable::postInit()
{
    static_cast<void>(check());
    timer_ = ClockSource::periodic(checkIntervalMs, this, [this] { static_cast<void>(check()); });
    co_return;
}

QCoro::Task<void> DesktopUpdateAvailable::check()
{
    const std::shared_ptr<bool> alive = alive_;
    const DesktopVersionStatus latest = co_await getLatestVersion();
    if (!*alive)
        co_return;
    // Each check replaces the status, a failed one too.
    updState([this, latest] { status_ = latest; });
    Q_EMIT checked();
}

QCoro::Task<DesktopVersionStatus> DesktopUpdateAvailable::getLatestVersion()
{
    const QString name = platform();
    // The request may end after the notice is gone (the program quitting answers it with a
    // failure): nothing of the notice is read after it unless the notice is still there.
    const std::shared_ptr<bool> alive = alive_;
    LogService& log = services_.log;
    HttpRequest request;
    request.url = versionsPage();
    try {
        const Outcome<HttpReply> reply = co_await services_.http.send(request);
        if (!*alive)
            co_return DesktopVersionStatus();
        if (!reply.ok())
            throw std::runtime_error(reply.error().toString().toStdString());
        if (reply.value().status != 200) {
            log.warnN(failedStatusLine + QString::number(reply.value().status));
            co_return DesktopVersionStatus();
        }
        const std::optional<QHash<QString, QString>> element
            = VersionsPage::elementByPlatform(reply.value().body, name);
        if (!element)
            co_return DesktopVersionStatus();
        co_return statusOf(*element);
    } catch (const std::exception& error) {
        log.error(parseErrorLine + name + QLatin1String(": ") + QString::fromUtf8(error.what()));
    }
    co_return DesktopVersionStatus();
}

bool DesktopUpdateAvailable::isUpdateAvailable() const
{
    return status_ && status_->canUpdate(services_.preferences.appVersion());
}

void DesktopUpdateAvailable::dispose()
{
    timer_.cancel();
    BaseState::dispose();
}

void DesktopUpdateAvailable::build()
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    card_ = nullptr;
    label_ = nullptr;
    updateButton_ = nullptr;
    closeButton_ = nullptr;
    auto* frame = new QWidget(this);
    auto* row = new QHBoxLayout(frame);
    if (isUpdateAvailable() && !dismissed_) {
        const int margin = isManager() ? noticeManagerCardMargin : noticeCardMargin;
        row->setContentsMargins(margin, margin, margin, margin);
        card_ = makeCard();
        row->addWidget(card_);
    } else {
        row->setContentsMargins(0, 0, isManager() ? noticeManagerLabelShift : 0, 0);
        label_ = makeLabel();
        row->addWidget(label_);
        // The label never takes the pointer from what lies under it.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    content_ = frame;
    layout_->addWidget(content_, 0, Qt::AlignRight | Qt::AlignBottom);
    content_->show();
    placeInCorner();
}

QWidget* DesktopUpdateAvailable::makeCard()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("update_card"));
    card->setFixedWidth(noticeCardWidth);
    card->setStyleSheet(
        QStringLiteral("#update_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(QColor(KitPalette::white).name(), QColor(KitPalette::border).name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 12, 16);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(MaterialIconFont::label(noticeBellIcon, QColor(KitPalette::brandBlue), 22, card));
    auto* title = new PlainLabel(_loc(QStringLiteral("card_title")), card);
    title->setObjectName(QStringLiteral("update_card_title"));
    title->setFont(Theme::boldFont(16));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    auto* close = new QToolButton(card);
    close->setObjectName(QStringLiteral("update_card_close"));
    close->setIcon(MaterialIconFont::icon(noticeCloseIcon, KitPalette::label(), 18));
    close->setToolTip(LocKey(QStringLiteral("global"), QStringLiteral("close")).text());
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { updState([this] { dismissed_ = true; }); });
    head->addWidget(close, 0, Qt::AlignTop);
    closeButton_ = close;
    column->addLayout(head);

    auto* text = new PlainLabel(_loc(QStringLiteral("card_description")), card);
    text->setWordWrap(true);
    text->setFont(Theme::regularFont(14));
    column->addWidget(text);

    updateButton_ = new ProgressButton(
        ProgressButton::Params {
            .id = noticeKeyId(QStringLiteral("update_btn")),
            .onPressedAsync = [this] { return onUpdate(); },
            .styles = ButtonStyles::PRIMARY(),
            .text = _loc(QStringLiteral("update_btn")),
        },
        card);
    column->addWidget(updateButton_);
    return card;
}

QLabel* DesktopUpdateAvailable::makeLabel()
{
    QStringList lines;
    if (!AppSharedPreferences::isProd())
        lines.append(
            _loc(QStringLiteral("build_type")) + QLatin1Char(' ') + AppSharedPreferences::buildType());
    QString version = _loc(QStringLiteral("version")) + QLatin1Char(' ');
    if (isUpdateAvailable())
        version
            += MaterialIconFont::text(noticeWarningIcon)
                   .toHtmlEscaped()
                   .prepend(
                       QStringLiteral("<span style=\"font-family:'%1'\">").arg(MaterialIconFont::familyName))
            + QStringLiteral("</span> ");
    version += services_.preferences.appVersion().toHtmlEscaped();
    lines.append(version);
    auto* label = new QLabel(lines.join(QStringLiteral("<br>")));
    label->setObjectName(QStringLiteral("update_version_label"));
    label->setTextFormat(Qt::RichText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(noticeLabelFontSize);
    label->setFont(mono);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(KitPalette::mutedGrey));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // In the corner, yet clear of the window's edges: the last glyph is never cut off.
    label->setContentsMargins(0, 0, noticeLabelInset, noticeLabelInset);
    return label;
}

// Coroutines here build no string literals of Qt's own: GCC cannot keep them in a frame.
QUrl DesktopUpdateAvailable::versionsPage() const
{
    return services_.site.resolved(QUrl(QStringLiteral("versions/")));
}

DesktopVersionStatus DesktopUpdateAvailable::statusOf(const QHash<QString, QString>& element)
{
    const auto read = [&element](const QString& key) -> std::optional<QString> {
        const auto found = element.constFind(key);
        return found == element.constEnd() ? std::nullopt : std::optional<QString>(*found);
    };
    return DesktopVersionStatus(read(QStringLiteral("version")), read(QStringLiteral("href")));
}

void DesktopUpdateAvailable::showParentsOnly()
{
    ToastPresenter::Options options;
    options.text = _loc(QStringLiteral("parents_only_message"));
    options.type = ToastType::WARNING;
    ToastPresenter::showTopStyledToast(options);
}

// The address to open, or nothing (logged) when the page gave no absolute web address.
std::optional<QUrl> DesktopUpdateAvailable::downloadAddress() const
{
    const QUrl address(status_ && status_->href() ? *status_->href() : QString());
    if (!noticeIsWebAddress(address)) {
        services_.log.warnN(
            QStringLiteral("Update address is not a web address: ") + address.toDisplayString());
        return std::nullopt;
    }
    return address;
}

QCoro::Task<Outcome<void>> DesktopUpdateAvailable::onUpdate()
{
    if (!isManager()) {
        showParentsOnly();
        co_return Outcome<void>::success();
    }
    const std::optional<QUrl> address = downloadAddress();
    if (!address)
        co_return Outcome<void>::success();
    if (SecurePlatform::isDesktopHost() && services_.native)
        services_.native->stopMonitoringBackgroundProcess();
    const bool opened = co_await services_.urls.openUrl(*address);
    if (!opened)
        services_.log.warnN(openFailedLine);
    co_return Outcome<void>::success();
}

} // namespace zentavo

#include "moc_desktop_update_available.cpp"
