/*
 * Builds the releases screen as two tabs, one table per kind of record, and runs the dialogs that
 * add, edit and delete those records. Rows come from a service stream, so nothing here reloads a
 * table after a write. A tap on a row or on the add button starts a coroutine that opens an edit
 * dialog, waits for it to close, and only then writes what the dialog handed over through its
 * saved signal. Deletions share one template that asks first and removes while the confirmation is
 * open. The view can be destroyed during any of these waits, so each coroutine checks a guarded
 * pointer before it touches the view again.
 */
#include "ui/releases/releases_view.h"

#include "foundation/confirmation_message.h"
#include "foundation/confirmation_title.h"
#include "foundation/loc_key.h"
#include "foundation/table_label.h"
#include "foundation/toast_sink.h"
#include "services/release_note_service.h"
#include "services/release_notification_service.h"
#include "ui/releases/release_note_dialog.h"
#include "ui/releases/release_notification_dialog.h"
#include "ui/releases/releases_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/material_tabs_new.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

// Shared by the add buttons of both tabs, so the button keeps its width whatever the length of its
// label.
constexpr int releasesAddWidth = 210;

// Keys are looked up on the staff page unless the caller names another one, as the delete tooltip
// does with "global".
QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

// Wrapping lets a long preamble run over several lines of its cell.
PlainLabel* releasesText(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// The caller builds id from the record's own id, so the buttons of different rows can be told
// apart.
ZtIconButton* releasesDeleteButton(const QString& id, std::function<void()> run, QWidget* parent)
{
    return new ZtIconButton(
        ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::red), 20),
            .onPressed = std::move(run),
            .tooltip = _loc(QStringLiteral("delete"), QStringLiteral("global")),
            .iconSize = 20,
            .id = id,
        },
        parent);
}

// The key serves twice, as the text to look up and as the end of the button's id:
// "add_release_note" gives the id "page_super_admin::add_release_note". Renaming a text key
// therefore renames the button too.
ProgressButton* releasesAddButton(const QString& key, std::function<void()> run, QWidget* parent)
{
    return new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("page_super_admin::") + key,
            .onPressed = std::move(run),
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = _loc(key),
            .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
            .height = 36,
            .width = releasesAddWidth,
        },
        parent);
}

// A success passes silently, so callers hand over the outcome of a write without checking it
// first.
void releasesShowFailure(const Outcome<void>& outcome)
{
    if (!outcome.ok())
        ToastSink::show(outcome.error().message(), ToastType::ERROR);
}

// Asks before a record of the service goes; the removal runs under the dialog's spinner and a
// failed one is told in an error toast. True once the record is gone.
template <class Service>
QCoro::Task<bool> releasesConfirmRemoval(
    QWidget* over, const QString& title, const QString& message, Service* service, const QString& id)
{
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = title,
        .message = message,
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    // The function around this action is no coroutine: it returns the dialog's task and its own
    // parameters end there. The action runs later, so it holds the service pointer and a copy of
    // the id.
    const AsyncAction removing = [service, id]() -> QCoro::Task<Outcome<void>> {
        // The task is named first and then moved into the await, as everywhere in this file,
        // because GCC 12 destroys temporaries of an awaited call twice.
        QCoro::Task<Outcome<void>> removal = service->remove(id);
        const Outcome<void> removed = co_await std::move(removal);
        // The toast is shown here, but the outcome is still returned, so the dialog learns whether
        // the removal worked.
        releasesShowFailure(removed);
        co_return removed;
    };
    return MobileConfirmDialog::showConfirmDialog(over, dialog, removing);
}

} // namespace

// Only a reference to the services is kept, so the struct must outlive the view. The frame is made
// here because build() needs it even for the loading state.
ReleasesView::ReleasesView(const ReleasesServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("ReleasesView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
}

ReleasesView::~ReleasesView() = default;

// Nothing has to be fetched before the first draw: the tables get their records from the streams
// set up in the two draw methods.
QCoro::Task<void> ReleasesView::postInit()
{
    co_return;
}

// Can run many times. Until initialisation is done it shows the loading state; after that the
// content is made once and later runs only show it again, so the tabs and tables keep their state.
void ReleasesView::build()
{
    if (!initialised()) {
        frame_->showLoading();
        return;
    }
    if (!content_) {
        content_ = new QWidget;
        auto* outer = new QVBoxLayout(content_);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("releases_card"));
        // The selector names the card itself, so the border and the round corners don't spread to
        // the widgets inside it.
        card->setStyleSheet(
            QStringLiteral("#releases_card{background:white;border:1px solid %1;border-radius:24px;}")
                .arg(KitPalette::color(KitPalette::border).name()));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 8, 16, 16);
        // Titles and view builders pair up by position, so a new tab needs an entry at the same
        // place in both lists. The builders are passed as functions, and notesTable() and
        // notificationsTable() return null until theirs has run.
        tabs_ = new MaterialTabsNew(MaterialTabsNew::Params {
            .tabs = { MaterialTab { .title = _loc(QStringLiteral("release_notes")) },
                MaterialTab { .title = _loc(QStringLiteral("release_notifications")) } },
            .views = { [this] { return drawReleaseNotes(); }, [this] { return drawReleaseNotifications(); } },
        });
        column->addWidget(tabs_, 1);
        outer->addWidget(card);
        frame_->addContent(content_);
    }
    frame_->showContent(content_);
}

