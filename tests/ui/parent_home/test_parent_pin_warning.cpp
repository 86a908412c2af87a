/*
 * Checks when the missing-PIN card shows and what setting a PIN from it does to the stored user.
 * The condition itself is tested through the static ParentPinWarning::shows. The other tests work
 * on a card in the rig's window: clearParentPin() empties the stored PIN and waits for the card,
 * openPad() taps it, and type() enters digits on the pad. Results are then read from the document
 * store, the toasts and the card, which follow at their own pace, so the tests settle or pump
 * before they look.
 */
#include "cloud/fault_injector.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "model/user.h"
#include "support/ui/parent_home_rig.h"
#include "ui/parent_home/attention_card.h"
#include "ui/parent_home/parent_pin_warning.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/pin/mobile_pin_verify_view.h"

#include <QTest>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

Avatar avatarOf(UserType type)
{
    Avatar::Fields fields;
    fields.userType = type;
    fields.name = QStringLiteral("Someone");
    return Avatar(QStringLiteral("a1"), fields);
}

// Starts from a default parent user and replaces just the PIN. No PIN and an empty PIN are
// different inputs here, though the card treats them alike.
User userWithPin(std::optional<QString> pin)
{
    User::Fields fields = User::getInstance(QStringLiteral("u1"), UserType::ACCOUNT_MANAGER).fields();
    fields.pin = std::move(pin);
    return User(QStringLiteral("u1"), fields);
}

} // namespace

// The missing-PIN card of the parent home, for the parent selected on this PC.
class TestParentPinWarning : public QObject {
    Q_OBJECT

    std::unique_ptr<ParentHomeRig> rig_;
    ParentPinWarning* card_ = nullptr;

    // Reads the document straight from the store, so a check sees what was written and not what a
    // stream or the card still holds. Empty if there is no such document.
    std::optional<User> storedParent() const
    {
        const std::optional<DocumentMap> data
            = rig_->pins.hub.store.read(QStringLiteral("users"), PinFamily::parentUser);
        return data ? std::optional<User>(User::fromDocumentSnapshot(PinFamily::parentUser, *data))
                    : std::nullopt;
    }

    // The parent's user loses its PIN, as if it was cleared on another device.
    void clearParentPin()
    {
        // Copies all fields of the stored user and drops the PIN, so the rest of the document
        // survives the write.
        std::optional<User> parent = storedParent();
        QVERIFY(parent);
        User::Fields fields = parent->fields();
        fields.pin = std::nullopt;
        rig_->pins.hub.put(QStringLiteral("users/") + PinFamily::parentUser,
            User(PinFamily::parentUser, fields).forRequest());
        // The change reaches the card through the hub, not at once. Tests use card_->card() right
        // after this helper and depend on this wait.
        QVERIFY(rig_->settle([this] { return card_->isShowingCard(); }));
    }

    // The tap opens the pad through the event loop, so events run once before the search. The
    // callers check the result before they use it.
    MobilePinVerifyView* openPad()
    {
        card_->card()->tap();
        QCoreApplication::processEvents();
        return rig_->pins.window->find<MobilePinVerifyView>(QStringLiteral("pin_creation"));
    }

    // One entry confirmed with OK. A new PIN needs two equal entries, so the tests call this
    // twice.
    void type(MobilePinVerifyView* pad, const QString& pin)
    {
        for (const QChar digit : pin)
            pad->enterDigit(digit.digitValue());
        pad->ok();
    }

private Q_SLOTS:
    void init()
    {
        rig_ = std::make_unique<ParentHomeRig>();
        rig_->start();
        QWidget* page = rig_->pins.window->page();
        card_ = new ParentPinWarning(*rig_->services, page);
        (new QVBoxLayout(page))->addWidget(card_);
        rig_->pins.window->window()->show();
    }
    void cleanup()
    {
        // The card goes first: it uses the rig's services, and the page that is its parent belongs
        // to the rig. Deleting it detaches it from the page, so the rig does not delete it again.
        delete card_;
        rig_.reset();
    }

