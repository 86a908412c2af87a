/*
 * Shows the support chat's page in an embedded browser inside a draggable panel, and feeds the
 * page through scripts. The constructor builds header, body and cover, then queues initWindows(),
 * which makes the browser and loads the page. Each completed load starts a poll for the chat
 * script; once it is ready, injectUserData() resets the session if that is still pending, sends
 * the user's data and starts a second poll for the session id. Script answers arrive later, so the
 * callbacks hold the overlay through a QPointer and check it first. moveTo() keeps panel, stored
 * position and input mask in step.
 */
#include "widgets/chat/desktop_crisp_chat_overlay.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/clock_source.h"
#include "foundation/log_service.h"
#include "widgets/chat/chat_web_view.h"
#include "widgets/chat/chat_web_view_factory.h"
#include "widgets/images/image_u.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/waiting/spinner_widget.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// Used when the "crispEmbedHost" setting is missing, is not text or is blank.
const QString defaultEmbedHost = QStringLiteral("https://go.crisp.chat");
// Room around the panel for its shadow, which the layer also shows.
const QMargins shadowRoom(20, 20, 20, 28);
} // namespace

DesktopCrispChatOverlay::DesktopCrispChatOverlay(CrispChatOverlaySettings settings, QWidget* parent)
    : QWidget(parent)
    , settings_(std::move(settings))
    , resetPending_(settings_.resetSession)
    , position_(settings_.position)
{
    setObjectName(QStringLiteral("support_chat_overlay"));
    setAttribute(Qt::WA_NoSystemBackground);

    // Two nested widgets share the panel's size: the outer one carries the shadow, the inner frame
    // the rounded mask, so cutting the corners leaves the shadow alone.
    shadow_ = new QWidget(this);
    shadow_->setObjectName(QStringLiteral("support_chat_panel"));
    shadow_->setFixedSize(panelWidth, panelHeight);
    auto* effect = new QGraphicsDropShadowEffect(shadow_);
    effect->setColor(QColor(0, 0, 0, qRound(255 * 0.35)));
    effect->setOffset(0, 8);
    effect->setBlurRadius(20);
    shadow_->setGraphicsEffect(effect);

    frame_ = new QFrame(shadow_);
    frame_->setObjectName(QStringLiteral("support_chat_frame"));
    frame_->setGeometry(0, 0, panelWidth, panelHeight);
    frame_->setStyleSheet(QStringLiteral("#support_chat_frame { background: white; }"));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, panelWidth, panelHeight), 10, 10);
    // A mask also clips the children, so the header and the browser page get the round corners
    // too; a radius in the style sheet would round only the frame's own background.
    frame_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    auto* column = new QVBoxLayout(frame_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);

    moveTo(position_);
    // The browser is made once the panel is on screen, not while it is being built.
    QMetaObject::invokeMethod(
        this, [this] { initWindows(); }, Qt::QueuedConnection);
}

DesktopCrispChatOverlay::~DesktopCrispChatOverlay()
{
    // The QPointer is null when no browser was made or it has already gone. Otherwise the browser
    // is released here, before QWidget's destructor deletes the view as a child.
    if (webView_)
        webView_->release();
}

QWidget* DesktopCrispChatOverlay::panel() const
{
    return shadow_;
}

