#include "ui/email_link/one_off_action_view.h"

#include "cloud/function_client.h"
#include "foundation/json_codec.h"
#include "foundation/loc_key.h"
#include "ui/email_link/email_link_services.h"
#include "widgets/images/image_u.h"
#include "widgets/layout/get_started_background_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString oneOffTopLogo = QStringLiteral("assets/images/web_onboarding/top_logo.png");

QString _loc(const char* key)
{
    return LocKey(QStringLiteral("page_one_off_actions"), QString::fromLatin1(key)).text();
}

DocumentMap requestOf(const WebPages::OneOffAction& action)
{
    return DocumentMap {
        { QStringLiteral("action"), *action.action },
        { QStringLiteral("hash"), *action.hash },
        { QStringLiteral("content"),
            DocumentMap { { QStringLiteral("email"), *action.email },
                { QStringLiteral("deviceId"), *action.deviceId },
                { QStringLiteral("timeStamp"), *action.timestamp } } },
    };
}

// The reply's message: the action's success text, the backend's "error", or what could not be read.
QString messageOf(const QByteArray& body, const QString& action)
{
    try {
        const DocumentValue reply = JsonCodec::parse(body);
        if (!reply.isMap())
            return QStringLiteral("Error: the reply is not an object");
        const DocumentMap map = reply.toMap();
        const DocumentValue* success = map.find(QStringLiteral("success"));
        if (success && success->isBool() && success->toBool())
            return OneOffActionView::getSuccessMessageForAction(action);
        const DocumentValue* error = map.find(QStringLiteral("error"));
        return error && error->isText() ? error->toText() : QString();
    } catch (const std::exception& e) {
        return QStringLiteral("Error: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

OneOffActionView::OneOffActionView(
    const EmailLinkServices& services, WebPages::OneOffAction action, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("OneOffActionView"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 48, 24, 48);
    column->addWidget(ImageU::asset(oneOffTopLogo, ImageOptions { .height = 56 }), 0, Qt::AlignHCenter);
    spinner_ = ImageU::mediumWhiteSpinner();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    text_ = new PlainLabel;
    text_->setObjectName(QStringLiteral("tid_one_off_action_message"));
    text_->setFont(baseTheme().font(Theme::TextRole::titleLarge));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QPalette textInk = text_->palette();
    textInk.setColor(QPalette::WindowText, KitPalette::color(KitPalette::white));
    text_->setPalette(textInk);
    column->addWidget(text_);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        GetStartedBackgroundWrapper::wrapGetStartedBackground(content, BackgroundType::FULL_FAMILY_CENTER));
    render();
    QMetaObject::invokeMethod(
        this, [this, action] { proceedAction(action).then([] {}); }, Qt::QueuedConnection);
}

OneOffActionView::~OneOffActionView()
{
    *alive_ = false;
}

QString OneOffActionView::getSuccessMessageForAction(const QString& action)
{
    if (action == QLatin1String("snooze1"))
        return _loc("message_snooze_for_1h");
    if (action == QLatin1String("snooze2"))
        return _loc("message_snooze_for_5h");
    if (action == QLatin1String("dnd1"))
        return _loc("message_dnd_1h");
    if (action == QLatin1String("dnd2"))
        return _loc("message_dnd_5h");
    return _loc("message_action_unknown");
}

void OneOffActionView::render()
{
    spinner_->setVisible(busy_);
    text_->setVisible(!busy_);
    text_->setText(message_);
}

QCoro::Task<void> OneOffActionView::proceedAction(WebPages::OneOffAction action)
{
    if (!action.email || !action.deviceId || !action.timestamp || !action.action || !action.hash) {
        message_ = invalidParametersText;
        render();
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    busy_ = true;
    render();
    const DocumentMap request = requestOf(action);
    const QString name = functionName;
    const Outcome<HttpReply> reply = co_await services_.functions.callPlain(name, request);
    if (!*alive)
        co_return;
    busy_ = false;
    message_ = reply.ok() ? messageOf(reply.value().body, *action.action)
                          : QStringLiteral("Error: ") + reply.error().message();
    render();
}

} // namespace zentavo

#include "moc_one_off_action_view.cpp"
