/*
 * Shows the automation tests of one collection in a table and writes the changes made there
 * through an AutomationService that the widget owns. Rows come from the service's stream, and each
 * control in a row starts a coroutine that writes one change and then emits written(), whether or
 * not the write succeeded. A control shows its new value before the store has accepted it, so a
 * failed write refreshes the rows. The widget may be deleted while a write is suspended, so the
 * coroutines hold it by QPointer and check that before touching it again.
 */
#include "ui/testing/automation_edit_table.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/timestamp_extensions.h"
#include "foundation/toast_sink.h"
#include "services/automation_service.h"
#include "ui/testing/automation_test_dialog.h"
#include "ui/testing/testing_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/confirm_dialog_submit_type.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/dialogs/ok_cancel_dialog.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace zentavo {

namespace {

// The page _loc() looks keys up on by default; texts of another page, such as the labels of the
// two header buttons, must name theirs.
const QString automationTablePage = QStringLiteral("page_super_admin");

QString _loc(const QString& key, const QString& page = automationTablePage)
{
    return LocKey(page, key).text();
}

QString columnLabel(const char* key)
{
    return _loc(QString::fromLatin1(key));
}

// The table's fixed English texts of the CI column.
const QString ciYes = QStringLiteral("Yes");
const QString ciNo = QStringLiteral("No");

// Only the names wrap: laying a text out for each width costs most of a row.
PlainLabel* selectableText(const QString& text, QWidget* parent, bool wrap = false)
{
    auto* label = new PlainLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(wrap);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

// The smallest side of the steps editor's box, so that a small window still shows some lines.
constexpr int minimumEditorSide = 200;

} // namespace

// collectionName is moved from by the first use, so the service's name comes from the member.
// Members are initialised in the order the class declares them, not in the order of this list, so
// collectionName_ has to be declared before service_.
AutomationEditTable::AutomationEditTable(
    const TestingServices& services, QString collectionName, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , collectionName_(std::move(collectionName))
    , service_(std::make_unique<AutomationService>(
          services.log, collectionName_, services.provider, services.time, services.files))
{
    setObjectName(QStringLiteral("AutomationEditTable_") + collectionName_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set just above, since makeTable() adds the table through layout().
    makeTable();
}

// Defined here, where AutomationService is a complete type, as the deleter of service_ needs.
AutomationEditTable::~AutomationEditTable() = default;

// Counts in one pass over the rows. Rows of suites A, A and B with the statuses OK, OK and PENDING
// give "Total for 2 suites and 3 tests. Statuses: 1 pending, 0 update required, 0 failed, 2 OK."
// and then the CI count. No rows give zeros in the same sentence.
QString AutomationEditTable::footerText(const QList<AutomationTest>& rows)
{
    // A set, so that a suite with several tests counts once.
    QSet<QString> suites;
    qsizetype pending = 0;
    qsizetype updateRequired = 0;
    qsizetype failed = 0;
    qsizetype ok = 0;
    qsizetype onCi = 0;
    for (const AutomationTest& test : rows) {
        suites.insert(test.suiteName());
        const QString& status = test.status();
        // The comparison is with the stored text, spelled exactly as stored. A row with some other
        // status is still part of the number of tests but of none of the four status counts, so
        // these need not add up to the total.
        if (status == QLatin1String("PENDING"))
            ++pending;
        else if (status == QLatin1String("UPDATE_REQUITED"))
            ++updateRequired;
        else if (status == QLatin1String("FAILED"))
            ++failed;
        else if (status == QLatin1String("OK"))
            ++ok;
        if (test.runOnCI())
            ++onCi;
    }
    // The statuses by the names the rows' choices show, not as stored; one suite or test in
    // the singular.
    const auto counted = [](qsizetype count, const char* one, const char* many) {
        // Only exactly one takes the singular: 1 gives "1 test", 0 gives "0 tests".
        return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
    };
    // The first arg() fills %1 and %2 together; each later one fills the lowest marker still left,
    // so the order of the calls must follow the numbers in the text.
    return QStringLiteral("Total for %1 and %2. Statuses: %3 pending, %4 update required, %5 failed, %6 OK. "
                          "Marked to run on CI %7.")
        .arg(counted(suites.size(), "suite", "suites"), counted(rows.size(), "test", "tests"))
        .arg(pending)
        .arg(updateRequired)
        .arg(failed)
        .arg(ok)
        .arg(counted(onCi, "test", "tests"));
}

// The localised name of a status, for the choices of a row's dropdown. There is no default case,
// so that a compiler can warn when a new enumerator lacks a title; a value outside the enumerators
// gives an empty text.
QString AutomationEditTable::statusTitle(AutomationTestStatus status)
{
    switch (status) {
    case AutomationTestStatus::PENDING:
        return _loc(QStringLiteral("automation_status_pending"));
    case AutomationTestStatus::OK:
        return _loc(QStringLiteral("automation_status_ok"));
    case AutomationTestStatus::FAILED:
        return _loc(QStringLiteral("automation_status_failed"));
    case AutomationTestStatus::UPDATE_REQUITED:
        return _loc(QStringLiteral("automation_status_update_required"));
    }
    return QString();
}

// Text for display only, cut to the minute. Sorting and filtering take the date itself from the
// column's getValue.
QString AutomationEditTable::createdText(const AutomationTest& test)
{
    return TimestampExtensions::toDateTime(Timestamp::fromMillisecondsSinceEpoch(test.timestamp()))
        .toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

// Describes the table in two parts: the columns with the values they are sorted and filtered by,
// and the view with the builders of rows, header and footer. The widgets of a row are built by
// rowCells(), so a column added, removed or moved here needs the same change there.
void AutomationEditTable::makeTable()
{
    AutomationService* service = service_.get();
    AdvancedTableParams<AutomationTest> params;
    // The filters handed in are not used: the service's stream is asked for the same rows whatever
    // they are.
    params.dataStream = [service](const QList<TableFilter>&) { return service->automationStream(); };
    params.mobileStyle = false;
    params.columns = {
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_suite_name"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AutomationTest& t) { return CellValue(t.suiteName()); },
            .sortable = true,
            .width = 1,
        },
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_test_name"),
            .getValue = [](const AutomationTest& t) { return CellValue(t.name()); },
            .sortable = true,
            .width = 1.5,
        },
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_created"),
            .filterType = FilterTypeEnum::DATE,
            .getValue =
                [](const AutomationTest& t) {
                    // A date rather than the text of createdText(): as dd-MM-yyyy text, 02-01-2024
                    // would sort before 31-12-2023.
                    return CellValue(TimestampExtensions::toDateTime(
                        Timestamp::fromMillisecondsSinceEpoch(t.timestamp())));
                },
            .sortable = true,
            .width = 1,
        },
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_version"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AutomationTest& t) { return CellValue(t.version()); },
            .sortable = true,
            .width = 0.5,
        },
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_status"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AutomationTest& t) { return CellValue(t.status()); },
            .sortable = true,
            .width = 1,
        },
        CellWidget<AutomationTest> {
            .columnName = columnLabel("table_label_automation_ci"),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const AutomationTest& t) { return CellValue(t.runOnCI() ? ciYes : ciNo); },
            .width = 0.5,
        },
        CellWidget<AutomationTest> { .columnName = QString(), .width = 1 },
    };

    AdvancedTableViewParams<AutomationTest> view;
    view.desktopRowBuilder
        = [this](const AutomationTest& test, QWidget* parent) { return rowCells(test, parent); };
    // A row without an id gets the bare prefix, so such rows would share one test id.
    view.rowTestId = [](const AutomationTest& test) {
        return std::optional<QString>(QStringLiteral("tid_automation_row_") + test.id().value_or(QString()));
    };
    // The collection's name keeps the ids of tables for different collections apart.
    view.tableId = QStringLiteral("automation_table_") + collectionName_;
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 72;
    view.headerActionsBuilder = [this](const QList<AutomationTest>&, const QList<TableFilter>&,
                                    TableColumnFilterChange, QWidget* parent) {
        auto* actions = new QWidget(parent);
        auto* row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The key serves twice, as the button's id (btn_upload becomes global::btn_upload) and as
        // its label on the global page, while the tooltip comes from this table's own page.
        const auto button = [actions](const QString& key, const QString& tooltipKey, char32_t glyph,
                                std::function<void()> onPressed) {
            return new ProgressButton(
                ProgressButton::Params {
                    .id = QStringLiteral("global::") + key,
                    .onPressed = std::move(onPressed),
                    .styles = ButtonStyles::PRIMARY_OUTLINED(),
                    .text = _loc(key, QStringLiteral("global")),
                    .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::accentBlue), 20),
                    .height = 36,
                    .width = 140,
                    .tooltip = _loc(tooltipKey),
                },
                actions);
        };
        row->addWidget(button(QStringLiteral("btn_upload"), QStringLiteral("tooltip_upload_automation"),
            MaterialGlyph::arrowUpward, [this] { upload(); }));
        // No test is passed, which makes editTest() open an empty edit that ends in an added
        // document.
        row->addWidget(button(QStringLiteral("btn_create"), QStringLiteral("tooltip_create_automation"),
            MaterialGlyph::add, [this] { editTest(std::nullopt); }));
        return actions;
    };
    // The summary is worked out afresh from the rows given on each call, so it keeps no counts of
    // its own that could go stale.
    view.footerBuilder = [](const QList<AutomationTest>& rows, QWidget* parent) -> QWidget* {
        auto* footer = new QWidget(parent);
        auto* row = new QHBoxLayout(footer);
        row->setContentsMargins(8, 12, 8, 12);
        auto* text = new PlainLabel(footerText(rows), footer);
        text->setObjectName(QStringLiteral("tid_automation_footer"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        KitTextStyle::regular(14, KitPalette::color(KitPalette::labelGrey)).applyTo(text);
        // The summary's one cell is as wide as the columns' shares (5.5 of the row's 6).
        row->addWidget(text, 55);
        row->addStretch(5);
        return footer;
    };
    // params and view are moved from here, so everything in them must be set before this line. The
    // table is a child of this widget and is deleted with it.
    table_ = new AdvancedTableWidget<AutomationTest>(std::move(params), std::move(view), s_.time, this);
    table_->setObjectName(QStringLiteral("automation_table_widget_") + collectionName_);
    layout()->addWidget(table_);
}

// Builds the cells of one row, in the column order of makeTable(). The callbacks copy the id or
// the whole test, because `test` is a reference and the controls are used long after this call has
// returned.
QList<QWidget*> AutomationEditTable::rowCells(const AutomationTest& test, QWidget* parent)
{
    const QString id = test.id().value_or(QString());
    auto* created = selectableText(createdText(test), parent);
    auto* version = selectableText(QString::number(test.version()), parent);

    auto* statusBox = new QWidget(parent);
    auto* statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(0, 0, 8, 0);
    // The stored status is text, so it is parsed into the enum to select the current choice.
    // Choosing another starts changeStatus() at once, without a separate save.
    auto* status = new InputDropdownField<AutomationTestStatus>(
        InputDropdownField<AutomationTestStatus>::Params {
            .id = QStringLiteral("tid_automation_test_status"),
            .items = enumValues<AutomationTestStatus>(),
            .value = AutomationTestStatusParser::toAutomationTestStatus(test.status()),
            .onChanged
            = [this, id](const std::optional<AutomationTestStatus>& chosen) { changeStatus(id, chosen); },
            .itemLabel = [](const AutomationTestStatus& value) { return statusTitle(value); },
            .padding = QMargins(0, 0, 0, 0),
        },
        statusBox);
    statusRow->addWidget(status);

    auto* ciBox = new QWidget(parent);
    auto* ciRow = new QHBoxLayout(ciBox);
    ciRow->setContentsMargins(0, 0, 0, 0);
    // A click writes at once through setRunOnCi(); the box already shows the new value while the
    // write is under way.
    auto* ci = new CheckboxField(
        CheckboxField::Params {
            .value = test.runOnCI(),
            .onChanged = [this, id](bool value) { setRunOnCi(id, value); },
        },
        ciBox);
    ci->setObjectName(QStringLiteral("tid_automation_ci_") + id);
    // Centred, the checkbox keeps its own size; without an alignment the layout would stretch it
    // over the cell.
    ciRow->addWidget(ci, 0, Qt::AlignCenter);

    auto* actions = new QWidget(parent);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    const QColor grey = KitPalette::color(KitPalette::toolkitGrey);
    // The edit takes the whole test and not just its id, as the dialog starts from its values and
    // writeEdit() counts on from its version.
    actionRow->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::edit, grey, 24),
            .onPressed = [this, test] { editTest(test); },
            .iconSize = 24,
            .id = QStringLiteral("tid_automation_edit_") + id,
        },
        actions));
    actionRow->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(MaterialGlyph::deleteBin, grey, 24),
            .onPressed = [this, test] { deleteTest(test); },
            .iconSize = 24,
            .id = QStringLiteral("tid_automation_delete_") + id,
        },
        actions));
    // Takes up the spare width, so that the two icons stay together at the left.
    actionRow->addStretch(1);
    // Seven widgets for the seven columns, the last being the one without a heading. Only the
    // suite and test names wrap.
    return { selectableText(test.suiteName(), parent, true), selectableText(test.name(), parent, true),
        created, version, statusBox, ciBox, actions };
}

