#include "host/native_host.h"
#include "support/foundation/finish_task.h"

#include <QTest>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace zentavo;

namespace {

// Keeps every call open until the test answers it, in any order it likes.
class ManualHost : public NativeHost {
public:
    std::vector<Responder> open;
    bool answerAtOnce = false;
    bool throwInHandle = false;

protected:
    void handle(const Call& call, Responder responder) override
    {
        if (throwInHandle) {
            throw std::runtime_error("no such device");
        }
        if (answerAtOnce) {
            responder.answer(NativeReply::value(call.method));
            return;
        }
        open.push_back(responder);
    }
};

} // namespace

class TestNativeHost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anAnswerGivenAtOnceArrivesOnALaterTurn()
    {
        ManualHost host;
        host.answerAtOnce = true;
        auto task = host.invoke(QStringLiteral("c"), QStringLiteral("m"));
        QVERIFY(!task.isReady());
        const NativeReply reply = finish(std::move(task));
        QCOMPARE(reply, NativeReply::value(QStringLiteral("m")));
    }

    void answersArriveInCallOrder()
    {
        ManualHost host;
        QStringList arrived;
        auto record = [&arrived](const NativeReply& reply) { arrived.append(reply.result().toText()); };
        auto first = host.invoke(QStringLiteral("c"), QStringLiteral("first")).then(record);
        auto second = host.invoke(QStringLiteral("c"), QStringLiteral("second")).then(record);
        auto third = host.invoke(QStringLiteral("c"), QStringLiteral("third")).then(record);
        QCOMPARE(host.open.size(), std::size_t(3));

        host.open[2].answer(NativeReply::value(QStringLiteral("third")));
        host.open[1].answer(NativeReply::value(QStringLiteral("second")));
        QCoreApplication::processEvents();
        QVERIFY(arrived.isEmpty());

        host.open[0].answer(NativeReply::value(QStringLiteral("first")));
        // A second answer to one call is ignored.
        host.open[0].answer(NativeReply::value(QStringLiteral("again")));
        QVERIFY(arrived.isEmpty());
        QTRY_COMPARE(arrived.size(), 3);
        QCOMPARE(arrived,
            (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
    }

    void aThrowingHandlerAnswersWithAFailure()
    {
        ManualHost host;
        host.throwInHandle = true;
        const NativeReply reply = finish(host.invoke(QStringLiteral("c"), QStringLiteral("m")));
        QCOMPARE(reply.kind(), NativeReply::Kind::OtherFailure);
        QCOMPARE(reply.message(), QStringLiteral("no such device"));
    }

    void aDestroyedHostAnswersItsOpenCallsWithAFailure()
    {
        auto host = std::make_unique<ManualHost>();
        std::optional<NativeReply> reply;
        auto task
            = host->invoke(QStringLiteral("c"), QStringLiteral("m")).then([&](NativeReply r) { reply = r; });
        auto late = host->open.front();
        host.reset();
        QVERIFY(reply.has_value());
        QCOMPARE(reply->kind(), NativeReply::Kind::OtherFailure);
        // Answering after the host is gone does nothing.
        late.answer(NativeReply::value(true));
    }
};

QTEST_GUILESS_MAIN(TestNativeHost)
#include "test_native_host.moc"
