/*
 * Exercises the desktop chat bridge: opening and closing its overlay, counting unread messages on
 * a schedule, sending details of the user to the conversation, and resetting. The bridge is used
 * through static calls, so its state outlasts a test function; init() hands it a fresh fake HTTP
 * client and log, and cleanup() resets it before those are destroyed. A test opens the chat in a
 * FakeOverlayWindow, plays the page by calling the callbacks of the built settings, then moves the
 * fake clock to fire timers. What the bridge did is read from recorded requests, log lines and the
 * unread count stream. The last test checks that the mobile bridge keeps the same schedule.
 */
#include "foundation/json_codec.h"
#include "foundation/log_service.h"
#include "model/account.h"
#include "model/avatar.h"
#include "services/chat_overlay_window.h"
#include "services/desktop_crisp_bridge.h"
#include "services/mobile_crisp_bridge.h"
#include "support/cloud/fake_http_client.h"
#include "support/foundation/fake_clock.h"
#include "support/foundation/finish_task.h"

#include <QTest>

using namespace zentavo;

namespace {
const QString websiteId = QStringLiteral("0b7c0bd2-1111-4222-8333-444455556666");
const QString identifier = QStringLiteral("9d5e7a40-aaaa-4bbb-8ccc-ddddeeeeffff");
const QString key = QStringLiteral("5f1c0e2a9b8d7c6e5f4a3b2c1d0e9f8a7b6c5d4e3f2a1b0c9d8e7f6a5b4c3d2e");
const QString sessionId = QStringLiteral("session_5e1a-77b2");
const QUrl apiBase(QStringLiteral("https://chat.test"));

// Builds the address the bridge is expected to call. A reply is registered under method and
// address, so a difference in the path would leave the request without its answer.
QUrl conversation(const QString& suffix = {})
{
    return QUrl(apiBase.toString() + QStringLiteral("/v1/website/") + websiteId
        + QStringLiteral("/conversation/") + sessionId + suffix);
}

// A complete configuration, with the three texts nested under "crisp". The tests at the end take
// parts away from this shape.
DocumentMap settings()
{
    return DocumentMap { { QStringLiteral("crisp"),
        DocumentMap { { QStringLiteral("websiteId"), websiteId },
            { QStringLiteral("identifier"), identifier }, { QStringLiteral("key"), key } } } };
}

// The window the chat floats in, keeping what the last entry was built from. The bridge
// keeps its entry past the window of one test function (until the next reset), so an entry
// reaches its window only while the window lives, as the real overlay's entries do.
class FakeOverlayWindow final : public ChatOverlayWindow {
public:
    class FakeEntry final : public Entry {
    public:
        // Takes a weak pointer to a small shared cell that holds the window's address, not to the
        // window, which the tests keep on the stack.
        explicit FakeEntry(std::weak_ptr<FakeOverlayWindow*> window)
            : window_(std::move(window))
        {
        }
        ~FakeEntry() override
        {
            // Dropping the entry is what hides the chat. If the window has gone first, lock()
            // gives null and nothing is touched.
            if (const auto window = window_.lock())
                (*window)->shown = false;
        }

    private:
        std::weak_ptr<FakeOverlayWindow*> window_;
    };

    explicit FakeOverlayWindow(QSize windowSize = QSize(1000, 800))
        : windowSize_(windowSize)
    {
    }

    QSize size() const override { return windowSize_; }
    // Ownership of the entry passes to the caller, so the bridge decides how long the chat stays
    // shown. The build function is kept rather than run.
    std::unique_ptr<Entry> insert(Build build) override
    {
        ++inserted;
        shown = true;
        build_ = std::move(build);
        return std::make_unique<FakeEntry>(self_);
    }
    // Runs the build function anew on each call, so the settings reflect the bridge's state at
    // that moment, not at insertion. It needs an earlier insert().
    CrispChatOverlaySettings built() const { return build_(); }