QUrl DesktopCrispChatOverlay::crispEmbedUrl(const QString& websiteId)
{
    const DocumentValue* setting = AppSharedPreferences::env().find(QStringLiteral("crispEmbedHost"));
    const QString host = setting && setting->isText() && !setting->toText().trimmed().isEmpty()
        ? setting->toText().trimmed()
        : defaultEmbedHost;
    // The setting needs its scheme, as the default has one: QUrl reads a bare host name as a path,
    // and the next line replaces the path. A path or query written in the setting is replaced as
    // well.
    QUrl url(host);
    url.setPath(QStringLiteral("/chat/embed/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("website_id"), websiteId);
    url.setQuery(query);
    return url;
}

QString DesktopCrispChatOverlay::js(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\'':
            out += QStringLiteral("\\'");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // Other control characters and the two line separators a script string may not
            // hold as they are.
            if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Returns an empty string when there is nothing to tell, which injectUserData() takes as a reason
// to send nothing. Names, keys and values all pass through js(), as each lands inside single
// quotes.
QString DesktopCrispChatOverlay::buildCrispCommands(const std::optional<QString>& nickname,
    const std::optional<QString>& email, const DocumentMap& sessionData)
{
    QStringList lines;
    const QString name = nickname.value_or(QString()).trimmed();
    if (!name.isEmpty())
        lines.append(QStringLiteral("window.$crisp.push(['set','user:nickname',['%1']]);").arg(js(name)));
    const QString mail = email.value_or(QString()).trimmed();
    if (!mail.isEmpty())
        lines.append(QStringLiteral("window.$crisp.push(['set','user:email',['%1']]);").arg(js(mail)));
    for (const auto& [key, value] : sessionData) {
        // Values that are not text are sent in their toString() form, also in quotes, so the page
        // receives strings throughout. Unlike nickname and e-mail, they are not trimmed.
        const QString text = value.isText() ? value.toText() : value.toString();
        if (key.isEmpty() || value.isNull() || text.isEmpty())
            continue;
        // Both texts go into one arg() call, which fills the two places at once. With two calls in
        // a row, a key containing "%2" would be filled in as if it were a place.
        lines.append(QStringLiteral("window.$crisp.push(['set','session:data',[['%1','%2']]]);")
                         .arg(js(key), js(text)));
    }
    return lines.join(QLatin1Char('\n'));
}

QFrame* DesktopCrispChatOverlay::buildHeader()
{
    header_ = new QFrame;
    header_->setObjectName(QStringLiteral("support_chat_header"));
    header_->setStyleSheet(
        QStringLiteral("#support_chat_header { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 #7B3FE4, stop:1 #2F80ED); }"));
    header_->setCursor(Qt::SizeAllCursor);
    // Dragging is handled in eventFilter(), which sees the header's mouse events before the header
    // does.
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto* handle = new PlainLabel;
    handle->setPixmap(KitIcons::icon(KitIcons::Kind::More, Qt::white, 18).pixmap(18, 18));
    row->addWidget(handle);
    auto* title = new PlainLabel(QStringLiteral("Support Chat"));
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 15px;"));
    row->addWidget(title);
    row->addStretch(1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("support_chat_close"));
    close->setIcon(KitIcons::icon(KitIcons::Kind::Close, Qt::white, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The panel does not hide or delete itself; closing is left to the callback's owner.
    connect(close, &QToolButton::clicked, this, [this] {
        if (settings_.onClose)
            settings_.onClose();
    });
    row->addWidget(close);
    return header_;
}

QWidget* DesktopCrispChatOverlay::buildBody()
{
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("support_chat_body"));
    auto* stack = new QStackedLayout(body_);
    // StackAll shows all layers at once, so the page can load beneath the cover instead of being
    // hidden as an inactive layer.
    stack->setStackingMode(QStackedLayout::StackAll);
    cover_ = new QWidget;
    cover_->setObjectName(QStringLiteral("support_chat_cover"));
    cover_->setAttribute(Qt::WA_StyledBackground);
    cover_->setStyleSheet(QStringLiteral("#support_chat_cover { background: white; }"));
    auto* centre = new QVBoxLayout(cover_);
    // The spinner must stay the cover's first layout item: initWindows() takes out item 0 to put
    // the "cannot be shown" note in its place.
    centre->addWidget(ImageU::mediumBlueSpinner(), 0, Qt::AlignCenter);
    stack->addWidget(cover_);
    return body_;
}

void DesktopCrispChatOverlay::initWindows()
{
    QString error;
    ChatWebView* view = ChatWebViewFactory::create(body_, &error);
    // webView_ stays null on this path, so setLoading() leaves the cover alone and the note
    // remains visible.
    if (!view) {
        LogService::instance().warnN(QStringLiteral("Support chat browser unavailable: ")
            + (error.isEmpty() ? QStringLiteral("none was made") : error));
        auto* note = new PlainLabel(QStringLiteral("The support chat cannot be shown on this computer."));
        note->setObjectName(QStringLiteral("support_chat_unavailable"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        delete cover_->layout()->takeAt(0)->widget();
        cover_->layout()->addWidget(note);
        return;
    }
    view->initialise();
    webView_ = view;
    // Connected before load(), so that no state change of the first page is missed.
    connect(view, &ChatWebView::loadingStateChanged, this, &DesktopCrispChatOverlay::onLoadingState);
    auto* stack = static_cast<QStackedLayout*>(body_->layout());
    // Inserted ahead of the cover, which stays the stack's current widget and so lies in front of
    // the page. The cast relies on buildBody() having given the body a QStackedLayout.
    stack->insertWidget(0, view);
    view->load(crispEmbedUrl(settings_.websiteId));
    // Changes no state, but now that webView_ is set it applies the stored one and raises the
    // cover over the new view.
    setLoading(loading_);
}

void DesktopCrispChatOverlay::onLoadingState(ChatWebView::LoadingState state)
{
    if (state != ChatWebView::LoadingState::navigationCompleted)
        return;
    // With a reset pending the cover stays, so the earlier session's chat is not seen;
    // injectUserData() lifts it after the reset.
    if (!resetPending_)
        setLoading(false);
    // A newly loaded page knows nothing of what was sent to the one before, so the data may go out
    // once more.
    injectedThisLoad_ = false;
    startPolling();
}

void DesktopCrispChatOverlay::startPolling()
{
    // A new handle stops the running poll.
    readinessChecks_ = 0;
    // 50 checks, 300 ms apart, give the chat script about 15 seconds to appear.
    readinessPoll_ = ClockSource::periodic(readinessPollMs, this, [this] { checkReadiness(); });
}

void DesktopCrispChatOverlay::checkReadiness()
{
    if (!webView_) {
        readinessPoll_.cancel();
        return;
    }
    // The 50th check stops the poll but still runs its script, so a "true" from that last one
    // counts.
    if (++readinessChecks_ >= readinessChecks)
        readinessPoll_.cancel();
    const QPointer<DesktopCrispChatOverlay> self(this);
    webView_->runScript(readinessScript, [self](const Outcome<QString>& answer) {
        // Errors count as not ready.
        if (!self || !answer.ok() || answer.value() != QLatin1String("true"))
            return;
        self->readinessPoll_.cancel();
        // Several checks may be waiting for an answer at once. If those of two ticks both come
        // back "true", only the first one sends the data.
        if (self->injectedThisLoad_)
            return;
        self->injectedThisLoad_ = true;
        self->injectUserData();
    });
}

void DesktopCrispChatOverlay::injectUserData()
{
    const QString commands = buildCrispCommands(settings_.nickname, settings_.email, settings_.sessionData);
    // Without commands nothing is sent, and the session id is not asked for either.
    const auto push = [this, commands] {
        if (commands.isEmpty())
            return;
        pushCommands(commands);
        fetchAndReportSessionId(commands);
    };
    if (!resetPending_) {
        push();
        return;
    }
    const QPointer<DesktopCrispChatOverlay> self(this);
    resetCrispSession([self, push](bool reset) {
        // After a failed reset resetPending_ stays set, so the next completed load tries again.
        // After a successful one it is cleared, and later loads in this panel keep their session.
        if (!reset || !self)
            return;
        self->resetPending_ = false;
        if (self->settings_.onSessionReset)
            self->settings_.onSessionReset();
        self->setLoading(false);
        push();
    });
}

// Calls `done` with false at once when the script fails, or with true 500 ms after it ran. `done`
// is not called when the overlay has gone in the meantime.
void DesktopCrispChatOverlay::resetCrispSession(std::function<void(bool)> done)
{
    const QPointer<DesktopCrispChatOverlay> self(this);
    webView_->runScript(resetScript, [self, done = std::move(done)](const Outcome<QString>& answer) {
        if (!self)
            return;
        if (!answer.ok()) {
            LogService::instance().warnN(
                QStringLiteral("Crisp session reset failed: ") + answer.error().toString());
            done(false);
            return;
        }
        // The page needs a moment to start the fresh session.
        self->resetWait_ = ClockSource::singleShot(resetSettleMs, self, [done] { done(true); });
    });
}

// A failure is only logged. Runs once when the page is ready and again when the session id is
// known.
void DesktopCrispChatOverlay::pushCommands(const QString& commands)
{
    if (!webView_)
        return;
    webView_->runScript(commands, [](const Outcome<QString>& answer) {
        if (!answer.ok())
            LogService::instance().warnN(
                QStringLiteral("Crisp user-data injection failed: ") + answer.error().toString());
    });
}

void DesktopCrispChatOverlay::fetchAndReportSessionId(const QString& commands)
{
    // Shared pointers, because the timer's callback and script answers still on their way use the
    // same two values after this method has returned.
    auto tries = std::make_shared<int>(0);
    auto reported = std::make_shared<bool>(false);
    sessionIdPoll_ = ClockSource::periodic(sessionIdPollMs, this, [this, tries, reported, commands] {
        // The count goes up before it is compared, so the page is asked 30 times, about a minute
        // at 2 seconds each, and the 31st tick ends the poll. Hiding the overlay or losing the
        // browser ends it too.
        if (*reported || ++*tries > sessionIdTries || !isVisible() || !webView_) {
            sessionIdPoll_.cancel();
            return;
        }
        const QPointer<DesktopCrispChatOverlay> self(this);
        webView_->runScript(sessionIdScript, [self, reported, commands](const Outcome<QString>& answer) {
            // An earlier question may be answered after another has already delivered the id;
            // `reported` lets onSessionId hear it once per poll.
            if (!self || *reported || !answer.ok())
                return;
            QString id = answer.value();
            // Quotes around the id are dropped, and an answer of nothing but quotes or blanks
            // counts as no id yet, so the poll goes on.
            id.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
            id = id.trimmed();
            if (id.isEmpty())
                return;
            *reported = true;
            self->sessionIdPoll_.cancel();
            if (self->settings_.onSessionId)
                self->settings_.onSessionId(id);
            // Checked again because the callback just called may have deleted the overlay.
            if (self)
                self->pushCommands(commands);
        });
    });
}

void DesktopCrispChatOverlay::setLoading(bool loading)
{
    loading_ = loading;
    if (!webView_)
        return;
    cover_->setVisible(loading_);
    if (loading_)
        cover_->raise();
}

void DesktopCrispChatOverlay::moveTo(QPoint position)
{
    position_ = position;
    shadow_->move(position_);
    // Outside the mask the overlay neither paints nor takes the mouse, so the window beneath stays
    // usable. A panel at (100, 50) gives a region from (80, 30), 460 wide and 668 high.
    setMask(QRegion(shadow_->geometry().marginsAdded(shadowRoom)));
}

void DesktopCrispChatOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The position is kept as it is and not fitted to the new size.
    moveTo(position_);
}

bool DesktopCrispChatOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != header_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons start no drag, but their presses are consumed as well.
        if (mouse->button() == Qt::LeftButton)
            dragFrom_ = mouse->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragFrom_)
            return false;
        // Global coordinates are needed because the header moves with the panel, which would shift
        // local ones during the drag.
        const QPoint now = mouse->globalPosition().toPoint();
        // The panel follows the drag anywhere, also past the window's edges.
        moveTo(position_ + (now - *dragFrom_));
        // The next move counts from here, so each step adds only the new distance: from (500, 300)
        // to (510, 295) moves the panel by (10, -5).
        dragFrom_ = now;
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragFrom_.reset();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace zentavo

#include "moc_desktop_crisp_chat_overlay.cpp"
