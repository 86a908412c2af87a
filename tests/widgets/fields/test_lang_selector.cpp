/*
 * Tests the language selector from the outside: which code it shows, what its menu offers, and
 * what happens between choosing a language and having its texts loaded. SelectorRig builds a
 * selector whose sync can be held at a Gate, so a test can check the loading card while the sync
 * is pending and again after the gate opens. The selected language lives in a stream shared by the
 * whole process, which the rig sets before building the selector and cleanup() resets. Language
 * changes are told apart by origin, since a choice made in the selector is saved but one set
 * elsewhere is not.
 */
#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "support/foundation/gate.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/popup_menu_button.h"
#include "widgets/buttons/popup_menu_entry.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/overlay/blurred_popup.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

namespace {

// A selector on a shown page whose sync waits at a gate (or completes at once without one),
// storing in preferences of its own.
struct SelectorRig {
    // Members are destroyed in reverse order, so the directory is removed only after the
    // preferences stored in it are gone.
    QTemporaryDir dir;
    AppSharedPreferences preferences;
    WidgetTestWindow window;
    // Read each time a sync runs, not once at construction. A test can therefore let the first
    // sync pass and set a gate afterwards to hold only the next one.
    Gate* gate = nullptr;
    // Includes the sync for the language that is current at construction, so tests compare against
    // a count taken after the rig is built.
    int syncs = 0;
    QList<LangEnum> changed;
    // The page's layout makes the selector a child of the page, which deletes it unless a test has
    // done so already.
    LangSelector* selector = nullptr;

    explicit SelectorRig(LangEnum current, Gate* syncGate = nullptr)
        : gate(syncGate)
    {
        // The order matters: the selector starts with the language it finds in the stream and
        // loads it at once, so the preferences and the stream are set up before it is built.
        preferences.initialize(dir.path());
        LanguageState::selectedLangStreamController().add(current);
        // The callbacks capture this, so the rig has to stay at the same address while the
        // selector is alive.
        selector = new LangSelector({
            .sync = [this]() -> QCoro::Task<void> {
                ++syncs;
                if (gate)
                    co_await gate->passage();
            },
            .preferences = &preferences,
            .onLanguageChanged = [this](LangEnum language) { changed.append(language); },
        });
        auto* column = new QVBoxLayout(window.page());
        column->addWidget(selector);
        column->addStretch(1);
        WidgetTestWindow::settle();
    }

    // Returns null when no loading card is shown, which the tests use as the sign that loading is
    // over.
    QLabel* loadingText() const { return window.find<QLabel>(QStringLiteral("lang_loading_text")); }

    // The shown menu entry of a language, by its test id.
    PopupMenuEntry* menuEntry(const QString& languageCode) const
    {
        // The id belongs to the content inside the entry, so the entry itself is its parent. The
        // result is null while no such entry is shown.
        QWidget* content = window.find(QStringLiteral("lang_menu_%1").arg(languageCode));
        return content ? qobject_cast<PopupMenuEntry*>(content->parentWidget()) : nullptr;
    }

    // The top-left corner of a widget in the window.
    QPoint inWindow(const QWidget* widget, QPoint at = {}) const
    {
        // The menu card and the selector have different parents, so their positions can only be
        // compared after both are mapped to the window.
        return widget->mapTo(window.window(), at);
    }
};

} // namespace