// Does nothing for a write that succeeded. For a failed one it shows the error's message inside
// the localised text, then rebuilds what the rows show.
void AutomationEditTable::reportFailure(const Outcome<void>& outcome)
{
    if (outcome.ok())
        return;
    ToastSink::show(
        StringExtensions::inject(_loc(QStringLiteral("automation_write_failed")), outcome.error().message()),
        ToastType::ERROR);
    // The controls of the rows went ahead of the store; they show the stored values again.
    if (table_)
        table_->refreshRows();
}

// Takes its arguments by value, since the coroutine is suspended during the write and references
// to the caller's values could dangle by then. An empty choice is passed on to the service as it
// is.
QCoro::Task<void> AutomationEditTable::changeStatus(QString id, std::optional<AutomationTestStatus> status)
{
    QPointer<AutomationEditTable> self(this);
    QCoro::Task<Outcome<void>> writing = service_->changeStatus(status, id);
    const Outcome<void> outcome = co_await std::move(writing);
    if (!self)
        co_return;
    reportFailure(outcome);
    // Sent after a failure too: it tells that the attempt has ended, not that the store has
    // changed.
    Q_EMIT written();
}

// Follows the same course as changeStatus(): write, stop if the table has gone, report a failure,
// then emit written(). After a refusal the checkbox falls back to the stored value through
// reportFailure().
QCoro::Task<void> AutomationEditTable::setRunOnCi(QString id, bool value)
{
    QPointer<AutomationEditTable> self(this);
    QCoro::Task<Outcome<void>> writing = service_->toggleRunOnCi(value, id);
    const Outcome<void> outcome = co_await std::move(writing);
    if (!self)
        co_return;
    reportFailure(outcome);
    Q_EMIT written();
}

