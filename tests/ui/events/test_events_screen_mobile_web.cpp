#include "foundation/int_extensions.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/table_label.h"
#include "foundation/timestamp.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/global_data_holder.h"
#include "support/ui/parent_console_rig.h"
#include "ui/events/events_screen_mobile_web.h"
#include "widgets/chips/avatars_text_widget.h"
#include "widgets/table/advanced_table_widget.h"

#include <QLabel>
#include <QTest>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

Timestamp at(qint64 ms)
{
    return Timestamp::fromMillisecondsSinceEpoch(ms);
}

DocumentMap diff(const DocumentMap& now, const DocumentMap& was)
{
    return DocumentMap { { QStringLiteral("diffNow"), DocumentValue(now) },
        { QStringLiteral("diffWas"), DocumentValue(was) } };
}

} // namespace

// The event log.
class TestEventsScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentConsoleRig> rig_;
    EventsScreenMobileWeb* screen_ = nullptr;

    Action action(const QString& id, qint64 createdMs, std::function<void(Action::Fields&)> edit = {}) const
    {
        Action::Fields f;
        f.id = id;
        f.userId = PinFamily::parentUser;
        f.action = QStringLiteral("Change mode request");
        f.createdAt = at(createdMs);
        f.deviceId = PinFamily::pc;
        f.targetUserId = PinFamily::kidUser;
        f.targetDeviceId = SessionsRig::studyPc;
        f.reason = QStringLiteral("Homework");
        if (edit)
            edit(f);
        return Action(f);
    }
    void put(const Action& a) { rig_->putInAccount(QStringLiteral("actions/") + *a.id(), a.forRequest()); }
    void open(std::optional<EventsScreenArguments> arguments = std::nullopt, bool staff = false)
    {
        rig_->pins.holder().publishIsSuperAdmin(staff);
        screen_ = new EventsScreenMobileWeb(*rig_->events, std::move(arguments));
        rig_->show(screen_, 1200);
        QVERIFY(rig_->settle(
            [this] { return screen_->table() && screen_->table()->state().rows().has_value(); }));
    }
    AdvancedTableState<Action>& state() const { return screen_->table()->state(); }
    QStringList rowIds() const
    {
        QStringList ids;
        for (const Action& a : state().rows().value_or(QList<Action> {}))
            ids.append(a.id().value_or(QString()));
        return ids;
    }
    bool waitRows(int count)
    {
        return rig_->advanceUntil([this, count] {
            return state().rows().has_value() && state().rows()->size() == count && !state().isLoading();
        });
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentConsoleRig>();
        rig_->start();
    }
    void cleanup()
    {
        delete screen_;
        screen_ = nullptr;
        rig_.reset();
    }

    void statusFollowsTheHandlingMarks_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("status");
        QTest::newRow("neither") << false << false << int(EventsScreenMobileWeb::Status::pending);
        QTest::newRow("failed") << false << true << int(EventsScreenMobileWeb::Status::failed);
        QTest::newRow("done") << true << false << int(EventsScreenMobileWeb::Status::success);
        QTest::newRow("done and failed") << true << true << int(EventsScreenMobileWeb::Status::success);
    }
    void statusFollowsTheHandlingMarks()
    {
        QFETCH(bool, done);
        QFETCH(bool, failed);
        QFETCH(int, status);
        const Action a = action(QStringLiteral("a"), rig_->nowMs(), [&](Action::Fields& f) {
            if (done)
                f.doneAt = at(rig_->nowMs());
            if (failed)
                f.failedAt = at(rig_->nowMs());
        });
        QCOMPARE(int(EventsScreenMobileWeb::statusOf(a)), status);
        put(a);
        open();
        QVERIFY(waitRows(1));
        auto* label = screen_->findChild<QLabel*>(QStringLiteral("event_status"));
        QTRY_VERIFY(label);
        QCOMPARE(label->text(), EventsScreenMobileWeb::statusText(EventsScreenMobileWeb::Status(status)));
    }

    void theDescriptionListsReasonFailureAndChanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::addColumn<DocumentValue>("payload");
        QTest::addColumn<QString>("expected");
        const QString reason = text("page_actions", "label_reason") + QStringLiteral(": ");
        const QString failure = text("page_actions", "label_failure_reason") + QStringLiteral(": ");
        const DocumentValue changes(
            diff({ { QStringLiteral("name"), DocumentValue(QStringLiteral("Sammy")) },
                     { QStringLiteral("bgColor"), DocumentValue(QStringLiteral("3")) },
                     { QStringLiteral("mon_limitSeconds"), DocumentValue(qint64(5400)) } },
                { { QStringLiteral("name"), DocumentValue(QStringLiteral("Sam")) } }));
        const QString diffText = Action(
            Action::Fields {
                .userId = QStringLiteral("u"), .action = QStringLiteral("User changed"), .payload = changes })
                                     .getPayloadDiffAsString();
        QTest::newRow("reason") << "Change mode request" << std::optional<QString>("Bedtime")
                                << std::optional<QString>() << DocumentValue() << reason + "Bedtime";
        QTest::newRow("reason and failure")
            << "Change mode request" << std::optional<QString>("Bedtime") << std::optional<QString>("offline")
            << DocumentValue() << reason + "Bedtime\n" + failure + "offline";
        QTest::newRow("user changed")
            << "User changed" << std::optional<QString>("Edit") << std::optional<QString>() << changes
            << reason + "Edit\n\n" + diffText;
        QTest::newRow("other letter case") << "user changed" << std::optional<QString>("Edit")
                                           << std::optional<QString>() << changes << reason + "Edit";
        QTest::newRow("mode changed without diff maps")
            << "Mode changed" << std::optional<QString>("Edit") << std::optional<QString>()
            << DocumentValue(QStringLiteral("text")) << reason + "Edit\n\n";
        QTest::newRow("no reason") << "Change mode request" << std::optional<QString>()
                                   << std::optional<QString>() << DocumentValue() << reason + "—";
    }
    void theDescriptionListsReasonFailureAndChanges()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, reason);
        QFETCH(std::optional<QString>, failure);
        QFETCH(DocumentValue, payload);
        QFETCH(QString, expected);
        const Action a = action(QStringLiteral("a"), rig_->nowMs(), [&](Action::Fields& f) {
            f.action = name;
            f.reason = reason;
            f.failureReason = failure;
            f.payload = payload;
        });
        QCOMPARE(EventsScreenMobileWeb::description(a), expected);
    }

    // The changed values: keys in order, a markdown line break between lines, the old value
    // struck and the new one bold; slot days, limits, warnings and colours in their forms.
    void theDiffReadsAsMarkdown()
    {
        const Action a = action(QStringLiteral("a"), rig_->nowMs(), [&](Action::Fields& f) {
            f.action = QStringLiteral("User changed");
            f.payload = DocumentValue(
                diff({ { QStringLiteral("name"), DocumentValue(QStringLiteral("Sammy")) },
                         { QStringLiteral("mon_limitSeconds"), DocumentValue(qint64(5400)) },
                         { QStringLiteral("mon_warningSeconds"), DocumentValue(qint64(600)) },
                         { QStringLiteral("bgColor"), DocumentValue(QStringLiteral("4")) },
                         { QStringLiteral("timeSlots_2_days"), DocumentValue(QStringLiteral("1,2")) } },
                    { { QStringLiteral("name"), DocumentValue(QStringLiteral("Sam")) } }));
        });
        // Values are markdown-escaped, so a "_" in one stays a character.
        const auto escaped
            = [](QString value) { return value.replace(QLatin1Char('_'), QStringLiteral("\\_")); };
        const QString expected = text("page_actions", "label_reason") + QStringLiteral(": Homework\n\n")
            + QStringList { QStringLiteral("prop_log::bgColor : **")
                      + escaped(text("prop_log", "avatar_color_4")) + QStringLiteral("**"),
                  QStringLiteral("prop_log::mon_limitSeconds : **01:30**"),
                  QStringLiteral("prop_log::mon_warningSeconds : **")
                      + escaped(IntExtensions::formatSecondsToHrsMin(600)) + QStringLiteral("**"),
                  QStringLiteral("prop_log::name : ~~Sam~~ -> **Sammy**"),
                  StringExtensions::inject(text("prop_log", "timeSlots_days"), QStringLiteral("2"))
                      + QStringLiteral(" : **1,2**") }
                  .join(QStringLiteral("  \n"));
        QVERIFY2(EventsScreenMobileWeb::description(a) == expected,
            qPrintable(EventsScreenMobileWeb::description(a)));
    }

    void theSystemCreatesAsOneChip()
    {
        put(action(QStringLiteral("sys"), rig_->nowMs() - 60'000, [](Action::Fields& f) {
            f.userId = AvatarsTextWidget::systemUserId;
            f.deviceId.reset();
        }));
        open();
        QVERIFY(waitRows(1));
        const Action& a = state().rows()->first();
        QCOMPARE(screen_->namesFor(a), QStringList { "SYSTEM" });
        QCOMPARE(screen_->namesFor(a, true), (QStringList { PinFamily::kidAvatar().name(), "Study PC" }));
        QCOMPARE(screen_->csvRow(a).value(1), QStringLiteral("SYSTEM"));
    }

    void oneDeviceListsWhatConcernsIt()
    {
        put(action(QStringLiteral("to-study"), rig_->nowMs() - 60'000));
        put(action(QStringLiteral("elsewhere"), rig_->nowMs() - 50'000,
            [](Action::Fields& f) { f.targetDeviceId.reset(); }));
        open(EventsScreenArguments::fromRoutingData(
            { { QStringLiteral("filterByDeviceId"), SessionsRig::studyPc } }));
        QVERIFY(waitRows(1));
        QCOMPARE(rowIds(), QStringList { "to-study" });
        QCOMPARE(
            screen_->arguments()->toString(), QStringLiteral("EventsScreenArguments{filterByDeviceId: pc2}"));
    }

    void theRowLimitEndsTheListWithItsNotice_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("limit");
        QTest::newRow("parent") << false << 500;
        QTest::newRow("staff") << true << 1000;
    }
    void theRowLimitEndsTheListWithItsNotice()
    {
        QFETCH(bool, staff);
        QFETCH(int, limit);
        QList<std::pair<QString, DocumentMap>> documents;
        for (int i = 0; i <= limit; ++i) {
            const QString id = QStringLiteral("a%1").arg(i, 4, 10, QLatin1Char('0'));
            documents.append({ id, action(id, rig_->nowMs() - 1000 - i * 10).forRequest() });
        }
        rig_->putMany(QStringLiteral("actions"), documents);
        open(std::nullopt, staff);
        QCOMPARE(screen_->limit(), limit);
        QVERIFY(waitRows(limit));
        // The newest first: the oldest one is past the limit.
        QCOMPARE(rowIds().first(), QStringLiteral("a0000"));
        QVERIFY(!rowIds().contains(QStringLiteral("a%1").arg(limit, 4, 10, QLatin1Char('0'))));
        QTRY_VERIFY(screen_->findChild<QWidget*>(QStringLiteral("row_limit_notice")));
    }

    void theExportHoldsTheSixColumns()
    {
        put(action(QStringLiteral("a"), rig_->nowMs() - 60'000,
            [this](Action::Fields& f) { f.doneAt = at(rig_->nowMs()); }));
        open();
        QVERIFY(waitRows(1));
        QCOMPARE(EventsScreenMobileWeb::csvHeaders(),
            (QStringList { text("page_actions", "event_log_label"),
                text("page_actions", "table_label_creator"), text("page_actions", "table_label_receiver"),
                TableLabel::CREATED(), TableLabel::STATUS(), TableLabel::DESCRIPTION() }));
        const Action& a = state().rows()->first();
        QCOMPARE(screen_->csvRow(a),
            (QStringList { "Change mode request", PinFamily::parentAvatar().name() + ",Family PC",
                PinFamily::kidAvatar().name() + ",Study PC",
                TZDateTimeExtensions::formatDateTimeDMHM(TimestampExtensions::toDateTime(a.createdAt())),
                text("global", "label_success"), text("page_actions", "label_reason") + ": Homework" }));
    }
};

QTEST_MAIN(TestEventsScreenMobileWeb)
#include "test_events_screen_mobile_web.moc"