    void condition_data()
    {
        QTest::addColumn<int>("avatar");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("shown");
        // avatar: 0 none, 1 parent, 2 child; user: 0 none, 1 no PIN, 2 empty PIN, 3 a PIN.
        QTest::newRow("parent without PIN") << 1 << 1 << true;
        // An empty string counts as no PIN, so testing for a present value alone would not be
        // enough.
        QTest::newRow("parent with an empty PIN") << 1 << 2 << true;
        QTest::newRow("parent with a PIN") << 1 << 3 << false;
        QTest::newRow("child without PIN") << 2 << 1 << false;
        QTest::newRow("no avatar") << 0 << 1 << false;
        QTest::newRow("no user") << 1 << 0 << false;
    }
    void condition()
    {
        QFETCH(int, avatar);
        QFETCH(int, user);
        QFETCH(bool, shown);
        const std::optional<Avatar> a = avatar == 0
            ? std::nullopt
            : std::optional<Avatar>(avatarOf(avatar == 1 ? UserType::ACCOUNT_MANAGER : UserType::CHILD));
        // "stored" is no real digest; for the condition any PIN that is not empty will do.
        const std::optional<User> u = user == 0 ? std::nullopt
            : user == 1                         ? std::optional<User>(userWithPin(std::nullopt))
            : user == 2                         ? std::optional<User>(userWithPin(QString()))
                                                : std::optional<User>(userWithPin(QStringLiteral("stored")));
        QCOMPARE(ParentPinWarning::shows(a, u), shown);
    }

    // The rig's parent starts out with a PIN, so the card is first seen hidden and has to appear
    // by itself once the PIN is gone.
    void aParentWithAPinSeesNothingUntilItIsCleared()
    {
        QVERIFY(!card_->isShowingCard());
        QVERIFY(card_->isHidden());
        clearParentPin();
        QCOMPARE(card_->card()->title(), text("user_profile_menu", "popup_title_secure_with_pin"));
        QCOMPARE(card_->card()->action(), text("page_user", "set_pin"));
    }

    void closingThePadWritesNothing()
    {
        clearParentPin();
        MobilePinVerifyView* pad = openPad();
        QVERIFY(pad);
        QVERIFY(pad->isCreateMode());
        QVERIFY(BlurredPopup::close(pad));
        // Gives a write time to arrive; without it the next check could pass merely because it
        // looked too early.
        rig_->pins.hub.pump();
        QVERIFY(!storedParent()->pin());
        QVERIFY(card_->isShowingCard());
        QVERIFY(rig_->toasts.shown.isEmpty());
    }

    void aPinTypedTwiceIsStoredAsItsDigest()
    {
        clearParentPin();
        MobilePinVerifyView* pad = openPad();
        QVERIFY(pad);
        // The pad deletes itself after a success, and a QPointer turns null then, where a plain
        // pointer would dangle.
        QPointer<MobilePinVerifyView> watched(pad);
        type(pad, QStringLiteral("2468"));
        type(pad, QStringLiteral("2468"));
        // The write finishes later than the second OK; the toast tells that it has ended.
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("SUCCESS ") + text("mobile_pin_verify", "new_pin_set") });
        const std::optional<QString> stored = storedParent()->pin();
        QVERIFY(stored);
        // The digits must not be stored as typed. The stored text has to differ from 2468 and
        // still verify against it.
        QVERIFY(*stored != QStringLiteral("2468"));
        QVERIFY(StoreFixture::await(User::verifyPin(QStringLiteral("2468"), *stored)));
        // The card hides and the pad goes away in their own time, possibly after the toast, so
        // both are awaited.
        QVERIFY(rig_->settle([this, watched] { return !card_->isShowingCard() && !watched; }));
    }

    void aFailedWriteShowsAnErrorAndKeepsTheCard()
    {
        clearParentPin();
        // Armed after clearParentPin(), which writes the same document and could otherwise use up
        // the one failure.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            QStringLiteral("users/") + PinFamily::parentUser, QStringLiteral("unavailable"));
        MobilePinVerifyView* pad = openPad();
        QVERIFY(pad);
        type(pad, QStringLiteral("2468"));
        type(pad, QStringLiteral("2468"));
        QVERIFY(rig_->settle([this] { return !rig_->toasts.shown.isEmpty(); }));
        QCOMPARE(rig_->toasts.shown,
            QStringList { QStringLiteral("ERROR ") + text("parent_home", "error_pin_not_saved") });
        QVERIFY(!storedParent()->pin());
        // Lets late updates through first, so the card is seen to stay and not just to be slow in
        // hiding.
        rig_->pins.hub.pump();
        QVERIFY(card_->isShowingCard());
    }
};

QTEST_MAIN(TestParentPinWarning)
#include "test_parent_pin_warning.moc"