// A test that has an id is updated; no test, or one without an id, is added as new. It only
// returns the outcome, leaving the signal to editTest() and the display of an error to the dialog
// that asked for the write.
QCoro::Task<Outcome<void>> AutomationEditTable::writeEdit(
    std::optional<AutomationTest> test, QString suiteName, QString name, DocumentList steps) const
{
    if (test && test->id()) {
        const QString id = *test->id();
        // Only what the dialog edits is named here, plus the version; status, CI mark and creation
        // time are left out. The version counts on from the copy the row was built with, so a test
        // opened at version 3 is written as 4.
        const DocumentMap fields {
            { QStringLiteral("suiteName"), suiteName },
            { QStringLiteral("name"), name },
            { QStringLiteral("steps"), DocumentValue(steps) },
            { QStringLiteral("version"), test->version() + 1 },
        };
        QCoro::Task<Outcome<void>> updating = service_->update(id, fields);
        co_return co_await std::move(updating);
    }
    // Whole milliseconds of the corrected clock.
    const Timestamp now = s_.time.now();
    // The division drops the rest of a millisecond: 12 seconds and 345,678,901 nanoseconds give
    // 12,345.
    const qint64 nowMs = now.seconds() * 1000 + now.nanoseconds() / 1'000'000;
    const DocumentMap fields = AutomationService::newTest(suiteName, name, steps, nowMs);
    QCoro::Task<Outcome<void>> adding = service_->add(fields);
    co_return co_await std::move(adding);
}

