/*
 * Drives the family's activities screen in a real window, with test data put in through a rig and
 * the visible result read back from the widgets. Before each test or data row, init() builds a
 * fresh rig and the services taken from it; a test then sets role, platform and data, opens the
 * screen on a chosen tab and waits until the table shows the expected ids. The helpers poll
 * because rows and widgets appear some time after the data is put in. Dialogs and toasts are
 * checked through the rig's recorded calls and messages. Some tests skip the screen and compare
 * static text, argument and selection functions directly.
 */
#include "cloud/fault_injector.h"
#include "cloud/sqlite_document_store.h"
#include "foundation/loc_key.h"
#include "foundation/secure_platform.h"
#include "foundation/string_extensions.h"
#include "foundation/tz_date_time_extensions.h"
#include "hub/selected_dependencies_service.h"
#include "model/calendar_status.h"
#include "model/reminder.h"
#include "support/ui/activity_dialogs_rig.h"
#include "ui/activities/activities_screen_mobile_web.h"
#include "ui/activities/activities_screen_services.h"
#include "ui/activities/activity_templates_table.h"
#include "ui/activities/current_activities_table.h"
#include "ui/activities/scheduled_activities_table.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/numbered_outlined_button_new.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/layout/material_tab_bar.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/table/advanced_table_widget.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zentavo;

namespace {

// The same two ids go into the activities and into the screen's arguments, so rows and filters
// refer to the same children.
const QString kid = PinFamily::kid;
const QString secondKid = PinFamily::secondKid;
// One day is 24 * 60 * 60 * 1000 = 86,400,000 ms. The 64-bit type matters for the products below:
// 31 days come to 2,678,400,000 ms, more than a 32-bit int can hold.
constexpr qint64 dayMs = 86'400'000;

// Resolves a text by page and key at run time, so expectations use the same wording lookup as the
// application instead of a fixed language.
QString text(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Builds an activity with plausible defaults and lets a test change only what it is about. The id
// doubles as the name, so a test can predict sorting by name from the ids it chose.
Activity activity(const QString& id, ActivityStatusEnum status, const QStringList& avatarIds,
    const std::function<void(Activity::Fields&)>& edit = {})
{
    ActivityInstance::Fields instance;
    instance.name = id;
    Activity::Fields fields;
    fields.instance = ActivityInstance(instance);
    fields.status = status;
    // Each assignee is entered twice, as a smart id in belongSmartIds and as a key in avatarMap.
    // An edit that changes the assignees has to keep both in step.
    for (const QString& avatarId : avatarIds) {
        fields.belongSmartIds.append(Avatar::getSmartId(avatarId));
        fields.avatarMap.insert(avatarId, DocumentValue(avatarId));
    }
    // An empty assignee list stands for the whole family: the activity then belongs to the
    // account, and its avatar map stays empty.
    if (avatarIds.isEmpty())
        fields.belongSmartIds.append(QStringLiteral("acc_") + PinFamily::account);
    // Taken before the edit runs, so an edit of avatarMap leaves initialAvatarMap at the original
    // assignees.
    fields.initialAvatarMap = fields.avatarMap;
    // One hour (3,600,000 ms) before the rig's default time. Dates hang on that constant rather
    // than on the real clock, so results don't depend on the day of the run.
    fields.createdAt = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs - 3'600'000);
    fields.lastModifyAt = fields.createdAt;
    // Runs last so that it can override any default above. The check is needed because calling an
    // empty std::function throws.
    if (edit)
        edit(fields);
    return Activity(id, fields);
}

// Makes a child profile that differs from another only by id when both get the same name; the
// namesake test depends on this.
Avatar child(const QString& id, const QString& name)
{
    Avatar::Fields fields;
    fields.userType = UserType::CHILD;
    fields.name = name;
    fields.userId = QStringLiteral("u-") + id;
    return Avatar(id, fields);
}

// Reduces rows to ids in display order. Rows that are not there yet give an empty list, and an
// activity without an id appears as its name in parentheses, so it can't be mistaken for a stored
// one.
QStringList ids(const std::optional<QList<Activity>>& rows)
{
    QStringList result;
    for (const Activity& a : rows.value_or(QList<Activity> {}))
        result.append(a.id().value_or(QStringLiteral("(") + a.instance().displayName() + QLatin1Char(')')));
    return result;
}

} // namespace

// The family's activities screen: its arguments, tabs and four tables.
class TestActivitiesScreenMobileWeb : public QObject {
    Q_OBJECT

    std::unique_ptr<ActivityDialogsRig> rig_;
    // Built from parts of rig_ and handed to the screen, so it has to be created after the rig and
    // released before it.
    std::unique_ptr<ActivitiesScreenServices> services_;
    // The page is the widget's parent and could delete it too; QPointer turns null when that
    // happens, which keeps the later delete from hitting a dead object.
    QPointer<ActivitiesScreenMobileWeb> screen_;

    HubStreams& streams() { return rig_->hub().streams(); }

