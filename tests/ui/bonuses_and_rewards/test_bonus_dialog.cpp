#include "foundation/loc_key.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "support/ui/bonuses_and_rewards_rig.h"
#include "support/widgets/widget_test_window.h"
#include "ui/bonuses_and_rewards/bonus_dialog.h"
#include "ui/bonuses_and_rewards/item_editor_frame.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/fields/input_field.h"
#include "widgets/overlay/widget_extension.h"

#include <QLineEdit>
#include <QTest>

using namespace zentavo;
using testing::WidgetTestWindow;

namespace {
QString english(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

// The bonus editor: its percentage fields, its checks, the name rule, its save through the
// opener's write and its delete.
class TestBonusDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<BonusesAndRewardsRig> rig_;
    BonusDialog* dialog_ = nullptr;
    std::optional<std::optional<QVariant>> result_;
    QList<Bonus> written_;
    bool failWrite_ = false;

    WidgetTestWindow& window() { return *rig_->screen.pins.window; }
    template <class T = QWidget> T* find(const QString& name) { return window().find<T>(name); }

    // Opens the editor over `bonus`; its save records the copy (or fails when asked to).
    void open(const Bonus& bonus)
    {
        show(new BonusDialog(
            *rig_->services, bonus, [this](Bonus edited) { return record(std::move(edited)); }));
    }
    void show(BonusDialog* dialog)
    {
        result_.reset();
        dialog_ = dialog;
        WidgetExtension::showInPopup(window().page(), dialog_)
            .then([this](const std::optional<QVariant>& result) { result_ = result; });
        WidgetTestWindow::settle();
        QVERIFY(find(QStringLiteral("BonusDialog")));
    }
    QCoro::Task<Outcome<void>> record(Bonus edited)
    {
        if (failWrite_)
            co_return Error(
                QStringLiteral("permission-denied"), QStringLiteral("The store refused the write"));
        written_.append(edited);
        co_return Outcome<void>::success();
    }
    void press(const QString& id)
    {
        QWidget* button = find(id);
        QVERIFY2(button, qPrintable(id));
        WidgetTestWindow::click(button);
    }
    // This editor's own save: an earlier editor may still be open under it.
    void save()
    {
        WidgetTestWindow::click(dialog_->frame()->saveButton());
        WidgetTestWindow::settle();
    }
    void typeInto(InputField* field, const QString& keys)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), keys);
    }
    QString error(InputField* field) { return field->shownError().value_or(QString()); }