    // Counts insertions over the window's life and does not go down when the chat closes.
    int inserted = 0;
    bool shown = false;

private:
    QSize windowSize_;
    Build build_;
    // Expires together with the window, which is how an entry that lives longer learns that its
    // window is gone. Entries hold weak pointers, so this stays the sole owner outside a running
    // lock().
    std::shared_ptr<FakeOverlayWindow*> self_ = std::make_shared<FakeOverlayWindow*>(this);
};

Avatar child(const QString& id, const QString& name)
{
    Avatar::Fields fields;
    fields.userType = UserType::TRUSTED_CHILD;
    fields.name = name;
    return Avatar(id, fields);
}
} // namespace

class TestDesktopCrispBridge : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<FakeHttpClient> http_;
    std::unique_ptr<LogService> log_;
    QStringList logLines_;

    // Counts from the start of the test function, since init() makes a new client.
    qsizetype requestsOf(const QByteArray& method) const
    {
        return std::count_if(http_->requests().cbegin(), http_->requests().cend(),
            [&](const HttpRequest& request) { return request.method == method; });
    }

    // Covers both requests that a session report sets off: the GET for the count and the PATCH for
    // the metadata. A registered reply goes on serving later requests.
    void answerUnread(int count)
    {
        http_->reply("GET", conversation(), 200,
            JsonCodec::serialize(DocumentValue(DocumentMap { { QStringLiteral("data"),
                DocumentMap { { QStringLiteral("unread"),
                    DocumentMap { { QStringLiteral("visitor"), count } } } } } })));
        http_->reply("PATCH", conversation(QStringLiteral("/meta")), 200, "{\"error\":false}");
    }

    // Opens the chat and lets the page report its session.
    void openWithSession(FakeOverlayWindow& window)
    {
        DesktopCrispBridge::openChat(window);
        // Stands for the page telling the bridge its session id. Before that the bridge has no
        // conversation to ask about.
        window.built().onSessionId(sessionId);
        // Lets queued continuations run, so replies that are due have been handled when this
        // returns.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        // Comes before the bridge's init(), so that what the bridge schedules runs on the fake
        // clock.
        clock_ = std::make_unique<FakeClock>(1'767'225'600'000);
        http_ = std::make_unique<FakeHttpClient>();
        // The sink set below collects the lines for the tests to read.
        log_ = std::make_unique<LogService>([] { return nullptr; });
        logLines_.clear();
        log_->setSink([this](const QString& line) { logLines_.append(line); });
        // The bridge gets plain pointers to the client and the log, so both must exist by now and
        // live until cleanup() has cleared them.
        DesktopCrispBridge::init(settings(),
            { .http = http_.get(),
                .log = log_.get(),
                .apiBase = apiBase,
                .webBaseUrl = QStringLiteral("https://app.test") });
    }

    void cleanup()
    {
        // First drops the chat and its timers, then the empty init() replaces the pointers. Both
        // must come before the resets below, or the bridge would be left holding destroyed
        // objects.
        DesktopCrispBridge::resetChat();
        DesktopCrispBridge::init({}, {});
        // Runs after each test function: no log line may hold the identifier, the key, or the
        // base64 text of the pair that goes into the Authorization header.
        for (const QString& line : logLines_) {
            QVERIFY2(!line.contains(identifier) && !line.contains(key)
                    && !line.contains(
                        QString::fromLatin1((identifier + QLatin1Char(':') + key).toUtf8().toBase64())),
                qPrintable(line));
        }
        log_.reset();
        http_.reset();
        clock_.reset();
    }

    void overlayPlacement_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("corner");
        // The corner leaves 440 to the right (1000 - 560) and 680 below (800 - 120).
        QTest::newRow("room for the panel") << QSize(1000, 800) << QPoint(560, 120);
        // The same distances would give 400 - 440 = -40 and 600 - 680 = -80, so both are held at
        // 20.
        QTest::newRow("small window") << QSize(400, 600) << QPoint(20, 20);
        // The corner stays at 20 even where that lies outside the window.
        QTest::newRow("tiny window") << QSize(30, 10) << QPoint(20, 20);
    }

    void overlayPlacement()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, corner);
        FakeOverlayWindow overlay(window);
        DesktopCrispBridge::openChat(overlay);
        QCOMPARE(overlay.built().position, corner);
    }

    void openingAShownChatChangesNothing()
    {
        FakeOverlayWindow window;
        // Unread messages are waiting, so that the first opening has something to set back to 0.
        DesktopCrispBridge::crispUnreadMessagesStreamController().add(3);
        DesktopCrispBridge::openChat(window);
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
        clock_->advance(60'000);
        // The schedule starts at step 1 on opening. Its first check is due after one minute and
        // moves it to step 2.
        QCOMPARE(DesktopCrispBridge::unreadCheckStep(), 2);

        // A second opening while the chat is shown must leave the count at 5, insert nothing and
        // keep the schedule where it is.
        DesktopCrispBridge::crispUnreadMessagesStreamController().add(5);
        DesktopCrispBridge::openChat(window);
        QCOMPARE(window.inserted, 1);
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 5);
        QCOMPARE(DesktopCrispBridge::unreadCheckStep(), 2);

        // built() returns a copy, so the callback stays alive while it runs, even though it makes
        // the bridge drop the entry.
        window.built().onClose();
        QVERIFY(!window.shown);
        // Closing hides the chat but lets the checks go on, so new answers are still noticed.
        QVERIFY(DesktopCrispBridge::unreadCheckPending());
        DesktopCrispBridge::closeChat();
    }

    void checksWithoutASessionGiveNothing()
    {
        FakeOverlayWindow window;
        DesktopCrispBridge::openChat(window);
        // Longer than the whole schedule of 210 minutes. The checks come due, but without a
        // session id none of them sends a request.
        clock_->advance(300 * 60'000);
        QVERIFY(http_->requests().isEmpty());
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
    }

    void twentyScheduledChecksThenNone()
    {
        answerUnread(2);
        FakeOverlayWindow window;
        openWithSession(window);
        // The session report checks at once and writes the metadata.
        QCOMPARE(requestsOf("GET"), 1);
        QCOMPARE(requestsOf("PATCH"), 1);
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 2);

        // Step n waits n minutes. After 209 minutes steps 1 to 19 are done, as 1 + 2 + ... + 19 =
        // 190; with the check made at the session report that is 20 requests.
        clock_->advance(209 * 60'000);
        QCOMPARE(requestsOf("GET"), 20);
        // Minute 210 is 190 + 20, so step 20 runs as the last one and no further check is set.
        clock_->advance(60'000);
        QCOMPARE(requestsOf("GET"), 21);
        QVERIFY(!DesktopCrispBridge::unreadCheckPending());
        clock_->advance(1000 * 60'000);
        QCOMPARE(requestsOf("GET"), 21);

        // The count is asked for before the metadata is written, so the first request is the GET.
        const HttpRequest& get = http_->requests().first();
        QCOMPARE(get.url, conversation());
        QCOMPARE(get.header("Authorization"),
            "Basic " + (identifier + QLatin1Char(':') + key).toUtf8().toBase64());
        QCOMPARE(get.header("X-Crisp-Tier"), QByteArray("plugin"));
        QCOMPARE(get.timeoutMs, DesktopCrispBridge::requestTimeoutMs);
    }

    void unreadCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Empty means the count could not be learned; 0 means the answer was readable but named no
        // unread messages.
        QTest::addColumn<std::optional<int>>("count");
        QTest::newRow("visitor count")
            << 200 << QByteArray("{\"data\":{\"unread\":{\"visitor\":4,\"operator\":1}}}")
            << std::optional<int>(4);
        QTest::newRow("no data") << 200 << QByteArray("{\"error\":false}") << std::optional<int>(0);
        QTest::newRow("no unread") << 200 << QByteArray("{\"data\":{}}") << std::optional<int>(0);
        QTest::newRow("count as text")
            << 200 << QByteArray("{\"data\":{\"unread\":{\"visitor\":\"4\"}}}") << std::optional<int>();
        // 4.0 is refused although it equals 4: the value has to be written as a whole number.
        QTest::newRow("count with a fraction")
            << 200 << QByteArray("{\"data\":{\"unread\":{\"visitor\":4.0}}}") << std::optional<int>();
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << std::optional<int>();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << std::optional<int>();
        // The body alone would give 4, so this row shows that the status has to be right as well.
        QTest::newRow("refused") << 401 << QByteArray("{\"data\":{\"unread\":{\"visitor\":4}}}")
                                 << std::optional<int>();
    }

    void unreadCount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<int>, count);
        // Registered before the session is reported, because the report sends both requests at
        // once.
        http_->reply("GET", conversation(), status, body);
        http_->reply("PATCH", conversation(QStringLiteral("/meta")), 200, "{}");
        FakeOverlayWindow window;
        openWithSession(window);
        QCOMPARE(finish(DesktopCrispBridge::getUnreadMessagesCount()), count);
    }

    void unreadCountGivesNothingOnTimeOut()
    {
        // The reply is held back for 11 000 ms, while the clock below stops at 10 001. The result
        // can therefore only come from the time-out.
        http_->reply("GET", conversation(), 200, "{\"data\":{\"unread\":{\"visitor\":4}}}", {}, 11'000);
        FakeOverlayWindow window;
        DesktopCrispBridge::openChat(window);
        window.built().onSessionId(sessionId);
        // Started before the clock moves, so that its time limit falls within the advance.
        auto pending = DesktopCrispBridge::getUnreadMessagesCount();
        clock_->advance(10'001);
        // A task can be moved but not copied, hence the move into finish().
        QCOMPARE(finish(std::move(pending)), std::optional<int>());
        // A failed check leaves the shown count as it was.
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
    }

    void metaNotFoundIsTriedFiveTimes()
    {
        http_->reply("GET", conversation(), 200, "{}");
        // This 404 with a JSON reason says the conversation is not there yet, which is worth
        // another try. One reply serves the repeated requests.
        http_->reply("PATCH", conversation(QStringLiteral("/meta")), 404,
            "{\"error\":true,\"reason\":\"session_not_found\"}");
        FakeOverlayWindow window;
        openWithSession(window);
        QList<qsizetype> patches;
        for (int i = 0; i < 5; ++i) {
            // Counted before each wait, so the first entry is the request made at the session
            // report and the others are the retries.
            patches.append(requestsOf("PATCH"));
            clock_->advance(DesktopCrispBridge::metaRetryDelayMs);
            // The reply has to be handled here, since that is what sets the timer for the next
            // round.
            QCoreApplication::processEvents();
        }
        QCOMPARE(patches, (QList<qsizetype> { 1, 2, 3, 4, 5 }));
        // The fifth wait brought no sixth request.
        QCOMPARE(requestsOf("PATCH"), 5);
        const QStringList warnings
            = logLines_.filter(QStringLiteral("Crisp conversation meta update failed"));
        // One warning for the whole run of tries, not one for each.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QStringLiteral("404"))
                && warnings.first().contains(QStringLiteral("session_not_found")),
            qPrintable(warnings.first()));

        const HttpRequest& patch = http_->lastRequest();
        QCOMPARE(patch.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(patch.header("X-Crisp-Tier"), QByteArray("plugin"));
    }

    void metaNotFoundWithoutJsonIsNotRetried()
    {
        http_->reply("GET", conversation(), 200, "{}");
        // Same status, but the body is not JSON and gives no reason, so the first failure is final
        // and is logged at once.
        http_->reply("PATCH", conversation(QStringLiteral("/meta")), 404, "Not Found");
        FakeOverlayWindow window;
        openWithSession(window);
        clock_->advance(60'000);
        QCOMPARE(requestsOf("PATCH"), 1);
        const QStringList warnings
            = logLines_.filter(QStringLiteral("Crisp conversation meta update failed: "));
        QCOMPARE(warnings.size(), 1);
    }

    void metaCarriesWhoAsksAndTheSessionData()
    {
        answerUnread(0);
        // User and session data are set before the session is reported, because the report is what
        // sends them.
        DesktopCrispBridge::setChatUser(std::nullopt, child(QStringLiteral("av-1"), QStringLiteral("Mia")),
            {}, QStringLiteral("mum@example.com"));
        DesktopCrispBridge::setSessionString(QStringLiteral("TIME_BAR"));
        FakeOverlayWindow window;
        openWithSession(window);
        const DocumentValue body = JsonCodec::parse(http_->lastRequest().body);
        QCOMPARE(body.toMap().value(QStringLiteral("nickname")).toText(), QStringLiteral("Mia"));
        QCOMPARE(body.toMap().value(QStringLiteral("email")).toText(), QStringLiteral("mum@example.com"));
        const DocumentMap data = body.toMap().value(QStringLiteral("data")).toMap();
        // The map keeps the order of insertion, also through JSON: the user's entries were set
        // first, the target screen after them.
        QCOMPARE(data.keys(), (QStringList { "userType", "avatarId", "targetScreen" }));
        QCOMPARE(data.value(QStringLiteral("userType")).toText(), QStringLiteral("TRUSTED_CHILD"));
    }

    void chatUserKeys()
    {
        Account::Fields fields;
        fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(1'767'225'600'000);
        const Account account(QStringLiteral("acc-1"), fields);
        DesktopCrispBridge::setSessionString(QStringLiteral("REWARDS"));
        // The extra entries show the rules: an empty name or an empty value is dropped, a number
        // becomes text, and an entry with a known name replaces the bridge's own value but keeps
        // its place.
        DesktopCrispBridge::setChatUser(account, child(QStringLiteral("av-1"), QStringLiteral("Mia")),
            DocumentMap { { QString(), QStringLiteral("dropped") }, { QStringLiteral("model"), QString() },
                { QStringLiteral("ip"), QStringLiteral("10.0.0.2") },
                { QStringLiteral("accountId"), QStringLiteral("shown") }, { QStringLiteral("screens"), 2 } },
            std::nullopt);
        // A reference to the bridge's live map, so the checks after the second setChatUser() see
        // the new content without fetching it again.
        const DocumentMap& data = DesktopCrispBridge::sessionStrings();
        QCOMPARE(data.keys(),
            (QStringList { "targetScreen", "AccountUrl", "accountId", "joinDate", "userType", "avatarId",
                "ip", "screens" }));
        // The address still carries the real account id, although the extra entry has replaced the
        // one listed under accountId.
        QCOMPARE(data.value(QStringLiteral("AccountUrl")).toText(),
            QStringLiteral("https://app.test/#/main?a=acc-1"));
        QCOMPARE(data.value(QStringLiteral("accountId")).toText(), QStringLiteral("shown"));
        QCOMPARE(data.value(QStringLiteral("screens")).toText(), QStringLiteral("2"));
        QVERIFY(data.value(QStringLiteral("joinDate")).toText() != QStringLiteral("N/A"));
        QCOMPARE(DesktopCrispBridge::nickname(), std::optional<QString>(QStringLiteral("Mia")));

        // No avatar and no creation time this time: what described the avatar must vanish, and the
        // join date has nothing to show.
        DesktopCrispBridge::setChatUser(Account(QStringLiteral("acc-2"), {}), std::nullopt, {}, std::nullopt);
        // The former user's entries are taken out and the new ones added at the end, while
        // targetScreen, ip and screens stay in front. Replacing values in place would give another
        // order.
        QCOMPARE(data.keys(),
            (QStringList { "targetScreen", "ip", "screens", "AccountUrl", "accountId", "joinDate" }));
        QCOMPARE(data.value(QStringLiteral("joinDate")).toText(), QStringLiteral("N/A"));
        QCOMPARE(DesktopCrispBridge::nickname(), std::optional<QString>());

        DesktopCrispBridge::resetChat();
        QVERIFY(DesktopCrispBridge::sessionStrings().isEmpty());
    }

    void resetReturnsToTheStartAndAsksForAFreshSession()
    {
        answerUnread(3);
        FakeOverlayWindow window;
        openWithSession(window);
        int heard = 0;
        (void)DesktopCrispBridge::crispUnreadMessagesStreamController().listen(
            [&](const std::optional<int>&) { ++heard; });
        // Listening may deliver the current value straight away; that one is not meant to count.
        heard = 0;

        DesktopCrispBridge::resetChat();
        // The reset drops the entry, and the entry's destructor clears the flag.
        QVERIFY(!window.shown);
        QVERIFY(DesktopCrispBridge::resetSessionPending());
        QCOMPARE(DesktopCrispBridge::sessionId(), std::optional<QString>());
        QCOMPARE(DesktopCrispBridge::unreadCheckStep(), 1);
        QVERIFY(!DesktopCrispBridge::unreadCheckPending());
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
        // The old listener must be cut off: it hears neither the reset to 0 nor this 7.
        DesktopCrispBridge::crispUnreadMessagesStreamController().add(7);
        QCOMPARE(heard, 0);

        DesktopCrispBridge::openChat(window);
        // A snapshot taken while the reset is pending. It keeps resetSession as true, so the last
        // check has to build the settings again.
        const CrispChatOverlaySettings next = window.built();
        QVERIFY(next.resetSession);
        // The page reports that it has begun a new session. Until then the request stays set, and
        // a later build would ask again.
        next.onSessionReset();
        QVERIFY(!DesktopCrispBridge::resetSessionPending());
        QVERIFY(!window.built().resetSession);
    }

    void unusableSessionIdIsRefused_data()
    {
        // The id becomes part of a request path, so characters that would change the path, start a
        // query or break the address are refused, as is an empty id.
        QTest::addColumn<QString>("id");
        QTest::newRow("path") << QStringLiteral("abc/../../website");
        QTest::newRow("query") << QStringLiteral("abc?x=1");
        QTest::newRow("space") << QStringLiteral("abc def");
        QTest::newRow("empty") << QString();
    }

    void unusableSessionIdIsRefused()
    {
        QFETCH(QString, id);
        FakeOverlayWindow window;
        DesktopCrispBridge::openChat(window);
        window.built().onSessionId(id);
        QCoreApplication::processEvents();
        QVERIFY(!DesktopCrispBridge::sessionId());
        // A refused id must not trigger the check and the metadata write that follow a good one.
        QVERIFY(http_->requests().isEmpty());
    }

    void missingSettingsTurnTheChatOff_data()
    {
        // From no entry at all to one with a single wrong part: a value of the wrong type counts
        // the same as a missing one.
        QTest::addColumn<DocumentMap>("configuration");
        QTest::newRow("no entry") << DocumentMap();
        QTest::newRow("entry not a map") << DocumentMap { { QStringLiteral("crisp"), QStringLiteral("x") } };
        QTest::newRow("key missing") << DocumentMap { { QStringLiteral("crisp"),
            DocumentMap { { QStringLiteral("websiteId"), websiteId },
                { QStringLiteral("identifier"), identifier } } } };
        QTest::newRow("key not text") << DocumentMap { { QStringLiteral("crisp"),
            DocumentMap { { QStringLiteral("websiteId"), websiteId },
                { QStringLiteral("identifier"), identifier }, { QStringLiteral("key"), 42 } } } };
    }

    void missingSettingsTurnTheChatOff()
    {
        QFETCH(DocumentMap, configuration);
        // Replaces the good configuration that init() set, with the same client and log.
        DesktopCrispBridge::init(
            configuration, { .http = http_.get(), .log = log_.get(), .apiBase = apiBase, .webBaseUrl = {} });
        QVERIFY(!DesktopCrispBridge::isEnabled());
        // One line tells that the chat is off. As the list was emptied before the first init(),
        // this also shows that a good configuration logs nothing.
        QCOMPARE(logLines_.size(), 1);
        FakeOverlayWindow window;
        DesktopCrispBridge::openChat(window);
        // openChat() returns without inserting an entry, so built() must not be called on this
        // window.
        QCOMPARE(window.inserted, 0);
        QCOMPARE(*DesktopCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
        clock_->advance(300 * 60'000);
        QVERIFY(http_->requests().isEmpty());
    }

    void mobileOpenStartsTheSameSchedule()
    {
        MobileCrispBridge::crispUnreadMessagesStreamController().add(4);
        // then() gives finish() a task that yields a value.
        finish(MobileCrispBridge::openChat().then([] { return true; }));
        QCOMPARE(*MobileCrispBridge::crispUnreadMessagesStreamController().currentValue(), 0);
        clock_->advance(209 * 60'000);
        // 19 checks are done after 190 minutes, so step 20 is the one waiting; it comes due at
        // minute 210 and ends the schedule.
        QCOMPARE(MobileCrispBridge::unreadCheckStep(), 20);
        clock_->advance(60'000);
        QVERIFY(!MobileCrispBridge::unreadCheckPending());
        // cleanup() resets the desktop bridge, so the mobile one is stopped here.
        MobileCrispBridge::stopChecks();
    }
};

QTEST_GUILESS_MAIN(TestDesktopCrispBridge)
#include "test_desktop_crisp_bridge.moc"