    // Shows the screen on the given tab. Role, platform override and arguments have to be set
    // before this call, as the tests expect the first build of the tabs to reflect them.
    void open(ActivitiesScreenArguments arguments = {}, int tab = 0, bool narrow = false)
    {
        QWidget* page = rig_->pins.window->page();
        screen_ = new ActivitiesScreenMobileWeb(
            *services_, std::move(arguments), { .initialIndex = tab, .mobileStyle = narrow }, page);
        (new QVBoxLayout(page))->addWidget(screen_);
        // Narrow tests use this same window size; what sets them apart is the mobileStyle flag
        // passed above.
        rig_->pins.window->window()->resize(1280, 800);
        rig_->pins.window->window()->show();
        // tabs() can still be null right after construction, and the helpers below read it, so the
        // screen counts as open only once the tabs exist.
        QVERIFY(rig_->settle([this] { return screen_->tabs() != nullptr; }));
    }
    // Finds the activity table of the selected tab. The result is null before the tabs exist and
    // whenever the current view is of another type, so polling conditions test it first.
    AdvancedTableWidget<Activity>* table() const
    {
        return screen_ && screen_->tabs()
            ? dynamic_cast<AdvancedTableWidget<Activity>*>(screen_->tabs()->currentView())
            : nullptr;
    }
    // The template table lies somewhere below the tab's view and is found by object name. Qt's moc
    // does not support class templates, so findChild looks for a plain QWidget and dynamic_cast
    // checks the real type.
    AdvancedTableWidget<ActivityTemplate>* catalogue() const
    {
        QWidget* shown = screen_ && screen_->tabs() ? screen_->tabs()->currentView() : nullptr;
        QWidget* found
            = shown ? shown->findChild<QWidget*>(QStringLiteral("activity_template_table")) : nullptr;
        return dynamic_cast<AdvancedTableWidget<ActivityTemplate>*>(found);
    }
    // Waits until loading has ended and the ids match exactly, order included. It returns a bool
    // so that the caller's QVERIFY reports the caller's place and ends that test.
    bool rowsBecome(const QStringList& expected)
    {
        if (rig_->advanceUntil([this, expected] {
                return table() && !table()->state().isLoading() && ids(table()->state().rows()) == expected;
            }))
            return true;
        // Prints the rows seen at the time-out, since the failed QVERIFY alone would show only
        // that the condition was false.
        qWarning("shown: %s",
            qPrintable(table() ? ids(table()->state().rows()).join(QLatin1Char(',')) : "no table"));
        return false;
    }
    // Needs an existing catalogue table, as the pointer is not checked; callers that have just
    // opened the screen test catalogue() first in the same condition.
    QStringList templateNames() const
    {
        QStringList names;
        for (const ActivityTemplate& t : catalogue()->state().rows().value_or(QList<ActivityTemplate> {}))
            names.append(t.templateInstance().displayName());
        return names;
    }
    void chooseTab(int index)
    {
        MaterialTabBar* bar = screen_->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QVERIFY(rig_->advanceUntil([this, index] { return screen_->tabs()->selectedIndex() == index; }));
    }
    // Collects one name for each filter on the assigned column. Two chosen children therefore give
    // two entries, and an empty list means that no assignee filter is set.
    QStringList assignedNames() const
    {
        // Filters are matched by the column's translated title, so the comparison has to use the
        // looked-up text too.
        const QString column = text("page_activity", "column_assigned");
        QStringList names;
        for (const TableFilter& f : table()->state().filters()) {
            if (f.first() == column)
                names.append(f.last().cell().enumValue().title);
        }
        return names;
    }
    // Clicks the pill's inner tap area, then pumps the hub so that work started by the tap can
    // proceed before the caller checks anything. A missing pill fails with its key as the message.
    void tapPill(const char* key)
    {
        auto* pill = screen_->findChild<NumberedOutlinedButtonNew*>(QStringLiteral("page_activity::") + key);
        QVERIFY2(pill, key);
        QTest::mouseClick(pill->tapArea(), Qt::LeftButton);
        rig_->pins.hub.pump();
    }
    void put(const QList<Activity>& activities)
    {
        for (const Activity& a : activities)
            rig_->putActivity(a);
    }
    // Returns a marker for a missing label, so a polling condition can compare texts without a
    // null check and a failure tells a missing label from an empty one.
    QString label(const QString& id) const
    {
        auto* shown = screen_->findChild<QLabel*>(id);
        return shown ? shown->text() : QStringLiteral("<none>");
    }
    // Lists a row's buttons in the order findChildren gives them. A button without an object name
    // is identified by its testId property instead.
    QStringList buttonsOf(QWidget* row) const
    {
        QStringList names;
        for (ProgressButton* button : row->findChildren<ProgressButton*>())
            names.append(button->objectName().isEmpty() ? button->property("testId").toString()
                                                        : button->objectName());
        return names;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no role, fault
    // or stored activity carries over. The rig is started before its parts are collected into the
    // services.
    void init()
    {
        rig_ = std::make_unique<ActivityDialogsRig>();
        rig_->start();
        services_ = std::make_unique<ActivitiesScreenServices>(ActivitiesScreenServices {
            .hub = rig_->hub(),
            .holder = rig_->pins.holder(),
            .time = rig_->pins.time(),
            .activities = *rig_->pins.hub.activities,
            .templates = *rig_->pins.hub.templates,
            .rating = rig_->services->rating,
        });
    }
    // Tears down in reverse order of use: the screen works with the services, and those come from
    // the rig. Deleting a null screen_ does nothing, which covers the tests that open no screen.
    void cleanup()
    {
        delete screen_;
        services_.reset();
        rig_.reset();
    }

    void statusesFromTheAddress_data()
    {
        // An absent address value and an empty result are different outcomes, hence the optionals
        // on both sides.
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<QList<ActivityStatusEnum>>>("statuses");
        using S = ActivityStatusEnum;
        QTest::newRow("two texts") << std::optional<QString>("Due,Approved")
                                   << std::optional(QList<S> { S::due, S::approved });
        // Neither part matches a status: the lower-case text fails on case and the other is
        // unknown. The result is a present but empty list, not a missing one.
        QTest::newRow("case and unknown dropped")
            << std::optional<QString>("due,Foo") << std::optional(QList<S> {});
        QTest::newRow("order and repeats kept")
            << std::optional<QString>("Approval Required,Due,Approval Required")
            << std::optional(QList<S> { S::approval_required, S::due, S::approval_required });
        // The text is split at the comma without trimming, so the second part is \" Done\" with
        // its leading space and matches no status; only the first one remains.
        QTest::newRow("spaces count")
            << std::optional<QString>("In progress, Done") << std::optional(QList<S> { S::in_progress });
        // Without the key the filter stays unset, unlike the empty list that unusable texts give.
        QTest::newRow("no key") << std::optional<QString>() << std::optional<QList<S>>();
    }
    void statusesFromTheAddress()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<QList<ActivityStatusEnum>>, statuses);
        const ActivitiesScreenArguments arguments = ActivitiesScreenArguments::fromRoutingData(value);
        QCOMPARE(arguments.defaultStatusFilter, statuses);
        QVERIFY(!arguments.avatarFilter);
    }

    // What each caller sends by name: the approval card a list of value names, the child's
    // details the child for the grid, the web address the texts.
    void argumentsByName()
    {
        // A null child value counts as not given, so avatarFilter stays unset even though its key
        // is in the map.
        const ActivitiesScreenArguments card
            = ActivitiesScreenArguments::fromNamed({ { "childFilter", QVariant() },
                { "defaultStatusFilter", QStringList { "approval_required" } } });
        QCOMPARE(card.defaultStatusFilter,
            std::optional(QList<ActivityStatusEnum> { ActivityStatusEnum::approval_required }));
        QVERIFY(!card.avatarFilter);
        // With DATA_GRID the child is reported by gridAvatarId() while queryAvatarId() stays
        // empty, so the two ways of limiting the rows exclude each other here.
        const ActivitiesScreenArguments details
            = ActivitiesScreenArguments::fromNamed({ { "avatarId", kid }, { "filterType", "DATA_GRID" } });
        QCOMPARE(details.gridAvatarId(), std::optional(kid));
        QCOMPARE(details.queryAvatarId(), std::optional<QString>());
        QVERIFY(!details.defaultStatusFilter);
        // The same key takes a plain string here and a string list above; the string is split into
        // display texts, the list holds value names. The extra key does not disturb the parsing.
        const ActivitiesScreenArguments web = ActivitiesScreenArguments::fromNamed(
            { { "defaultStatusFilter", "Rejected,Due" }, { "iiti", "1" } });
        QCOMPARE(web.defaultStatusFilter,
            std::optional(
                QList<ActivityStatusEnum> { ActivityStatusEnum::rejected, ActivityStatusEnum::due }));
        // No arguments at all must equal a default-constructed value, so opening without arguments
        // and opening with an empty map mean the same.
        QVERIFY(ActivitiesScreenArguments::fromNamed({}) == ActivitiesScreenArguments {});
    }

    // On the PC the catalogue is a manager's; the web build always shows it.
    void tabsByRoleAndPlatform_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("web");
        QTest::addColumn<int>("tabs");
        QTest::newRow("manager on the PC") << true << false << 4;
        QTest::newRow("no manager on the PC") << false << false << 3;
        QTest::newRow("no manager on the web") << false << true << 4;
    }
    void tabsByRoleAndPlatform()
    {
        QFETCH(bool, manager);
        QFETCH(bool, web);
        QFETCH(int, tabs);
        // Declared outside the if so that the override lives until the test ends; inside the block
        // it would be undone before the screen opens.
        std::optional<SecurePlatform::ScopedOverride> platform;
        if (web)
            platform.emplace(SecurePlatform::Kind::Web);
        // The rig's user counts as a manager by default, so only the other case needs a new value,
        // and it is sent before the screen is opened.
        if (!manager)
            rig_->pins.holder().isManager().add(false);
        open({}, 1);
        QCOMPARE(screen_->tabs()->tabBar()->count(), tabs);
        // "iiti" chose the completed tab.
        QCOMPARE(screen_->tabs()->selectedIndex(), 1);
        QVERIFY(rig_->settle([this] { return table() != nullptr; }));
        // Confirms that index 1 leads to the completed table itself, not merely that the second
        // tab is marked as selected.
        QCOMPARE(table()->body().objectName(), QStringLiteral("historical_activities_table"));
    }

    // Approvals first, then rejected, then due; a consequence first within a status, then the
    // slot's end, then the name; done and approved rows never show.
    void currentRowsSortAndStartFiltered()
    {
        // Inserted in an order unlike the expected one, so a table that kept insertion order would
        // fail.
        put({
            activity("b-due", ActivityStatusEnum::due, { kid }),
            activity("a-due", ActivityStatusEnum::due, { kid }),
            activity("rule-due", ActivityStatusEnum::due, { kid },
                [](Activity::Fields& f) { f.consequencesModeRuleId = QStringLiteral("rule"); }),
            activity("waiting", ActivityStatusEnum::approval_required, { kid }),
            activity("rejected", ActivityStatusEnum::rejected, { secondKid }),
            activity("done", ActivityStatusEnum::done, { kid }),
            activity("started", ActivityStatusEnum::in_progress, { kid }),
        });
        // The starting filter lets one of the seven activities through, which shows that the
        // argument reaches the table before any click.
        ActivitiesScreenArguments arguments;
        arguments.defaultStatusFilter = QList<ActivityStatusEnum> { ActivityStatusEnum::approval_required };
        open(arguments);
        QVERIFY(rowsBecome({ "waiting" }));
        // The status tag in the filter bar is removed as a person would.
        QToolButton* remove = nullptr;
        // The object name has a suffix after the common prefix, so the buttons are searched by
        // prefix instead of by one exact name.
        for (QToolButton* button : screen_->findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("filter_tag_remove_")))
                remove = button;
        }
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        // With the filter gone, the order is traced by rank: approval, rejected, three due rows,
        // in progress. \"rule-due\" leads the due rows because of its rule id, and no activity
        // here sets a slot, so \"a-due\" and \"b-due\" fall back to their names. \"done\" stays
        // hidden although no status filter is left.
        QVERIFY(rowsBecome({ "waiting", "rejected", "rule-due", "a-due", "b-due", "started" }));
    }

    void quickFiltersPickChildrenEveryoneOrMe()
    {
        // One activity for each kind of assignee: the parent, each of two children and the whole
        // family. Each pill can then be recognised by the rows it leaves.
        put({ activity("mine", ActivityStatusEnum::due, { PinFamily::parent }),
            activity("sam", ActivityStatusEnum::due, { kid }),
            activity("second", ActivityStatusEnum::due, { secondKid }),
            activity("family", ActivityStatusEnum::due, {}) });
        open();
        QVERIFY(rowsBecome({ "family", "mine", "sam", "second" }));
        // The whole family's activity names the account.
        QVERIFY(rig_->settle([this] {
            return label(QStringLiteral("tid_current_activity_assigned_names_family"))
                == streams().selectedAccount.currentValue()->name();
        }));
        // The pill works by setting one assignee filter per child, so two children give two
        // filters. The family's activity drops out because it names no child.
        tapPill("kids_activities");
        QVERIFY(rowsBecome({ "sam", "second" }));
        QCOMPARE(assignedNames().size(), 2);
        // The parent's filter replaces the children's instead of joining them; otherwise three
        // names would be set and three rows shown.
        tapPill("my_activities");
        QVERIFY(rowsBecome({ "mine" }));
        QCOMPARE(assignedNames(), QStringList { PinFamily::parentAvatar().name() });
        // Going back to everyone removes the assignee filters rather than selecting each name,
        // which is how the family's activity returns.
        tapPill("all_activities");
        QVERIFY(rowsBecome({ "family", "mine", "sam", "second" }));
        QVERIFY(assignedNames().isEmpty());
    }

    void quickSelectionRules_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("selected");
        QTest::newRow("nothing") << QStringList {} << "all";
        QTest::newRow("children") << QStringList { "Sam", "Max" } << "kids";
        // A part of the children is enough for the children's pill; not all of them have to be
        // chosen.
        QTest::newRow("one child") << QStringList { "Sam" } << "kids";
        QTest::newRow("me") << QStringList { "Pat" } << "mine";
        // Three names equal the count of 3 passed in the test, so this selects everyone, although
        // the children are among them.
        QTest::newRow("everyone") << QStringList { "Sam", "Max", "Pat" } << "all";
        // Two of three names, mixed from both sides, fit no pill, so none is highlighted.
        QTest::newRow("me and a child") << QStringList { "Sam", "Pat" } << "";
    }
    void quickSelectionRules()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, selected);
        const CurrentActivitiesTable::QuickSelection s
            = CurrentActivitiesTable::quickSelection(names, { "Sam", "Max" }, 3, QStringLiteral("Pat"));
        // All flags that are set are collected, so two pills highlighted at once would give a text
        // such as \"kids,all\" and fail the comparison.
        QStringList on;
        if (s.kids)
            on.append("kids");
        if (s.all)
            on.append("all");
        if (s.mine)
            on.append("mine");
        QCOMPARE(on.join(QLatin1Char(',')), selected);
    }

    // Approving and rejecting are a manager's; anyone else keeps completing.
    void buttonsByStatusAndRole_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("buttons");
        // The order counts: the comparison expects reject before approve among the row's children.
        const QStringList both { "global::reject", "global::approve" };
        const QStringList complete { "global::complete" };
        QTest::newRow("waiting, manager") << true << int(ActivityStatusEnum::approval_required) << both;
        QTest::newRow("waiting, no manager")
            << false << int(ActivityStatusEnum::approval_required) << QStringList {};
        // A rejected activity can be completed again, and a manager gets that button too instead
        // of the approval pair.
        QTest::newRow("rejected, manager") << true << int(ActivityStatusEnum::rejected) << complete;
        QTest::newRow("due, no manager") << false << int(ActivityStatusEnum::due) << complete;
    }
    void buttonsByStatusAndRole()
    {
        QFETCH(bool, manager);
        QFETCH(int, status);
        QFETCH(QStringList, buttons);
        if (!manager)
            rig_->pins.holder().isManager().add(false);
        put({ activity("one", ActivityStatusEnum(status), { kid }) });
        open();
        QVERIFY(rowsBecome({ "one" }));
        // The table's state can hold the row before its widget is built, so the widget is awaited
        // separately before its buttons are read.
        QVERIFY(rig_->settle([this] { return table()->rowWidget(0) != nullptr; }));
        QCOMPARE(buttonsOf(table()->rowWidget(0)), buttons);
    }

    // The add button opens the new-activity chooser with the screen's child, a row tap the
    // preview; neither is waited for.
    void addAndPreviewOpenByName()
    {
        put({ activity("sam", ActivityStatusEnum::due, { kid }) });
        ActivitiesScreenArguments arguments;
        // The child is set as a grid filter; the add button has to pass this same id on to the
        // chooser.
        arguments.avatarFilter
            = ActivitiesScreenArguments::AvatarFilter { kid, DataFilterTypeEnum::DATA_GRID };
        open(arguments);
        QVERIFY(rowsBecome({ "sam" }));
        auto* add = screen_->findChild<ProgressButton*>(QStringLiteral("btn-add-activity"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(rig_->settle([this] { return !rig_->openers.calls.isEmpty(); }));
        QCOMPARE(rig_->openers.calls.last(), QStringLiteral("CreateActivityDialog avatarId=") + kid);
        // A button that waited for the dialog would still show its progress here, as nothing has
        // closed the chooser.
        QVERIFY(!add->isLoadingShown());
        QVERIFY(rig_->settle([this] { return table()->rowWidget(0) != nullptr; }));
        // Clicks near the row's corner, because the default position is the centre, where a nested
        // control could take the click.
        QTest::mouseClick(table()->rowWidget(0), Qt::LeftButton, {}, QPoint(5, 5));
        // Two calls in total means that the row tap opened one dialog and that the add button did
        // not open a second.
        QVERIFY(rig_->settle([this] { return rig_->openers.calls.size() == 2; }));
        QCOMPARE(rig_->openers.calls.last(),
            QStringLiteral("MobilePreviewActivity activity=sam activityId=sam showAssignees=true"));
    }

    // With a DB child the rows come from the child's own agenda.
    void dbChildListsItsOwnAgenda()
    {
        put({ activity("sam", ActivityStatusEnum::due, { kid }),
            activity("second", ActivityStatusEnum::due, { secondKid }) });
        ActivitiesScreenArguments arguments;
        // DB instead of DATA_GRID chooses the source of the rows rather than a filter over the
        // family's rows.
        arguments.avatarFilter = ActivitiesScreenArguments::AvatarFilter { kid, DataFilterTypeEnum::DB };
        open(arguments);
        QVERIFY(rowsBecome({ "sam" }));
        // The limit comes from the query, so the assigned column carries no filter; with DATA_GRID
        // the child's name does appear there.
        QVERIFY(assignedNames().isEmpty());
    }

    // The narrow layout heads each status with its count; approve all is a manager's.
    void narrowGroupsOfferApproveAll()
    {
        put({ activity("w1", ActivityStatusEnum::approval_required, { kid }),
            activity("w2", ActivityStatusEnum::approval_required, { secondKid }),
            activity("due", ActivityStatusEnum::due, { kid }) });
        open({}, 0, true);
        // The groups follow the same status order as the wide table: both waiting rows first, then
        // the due one.
        QVERIFY(rowsBecome({ "w1", "w2", "due" }));
        QVERIFY(rig_->settle([this] {
            // This local name hides the function title(), so the comparison has to call it with
            // its namespace.
            auto* title = screen_->findChild<QLabel*>(QStringLiteral("group_title_approval_required"));
            return title && title->text() == zentavo::title(ActivityStatusEnum::approval_required) + " (2)";
        }));
        QVERIFY(screen_->findChild<ProgressButton*>(QStringLiteral("global::approve_all")));
        QCOMPARE(label(QStringLiteral("group_title_due")), zentavo::title(ActivityStatusEnum::due) + " (1)");
    }

    // A missing date reads "?????"; a done row shows no badge.
    void statusTooltips()
    {
        put({ activity("waiting", ActivityStatusEnum::approval_required, { kid }),
            activity("done", ActivityStatusEnum::done, { kid }) });
        open();
        QVERIFY(rowsBecome({ "waiting" }));
        // \"waiting\" is the only row, since done activities are not listed, so row 0 is the one
        // with the icon.
        QLabel* icon
            = table()->rowWidget(0)->findChild<QLabel*>(QStringLiteral("status_icon_approval_required"));
        QVERIFY(icon);
        // The helper never sets completedAt, so the date part of the text falls back to the
        // placeholder.
        QCOMPARE(icon->toolTip(),
            StringExtensions::inject(text("page_activity", "completed_date_tooltip"), "?????"));
    }

    // The child's tab lists that child's rows by id, not its namesake's, and names it in the
    // filter bar without the quick filters.
    void theChildsTabListsThatChildOnly()
    {
        // The twin shares the child's name and differs in id, so a table that matched rows by name
        // would list \"twins\" as well.
        rig_->putInAccount(
            QStringLiteral("avatars/twin"), child("twin", PinFamily::kidAvatar().name()).forRequest());
        // Waits until the fourth avatar has reached the stream; opening earlier could pass merely
        // because the namesake was not known yet.
        QVERIFY(rig_->settle([this] {
            return streams().listOfAvatars.currentValue().value_or(QList<Avatar> {}).size() == 4;
        }));
        put({ activity("sam", ActivityStatusEnum::due, { kid }),
            activity("twins", ActivityStatusEnum::due, { "twin" }),
            activity("second", ActivityStatusEnum::due, { secondKid }) });
        ActivitiesScreenArguments arguments;
        arguments.avatarFilter
            = ActivitiesScreenArguments::AvatarFilter { kid, DataFilterTypeEnum::DATA_GRID };
        open(arguments);
        QVERIFY(rowsBecome({ "sam" }));
        QVERIFY(!screen_->findChild<NumberedOutlinedButtonNew*>(
            QStringLiteral("page_activity::kids_activities")));
        // The filter bar holds a single name, though two children bear it; together with the one
        // row above, this shows that the id decides.
        QCOMPARE(assignedNames(), QStringList { PinFamily::kidAvatar().name() });
    }

    // Reminders: all of three, the first three of five; the date range only for a repeating
    // calendar, from its start without an end.
    void scheduleCells_data()
    {
        QTest::addColumn<int>("reminders");
        QTest::addColumn<int>("recurrence");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("remindersShown");
        QTest::addColumn<QString>("range");
        // The expected dates come from the same instant the test gives to the calendar, and the
        // end lies ten days later in both places.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(PinServicesRig::defaultNowMs);
        const QString from = TZDateTimeExtensions::toFriendlyDate(start);
        const QString to = TZDateTimeExtensions::toFriendlyDate(start.addDays(10));
        QTest::newRow("three, daily without end")
            << 3 << int(RecurrenceType::DAILY) << false << "r1, r2, r3"
            << StringExtensions::inject(text("manage_schedule_view", "from_date"), from);
        // Five reminders exceed the limit of three, so the first three are followed by dots;
        // exactly three in the row above get none.
        QTest::newRow("five, daily with end") << 5 << int(RecurrenceType::DAILY) << true << "r1, r2, r3..."
                                              << from + QStringLiteral(" - ") + to;
        QTest::newRow("none, one-off") << 0 << int(RecurrenceType::ONE_OFF) << false << ""
                                       << "";
    }
    void scheduleCells()
    {
        QFETCH(int, reminders);
        QFETCH(int, recurrence);
        QFETCH(bool, ends);
        QFETCH(QString, remindersShown);
        QFETCH(QString, range);
        const Timestamp start = Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs);
        // The lambda may capture by reference because activity() runs it before returning. Each
        // data row shapes the reminders and the calendar here.
        const Activity schedule = activity("s", ActivityStatusEnum::due, { kid }, [&](Activity::Fields& f) {
            for (int i = 1; i <= reminders; ++i)
                f.reminders.append(Reminder(QStringLiteral("r") + QString::number(i), i * 5));
            Calendar calendar = Calendar::instanceDaily(start,
                ends ? std::optional(
                    Timestamp::fromMillisecondsSinceEpoch(PinServicesRig::defaultNowMs + 10 * dayMs))
                     : std::nullopt);
            // The one-off case starts from the daily calendar and changes only the recurrence. It
            // still has a start date, so its empty range comes from the type and not from a
            // missing date.
            f.calendars = { calendar.copyWith({ .recurrenceType = RecurrenceType(recurrence) }) };
        });
        QCOMPARE(ScheduledActivitiesTable::remindersText(schedule), remindersShown);
        QCOMPARE(ScheduledActivitiesTable::dateRangeText(schedule), range);
    }

    // Expired schedules are hidden at first; the statuses read from the first calendar.
    void scheduledTableHidesExpired()
    {
        const qint64 now = PinServicesRig::defaultNowMs;
        // Calendars take timestamps; this short form keeps the day arithmetic readable.
        const auto at = [](qint64 ms) { return Timestamp::fromMillisecondsSinceEpoch(ms); };
        // Began three days ago and has no end, so it is active now. The next one starts three days
        // ahead, and the last one ended five days ago.
        rig_->putActivity(activity("active", ActivityStatusEnum::due, { kid },
            [&](Activity::Fields& f) { f.calendars = { Calendar::instanceDaily(at(now - 3 * dayMs)) }; }));
        rig_->putActivity(activity("planned", ActivityStatusEnum::due, { kid },
            [&](Activity::Fields& f) { f.calendars = { Calendar::instanceDaily(at(now + 3 * dayMs)) }; }));
        rig_->putActivity(activity("expired", ActivityStatusEnum::due, {}, [&](Activity::Fields& f) {
            f.calendars = { Calendar::instanceDaily(at(now - 9 * dayMs), at(now - 5 * dayMs)) };
        }));
        open({}, 2);
        QVERIFY(rowsBecome({ "active", "planned" }));
        QCOMPARE(
            label(QStringLiteral("tid_activity_schedule_status_planned")), title(CalendarStatus::PLANNED));
        // Passing no value clears the filter on the status column. \"expired\" then appears, so it
        // had been hidden by a filter the user can remove and not left out of the data.
        table()->state().setColumnFilters(text("page_activity", "column_status"), std::nullopt);
        QVERIFY(rowsBecome({ "active", "expired", "planned" }));
    }

    // The last 30 days at first; a scheduled approved activity never shows.
    void completedTableWindow()
    {
        const qint64 now = PinServicesRig::defaultNowMs;
        // Returns an edit for activity(). The inner lambda copies both values, because the outer
        // call's parameters are gone by the time it runs.
        const auto approvedAt = [](qint64 ms, bool sameMoment) {
            return [ms, sameMoment](Activity::Fields& f) {
                f.lastModifyAt = Timestamp::fromMillisecondsSinceEpoch(ms);
                f.approvedAt = f.lastModifyAt;
                // Completed together with the approval, or one day earlier. \"twice\" was thus
                // approved two days ago and completed three days ago.
                f.completedAt = sameMoment ? f.approvedAt : Timestamp::fromMillisecondsSinceEpoch(ms - dayMs);
            };
        };
        rig_->putActivity(
            activity("recent", ActivityStatusEnum::approved, { kid }, approvedAt(now - dayMs, true)));
        rig_->putActivity(
            activity("twice", ActivityStatusEnum::approved, { kid }, approvedAt(now - 2 * dayMs, false)));
        // At 31 days it lies just outside the window of 30, while its other fields match those of
        // \"recent\".
        rig_->putActivity(
            activity("old", ActivityStatusEnum::approved, { kid }, approvedAt(now - 31 * dayMs, true)));
        rig_->putActivity(
            activity("scheduled", ActivityStatusEnum::approved, { kid }, [&](Activity::Fields& f) {
                // Uses the same dates as \"recent\", so the calendar added next is the one
                // difference that can keep this row out.
                approvedAt(now - dayMs, true)(f);
                f.calendars
                    = { Calendar::instanceDaily(Timestamp::fromMillisecondsSinceEpoch(now - 9 * dayMs)) };
            }));
        open({}, 1);
        QVERIFY(rowsBecome({ "recent", "twice" }));
        QVERIFY(screen_->findChild<QLabel*>(QStringLiteral("tid_historical_activity_approvedAt_recent")));
        // When both moments are equal, one approval label is enough; the two labels of \"twice\"
        // appear because its dates differ.
        QVERIFY(!screen_->findChild<QLabel*>(QStringLiteral("tid_historical_activity_completedAt_recent")));
        QVERIFY(screen_->findChild<QLabel*>(QStringLiteral("tid_historical_activity_completedAt_twice")));
        QVERIFY(screen_->findChild<QLabel*>(QStringLiteral("tid_historical_activity_approvedAt_twice")));
    }

    void catalogueCells()
    {
        ActivityTemplate::Fields fields;
        ActivityInstance::Fields instance;
        instance.name = QStringLiteral("Read");
        instance.description = QString(120, QLatin1Char('x'));
        // Four entries are one more than the cell shows, so the text ends with a line of dots
        // after the third.
        for (int i = 1; i <= 4; ++i)
            instance.checklist.append(
                ActivityInstance::CheckEntry(QStringLiteral("c") + QString::number(i), false));
        fields.templateInstance = ActivityInstance(instance);
        const ActivityTemplate four(QStringLiteral("t"), fields);
        QCOMPARE(ActivityTemplatesTable::checklistText(four), QStringLiteral("• c1\n• c2\n• c3\n..."));
        // The description of 120 characters is cut to 100, with nothing added beyond that length.
        QCOMPARE(ActivityTemplatesTable::descriptionText(four).size(), 100);
        // Three entries are the boundary: all are shown and the dots disappear. The instance has
        // to be built again, since the template made above keeps its own content.
        instance.checklist.removeLast();
        fields.templateInstance = ActivityInstance(instance);
        QCOMPARE(ActivityTemplatesTable::checklistText(ActivityTemplate(QStringLiteral("t"), fields)),
            QStringLiteral("• c1\n• c2\n• c3"));
    }

    // Inside a child's tab the new activity is that child's alone, named apart from its
    // activities of today; outside, it goes to the children the template is linked to.
    void useTemplate()
    {
        // This activity takes the name \"Read\" for the child, which forces a suffix on the one
        // made from the template.
        put({ activity("Read", ActivityStatusEnum::due, { kid }) });
        // The template is linked to the other child on purpose, so the results in and outside the
        // tab name different children.
        rig_->putTemplate(
            QStringLiteral("t-read"), QStringLiteral("Read"), { Avatar::getSmartId(secondKid) });
        ActivitiesScreenArguments arguments;
        arguments.avatarFilter
            = ActivitiesScreenArguments::AvatarFilter { kid, DataFilterTypeEnum::DATA_GRID };
        open(arguments, 3);
        QVERIFY(
            rig_->advanceUntil([this] { return catalogue() && templateNames() == QStringList { "Read" }; }));
        // The new name depends on the child's current activities. Before these have arrived,
        // \"Read\" would still count as free and the suffix would be missing.
        QVERIFY(rig_->settle([this] { return !rig_->hub().currentActivities(kid).isEmpty(); }));
        auto* use = screen_->findChild<ProgressButton*>(QStringLiteral("tid_create_from_template_Read"));
        QVERIFY(use);
        // Taking the first row needs a filled table, which the wait for the template's name has
        // ensured.
        const ActivityTemplate read = catalogue()->state().rows()->first();
        const Activity inTab
            = ActivityTemplatesTable::activityFromTemplate(*services_, screen_->state(), read);
        QCOMPARE(inTab.instance().displayName(), QStringLiteral("Read 2"));
        // The tab's child wins over the template's own link to the other child.
        QCOMPARE(inTab.belongSmartIds(), QStringList { Avatar::getSmartId(kid) });
        QCOMPARE(inTab.fields().parentActivityTemplate, std::optional<QString>("t-read"));
        QVERIFY(inTab.fields().copyFromActivityTemplate);
        // A copy of the state without arguments stands for the screen opened outside a child's
        // tab, so no second screen is needed.
        ActivitiesScreenState outside = screen_->state();
        outside.arguments = {};
        const Activity section = ActivityTemplatesTable::activityFromTemplate(*services_, outside, read);
        // No suffix here: the existing \"Read\" belongs to the first child, while this activity
        // goes to the second.
        QCOMPARE(section.instance().displayName(), QStringLiteral("Read"));
        QCOMPARE(section.belongSmartIds(), QStringList { Avatar::getSmartId(secondKid) });
        QTest::mouseClick(use, Qt::LeftButton);
        QVERIFY(rig_->settle([this] { return !rig_->openers.calls.isEmpty(); }));
        QCOMPARE(rig_->openers.calls.last(), QStringLiteral("ActivityDialog activity=(Read 2)"));
    }

    // Deletes are awaited: the toast counts those that went, an error those that failed.
    void bulkDeleteTellsWhatWent()
    {
        for (const char* id : { "t1", "t2", "t3" })
            rig_->putTemplate(QString::fromLatin1(id), QString::fromLatin1(id));
        // The templates must have reached the hub before the screen opens, so that the test starts
        // from a complete catalogue.
        QVERIFY(rig_->settle([this] {
            return streams()
                       .listOfActivityTemplates.currentValue()
                       .value_or(QList<ActivityTemplate> {})
                       .size()
                == 3;
        }));
        open({}, 3);
        QVERIFY(rig_->advanceUntil([this] { return catalogue() && templateNames().size() == 3; }));
        for (const char* id : { "t1", "t2", "t3" }) {
            auto* tick = screen_->findChild<QCheckBox*>(
                QStringLiteral("bulk_select_row_") + QString::fromLatin1(id));
            QVERIFY2(tick, id);
            // Clicks near the left edge, where the box is drawn; a QCheckBox ignores clicks on the
            // empty part of a wide widget, and the centre could fall there.
            QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(5, tick->height() / 2));
        }
        QCOMPARE(catalogue()->state().selectedIds().size(), 3);
        // Set only after the templates are stored, because storing them is a write as well. The
        // fault is tied to the path of \"t2\", so the other two deletes go through.
        rig_->pins.hub.store.store->faults().failNext(FaultInjector::Operation::Write,
            rig_->accountPath(QStringLiteral("activity_templates/t2")), QStringLiteral("unavailable"));
        auto* remove
            = screen_->findChild<ProgressButton*>(QStringLiteral("app_constants::delete_confirmation_title"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        // Captured by reference so that the polling condition can hand back the button it finds.
        ProgressButton* confirm = nullptr;
        QVERIFY(rig_->settle([this, &confirm] {
            // Searched from the window, as the confirmation dialog need not be a child of the
            // screen, and used only once visible so that the click reaches it.
            confirm = rig_->pins.window->window()->findChild<ProgressButton*>(
                QStringLiteral("tid_dialog_submit"));
            return confirm && confirm->isVisible();
        }));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // Of three deletes one fails, so the messages count 2 and 1. The list is compared as a
        // whole, which fixes the order too: success first, then the error.
        const QStringList told { QStringLiteral("SUCCESS ")
                + StringExtensions::inject(text("page_activity", "templates_deleted_msg"), qint64(2)),
            QStringLiteral("ERROR ")
                + StringExtensions::inject(
                    text("page_activity", "error_n_templates_not_deleted"), qint64(1)) };
        QVERIFY(rig_->settle([this, &told] { return rig_->toasts.shown == told; }));
        QVERIFY(rig_->advanceUntil([this] { return templateNames() == QStringList { "t2" }; }));
        // The selection is emptied even though \"t2\" is still there, so trying again means
        // ticking it anew.
        QVERIFY(catalogue()->state().selectedIds().isEmpty());
    }

    void noManagerCannotAddOrSelectTemplates()
    {
        rig_->pins.holder().isManager().add(false);
        // Without the web platform a user who is no manager gets three tabs, and index 3 would not
        // be the catalogue. The override lasts until the end of the test.
        SecurePlatform::ScopedOverride web(SecurePlatform::Kind::Web);
        rig_->putTemplate(QStringLiteral("t1"), QStringLiteral("Read"));
        open({}, 3);
        QVERIFY(
            rig_->advanceUntil([this] { return catalogue() && templateNames() == QStringList { "Read" }; }));
        auto* add
            = screen_->findChild<ProgressButton*>(QStringLiteral("page_activity::add_activity_template"));
        QVERIFY(add);
        // The button stays in place but disabled, so the test looks for it first; a missing button
        // would be a different result.
        QVERIFY(!add->isEnabled());
        QVERIFY(!catalogue()->state().isBulkSelectionEnabled());
    }
};

QTEST_MAIN(TestActivitiesScreenMobileWeb)
#include "test_activities_screen_mobile_web.moc"
