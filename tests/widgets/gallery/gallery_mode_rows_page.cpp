/*
 * Builds the gallery page for mode details rows and mode selector cards, one card for each
 * situation worth seeing. The modes get time slots at offsets from the current time, so a case
 * such as "current slot" does not depend on a fixed hour. Each mode is wrapped in a ModeAllowance
 * with a stub rule lookup and optional sessions, then handed to the row widget with the gallery's
 * shared time service and holder. Sessions and the ids in use refer to a mode by the id that
 * galleryMode derives from its name.
 */
#include "kit_gallery.h"

#include "foundation/time_service.h"
#include "model/mode_rule_lookup.h"
#include "widgets/mode/mode_details_row_widget.h"
#include "widgets/mode/mode_selector_row_widget.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace zentavo {

namespace {
// The gallery's rule engine: one fixed answer per allowance.
class GalleryRuleLookup final : public ModeRuleLookup {
public:
    // With no argument the lookup answers that no rule matched.
    explicit GalleryRuleLookup(std::optional<ModeRule> rule = std::nullopt)
        : rule_(std::move(rule))
    {
    }
    // Ignores its arguments, so the answer depends neither on the rules passed in nor on the time
    // asked about.
    std::optional<ModeRule> findMatchedRule(const QList<ModeRule>&, const QDateTime&, const QString&,
        const std::optional<QString>&, const QString&) const override
    {
        return rule_;
    }

private:
    std::optional<ModeRule> rule_;
};

// Made on the first call and never deleted, so the reference stays valid for the whole run,
// however long a card keeps it.
const GalleryRuleLookup& galleryNoRule()
{
    static const GalleryRuleLookup* none = new GalleryRuleLookup;
    return *none;
}

// The window is fixed on the first call, from 10 minutes back to 90 minutes ahead: a first call at
// 14:00 gives 13:50 to 15:30, and later calls do not move it.
const GalleryRuleLookup& galleryAccessPass()
{
    static const GalleryRuleLookup* pass = [] {
        const QDateTime now = KitGallery::timeService().dateTimeNow();
        // Starts from the fields of a default rule and overwrites just those that matter to the
        // sample.
        ModeRule::Fields f = ModeRule::instance().fields();
        f.id = QStringLiteral("gallery_pass");
        f.name = QStringLiteral("Temporary Access Pass");
        f.ruleType = ModeRuleType::ALLOWED;
        f.calendars = { Calendar::instanceDaily(
            Timestamp::fromDateTime(now.addSecs(-600)), Timestamp::fromDateTime(now.addSecs(5400))) };
        return new GalleryRuleLookup(ModeRule(f));
    }();
    return *pass;
}

// A slot of today from `from` to `to` seconds away from now, kept inside the day.
TimeSlot gallerySlot(qint64 from, qint64 to)
{
    // Read once, so both ends of the slot and its weekday come from the same moment.
    const QDateTime now = KitGallery::timeService().dateTimeNow();
    const qint64 second = TimeSlot::secondOfDay(now);
    const auto clock = [&](qint64 offset) {
        // The upper bound is 23:59:00, which also keeps addSecs from wrapping past midnight. An
        // offset that leaves the day lands on its edge: at 00:30, 3600 seconds back gives
        // 00:00:00.
        const qint64 at = std::clamp<qint64>(second + offset, 0, 86340);
        // The integer division drops the seconds. At 14:30:45 (52245) an offset of -3600 gives
        // 48645, then 48600, shown as 13:30:00.
        return QTime(0, 0).addSecs(static_cast<int>(at / 60 * 60)).toString(QStringLiteral("HH:mm:ss"));
    };
    // The end is passed before the start. Both are strings, so the compiler would not notice a
    // swap.
    return TimeSlot({ TimeSlot::weekDayKey(now) }, clock(to), QString(), clock(from));
}

// The id is "mode_" plus the name in lower case, so "School" becomes mode_school; two modes on the
// page need different names to be told apart. The limit is in seconds and defaults to two hours.
Profile galleryMode(const QString& name, qint64 colour, QList<TimeSlot> windows, qint64 limit = 7200)
{
    Profile::Fields f;
    f.name = name;
    f.linkedSmartIds = { QStringLiteral("avat_gallery") };
    f.timeSlots = std::move(windows);
    f.bgColor = colour;
    const Day day(limit, limit, 600);
    // The same day is used for all seven weekdays, so the samples look alike whichever day the
    // gallery runs.
    f.allowances = Allowances(day, day, day, day, day, day, day);
    return Profile(QStringLiteral("mode_") + name.toLower(), f);
}

// The session id is fixed, which is enough because no sample here lists more than one session.
Session gallerySession(const QString& modeId, double seconds)
{
    Session::Fields f;
    f.profileId = modeId;
    f.secondsOnline = seconds;
    return Session(QStringLiteral("gallery_session"), f);
}

// The lookup is taken by reference; callers pass one of the two that live for the whole run.
QWidget* galleryDetailsCard(const QString& caption, const Profile& mode, const ModeRuleLookup& lookup,
    QList<Session> sessions, std::pair<qint64, qint64> timeLeft, bool current, bool endingSoon = false)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("gallery_mode_card"));
    // The selector by object name keeps the border and background on the card itself. Bare
    // properties would be inherited by the labels inside it.
    card->setStyleSheet(QStringLiteral(
        "#gallery_mode_card { background: white; border: 1px solid #E5E7EB; border-radius: 16px; }"));
    card->setFixedWidth(380);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(mode.displayName());
    // The colour is kept as a 64-bit number; the cast keeps the 32 bits that hold 0xAARRGGBB.
    KitTextStyle::boldFace(16, QColor::fromRgba(static_cast<QRgb>(mode.fields().bgColor))).applyTo(title);
    column->addWidget(title);
    column->addWidget(new ModeDetailsRowWidget(
        { .modeAllowance = ModeAllowance(
              mode, QStringLiteral("gallery"), std::nullopt, lookup, std::move(sessions), {}, {}),
            .currentModeId = current ? std::optional<QString>(mode.id()) : std::nullopt,
            .timeLeftToday = timeLeft,
            .isEndingSoon = endingSoon },
        KitGallery::timeService(), &KitGallery::holder()));
    return KitGallery::captioned(caption, card);
}