private Q_SLOTS:
    void init()
    {
        written_.clear();
        failWrite_ = false;
        rig_ = std::make_unique<BonusesAndRewardsRig>();
        rig_->screen.pinEnglish();
    }
    void cleanup()
    {
        dialog_ = nullptr;
        rig_.reset();
    }

    // A new bonus opens with empty percentages and no delete; saving at once names every
    // missing value and writes nothing.
    void newBonusSavedAtOnceIsRefused()
    {
        open(BonusDialog::blank());
        QVERIFY(!find(QStringLiteral("tid_delete")));
        QCOMPARE(dialog_->tokensField()->text(), QString());
        QCOMPARE(dialog_->tokensField()->lineEdit()->placeholderText(), QStringLiteral("0%"));
        save();
        QCOMPARE(error(dialog_->nameField()), english("global", "error_enter_name"));
        QCOMPARE(error(dialog_->tokensField()), english("global", "error_enter_tokens"));
        QCOMPARE(error(dialog_->gemsField()), english("global", "error_enter_gems"));
        QVERIFY(written_.isEmpty());
        QVERIFY(!result_);
    }

    // A stored bonus shows its percentages, 0 included, and offers delete.
    void storedBonusShowsItsPercentages()
    {
        open(BonusesAndRewardsRig::bonus(QStringLiteral("b1"), QStringLiteral("Tidy"), 0, 25));
        QVERIFY(find(QStringLiteral("tid_delete")));
        QCOMPARE(dialog_->tokensField()->text(), QStringLiteral("0%"));
        QCOMPARE(dialog_->gemsField()->text(), QStringLiteral("25%"));
    }

    // What typing leaves in a percentage field: what was typed, shown with "%"; a number out of
    // -100..900 or a text that is no whole number is refused with its message on save, never cut
    // to one that passes ("5000" to "500").
    void percentageTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The refusal's page, key and the bound put into it; empty when the bonus is saved.
        QTest::addColumn<QStringList>("refusal");
        const QStringList none;
        const QStringList above { "global", "error_message_max_limit", "900" };
        // A text that does not read as a number fails the maximum; a fraction is no whole number.
        const QStringList notWhole { "app_constants", "error_message_integer", "" };
        QTest::newRow("within") << "25"
                                << "25%" << none;
        QTest::newRow("a lowering bonus") << "-20"
                                          << "-20%" << none;
        QTest::newRow("upper bound") << "900"
                                     << "900%" << none;
        QTest::newRow("fourth digit after 900") << "9009"
                                                << "9009%" << above;
        QTest::newRow("5000") << "5000"
                              << "5000%" << above;
        QTest::newRow("lower bound") << "-100"
                                     << "-100%" << none;
        QTest::newRow("below the lower bound")
            << "-101"
            << "-101%" << QStringList { "global", "error_message_min_limit", "-100" };
        QTest::newRow("a letter") << "12a"
                                  << "12a%" << above;
        QTest::newRow("a fraction") << "2.5"
                                    << "2.5%" << notWhole;
        QTest::newRow("lone minus") << "-"
                                    << "-%" << above;
    }
    void percentageTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QStringList, refusal);
        open(BonusDialog::blank());
        dialog_->nameField()->setText(QStringLiteral("Weekend"));
        typeInto(dialog_->gemsField(), QStringLiteral("0"));
        typeInto(dialog_->tokensField(), keys);
        QCOMPARE(dialog_->tokensField()->text(), shown);
        save();
        if (refusal.isEmpty()) {
            QTRY_COMPARE(written_.size(), qsizetype(1));
            QCOMPARE(written_.first().multiplierTokens(), shown.chopped(1).toLongLong());
        } else {
            QCOMPARE(error(dialog_->tokensField()),
                english(qPrintable(refusal.at(0)), qPrintable(refusal.at(1)))
                    .replace(QStringLiteral("{}"), refusal.at(2)));
            QVERIFY(written_.isEmpty());
        }
    }

    // The bounds are saved; a lone minus is refused with the maximum's message.
    void boundsSavedLoneMinusRefused()
    {
        open(BonusDialog::blank());
        dialog_->nameField()->setText(QStringLiteral("Weekend"));
        typeInto(dialog_->tokensField(), QStringLiteral("-"));
        typeInto(dialog_->gemsField(), QStringLiteral("900"));
        save();
        QCOMPARE(error(dialog_->tokensField()),
            english("global", "error_message_max_limit")
                .replace(QStringLiteral("{}"), QStringLiteral("900")));
        QVERIFY(written_.isEmpty());
        typeInto(dialog_->tokensField(), QStringLiteral("100"));
        QCOMPARE(dialog_->tokensField()->text(), QStringLiteral("-100%"));
        save();
        QTRY_VERIFY(result_.has_value());
        QCOMPARE(written_.size(), qsizetype(1));
        QCOMPARE(written_.first().multiplierTokens(), qint64(-100));
        QCOMPARE(written_.first().multiplierGems(), qint64(900));
        QCOMPARE(written_.first().fields().name, QStringLiteral("Weekend"));
        QCOMPARE(result_->value().toMap().value(QStringLiteral("multiplierGems")).toLongLong(), qint64(900));
    }

    // A failed write keeps the editor open with what was typed and says why.
    void failedSaveStaysOpen()
    {
        failWrite_ = true;
        open(BonusesAndRewardsRig::bonus(QStringLiteral("b1"), QStringLiteral("Tidy"), 10, 5));
        save();
        QVERIFY(!result_);
        QCOMPARE(rig_->screen.toasts.shown, QStringList { "ERROR The store refused the write" });
        QVERIFY(find(QStringLiteral("BonusDialog")));
    }

    // The name rule: M bonuses named "Stars" are stored; a new bonus or the first of them
    // (edited) gets a name.
    void nameRule_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new, no match") << false << 0 << "Stars" << false;
        QTest::newRow("new, exact") << false << 1 << "Stars" << true;
        QTest::newRow("new, case only") << false << 1 << "stars" << true;
        QTest::newRow("new, blank-padded") << false << 1 << " Stars " << true;
        QTest::newRow("new, two matches") << false << 2 << "STARS" << true;
        QTest::newRow("editing, own name kept") << true << 1 << "Stars" << false;
        QTest::newRow("editing, own name shared") << true << 2 << "Stars" << true;
        QTest::newRow("editing, own name's case") << true << 1 << "stars" << true;
        QTest::newRow("editing, own name padded") << true << 1 << "Stars " << true;
        QTest::newRow("editing, another name") << true << 1 << "Moons" << false;
    }
    void nameRule()
    {
        QFETCH(bool, editing);
        QFETCH(int, stored);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        for (int i = 0; i < stored; ++i)
            rig_->putBonus(
                BonusesAndRewardsRig::bonus(QStringLiteral("s%1").arg(i), QStringLiteral("Stars"), 5, 5));
        open(editing ? rig_->storedBonus(QStringLiteral("s0")).value() : BonusDialog::blank());
        dialog_->nameField()->setText(typed);
        // A new bonus's percentages are missing, so only an edit can close.
        save();
        if (result_) {
            QVERIFY(editing && !refused);
            return;
        }
        QCOMPARE(
            error(dialog_->nameField()) == english("page_bonuses", "bonus_duplicate_name_error"), refused);
        QCOMPARE(error(dialog_->nameField()).isEmpty(), !refused);
    }

    // A name from the localised default: cleared, the default shows again; the own name stays "".
    void localisedNameRefills()
    {
        Bonus::Fields fields;
        fields.localizedName = QStringLiteral("page_bonuses::add_a_bonus");
        open(Bonus(QStringLiteral("b1"), fields));
        QCOMPARE(dialog_->nameField()->text(), english("page_bonuses", "add_a_bonus"));
        dialog_->nameField()->setText(QString());
        QCOMPARE(dialog_->nameField()->text(), english("page_bonuses", "add_a_bonus"));
        QCOMPARE(dialog_->bonus().fields().name, QString());
        dialog_->nameField()->setText(QStringLiteral("Own"));
        QCOMPARE(dialog_->bonus().fields().name, QStringLiteral("Own"));
    }

    // Delete asks first; a failed removal keeps the confirmation open; a removal closes the
    // editor with no result.
    void deleteConfirmedAndFailing()
    {
        rig_->putBonus(BonusesAndRewardsRig::bonus(QStringLiteral("b1"), QStringLiteral("Tidy"), 10, 5));
        open(rig_->storedBonus(QStringLiteral("b1")).value());
        press(QStringLiteral("tid_delete"));
        QVERIFY(rig_->settle([this] { return find(QStringLiteral("tid_dialog_submit")) != nullptr; }));
        rig_->failNextWrite(QStringLiteral("bonuses"));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return !rig_->screen.toasts.shown.isEmpty(); }));
        QVERIFY(rig_->screen.toasts.shown.first().startsWith(QStringLiteral("ERROR")));
        QVERIFY(find(QStringLiteral("tid_dialog_submit")));
        QCOMPARE(rig_->storedBonuses().size(), qsizetype(1));
        press(QStringLiteral("tid_dialog_submit"));
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QVERIFY(!result_->has_value());
        QVERIFY(rig_->storedBonuses().isEmpty());
        QCOMPARE(rig_->screen.toasts.shown.last(),
            QStringLiteral("INFO ") + english("page_bonuses", "bonus_removed"));
        QVERIFY(written_.isEmpty());
    }

    // By name, as the chooser opens it: "add" stores a bonus starting now and closes with its
    // map; "update" with an id updates that bonus; an id not listed makes no view.
    void openedByName()
    {
        std::unique_ptr<BonusDialog> unknown = BonusDialog::makeNamed(*rig_->services,
            { { QStringLiteral("saveAction"), QStringLiteral("update") },
                { QStringLiteral("bonusId"), "nope" } });
        QVERIFY(!unknown);
        std::unique_ptr<BonusDialog> adding = BonusDialog::makeNamed(
            *rig_->services, { { QStringLiteral("saveAction"), QStringLiteral("add") } });
        QVERIFY(adding);
        show(adding.release());
        dialog_->nameField()->setText(QStringLiteral("Early bird"));
        typeInto(dialog_->tokensField(), QStringLiteral("10"));
        typeInto(dialog_->gemsField(), QStringLiteral("0"));
        save();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        QCOMPARE(
            result_->value().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Early bird"));
        QList<Bonus> stored = rig_->storedBonuses();
        QCOMPARE(stored.size(), qsizetype(1));
        QCOMPARE(stored.first().multiplierTokens(), qint64(10));
        QCOMPARE(stored.first().fields().startAt, std::optional<Timestamp>(rig_->screen.pins.time().now()));

        const QString id = stored.first().id().value();
        QVERIFY(rig_->settle([this] {
            return !rig_->screen.hub()
                        .streams()
                        .listOfBonuses.currentValue()
                        .value_or(QList<Bonus> {})
                        .isEmpty();
        }));
        std::unique_ptr<BonusDialog> updating = BonusDialog::makeNamed(*rig_->services,
            { { QStringLiteral("saveAction"), QStringLiteral("update") },
                { QStringLiteral("bonusId"), id } });
        QVERIFY(updating);
        show(updating.release());
        dialog_->gemsField()->lineEdit()->clear();
        typeInto(dialog_->gemsField(), QStringLiteral("30"));
        save();
        QVERIFY(rig_->settle([this] { return result_.has_value(); }));
        stored = rig_->storedBonuses();
        QCOMPARE(stored.size(), qsizetype(1));
        QCOMPARE(stored.first().multiplierGems(), qint64(30));
        QCOMPARE(stored.first().fields().name, QStringLiteral("Early bird"));
    }
};

QTEST_MAIN(TestBonusDialog)
#include "test_bonus_dialog.moc"
