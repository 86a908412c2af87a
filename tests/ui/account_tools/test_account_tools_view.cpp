/*
 * Runs the account tools page in a fresh console rig and checks it through its public state and
 * through the widgets it shows. Accounts and users are written into the rig first and the page is
 * opened afterwards, because the families are read at opening. The tests of people then wait until
 * the user table has rows and is no longer loading, and only then look at links, labels or search
 * results. Widgets are found by object name or test id, so those names are part of what is being
 * tested.
 */
#include "support/ui/console_rig.h"
#include "ui/account_tools/account_tools_view.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace zentavo;

// The staff's tools in tabs, and the search of everyone who signs in with an address.
class TestAccountToolsView : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> rig_;
    // Does not own the page: a QPointer turns null by itself once the widget is destroyed.
    QPointer<AccountToolsView> view_;

    // The address is the only thing that selects the tab here; nothing is clicked. Data a tab
    // reads when it opens must be in the rig before this call.
    void open(const QString& address)
    {
        view_ = new AccountToolsView(*rig_->tools, address);
        rig_->show(view_);
    }
    void openFindUser()
    {
        // Tab 4 is the last one, the page named find_user_page in the tab test below.
        open(QStringLiteral("#/account_tools?system_config_tab=4"));
        // The table may not exist yet on the first checks, so the pointer is tested before its
        // state. Rows that are present but empty also end the wait.
        QVERIFY(rig_->settle([this] {
            AdvancedTableWidget<User>* table = view_->usersTable();
            return table && table->state().rows().has_value() && !table->state().isLoading();
        }));
    }
    // Dereferences the table without a check, so openFindUser() must have succeeded first.
    AdvancedTableState<User>& users() const { return view_->usersTable()->state(); }
    // Gives one "link name=shown text" entry per family link in the user's row, such as
    // "tid_account_link_a-1=Lee family", so a single comparison covers the id, the text and the
    // order. A user who is not listed gives an empty list.
    QStringList linkTexts(const QString& userId) const
    {
        QStringList texts;
        for (QWidget* row : rig_->window().window()->findChildren<QWidget*>()) {
            // The whole id is compared, so "u1" does not also match a row for "u10".
            if (row->property("testId").toString() != QStringLiteral("tid_user_row_") + userId)
                continue;
            for (QLabel* label : row->findChildren<QLabel*>()) {
                // The link's name sits on the label's parent and the text on the label itself, so
                // both are read.
                if (label->parentWidget()
                    && label->parentWidget()->objectName().startsWith(QStringLiteral("tid_account_link_")))
                    texts.append(label->parentWidget()->objectName() + QLatin1Char('=') + label->text());
            }
        }
        return texts;
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for each data row, so no accounts,
    // users or opened pages carry over.
    void init() { rig_ = std::make_unique<ConsoleRig>(); }
    void cleanup() { rig_.reset(); }

    void theAddressChoosesTheFirstTab_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("tab");
        QTest::newRow("absent") << QString() << 0;
        QTest::newRow("no tab in the address") << QStringLiteral("#/account_tools") << 0;
        QTest::newRow("the gallery") << QStringLiteral("#/account_tools?system_config_tab=1") << 1;
        // Numbers out of range go to the nearest tab: 9 becomes 4 and -1 becomes 0. Text that is
        // no number gives the first tab.
        QTest::newRow("beyond the last") << QStringLiteral("#/account_tools?system_config_tab=9") << 4;
        QTest::newRow("negative") << QStringLiteral("#/account_tools?system_config_tab=-1") << 0;
        QTest::newRow("not a number") << QStringLiteral("#/account_tools?system_config_tab=x") << 0;
    }
    void theAddressChoosesTheFirstTab()
    {
        QFETCH(QString, address);
        QFETCH(int, tab);
        // The address is checked twice, first by the static function alone and then through the
        // opened page, so a page that ignored the function's answer would fail.
        QCOMPARE(AccountToolsView::tabFor(address), tab);
        open(address);
        QCOMPARE(view_->selectedTab(), tab);
        // Indexed by the expected tab, so the names must stay in tab order.
        const char* shown[] = { "AccountReportView", "ImageGalleryView", "FireFilesEditTable",
            "IdeasAndIssuesScreenMobileWeb", "find_user_page" };
        QCOMPARE(view_->tabs()->currentView()->objectName(), QString::fromLatin1(shown[tab]));
    }

    // The board is the ideas-and-issues feature's, placed by name.
    void theBoardIsPlacedByName()
    {
        open(QStringLiteral("#/account_tools?system_config_tab=3"));
        QVERIFY(rig_->screens.openers.made.contains(QStringLiteral("IdeasAndIssuesScreenMobileWeb")));
    }

    // Each family a person belongs to is a link by its name, "Unknown" for one no longer there;
    // the link still carries the family's id.
    void everyFamilyOfAPersonIsALink()
    {
        // The accounts are stored as a-1, a-2, while Ann lists a-2, a-1, a-gone. The links must
        // follow her own order, and a-gone has no account at all.
        rig_->putAccount(QStringLiteral("a-1"), QStringLiteral("Lee family"));
        rig_->putAccount(QStringLiteral("a-2"), QStringLiteral("Kim family"));
        rig_->putUser(QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("ann@example.com"),
            { "a-2", "a-1", "a-gone" });
        rig_->putUser(QStringLiteral("u2"), QStringLiteral("Bo"), QStringLiteral("bo@example.com"), { "a-1" },
            [](DocumentMap& d) {
                // The flag is stored as the text "true", not as a boolean, to show that only a
                // real boolean would count.
                d.insert(QStringLiteral("metadata"),
                    DocumentValue(DocumentMap { { "emailConfirmed", DocumentValue("true") } }));
                d.insert(QStringLiteral("pin"), DocumentValue("digest"));
            });
        // Cy has no address, so three people are stored and two are listed.
        rig_->putUser(QStringLiteral("u3"), QStringLiteral("Cy"), std::nullopt, { "a-1" });
        openFindUser();
        // People without an address are not listed.
        QCOMPARE(users().rows()->size(), 2);
        QCOMPARE(linkTexts(QStringLiteral("u1")),
            (QStringList { "tid_account_link_a-2=Kim family", "tid_account_link_a-1=Lee family",
                "tid_account_link_a-gone=Unknown" }));
        QCOMPARE(view_->accountName(QStringLiteral("a-gone")), AccountToolsView::unknownAccount);
        // "true" as text is not a verified address; the PIN shows only as set.
        const QList<QLabel*> cells = rig_->window().window()->findChildren<QLabel*>();
        // Only visible labels are gathered, and the list's contains() compares whole texts, not
        // parts of them.
        QStringList texts;
        for (QLabel* label : cells)
            if (label->isVisible())
                texts.append(label->text());
        QVERIFY(!texts.contains(QStringLiteral("digest")));
        // The flags in words, the links in the table's face (not a typewriter's).
        QVERIFY(texts.contains(QStringLiteral("global::yes")));
        // Texts are compared as translation keys here, so "global::yes" is what the label itself
        // holds.
        QVERIFY(texts.contains(QStringLiteral("global::no")));
        QVERIFY(!texts.contains(QStringLiteral("true")) && !texts.contains(QStringLiteral("false")));
        for (QLabel* label : cells) {
            // QFontInfo describes the font really used for drawing, which can differ from the one
            // the label asked for.
            if (label->parentWidget() && label->parentWidget()->objectName().startsWith("tid_account_link_"))
                QVERIFY(!QFontInfo(label->font()).fixedPitch());
        }
        // Finds Bo by id, since the row order is not fixed by this test. The last return gives
        // every path a value and relies on the list being non-empty, as the size check above has
        // shown.
        const User bo = [this] {
            for (const User& u : *users().rows())
                if (u.id() == QStringLiteral("u2"))
                    return u;
            return users().rows()->first();
        }();
        QVERIFY(!bo.emailVerified());
        QVERIFY(bo.hasPin());
    }

    // A search by a family's name or id finds its people, not every person with a PIN.
    void theSearchFindsPeopleByTheirFamilies()
    {
        // Ann has a PIN and belongs to the Kim family; Bo has none and belongs to the Lee family.
        // Each search can therefore be told apart by which of them it finds.
        rig_->putAccount(QStringLiteral("a-1"), QStringLiteral("Lee family"));
        rig_->putAccount(QStringLiteral("a-2"), QStringLiteral("Kim family"));
        rig_->putUser(QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("ann@example.com"),
            { "a-2" }, [](DocumentMap& d) { d.insert(QStringLiteral("pin"), DocumentValue("digest")); });
        rig_->putUser(
            QStringLiteral("u2"), QStringLiteral("Bo"), QStringLiteral("bo@example.com"), { "a-1" });
        openFindUser();
        const auto searched = [this](const QString& text) {
            users().onTextSearch(text);
            QStringList ids;
            // The rows from before the search also satisfy this condition, so it can pass before
            // the new result arrives.
            rig_->advanceUntil([this] { return users().rows().has_value() && !users().isLoading(); });
            // A condition that is never true uses up the whole allowance, which gives a delayed
            // search time to finish before the rows are read.
            rig_->advanceUntil([] { return false; }, 100, 5);
            for (const User& u : *users().rows())
                ids.append(u.id());
            return ids;
        };
        // Part of the name in lower case is enough to match "Lee family".
        QCOMPARE(searched(QStringLiteral("lee fam")), QStringList { QStringLiteral("u2") });
        QCOMPARE(searched(QStringLiteral("a-2")), QStringList { QStringLiteral("u1") });
        // Ann's PIN is shown as a flag, and the flag's value must not be searchable, or "true"
        // would find her.
        QCOMPARE(searched(QStringLiteral("true")), QStringList {});
        QCOMPARE(searched(QStringLiteral("bo@")), QStringList { QStringLiteral("u2") });
    }

    // The families are read once per opening: one made later reads "Unknown" until then.
    void theFamiliesAreReadOncePerOpening()
    {
        // Ann already points to a-new, but the account is written only after the page has opened.
        // The time that passes afterwards would let a live update show itself.
        rig_->putUser(
            QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("ann@example.com"), { "a-new" });
        openFindUser();
        rig_->putAccount(QStringLiteral("a-new"), QStringLiteral("New family"));
        rig_->advanceUntil([] { return false; }, 100, 20);
        QCOMPARE(linkTexts(QStringLiteral("u1")), QStringList { "tid_account_link_a-new=Unknown" });
    }

    void aLinkOpensTheFamilysConsole()
    {
        rig_->putAccount(QStringLiteral("a-1"), QStringLiteral("Lee family"));
        rig_->putUser(
            QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("ann@example.com"), { "a-1" });
        openFindUser();
        // A spy records only what is emitted after it is made, so it has to exist before the
        // click.
        QSignalSpy opened(view_.data(), &AccountToolsView::familyOpened);
        QWidget* link = rig_->window().find(QStringLiteral("tid_account_link_a-1"));
        QVERIFY(link);
        testing::WidgetTestWindow::click(link);
        // One click must give one signal, and the rig must record one opened address carrying the
        // family's id.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(rig_->opened(), QStringList { QStringLiteral("/main?a=a-1") });
    }
};

// The class with Q_OBJECT lives in a .cpp, so its generated .moc has to be included at the end,
// after the class is complete.
QTEST_MAIN(TestAccountToolsView)
#include "test_account_tools_view.moc"