// The mode in use need not be the card's own: the "selected" sample shows Games while School is in
// use. A card that cannot be tapped gets an empty function instead of a handler that does nothing.
QWidget* gallerySelectorCard(const QString& caption, const Profile& mode, QList<Session> sessions,
    std::optional<QString> inUse, std::optional<QString> selected, bool tappable = true)
{
    // Copied so that the tap handler does not refer to the mode, which is a local of the page
    // builder and gone by then.
    const QString name = mode.displayName();
    auto* card = new ModeSelectorRowWidget({ .modeAllowance = ModeAllowance(mode, QStringLiteral("gallery"),
                                                 std::nullopt, galleryNoRule(), std::move(sessions), {}, {}),
                                               .onTap = tappable ? std::function<void()>([name] {
                                                   KitGallery::report(QStringLiteral("chose ") + name);
                                               })
                                                                 : std::function<void()>(),
                                               .inUseModeId = std::move(inUse),
                                               .selectedModeId = std::move(selected),
                                               .timeLeftToday = { 7200, 7200 } },
        KitGallery::timeService(), &KitGallery::holder());
    card->setFixedWidth(380);
    return KitGallery::captioned(caption, card);
}

QWidget* buildGalleryModeRowsPage()
{
    // One slot behind, one running, one ahead. At 14:00 they are 11:00 to 12:00, 13:00 to 14:20
    // and 16:00 to 17:00.
    const QList<TimeSlot> day { gallerySlot(-3 * 3600, -2 * 3600), gallerySlot(-3600, 1200),
        gallerySlot(2 * 3600, 3 * 3600) };
    const Profile school = galleryMode(QStringLiteral("School"), 0xFF008CEA, day);
    // The limit is set so that the mode's time ends before its slot: 3600 minus the 3000 seconds
    // of the sample session leaves 600, while the slot runs for another 1200.
    const Profile games
        = galleryMode(QStringLiteral("Games"), 0xFF7B61FF, { gallerySlot(-3600, 1200) }, 3600);
    // Both slots lie ahead, so there is a next one to show and a later one to hide.
    const Profile evening = galleryMode(
        QStringLiteral("Evening"), 0xFFE91C63, { gallerySlot(3600, 7200), gallerySlot(10800, 14400) });
    const Profile past = galleryMode(QStringLiteral("Morning"), 0xFFF58F00, { gallerySlot(-7200, -3600) });
    const Profile none = galleryMode(QStringLiteral("Weekend"), 0xFF19B24A, {});
    // The mode's own slot opens in an hour, so the pass rule is what can make it available now.
    const Profile pass = galleryMode(QStringLiteral("Films"), 0xFF9CCB3B, { gallerySlot(3600, 7200) });
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Mode details rows"),
            QStringLiteral(
                "Availability, today's slots (collapsed: the current or next one), the time left on the "
                "current slot, and the link that shows the rest."),
            {
                galleryDetailsCard(QStringLiteral("current slot, earlier and later hidden"), school,
                    galleryNoRule(), {}, { 7200, 7200 }, true),
                galleryDetailsCard(QStringLiteral("the mode's own time ends it (help icon)"), games,
                    galleryNoRule(), { gallerySession(games.id(), 3000) }, { 7200, 7200 }, true),
                galleryDetailsCard(
                    QStringLiteral("ending soon"), school, galleryNoRule(), {}, { 7200, 7200 }, true, true),
                galleryDetailsCard(QStringLiteral("not now: the next slot opens"), evening, galleryNoRule(),
                    {}, { 7200, 7200 }, false),
                galleryDetailsCard(
                    QStringLiteral("only earlier slots"), past, galleryNoRule(), {}, { 7200, 7200 }, false),
                galleryDetailsCard(
                    QStringLiteral("no slot today"), none, galleryNoRule(), {}, { 7200, 7200 }, false),
                galleryDetailsCard(
                    QStringLiteral("access pass"), pass, galleryAccessPass(), {}, { 7200, 7200 }, false),
                galleryDetailsCard(
                    QStringLiteral("no time left today"), school, galleryNoRule(), {}, { 0, 0 }, false),
            }),
        KitGallery::section(QStringLiteral("Mode selector cards"),
            QStringLiteral(
                "The pickers' cards: in use or selected, the edit link for a parent while a mode is "
                "in use, the time spent today; the last one cannot be tapped."),
            {
                gallerySelectorCard(QStringLiteral("in use, time spent"), school,
                    { gallerySession(school.id(), 2700) }, school.id(), std::nullopt),
                gallerySelectorCard(QStringLiteral("selected"), games, {}, school.id(), games.id()),
                gallerySelectorCard(
                    QStringLiteral("nothing in use: no edit link"), evening, {}, std::nullopt, std::nullopt),
                gallerySelectorCard(QStringLiteral("inert"), none, {}, std::nullopt, std::nullopt, false),
            }),
    });
}
} // namespace

// Stores the builder alone; the slots are worked out when the page is built, not at program start.
const KitGallery::Registration galleryModeRowsPage(QStringLiteral("Mode rows"), buildGalleryModeRowsPage);

} // namespace zentavo
