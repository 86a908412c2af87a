/*
 * Builds the gallery page with three sample tables: a wide one with most of the optional parts, an
 * empty one and a narrow list of 5,000 cards. Rows come from a fixed formula and reach each table
 * through a stream, after which events are processed until the table has them. The view parameters
 * hold callbacks that make labels, headers and footers for the rows they are given. The same
 * helpers add up and word the minutes in the day headers and the summary row, so the totals read
 * alike.
 */
#include "kit_gallery.h"

#include "foundation/stream_controller.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/theme/kit_palette.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace zentavo {

namespace {

// A session of screen time, as a parent's tables list them.
struct GallerySession {
    QString app;
    QString kind;
    // Also the grouping key. It carries the week number, so the Mondays of two weeks are different
    // groups.
    QString day;
    int minutes = 0;
};

// Makes the same rows on each run. perDay is a divisor and must not be zero; a count of zero gives
// an empty list.
QList<GallerySession> gallerySessions(int count, int perDay)
{
    // Runs parallel to the list of kinds: the same index picks both, so Minecraft is a game in
    // every row. A new app needs a kind at the same place.
    static const QStringList apps { "Minecraft", "Maths trainer", "YouTube", "Duolingo", "Scratch", "Chess",
        "Roblox", "Reading app" };
    static const QStringList kinds { "game", "school", "video", "school", "school", "game", "game",
        "school" };
    static const QStringList days { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
        "Sunday" };
    QList<GallerySession> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Neighbouring rows share a day, which the day headers rely on. With 7 a day, row 59 falls
        // on day 8, "Tuesday, week 2", and gets 5 + 1003 % 85 = 73 minutes. The minutes repeat
        // every five rows: 5, 22, 39, 56, 73.
        const int day = i / perDay;
        rows.append(GallerySession { apps.at(i % apps.size()), kinds.at(i % kinds.size()),
            days.at(day % 7) + QStringLiteral(", week %1").arg(day / 7 + 1), 5 + (i * 17) % 85 });
    }
    return rows;
}

// Hours appear from 60 minutes on: 59 gives "59 min", 60 gives "1 h 0 min" and 135 gives "2 h 15
// min".
QString minutesText(int minutes)
{
    return minutes >= 60 ? QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)
                         : QStringLiteral("%1 min").arg(minutes);
}

QString sessionsText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 session") : QStringLiteral("%1 sessions").arg(count);
}

// Adds the rows from start up to, but not including, start + count. The caller must keep that
// range inside the list; a count of zero gives 0.
int minutesOf(const QList<GallerySession>& rows, int start, int count)
{
    int sum = 0;
    for (int i = start; i < start + count; ++i)
        sum += rows.at(i).minutes;
    return sum;
}

// The names are keys as well as titles: the "Games only" button sets its filter under "Kind", so
// renaming that column means changing the button too. The wide table's row and summary builders
// return their cells in this same order.
QList<CellWidget<GallerySession>> galleryColumns()
{
    return {
        CellWidget<GallerySession> { .columnName = QStringLiteral("App"),
            .getValue = [](const GallerySession& s) { return CellValue(s.app); },
            .width = 2.0 },
        CellWidget<GallerySession> { .columnName = QStringLiteral("Kind"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const GallerySession& s) { return CellValue(s.kind); } },
        CellWidget<GallerySession> { .columnName = QStringLiteral("Minutes"),
            .getValue = [](const GallerySession& s) { return CellValue(qint64 { s.minutes }); },
            .sortable = true },
    };
}

TableGroupHeaders<GallerySession> galleryDayHeaders(int height)
{
    TableGroupHeaders<GallerySession> headers;
    // The test for row 0 comes first, as there is no row before it to compare with. A group is a
    // run of neighbours, so a day whose rows are split by others would get more than one header.
    headers.startsGroup = [](const QList<GallerySession>& rows, int i) {
        return i == 0 || rows.at(i - 1).day != rows.at(i).day;
    };
    // Stored as an int and read back with toInt in the header below; change both together.
    headers.totals = [](const QList<GallerySession>& rows, int start, int count) {
        return QVariant(minutesOf(rows, start, count));
    };
    headers.header = [](const QList<GallerySession>& rows, const TableGroup& group, const QList<TableFilter>&,
                         QWidget* parent) {
        auto* header = new QFrame(parent);
        header->setObjectName(QStringLiteral("gallery_day_header"));
        header->setStyleSheet(QStringLiteral("#gallery_day_header{background:%1;border-bottom:1px solid %2;}")
                                  .arg(KitPalette::color(KitPalette::captionTop).name(),
                                      KitPalette::color(KitPalette::border).name()));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(12, 0, 12, 0);
        // The first row can speak for the group because all its rows have the same day text.
        auto* day = new QLabel(rows.at(group.start).day, header);
        day->setStyleSheet(QStringLiteral("font-weight:bold;"));
        row->addWidget(day, 1);
        // For the first seven sessions, 5 + 22 + 39 + 56 + 73 + 5 + 22 = 222, so the label reads
        // "7 sessions · 3 h 42 min".
        row->addWidget(new QLabel(
            QStringLiteral("%1 · %2").arg(sessionsText(group.count), minutesText(group.totals.toInt())),
            header));
        return header;
    };
    headers.height = height;
    return headers;
}