class TestLangSelector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this after each test function. The language stream outlives the rigs, so without
    // the reset a test would pass its language on to the next one.
    void cleanup() { LanguageState::selectedLangStreamController().add(LangEnum::EN); }

    void firstLanguageShowsTheCardUntilTheTextsAreLoaded()
    {
        // Declared before the rig, which holds a pointer to it, so that it is destroyed after the
        // rig.
        Gate gate;
        SelectorRig rig(LangEnum::JA, &gate);
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("JA"));
        QVERIFY(rig.loadingText());
        QCOMPARE(rig.loadingText()->text(), QStringLiteral("ローカライズを読み込み中"));
        // The owner hears of the language only when its texts are loaded, and the sync is still
        // waiting at the gate.
        QVERIFY(rig.changed.isEmpty());
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
        QCOMPARE(rig.changed, QList<LangEnum> { LangEnum::JA });
        // Applied, not saved.
        QVERIFY(!rig.preferences.hasLanguageSaved());
    }

    void theMenuOffersSevenLanguagesAndNeverGerman()
    {
        // A language that the menu does not offer can still be the current one. Its code is shown,
        // but no entry is marked as current.
        SelectorRig rig(LangEnum::DE);
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("DE"));
        QStringList titles;
        for (const LangSelector::MenuEntry& entry : rig.selector->menuEntries()) {
            titles.append(entry.title);
            QVERIFY(!entry.current);
        }
        QCOMPARE(titles,
            (QStringList { QStringLiteral("English"), QStringLiteral("Українська (Beta)"),
                QStringLiteral("Español (Beta)"), QStringLiteral("Português (Beta)"),
                QStringLiteral("Français (Alpha)"), QStringLiteral("Suomi (Alpha)"),
                QStringLiteral("日本語 (Alpha)") }));
        rig.selector->choose(LangEnum::FI);
        WidgetTestWindow::settle();
        QList<LangEnum> current;
        for (const LangSelector::MenuEntry& entry : rig.selector->menuEntries()) {
            if (entry.current)
                current.append(entry.language);
        }
        // After choosing an offered language exactly one entry is marked.
        QCOMPARE(current, QList<LangEnum> { LangEnum::FI });
    }

    void aTapOpensTheLanguagesUnderTheButtonTheCurrentOneChecked()
    {
        SelectorRig rig(LangEnum::FR);
        WidgetTestWindow::click(rig.selector);
        PopupMenuButton* menu = rig.selector->languageMenu();
        QVERIFY(menu->isOpen());
        // The card opens at the button's lower-left corner.
        QCOMPARE(rig.inWindow(menu->anchor()->card()),
            rig.inWindow(rig.selector, QPoint(0, rig.selector->height())));
        const QList<PopupMenuEntry*> entries = menu->entries();
        QCOMPARE(entries.size(), 7);
        QStringList ids;
        for (PopupMenuEntry* entry : entries) {
            ids.append(entry->id().value_or(QString()));
            QCOMPARE(entry->height(), LangSelector::menuEntryHeight);
            // The rows are compared by pointer with the entry found by its id. Only that row may
            // be bold and carry the check mark; in the others the check label must not exist at
            // all.
            const bool current = entry == rig.menuEntry(QStringLiteral("fr"));
            auto* title = entry->findChild<QLabel*>(QStringLiteral("lang_menu_title"));
            QVERIFY(title);
            QCOMPARE(title->font().weight(), current ? QFont::Bold : QFont::Normal);
            QCOMPARE(entry->findChild<QLabel*>(QStringLiteral("lang_menu_check")) != nullptr, current);
        }
        QCOMPARE(ids,
            (QStringList { QStringLiteral("lang_menu_en"), QStringLiteral("lang_menu_uk"),
                QStringLiteral("lang_menu_es"), QStringLiteral("lang_menu_pt"),
                QStringLiteral("lang_menu_fr"), QStringLiteral("lang_menu_fi"),
                QStringLiteral("lang_menu_ja") }));
        QCOMPARE(rig.menuEntry(QStringLiteral("fr"))
                     ->findChild<QLabel*>(QStringLiteral("lang_menu_title"))
                     ->text(),
            QStringLiteral("Français (Alpha)"));
    }

    void aLanguageChosenInTheMenuIsSavedBehindTheCard()
    {
        Gate gate;
        SelectorRig rig(LangEnum::EN);
        // Set after construction, when the sync for EN has already finished, so only the sync of
        // the chosen language waits.
        rig.gate = &gate;
        WidgetTestWindow::click(rig.selector);
        WidgetTestWindow::click(rig.menuEntry(QStringLiteral("ja")));
        QVERIFY(!rig.selector->languageMenu()->isOpen());
        QCOMPARE(rig.loadingText()->text(), QStringLiteral("ローカライズを読み込み中"));
        // The button shows the new code straight away, while the texts are still loading.
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("JA"));
        // Saving finishes in its own time, hence the retrying comparison. The gate is still closed
        // here, so the choice is stored without waiting for the texts.
        QTRY_COMPARE(rig.preferences.getSelectedLanguage(), LangEnum::JA);
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
        QCOMPARE(rig.changed.last(), LangEnum::JA);
    }

    void theCurrentLanguageOrNoChoiceChangesNothing()
    {
        SelectorRig rig(LangEnum::ES);
        // Building the selector has already caused a sync, so the test looks for an unchanged
        // count, not for zero.
        const int syncs = rig.syncs;
        WidgetTestWindow::click(rig.selector);
        // Picking the entry that is already current closes the menu but starts no sync, shows no
        // card and saves nothing.
        WidgetTestWindow::click(rig.menuEntry(QStringLiteral("es")));
        QVERIFY(!rig.selector->languageMenu()->isOpen());
        // Escape closes it without a choice.
        WidgetTestWindow::click(rig.selector);
        QVERIFY(rig.selector->languageMenu()->isOpen());
        // The key goes to the open panel, found by its object name, because the panel and not the
        // selector handles Escape.
        QTest::keyClick(rig.window.find(QStringLiteral("popup_menu_panel")), Qt::Key_Escape);
        WidgetTestWindow::settle();
        QVERIFY(!rig.selector->languageMenu()->isOpen());
        QCOMPARE(rig.syncs, syncs);
        QVERIFY(!rig.loadingText());
        QVERIFY(!rig.preferences.hasLanguageSaved());
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("ES"));
    }

    void aRightClickOpensTheMenuAtThePointer()
    {
        SelectorRig rig(LangEnum::EN);
        const QPoint at(20, 10);
        QTest::mouseClick(rig.selector, Qt::RightButton, Qt::NoModifier, at);
        WidgetTestWindow::settle();
        PopupMenuButton* menu = rig.selector->languageMenu();
        QVERIFY(menu->isOpen());
        // The corner of the card sits at the clicked point (20, 10), not at the lower-left corner
        // of the button as after a left click.
        QCOMPARE(rig.inWindow(menu->anchor()->card()), rig.inWindow(rig.selector, at));
    }

    void aSyncDoneAtOnceLeavesNoCard()
    {
        SelectorRig rig(LangEnum::FR);
        // Without a gate the sync finishes without suspending, so no card may be left behind, yet
        // the language is still reported.
        QVERIFY(!rig.loadingText());
        QVERIFY(!rig.selector->loadingCard());
        QCOMPARE(rig.changed, QList<LangEnum> { LangEnum::FR });
    }

    void aChoiceIsSavedLoadedAndReported()
    {
        Gate gate;
        SelectorRig rig(LangEnum::EN);
        rig.gate = &gate;
        rig.selector->choose(LangEnum::ES);
        // Checked right after choose() returns: the card, in the new language, and the selected
        // locale are already in place before the event loop runs.
        QCOMPARE(rig.loadingText()->text(), QStringLiteral("Cargando localización"));
        QCOMPARE(LanguageState::selectedAppLocale(), LangEnum::ES);
        QTRY_COMPARE(rig.preferences.getSelectedLanguage(), LangEnum::ES);
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
        // EN comes from the sync at construction and ES from the choice, each reported once.
        QCOMPARE(rig.changed, (QList<LangEnum> { LangEnum::EN, LangEnum::ES }));
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("ES"));
    }

    void choosingTheCurrentLanguageDoesNothing()
    {
        SelectorRig rig(LangEnum::UK);
        const int syncs = rig.syncs;
        rig.selector->choose(LangEnum::UK);
        WidgetTestWindow::settle();
        QCOMPARE(rig.syncs, syncs);
        QVERIFY(!rig.loadingText());
        QVERIFY(!rig.preferences.hasLanguageSaved());
    }

    void aLanguageSetElsewhereIsFollowedQuietly()
    {
        Gate gate;
        SelectorRig rig(LangEnum::EN);
        rig.gate = &gate;
        // The language changes through the shared stream, past the selector. The selector follows
        // and syncs, but shows no card even while the gate holds the sync.
        LanguageState::selectedLangStreamController().add(LangEnum::FI);
        WidgetTestWindow::settle();
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("FI"));
        QVERIFY(!rig.loadingText());
        gate.open();
        WidgetTestWindow::settle();
        // The change is reported to the owner once it is loaded, but saving is left out because
        // the user did not choose it here.
        QCOMPARE(rig.changed.last(), LangEnum::FI);
        QVERIFY(!rig.preferences.hasLanguageSaved());
    }

    void removalClosesTheCardAndStopsListening()
    {
        Gate gate;
        SelectorRig rig(LangEnum::PT, &gate);
        QVERIFY(rig.loadingText());
        // Other listeners may exist in the process, so the test expects the count to fall by one
        // and not to reach zero.
        const int listeners = LanguageState::selectedLangStreamController().listenerCount();
        // Deleted while its sync is still suspended at the gate, which is the hard case for the
        // card and the pending callback.
        delete rig.selector;
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
        QCOMPARE(LanguageState::selectedLangStreamController().listenerCount(), listeners - 1);
        // Lets the suspended sync go on after the selector is gone. The list must stay empty,
        // since a removed selector may no longer report to its owner.
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(rig.changed.isEmpty());
    }
};

QTEST_MAIN(TestLangSelector)
#include "test_lang_selector.moc"
