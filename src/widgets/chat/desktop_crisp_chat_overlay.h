#pragma once

#include "foundation/document_map.h"
#include "foundation/timer_handle.h"
#include "services/crisp_chat_overlay_settings.h"
#include "widgets/chat/chat_web_view.h"

#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;

namespace zentavo {

// The support chat's floating panel over the window: the chat service's page in an embedded
// browser under a draggable header. Once the page's chat script runs, the panel tells it who
// is asking and the session data (after a fresh session when one was asked for), and hands the
// chat's session id back. The panel is a window-filling overlay entry that only takes input
// where the panel is.
class DesktopCrispChatOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 420;
    static constexpr int panelHeight = 620;
    static constexpr qint64 readinessPollMs = 300;
    static constexpr int readinessChecks = 50;
    static constexpr qint64 sessionIdPollMs = 2000;
    static constexpr int sessionIdTries = 30;
    static constexpr qint64 resetSettleMs = 500;

    static inline const QString readinessScript
        = QStringLiteral("typeof window.$crisp !== 'undefined' && typeof window.$crisp.is === 'function'");
    static inline const QString sessionIdScript = QStringLiteral(
        "(function(){var id=window.$crisp.get('session:identifier');return id?String(id):'';})()");
    static inline const QString resetScript = QStringLiteral("window.$crisp.push(['do','session:reset']);");

    explicit DesktopCrispChatOverlay(CrispChatOverlaySettings settings, QWidget* parent = nullptr);
    ~DesktopCrispChatOverlay() override;

    // The chat page: the "crispEmbedHost" setting, path "/chat/embed/", "website_id" set.
    static QUrl crispEmbedUrl(const QString& websiteId);
    // One command per line: the nickname, the e-mail (both trimmed, blank ones left out) and
    // every session entry with a key and a value, in their order.
    static QString buildCrispCommands(const std::optional<QString>& nickname,
        const std::optional<QString>& email, const DocumentMap& sessionData);
    // `text` inside a single-quoted script string.
    static QString js(const QString& text);

    QPoint position() const { return position_; }
    bool isLoading() const { return loading_; }
    ChatWebView* webView() const { return webView_; }
    QWidget* panel() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWindows();
    void onLoadingState(ChatWebView::LoadingState state);
    void startPolling();
    void checkReadiness();
    void injectUserData();
    void resetCrispSession(std::function<void(bool)> done);
    void pushCommands(const QString& commands);
    void fetchAndReportSessionId(const QString& commands);
    void setLoading(bool loading);
    void moveTo(QPoint position);

    QFrame* buildHeader();
    QWidget* buildBody();

    CrispChatOverlaySettings settings_;
    bool resetPending_;
    bool loading_ = true;
    QPoint position_;
    QWidget* shadow_ = nullptr;
    QFrame* frame_ = nullptr;
    QFrame* header_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* cover_ = nullptr;
    QPointer<ChatWebView> webView_;
    TimerHandle readinessPoll_;
    int readinessChecks_ = 0;
    // The page this load's user data went to; a later check that also finds the script ready
    // does not send it again.
    bool injectedThisLoad_ = false;
    TimerHandle sessionIdPoll_;
    TimerHandle resetWait_;
    std::optional<QPoint> dragFrom_;
};

} // namespace zentavo