// A table over `rows`, delivered once it listens, its first pass run.
AdvancedTableWidget<GallerySession>* galleryTable(
    const QList<GallerySession>& rows, bool narrow, AdvancedTableViewParams<GallerySession> view)
{
    // Shared with the stream callback below, which keeps the controller alive after this function
    // returns.
    auto source = std::make_shared<StreamController<QList<GallerySession>>>();
    AdvancedTableParams<GallerySession> params;
    params.columns = galleryColumns();
    params.mobileStyle = narrow;
    // The filters are ignored: the source offers the same stream whatever is asked for.
    params.dataStream = [source](const QList<TableFilter>&) -> std::optional<Stream<QList<GallerySession>>> {
        return source->stream();
    };
    auto* table = new AdvancedTableWidget<GallerySession>(
        std::move(params), std::move(view), KitGallery::timeService());
    source->add(rows);
    // Lets queued deliveries run so that the caller gets a table with its rows in place. The limit
    // of 1,000 passes keeps a table that never gets ready from hanging the page. Other pending
    // events are handled here as well.
    for (int i = 0; i < 1'000 && (table->state().isLoading() || !table->state().rows()); ++i)
        QCoreApplication::processEvents();
    return table;
}

QWidget* galleryWideTable()
{
    AdvancedTableViewParams<GallerySession> view;
    view.desktopRowBuilder = [](const GallerySession& s, QWidget* parent) {
        return QList<QWidget*> { new QLabel(s.app, parent), new QLabel(s.kind, parent),
            new QLabel(minutesText(s.minutes), parent) };
    };
    view.onRowTap
        = [](const GallerySession& s) { KitGallery::report(QStringLiteral("tapped the row of ") + s.app); };
    // Game sessions of 20 minutes or more wear a tint of their own over the stripes.
    view.rowTint = [](const GallerySession& s) {
        // Row 5, Chess with 5 minutes, stays plain; row 6, Roblox with 22, is tinted. The invalid
        // QColor means no tint.
        return s.kind == QStringLiteral("game") && s.minutes >= 20
            ? KitPalette::color(KitPalette::orange, 0.18)
            : QColor();
    };
    view.headerLeading = [](QWidget* parent) {
        auto* title = new QLabel(QStringLiteral("Sessions"), parent);
        title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:18px;"));
        return title;
    };
    view.headerActionsBuilder = [](const QList<GallerySession>& rows, const QList<TableFilter>& filters,
                                    TableColumnFilterChange setFilters, QWidget* parent) {
        auto* actions = new QWidget(parent);
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        // Worked out from the filters passed in, not remembered by the button, so rebuilt actions
        // match the state of the table. A filter on Kind counts whatever its value.
        bool gamesOnly = false;
        for (const TableFilter& pair : filters)
            gamesOnly = gamesOnly || pair.first() == QStringLiteral("Kind");
        auto* games = new QPushButton(
            gamesOnly ? QStringLiteral("All kinds") : QStringLiteral("Games only"), actions);
        QObject::connect(games, &QPushButton::clicked, games, [setFilters, gamesOnly] {
            // With a Kind filter in force the click passes nullopt for that column, otherwise a
            // list with the one filter. The value must be spelt as in the list of kinds.
            setFilters(QStringLiteral("Kind"),
                gamesOnly ? std::nullopt
                          : std::optional(QList<TableFilter> {
                              TableFilter(QStringLiteral("Kind"), FilterValue(CellValue("game"))) }));
        });
        auto* add = new QPushButton(QStringLiteral("+ Add session"), actions);
        // The count is copied because the click comes after the builder has returned, when the
        // list may be gone.
        const int shown = static_cast<int>(rows.size());
        QObject::connect(add, &QPushButton::clicked, add,
            [shown] { KitGallery::report(QStringLiteral("would add a session (%1 shown)").arg(shown)); });
        row->addWidget(games);
        row->addWidget(add);
        return actions;
    };
    view.groupHeaders = galleryDayHeaders(36);
    // Adds up the rows it is handed, so the total follows them. All 60 sample rows make twelve
    // rounds of 195 minutes, 2340 in all, shown as "39 h 0 min".
    view.summaryRowBuilder = [](const QList<GallerySession>& rows, QWidget* parent) {
        auto* total = new QLabel(QStringLiteral("Total"), parent);
        total->setStyleSheet(QStringLiteral("font-weight:bold;"));
        auto* minutes = new QLabel(minutesText(minutesOf(rows, 0, static_cast<int>(rows.size()))), parent);
        minutes->setStyleSheet(QStringLiteral("font-weight:bold;"));
        return QList<QWidget*> { total, new QLabel(sessionsText(rows.size()), parent), minutes };
    };
    view.footerBuilder = [](const QList<GallerySession>& rows, QWidget* parent) {
        return new QLabel(
            QStringLiteral("Showing %1 after search and filters.").arg(sessionsText(rows.size())), parent);
    };
    view.tableId = QStringLiteral("gallery_sessions_table");
    view.scrollContainerId = QStringLiteral("gallery_sessions_scroll");
    // Seven a day spreads 60 rows over nine days, the last with four, so the headers also meet a
    // shorter group.
    auto* table = galleryTable(gallerySessions(60, 7), false, std::move(view));
    table->setFixedSize(880, 520);
    return table;
}

QWidget* galleryEmptyTable()
{
    AdvancedTableViewParams<GallerySession> view;
    view.emptyView = [](QWidget* parent) {
        auto* empty = new QLabel(
            QStringLiteral("No sessions yet.\nThey appear here once a child starts one."), parent);
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(
            QStringLiteral("color:%1;font-size:15px;").arg(KitPalette::color(KitPalette::labelGrey).name()));
        return empty;
    };
    view.searchBarVisibility = SearchBarVisibilityEnum::NONE;
    // The empty list is delivered like any other, so the table shows the view for "loaded, but
    // nothing there" and not its loading state.
    auto* table = galleryTable({}, false, std::move(view));
    table->setFixedSize(420, 300);
    return table;
}

QWidget* galleryNarrowList()
{
    AdvancedTableViewParams<GallerySession> view;
    // The outer list holds the lines of a card, the inner one the cells of a line. The cells
    // capture copies of the fields, since their content may be built after the session reference
    // has ended.
    view.mobile.cardRowsBuilder = [](const GallerySession& s) {
        return QList<QList<CardCell>> {
            { CardCell { .label = QStringLiteral("App"),
                  .content = [app = s.app](QWidget* parent) { return new QLabel(app, parent); },
                  .flex = 2 },
                CardCell { .label = QStringLiteral("Time"),
                    .content = [minutes = s.minutes](
                                   QWidget* parent) { return new QLabel(minutesText(minutes), parent); } } },
        };
    };
    view.mobile.groupHeaders = galleryDayHeaders(44);
    view.mobile.mobileFooter = [](QWidget* parent) {
        // The number is plain text and has to be kept in step with the count passed to
        // gallerySessions below.
        auto* footer = new QLabel(QStringLiteral("That is all: 5,000 sessions."), parent);
        footer->setAlignment(Qt::AlignCenter);
        footer->setContentsMargins(0, 16, 0, 16);
        return footer;
    };
    view.mobile.mobileListPadding = QMargins(8, 0, 8, 8);
    // At 25 a day this makes 200 days, so the last card stands under "Thursday, week 29".
    auto* table = galleryTable(gallerySessions(5'000, 25), true, std::move(view));
    table->setFixedSize(380, 560);
    // To look at the end of the list without scrolling through 5,000 cards.
    auto* toEnd = new QPushButton(QStringLiteral("Go to the last card"));
    toEnd->setObjectName(QStringLiteral("gallery_table_to_end"));
    // The table is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards. The handler needs the mobile view, which is why the table is built
    // narrow.
    QObject::connect(toEnd, &QPushButton::clicked, table, [table] {
        QScrollBar* bar = table->mobileView()->list().verticalScrollBar();
        // The maximum is read at the click, as the range can change after the page is built.
        bar->setValue(bar->maximum());
    });
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table);
    column->addWidget(toEnd, 0, Qt::AlignLeft);
    return box;
}

// The braced lists are evaluated left to right, so the tables are built in the order shown, each
// processing events before the next begins.
QWidget* buildGalleryTablePage()
{
    return KitGallery::page({
        KitGallery::section(QStringLiteral("Wide table"),
            QStringLiteral(
                "A title left of the search field and the screen's actions right of it (they come with "
                "the first list; \"Games only\" replaces the Kind filter); a header before each day's "
                "sessions with the day's total over the shown rows; game sessions of 20 minutes or more "
                "tinted; the "
                "summary row under the rows and a footer under the table, both following search and "
                "filters."),
            { galleryWideTable() }),
        KitGallery::section(QStringLiteral("Empty view"),
            QStringLiteral("The screen's own view for an empty list, in place of the default text."),
            { galleryEmptyTable() }),
        KitGallery::section(QStringLiteral("Narrow layout, 5,000 cards"),
            QStringLiteral("Cards under pinned day headers and a closing footer; only the cards near the "
                           "viewport exist."),
            { galleryNarrowList() }),
    });
}

} // namespace

const KitGallery::Registration galleryTablePage(QStringLiteral("Table"), buildGalleryTablePage);

} // namespace zentavo
