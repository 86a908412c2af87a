#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "support/foundation/gate.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/lang_selector.h"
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
    QTemporaryDir dir;
    AppSharedPreferences preferences;
    WidgetTestWindow window;
    Gate* gate = nullptr;
    int syncs = 0;
    QList<LangEnum> changed;
    LangSelector* selector = nullptr;

    explicit SelectorRig(LangEnum current, Gate* syncGate = nullptr)
        : gate(syncGate)
    {
        preferences.initialize(dir.path());
        LanguageState::selectedLangStreamController().add(current);
        selector = new LangSelector({
            .sync = [this]() -> QCoro::Task<void> {
                ++syncs;
                if (gate)
                    co_await gate->passage();
            },
            .preferences = &preferences,
            .onLanguageChanged = [this](LangEnum language) { changed.append(language); },
        });
        (new QVBoxLayout(window.page()))->addWidget(selector);
        WidgetTestWindow::settle();
    }

    QLabel* loadingText() const { return window.find<QLabel>(QStringLiteral("lang_loading_text")); }
};

} // namespace

class TestLangSelector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { LanguageState::selectedLangStreamController().add(LangEnum::EN); }

    void firstLanguageShowsTheCardUntilTheTextsAreLoaded()
    {
        Gate gate;
        SelectorRig rig(LangEnum::JA, &gate);
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("JA"));
        QVERIFY(rig.loadingText());
        QCOMPARE(rig.loadingText()->text(), QStringLiteral("ローカライズを読み込み中"));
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
        QCOMPARE(current, QList<LangEnum> { LangEnum::FI });
    }

    void aSyncDoneAtOnceLeavesNoCard()
    {
        SelectorRig rig(LangEnum::FR);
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
        QCOMPARE(rig.loadingText()->text(), QStringLiteral("Cargando localización"));
        QCOMPARE(LanguageState::selectedAppLocale(), LangEnum::ES);
        QTRY_COMPARE(rig.preferences.getSelectedLanguage(), LangEnum::ES);
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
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
        LanguageState::selectedLangStreamController().add(LangEnum::FI);
        WidgetTestWindow::settle();
        QCOMPARE(rig.selector->shownCode(), QStringLiteral("FI"));
        QVERIFY(!rig.loadingText());
        gate.open();
        WidgetTestWindow::settle();
        QCOMPARE(rig.changed.last(), LangEnum::FI);
        QVERIFY(!rig.preferences.hasLanguageSaved());
    }

    void removalClosesTheCardAndStopsListening()
    {
        Gate gate;
        SelectorRig rig(LangEnum::PT, &gate);
        QVERIFY(rig.loadingText());
        const int listeners = LanguageState::selectedLangStreamController().listenerCount();
        delete rig.selector;
        WidgetTestWindow::settle();
        QVERIFY(!rig.loadingText());
        QCOMPARE(LanguageState::selectedLangStreamController().listenerCount(), listeners - 1);
        gate.open();
        WidgetTestWindow::settle();
        QVERIFY(rig.changed.isEmpty());
    }
};

QTEST_MAIN(TestLangSelector)
#include "test_lang_selector.moc"