// Describes one table three times over: as column values, as desktop row widgets and as mobile
// cards. A new field has to be added to each of them.
QWidget* ReleasesView::drawReleaseNotes()
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 10, 0, 0);
    ReleaseNoteService* notes = &s_.notes;
    AdvancedTableParams<ReleaseNote> params;
    // The filters are ignored: the same stream is returned whatever they are. The lambda holds the
    // service pointer rather than the view.
    params.dataStream = [notes](const QList<TableFilter>&) {
        return std::optional<Stream<QList<ReleaseNote>>>(notes->releaseNotesStream());
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // The order must match the widgets in desktopRowBuilder. Widths are shares, so the preamble
    // asks for 2 and the last column for 0.3; that one holds only the delete button and has
    // neither heading nor value.
    params.columns = {
        CellWidget<ReleaseNote> { .columnName = TableLabel::PLATFORM_NAME(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const ReleaseNote& note) { return CellValue(note.getPlatformName()); } },
        CellWidget<ReleaseNote> { .columnName = TableLabel::VERSION_AND_BUILD(),
            .getValue = [](const ReleaseNote& note) { return CellValue(note.versionWithBuild()); } },
        CellWidget<ReleaseNote> { .columnName = TableLabel::PREAMBLE(),
            .getValue = [](const ReleaseNote& note) { return CellValue(note.preamble()); },
            .width = 2 },
        CellWidget<ReleaseNote> { .columnName = QString(), .width = 0.3 },
    };
    AdvancedTableViewParams<ReleaseNote> view;
    // Used by desktop rows and mobile cards alike. The press comes long after the row is built, so
    // the handler keeps its own copy of the note.
    const auto deleteButton = [this](const ReleaseNote& note, QWidget* parent) {
        return releasesDeleteButton(
            QStringLiteral("tid_delete_note_") + note.id().value_or(QString()),
            [this, note] { showConfirmNoteDialog(note).then([] {}); }, parent);
    };
    // Four widgets for the four columns, in the same order.
    view.desktopRowBuilder = [deleteButton](const ReleaseNote& note, QWidget* parent) {
        return QList<QWidget*> { releasesText(note.getPlatformName(), parent),
            releasesText(note.versionWithBuild(), parent), releasesText(note.preamble(), parent),
            deleteButton(note, parent) };
    };
    // The first line of a card holds platform, version and delete button, the second the preamble
    // alone. The content functions run later with their parent, so each one carries a copy of the
    // note.
    view.mobile.cardRowsBuilder = [deleteButton](const ReleaseNote& note) {
        return QList<QList<CardCell>> {
            { CardCell { .label = TableLabel::PLATFORM_NAME(),
                  .content
                  = [note](QWidget* parent) { return releasesText(note.getPlatformName(), parent); } },
                CardCell { .label = TableLabel::VERSION_AND_BUILD(),
                    .content
                    = [note](QWidget* parent) { return releasesText(note.versionWithBuild(), parent); } },
                CardCell { .content
                    = [deleteButton, note](QWidget* parent) { return deleteButton(note, parent); } } },
            { CardCell { .label = TableLabel::PREAMBLE(),
                .content = [note](QWidget* parent) { return releasesText(note.preamble(), parent); } } },
        };
    };
    // Nobody awaits the dialog's task; the empty continuation lets it run on by itself.
    view.onRowTap = [this](const ReleaseNote& note) { showReleaseNoteDialog(note).then([] {}); };
    view.rowTestId = [](const ReleaseNote& note) {
        return std::optional<QString>(QStringLiteral("tid_release_note_") + note.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("release_notes_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.keepUnchangedRows = true;
    // Passing no note makes showReleaseNoteDialog() start from an empty one.
    view.headerActionsBuilder = [this](const QList<ReleaseNote>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return releasesAddButton(
            QStringLiteral("add_release_note"), [this] { showReleaseNoteDialog(std::nullopt).then([] {}); },
            parent);
    };
    auto* table = new AdvancedTableWidget<ReleaseNote>(std::move(params), std::move(view), s_.time);
    table->setObjectName(QStringLiteral("release_notes_table_widget"));
    // Held as a guarded plain widget pointer, which turns null if the table is destroyed;
    // notesTable() casts it back.
    notes_ = table;
    layout->addWidget(table);
    return holder;
}

// Built like the notes table, but with five columns, two of which show text derived from the
// record.
QWidget* ReleasesView::drawReleaseNotifications()
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 10, 0, 0);
    ReleaseNotificationService* notifications = &s_.notifications;
    AdvancedTableParams<ReleaseNotification> params;
    params.dataStream = [notifications](const QList<TableFilter>&) {
        return std::optional<Stream<QList<ReleaseNotification>>>(notifications->releaseNotificationsStream());
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    // Words, not the stored true or false.
    const auto forced = [](const ReleaseNotification& n) {
        return LocKey(
            QStringLiteral("global"), n.forceUpdate() ? QStringLiteral("yes") : QStringLiteral("no"))
            .text();
    };
    // Groups "a" and "b" become "a,b", and a record without groups gives an empty text. This and
    // forced feed both the column values and the visible cells, so the two can't drift apart.
    const auto groups = [](const ReleaseNotification& n) { return n.releaseGroup().join(QLatin1Char(',')); };
    params.columns = {
        CellWidget<ReleaseNotification> { .columnName = TableLabel::PLATFORM_NAME(),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const ReleaseNotification& n) { return CellValue(n.getPlatformName()); } },
        CellWidget<ReleaseNotification> { .columnName = TableLabel::VERSION_AND_BUILD(),
            .getValue = [](const ReleaseNotification& n) { return CellValue(n.versionWithBuild()); } },
        CellWidget<ReleaseNotification> { .columnName = TableLabel::FORCE_UPDATE(),
            .getValue = [forced](const ReleaseNotification& n) { return CellValue(forced(n)); },
            .width = 0.6 },
        CellWidget<ReleaseNotification> { .columnName = TableLabel::RELEASE_GROUPS(),
            .getValue = [groups](const ReleaseNotification& n) { return CellValue(groups(n)); } },
        CellWidget<ReleaseNotification> { .columnName = QString(), .width = 0.3 },
    };
    AdvancedTableViewParams<ReleaseNotification> view;
    const auto deleteButton = [this](const ReleaseNotification& n, QWidget* parent) {
        return releasesDeleteButton(
            QStringLiteral("tid_delete_notification_") + n.id().value_or(QString()),
            [this, n] { showConfirmNotificationDialog(n).then([] {}); }, parent);
    };
    // Five widgets for the five columns, in the same order.
    view.desktopRowBuilder = [deleteButton, forced, groups](const ReleaseNotification& n, QWidget* parent) {
        return QList<QWidget*> { releasesText(n.getPlatformName(), parent),
            releasesText(n.versionWithBuild(), parent), releasesText(forced(n), parent),
            releasesText(groups(n), parent), deleteButton(n, parent) };
    };
    // Cards label their own cells, so their order is free: here the groups come before the forced
    // update, the other way round from the columns.
    view.mobile.cardRowsBuilder = [deleteButton, forced, groups](const ReleaseNotification& n) {
        return QList<QList<CardCell>> {
            { CardCell { .label = TableLabel::PLATFORM_NAME(),
                  .content = [n](QWidget* parent) { return releasesText(n.getPlatformName(), parent); } },
                CardCell { .label = TableLabel::VERSION_AND_BUILD(),
                    .content = [n](QWidget* parent) { return releasesText(n.versionWithBuild(), parent); } },
                CardCell {
                    .content = [deleteButton, n](QWidget* parent) { return deleteButton(n, parent); } } },
            { CardCell { .label = TableLabel::RELEASE_GROUPS(),
                  .content = [groups, n](QWidget* parent) { return releasesText(groups(n), parent); } },
                CardCell { .label = TableLabel::FORCE_UPDATE(),
                    .content = [forced, n](QWidget* parent) { return releasesText(forced(n), parent); } } },
        };
    };
    view.onRowTap = [this](const ReleaseNotification& n) { showReleaseNotificationDialog(n).then([] {}); };
    view.rowTestId = [](const ReleaseNotification& n) {
        return std::optional<QString>(
            QStringLiteral("tid_release_notification_") + n.id().value_or(QString()));
    };
    view.tableId = QStringLiteral("release_notifications_table");
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.keepUnchangedRows = true;
    view.headerActionsBuilder = [this](const QList<ReleaseNotification>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        return releasesAddButton(
            QStringLiteral("add_release_notification"),
            [this] { showReleaseNotificationDialog(std::nullopt).then([] {}); }, parent);
    };
    auto* table = new AdvancedTableWidget<ReleaseNotification>(std::move(params), std::move(view), s_.time);
    table->setObjectName(QStringLiteral("release_notifications_table_widget"));
    notifications_ = table;
    layout->addWidget(table);
    return holder;
}

// Without a note the dialog starts from an empty one. The parameter is taken by value because the
// coroutine outlives the caller's expression.
QCoro::Task<void> ReleasesView::showReleaseNoteDialog(std::optional<ReleaseNote> note)
{
    QPointer<ReleasesView> self(this);
    // Shared between this coroutine and the connection, so the slot has a valid place to write
    // whichever of them ends first.
    auto edited = std::make_shared<std::optional<ReleaseNote>>();
    auto* dialog = new ReleaseNoteDialog(note.value_or(ReleaseNote()));
    connect(dialog, &ReleaseNoteDialog::saved, this, [edited](const ReleaseNote& saved) { *edited = saved; });
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
    // A dialog closed without saving leaves the optional empty, and nothing is written.
    if (!self || !*edited)
        co_return;
    const ReleaseNote& saved = **edited;
    // The id decides: a note that has one updates that record, a note without one is added as new.
    QCoro::Task<Outcome<void>> writing
        = saved.id() ? s_.notes.update(*saved.id(), saved.forRequest()) : s_.notes.add(saved.forRequest());
    const Outcome<void> outcome = co_await std::move(writing);
    // The toast needs no view, so a failure is told even when the view is gone. The signal follows
    // after failures as well, since it marks the end of a write and not its success.
    releasesShowFailure(outcome);
    if (self)
        Q_EMIT written();
}

// Follows the same steps as showReleaseNoteDialog(), except that this dialog also gets the
// services.
QCoro::Task<void> ReleasesView::showReleaseNotificationDialog(std::optional<ReleaseNotification> notification)
{
    QPointer<ReleasesView> self(this);
    auto edited = std::make_shared<std::optional<ReleaseNotification>>();
    auto* dialog = new ReleaseNotificationDialog(s_, notification.value_or(ReleaseNotification()));
    connect(dialog, &ReleaseNotificationDialog::saved, this,
        [edited](const ReleaseNotification& saved) { *edited = saved; });
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
    if (!self || !*edited)
        co_return;
    // Refers into the shared optional, which this coroutine keeps alive across the write below.
    const ReleaseNotification& saved = **edited;
    // The two calls differ in shape: update() takes the id and the request form, while add() takes
    // the notification itself.
    QCoro::Task<Outcome<void>> writing
        = saved.id() ? s_.notifications.update(*saved.id(), saved.forRequest()) : s_.notifications.add(saved);
    const Outcome<void> outcome = co_await std::move(writing);
    releasesShowFailure(outcome);
    if (self)
        Q_EMIT written();
}

// A note without an id has no stored record to remove, so it returns before asking.
QCoro::Task<void> ReleasesView::showConfirmNoteDialog(ReleaseNote note)
{
    if (!note.id())
        co_return;
    QPointer<ReleasesView> self(this);
    QCoro::Task<bool> confirming = releasesConfirmRemoval(
        this, ConfirmationTitle::RELEASE_NOTE(), ConfirmationMessage::RELEASE_NOTE(), &s_.notes, *note.id());
    const bool confirmed = co_await std::move(confirming);
    // Unlike the edit dialogs, the signal is sent only after a removal that worked; a refused or
    // failed one gives false.
    if (self && confirmed)
        Q_EMIT written();
}

// Same flow as for notes, with the texts and the service of notifications.
QCoro::Task<void> ReleasesView::showConfirmNotificationDialog(ReleaseNotification notification)
{
    if (!notification.id())
        co_return;
    QPointer<ReleasesView> self(this);
    QCoro::Task<bool> confirming = releasesConfirmRemoval(this, ConfirmationTitle::RELEASE_NOTIFICATION(),
        ConfirmationMessage::RELEASE_NOTIFICATION(), &s_.notifications, *notification.id());
    const bool confirmed = co_await std::move(confirming);
    if (self && confirmed)
        Q_EMIT written();
}

// The cast holds because drawReleaseNotes() is the only place that sets this pointer. Null before
// the tab is built and after the table is destroyed.
AdvancedTableWidget<ReleaseNote>* ReleasesView::notesTable() const
{
    return static_cast<AdvancedTableWidget<ReleaseNote>*>(notes_.data());
}

// Same rule as above, with drawReleaseNotifications() as the only writer.
AdvancedTableWidget<ReleaseNotification>* ReleasesView::notificationsTable() const
{
    return static_cast<AdvancedTableWidget<ReleaseNotification>*>(notifications_.data());
}

} // namespace zentavo

#include "moc_releases_view.cpp"
