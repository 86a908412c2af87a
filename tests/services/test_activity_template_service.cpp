/*
 * Runs the activity template service against a fixture store and checks what ends up stored per
 * account. Each test gets a new fixture and service from init(), writes or removes through the
 * service, then reads the collection back through the store's admin handle, so the assertions
 * don't depend on the service's own reads. Tests that change the account do so through the
 * fixture's ids after the service exists. The live list is the exception: it is observed through a
 * recorder on the service's stream.
 */
#include "cloud/collection_reference.h"
#include "cloud/document_database.h"
#include "foundation/log_service.h"
#include "services/activity_template_service.h"
#include "support/foundation/finish_task.h"
#include "support/services/clocked_store_fixture.h"
#include "support/services/stream_recorder.h"

#include <QtTest>

using namespace zentavo;

namespace {

// The template carries no id of its own; the document id comes from the first argument of set(),
// so one entry can be stored under any key.
ActivityTemplate entry(const QString& name)
{
    ActivityTemplate::Fields fields;
    fields.templateInstance = ActivityInstance({ .name = name });
    fields.linkedSmartIds = { QStringLiteral("avat_c1") };
    fields.reward = ActivityReward(0, 0, 0, 3);
    return ActivityTemplate(std::nullopt, fields);
}

} // namespace

class TestActivityTemplateService : public QObject {
    Q_OBJECT

    std::unique_ptr<ClockedStoreFixture> fx_;
    std::unique_ptr<ActivityTemplateService> service_;

    // Calls value() on the result directly, so it is only usable where the read is expected to
    // succeed. An account with no templates gives an empty list.
    QList<DocumentSnapshot> documents(const QString& account)
    {
        return StoreFixture::await(
            fx_->store.admin->collection(QStringLiteral("accounts/%1/activity_templates").arg(account)).get())
            .value()
            .documents();
    }

private Q_SLOTS:
    void init()
    {
        fx_ = std::make_unique<ClockedStoreFixture>(1'767'225'600'000);
        service_ = std::make_unique<ActivityTemplateService>(fx_->provider, fx_->ids, LogService::instance());
    }
    void cleanup()
    {
        // The service was built from the fixture's provider and ids, so it is destroyed before
        // them.
        service_.reset();
        fx_.reset();
    }

    void setTwiceReplacesAndDeleteRemoves();
    void writesFollowTheAccountSelectedAtTheCall();
    void liveListDeliversEveryTemplate();
    void unreadableTemplateIsNeverWrittenBack();
    void withoutAccountNothingIsWrittenOrListed();
};

void TestActivityTemplateService::setTwiceReplacesAndDeleteRemoves()
{
    QVERIFY(finish(service_->set(QStringLiteral("t1"), entry(QStringLiteral("Dishes")))).ok());
    QVERIFY(finish(service_->set(QStringLiteral("t1"), entry(QStringLiteral("Laundry")))).ok());
    QList<DocumentSnapshot> all = documents(QStringLiteral("a1"));
    // Same id twice must leave one document, and the name check below shows that the second write
    // won.
    QCOMPARE(all.size(), 1);
    QCOMPARE(ActivityTemplate::fromDocumentSnapshot(all.first().id(), all.first().data())
                 .templateInstance()
                 .name(),
        QStringLiteral("Laundry"));

    QVERIFY(finish(service_->remove(QStringLiteral("t1"))).ok());
    QVERIFY(documents(QStringLiteral("a1")).isEmpty());
}

void TestActivityTemplateService::writesFollowTheAccountSelectedAtTheCall()
{
    // The service was already constructed under a1, so finding the document in a2 shows that the
    // account is looked up per call and not fixed at construction.
    fx_->ids.accountId().add(QStringLiteral("a2"));
    QVERIFY(finish(service_->set(QStringLiteral("t1"), entry(QStringLiteral("Dishes")))).ok());
    QCOMPARE(documents(QStringLiteral("a2")).size(), 1);
    QVERIFY(documents(QStringLiteral("a1")).isEmpty());
}

void TestActivityTemplateService::liveListDeliversEveryTemplate()
{
    const auto stream = service_->activityTemplatesStream();
    QVERIFY(stream.has_value());
    StreamRecorder<QList<ActivityTemplate>> list(*stream);
    // Waiting for the initial empty list before writing gives a known baseline; value 1 is empty,
    // and later values reflect the writes.
    QVERIFY(list.waitForValues(1));
    QVERIFY(list.last().isEmpty());

    QVERIFY(finish(service_->set(QStringLiteral("t1"), entry(QStringLiteral("Dishes")))).ok());
    QVERIFY(finish(service_->set(QStringLiteral("t2"), entry(QStringLiteral("Laundry")))).ok());
    // The two writes may arrive in one delivery.
    QVERIFY(list.waitForValues(2));
    // A second value may hold only t1, so the size is polled until both are in. The at(1) below
    // relies on that.
    QTRY_COMPARE(list.last().size(), 2);
    QCOMPARE(list.last().at(1).id(), std::optional<QString>(QStringLiteral("t2")));
}

void TestActivityTemplateService::unreadableTemplateIsNeverWrittenBack()
{
    // A number sits where the template instance belongs, which makes the document unreadable. The
    // extra "keep" field would expose an overwrite that dropped unknown data.
    const DocumentMap broken { { QStringLiteral("templateInstance"), 42 }, { QStringLiteral("keep"), true } };
    QVERIFY(StoreFixture::await(fx_->store.admin->collection(QStringLiteral("accounts/a1/activity_templates"))
                                    .doc(QStringLiteral("t1"))
                                    .set(broken))
                .ok());
    const ActivityTemplate placeholder = ActivityTemplate::fromDocumentSnapshot(QStringLiteral("t1"), broken);
    QVERIFY(placeholder.isPlaceholder());

    const Outcome<void> outcome = finish(service_->set(QStringLiteral("t1"), placeholder));
    QVERIFY(!outcome.ok());
    // Comparing the whole map proves that the refused set() left both fields as they were.
    QCOMPARE(documents(QStringLiteral("a1")).first().data(), broken);
}

void TestActivityTemplateService::withoutAccountNothingIsWrittenOrListed()
{
    fx_->ids.accountId().add(std::nullopt);
    QVERIFY(!service_->activityTemplatesStream().has_value());
    QVERIFY(!finish(service_->set(QStringLiteral("t1"), entry(QStringLiteral("Dishes")))).ok());
    QVERIFY(!finish(service_->remove(QStringLiteral("t1"))).ok());
    // The failed write must not have fallen back to the previously selected account.
    QVERIFY(documents(QStringLiteral("a1")).isEmpty());
}

QTEST_GUILESS_MAIN(TestActivityTemplateService)
#include "test_activity_template_service.moc"