// Opens the dialog for an existing test, or for a new one when `test` is empty. The editor's side,
// for a window of 1920 by 1080, is the smaller of 576 and 615 - 180 = 435, so 435. At 800 by 610
// the smaller is 347 - 180 = 167, which the minimum raises to 200.
QCoro::Task<void> AutomationEditTable::editTest(std::optional<AutomationTest> test)
{
    QPointer<AutomationEditTable> self(this);
    // 30 % of the window's width, as long as the dialog's content (at most 57 % of the window's
    // height, the fields above the editor taking 180) still holds it.
    const int side = std::max(minimumEditorSide,
        std::min(
            static_cast<int>(window()->width() * 0.3), static_cast<int>(window()->height() * 0.57) - 180));
    auto* dialog = new AutomationTestDialog(
        test,
        [self, test](AutomationTestDialog::Pending pending) -> QCoro::Task<Outcome<void>> {
            // The table may have been deleted while the dialog was open. The save then ends with
            // an error instead of reaching through a null pointer.
            if (!self)
                co_return Error(QStringLiteral("cancelled"), QStringLiteral("The table has closed"));
            QCoro::Task<Outcome<void>> writing
                = self->writeEdit(test, pending.suiteName, pending.name, pending.steps);
            const Outcome<void> outcome = co_await std::move(writing);
            // Checked a second time because the table can also go during the write. The dialog
            // gets the outcome either way, and reportFailure() is not needed, as no control of a
            // row ran ahead of the store.
            if (self)
                Q_EMIT self->written();
            co_return outcome;
        },
        side);
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
}

// The deletion runs inside the dialog's submit callback, so by the time the dialog's answer is
// returned the removal has already been tried.
QCoro::Task<bool> AutomationEditTable::deleteTest(AutomationTest test)
{
    QPointer<AutomationEditTable> self(this);
    AutomationService* service = service_.get();
    const QString id = test.id().value_or(QString());
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = _loc(QStringLiteral("automation_delete_confirm_dialog_title")),
        .message = _loc(QStringLiteral("automation_delete_confirm_dialog_message")),
        .submitType = ConfirmDialogSubmitType::DELETE,
        // A refused deletion says so and leaves the dialog open.
        .onSubmit = [self, service, id]() -> QCoro::Task<Outcome<void>> {
            QCoro::Task<Outcome<void>> removal = service->remove(id);
            const Outcome<void> removed = co_await std::move(removal);
            // Without the table there is nothing to refresh or signal, but the dialog still needs
            // the outcome below.
            if (self) {
                self->reportFailure(removed);
                Q_EMIT self->written();
            }
            co_return removed;
        },
    });
    QCoro::Task<bool> confirming = MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    co_return co_await std::move(confirming);
}

// The service's callbacks only set flags; the messages follow once the upload has ended and the
// table is known to exist. The flags are tested separately: done alone gives the toast, failed
// alone the report, and both together give the toast and then the report.
QCoro::Task<void> AutomationEditTable::upload()
{
    QPointer<AutomationEditTable> self(this);
    // Shared with the callbacks, so the flags stay valid for as long as either side holds them.
    auto failed = std::make_shared<bool>(false);
    auto done = std::make_shared<bool>(false);
    QCoro::Task<bool> uploading
        = service_->uploadToDb([failed] { *failed = true; }, [done] { *done = true; });
    co_await std::move(uploading);
    if (!self)
        co_return;
    // Emitted before the flags are looked at, hence also when the picker was closed without a
    // file.
    Q_EMIT written();
    // A picker closed without a file did neither.
    if (*done)
        ToastSink::show(_loc(QStringLiteral("automation_upload_done")), ToastType::SUCCESS);
    if (!*failed)
        co_return;
    auto* report = new OkCancelDialog(_loc(QStringLiteral("automation_upload_report")),
        _loc(QStringLiteral("automation_upload_report_error")));
    report->setObjectName(QStringLiteral("tid_automation_upload_report"));
    QCoro::Task<void> showing = report->showConfirmDialog(this);
    // Nothing of the table is used after this wait, so no further check of `self` follows.
    co_await std::move(showing);
}

} // namespace zentavo

#include "moc_automation_edit_table.cpp"
