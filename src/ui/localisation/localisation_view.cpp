/*
 * Shows one language's texts in a table and leads its taps, copy buttons and header buttons to the
 * edit dialog, the CSV export and the CSV import. build() makes the card once and puts a table in
 * it; a change of language discards that table and draws another, since the language is fixed in
 * the table's stream and id. Edits and imports go to the localisation service, and the table is
 * fed by that service's stream. The three user actions are coroutines that hold a QPointer to the
 * view, because it can be destroyed while a dialog or a file picker is open.
 */
#include "ui/localisation/localisation_view.h"

#include "cloud/localisation_service_new.h"
#include "foundation/app_shared_preferences.h"
#include "foundation/file_chooser.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/time_service.h"
#include "foundation/toast_sink.h"
#include "ui/localisation/language_badge.h"
#include "ui/localisation/localisation_csv.h"
#include "ui/localisation/localisation_edit_dialog.h"
#include "ui/localisation/localisation_entries.h"
#include "ui/localisation/localisation_services.h"
#include "ui/localisation/localisation_tap_relay.h"
#include "ui/localisation/select_language_dialog.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/platform/save_csv_bytes.h"
#include "widgets/table/advanced_table_widget.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <vector>

namespace zentavo {

namespace {

constexpr int localisationPickerWidth = 148;
constexpr int localisationButtonWidth = 136;
constexpr char32_t localisationCopyGlyph = 0xe14d;
constexpr char32_t localisationDownloadGlyph = 0xf090;
constexpr char32_t localisationUploadGlyph = 0xf09b;
constexpr char32_t localisationAddGlyph = 0xe145;

// Gives a plain string resolved at the moment of the call, so a label or column name made from it
// stays as it is until its widget is built again.
QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

// The layout has to stay a QHBoxLayout: pageCell, textCell and valueCell static_cast
// cell->layout() to that type to add their widgets.
QWidget* localisationCell(QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return cell;
}

// Selectable text makes the label take the mouse clicks itself, so callers attach a
// LocalisationTapRelay to it to keep the tap that opens the row.
PlainLabel* localisationSelectable(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

ZtIconButton* localisationCopyButton(const QString& id, std::function<void()> run, QWidget* parent)
{
    auto* button = new ZtIconButton(
        ZtIconButton::Params {
            .icon = MaterialIconFont::icon(localisationCopyGlyph, KitPalette::label(), 18),
            .onPressed = std::move(run),
            .tooltip = _loc(QStringLiteral("tooltip_copy_localisation")),
            .iconSize = 18,
            .id = id,
            .padding = QMargins(4, 4, 4, 4),
        },
        parent);
    return button;
}

// Adapts a task without a result to the Outcome that onPressedAsync returns. It reports success
// whatever happened inside, so the wrapped task must show its own errors, as onClickDownload and
// onClickUpload do with toasts.
QCoro::Task<Outcome<void>> localisationDone(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return Outcome<void>::success();
}

} // namespace

LocalisationView::LocalisationView(const LocalisationServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , language_(LocalisationServiceNew::selectedAppLocale())
{
    setObjectName(QStringLiteral("LocalisationView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_ = ScreenFrame::filling(this);
}

LocalisationView::~LocalisationView() = default;

// Decides on the header's add button: it is there only where the app runs as neither production
// nor stage.
bool LocalisationView::offersAdd()
{
    return !AppSharedPreferences::isProdOrStage();
}

// Nothing to fetch before the first draw: the table gets its entries through its own stream.
QCoro::Task<void> LocalisationView::postInit()
{
    co_return;
}

// Can run again at no cost: the card and the table are each created only while missing, so a
// rebuild leaves an existing table and the search typed into it alone.
void LocalisationView::build()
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
        card->setObjectName(QStringLiteral("localisation_card"));
        // The selector by object name keeps the border and the radius on the card; a rule without
        // it would pass to the child widgets too.
        card->setStyleSheet(
            QStringLiteral("#localisation_card{background:white;border:1px solid %1;border-radius:24px;}")
                .arg(KitPalette::color(KitPalette::border).name()));
        tableHolder_ = new QVBoxLayout(card);
        tableHolder_->setContentsMargins(16, 16, 16, 16);
        outer->addWidget(card);
        frame_->addContent(content_);
    }
    if (!table_)
        tableHolder_->addWidget(drawTable());
    frame_->showContent(content_);
}

// Choosing the language already shown changes nothing and keeps the current table.
void LocalisationView::setShownLanguage(LangEnum language)
{
    if (language == language_)
        return;
    language_ = language;
    // A fresh table: search, filters and sort start again.
    if (table_) {
        // The picker that calls this sits in the header of the table being replaced, so its
        // handler is still running here. deleteLater() puts the deletion off until control is back
        // in the event loop, and hide() takes the old table off the screen until then.
        table_->hide();
        table_->deleteLater();
        table_ = nullptr;
    }
    // Before the first build there is no holder yet; the language is only remembered then, and
    // build() draws its table.
    if (tableHolder_)
        tableHolder_->addWidget(drawTable());
}

// Draws the table for language_ as it is at this moment and sets table_ itself. The caller has to
// add the returned widget to tableHolder_, which gives it its parent.
QWidget* LocalisationView::drawTable()
{
    // The stream's lambdas capture these locals instead of the view, so a late emission does not
    // reach into a view that is gone.
    LocalisationServiceNew* localisation = &s_.localisation;
    const LangEnum language = language_;
    const std::function<LocalisationTable(LangEnum)> program = s_.programTexts;
    AdvancedTableParams<LocalisationNew> params;
    // Every text the program has, the stored entries in their places.
    params.dataStream = [localisation, language, program](const QList<TableFilter>&) {
        const Stream<QList<LocalisationNew>> stored = localisation->stream(language);
        // Wraps the stored stream so that only its data is changed; errors and the end pass
        // through as they come. Returning what listen() gives hands the source's own subscription
        // to the listener.
        return std::optional(Stream<QList<LocalisationNew>>(
            [stored, language, program](Stream<QList<LocalisationNew>>::Listener listener) {
                return stored.listen(
                    [listener, language, program](const QList<LocalisationNew>& entries) {
                        // The program's texts are asked for again at each emission, so what the
                        // program has gained since then shows with the next change of the stored
                        // entries. With three program texts and one stored entry that shares an id
                        // with one of them, the list has three rows, not four. Without
                        // programTexts it holds the stored entries alone.
                        listener.data(LocalisationEntries::merged(
                            entries, program ? program(language) : LocalisationTable(), language));
                    },
                    [listener](const Error& error) { listener.error(error); },
                    [listener] { listener.done(); });
            }));
    };
    params.updateThrottle = std::chrono::milliseconds(0);
    params.columns = {
        CellWidget<LocalisationNew> { .columnName = _loc(QStringLiteral("localisation_page_key")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const LocalisationNew& e) { return CellValue(e.pageKey()); },
            .sortable = true },
        CellWidget<LocalisationNew> { .columnName = _loc(QStringLiteral("localisation_text_key")),
            .filterType = FilterTypeEnum::ENUM,
            .getValue = [](const LocalisationNew& e) { return CellValue(e.textKey()); },
            .sortable = true },
        CellWidget<LocalisationNew> { .columnName = _loc(QStringLiteral("label_locale_value")),
            .getValue =
                [](const LocalisationNew& e) {
                    // Carries the comment beside the text, as an empty string when there is none,
                    // although valueCell draws only the text; the comment is seen in pageCell's
                    // tooltip.
                    return CellValue(
                        CellValue::List { CellValue(e.value()), CellValue(e.comment().value_or(QString())) });
                },
            .width = 3 },
    };
    AdvancedTableViewParams<LocalisationNew> view;
    view.desktopRowBuilder = [this](const LocalisationNew& e, QWidget* parent) { return row(e, parent); };
    // A card has both keys side by side and the value below them without a label. The entry is
    // captured by value because the content builders can run after this lambda has returned, when
    // the reference may no longer hold.
    view.mobile.cardRowsBuilder = [this](const LocalisationNew& e) {
        return QList<QList<CardCell>> {
            { CardCell { .label = _loc(QStringLiteral("localisation_page_key")),
                  .content = [this, e](QWidget* parent) { return pageCell(e, parent); } },
                CardCell { .label = _loc(QStringLiteral("localisation_text_key")),
                    .content = [this, e](QWidget* parent) { return textCell(e, parent); } } },
            { CardCell { .content = [this, e](QWidget* parent) { return valueCell(e, parent); } } }
        };
    };
    // No one awaits the dialog here, so the task ends in an empty then(); openEditDialog signals
    // its end through finished().
    view.onRowTap = [this](const LocalisationNew& e) { openEditDialog(e).then([] {}); };
    view.rowTestId = [](const LocalisationNew& e) {
        return std::optional<QString>(QStringLiteral("tid_localisation_") + e.id());
    };
    // The language code in the id keeps the tables of two languages from sharing one.
    view.tableId = QStringLiteral("localisation_table_") + code(language);
    view.searchBarVisibility = SearchBarVisibilityEnum::EVERYWHERE;
    view.rowHeight = 56;
    view.keepUnchangedRows = true;
    view.headerLeading = [this](QWidget* parent) { return headerLeading(parent); };
    // The rows and filters handed in go unused: export and import work on whole languages, not on
    // what the table currently shows.
    view.headerActionsBuilder
        = [this](const QList<LocalisationNew>&, const QList<TableFilter>&, TableColumnFilterChange,
              QWidget* parent) { return headerActions(parent); };
    auto* table = new AdvancedTableWidget<LocalisationNew>(std::move(params), std::move(view), s_.time);
    table->setObjectName(QStringLiteral("localisation_table_widget"));
    table_ = table;
    return table;
}

// The picker takes language_ once, when it is built. It needs no updating later, because a change
// of language draws a new table and with it a new header.
QWidget* LocalisationView::headerLeading(QWidget* parent)
{
    auto* picker = new InputDropdownField<LangEnum>(
        InputDropdownField<LangEnum>::Params {
            .id = QStringLiteral("page_super_admin::select_languages_to_download"),
            .label = _loc(QStringLiteral("select_languages_to_download")),
            .items = LanguageBadge::all(),
            .value = language_,
            .onChanged =
                [this](const std::optional<LangEnum>& chosen) {
                    // An empty choice is ignored, as the table needs a language to show.
                    if (chosen)
                        setShownLanguage(*chosen);
                },
            .itemLabel = [](const LangEnum& language) { return title(language); },
            .padding = QMargins(0, 0, 0, 0),
        },
        parent);
    picker->setFixedWidth(localisationPickerWidth);
    return picker;
}

QWidget* LocalisationView::headerActions(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::btn_download"),
        .onPressedAsync = [this] { return localisationDone(onClickDownload()); },
        .styles = ButtonStyles::GREEN_OUTLINED(),
        .text = _loc(QStringLiteral("btn_download"), QStringLiteral("global")),
        .icon
        = MaterialIconFont::icon(localisationDownloadGlyph, KitPalette::color(KitPalette::switchGreen), 20),
        .height = 40,
        .width = localisationButtonWidth,
        .tooltip = _loc(QStringLiteral("tooltip_download_localisations")),
    }));
    // uploading_ is read while the button is built, so a header drawn anew during an import, for
    // instance after a change of language, shows the button as busy.
    row->addWidget(new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::btn_upload"),
        .onPressedAsync = [this] { return localisationDone(onClickUpload()); },
        .styles = ButtonStyles::DANGER_OUTLINED(),
        .text = _loc(QStringLiteral("btn_upload"), QStringLiteral("global")),
        .isLoading = uploading_,
        .icon = MaterialIconFont::icon(localisationUploadGlyph, KitPalette::color(KitPalette::red), 20),
        .height = 40,
        .width = localisationButtonWidth,
        .tooltip = _loc(QStringLiteral("tooltip_upload_localisations")),
    }));
    if (offersAdd()) {
        row->addWidget(new ProgressButton(ProgressButton::Params {
            .id = QStringLiteral("global::btn_add_localisation"),
            .onPressed = [this] { openEditDialog(std::nullopt).then([] {}); },
            .styles = ButtonStyles::PRIMARY_OUTLINED(),
            .text = _loc(QStringLiteral("btn_add_localisation"), QStringLiteral("global")),
            .icon
            = MaterialIconFont::icon(localisationAddGlyph, KitPalette::color(KitPalette::brandBlue), 20),
            .height = 40,
            .width = localisationButtonWidth,
            .tooltip = _loc(QStringLiteral("tooltip_add_new_localisation")),
        }));
    }
    return box;
}

// One widget per column, in the order in which drawTable declares the columns: page key, text key,
// value.
QList<QWidget*> LocalisationView::row(const LocalisationNew& entry, QWidget* parent)
{
    return { pageCell(entry, parent), textCell(entry, parent), valueCell(entry, parent) };
}

QWidget* LocalisationView::pageCell(const LocalisationNew& entry, QWidget* parent)
{
    QWidget* page = localisationCell(parent);
    auto* pageRow = static_cast<QHBoxLayout*>(page->layout());
    const QString comment = entry.comment().value_or(QString());
    // A comment of blanks alone counts as none, so it gets no tooltip.
    if (!comment.trimmed().isEmpty())
        pageRow->addWidget(
            new AdvancedTooltip(comment, QStringLiteral("tid_comment_") + entry.id(), 3000, page));
    PlainLabel* pageText = localisationSelectable(entry.pageKey(), page);
    pageText->setObjectName(QStringLiteral("tid_page_key_") + entry.id());
    // The action keeps its own copy of the entry: the relay runs it on a later click, when the
    // reference passed to this method may be gone.
    LocalisationTapRelay::attach(pageText, [this, entry] { openEditDialog(entry).then([] {}); });
    pageRow->addWidget(pageText, 1);
    const QString pageKey = entry.pageKey();
    // Copying here does not mean the clipboard: the button opens the dialog for a new entry with
    // this page key filled in and the text key left open.
    pageRow->addWidget(localisationCopyButton(
        QStringLiteral("tid_copy_page_key_") + entry.id(),
        [this, pageKey] { openEditDialog(std::nullopt, pageKey).then([] {}); }, page));
    return page;
}

QWidget* LocalisationView::textCell(const LocalisationNew& entry, QWidget* parent)
{
    const QString pageKey = entry.pageKey();
    const QString textKey = entry.textKey();
    QWidget* text = localisationCell(parent);
    auto* textRow = static_cast<QHBoxLayout*>(text->layout());
    PlainLabel* keyText = localisationSelectable(textKey, text);
    keyText->setObjectName(QStringLiteral("tid_text_key_") + entry.id());
    LocalisationTapRelay::attach(keyText, [this, entry] { openEditDialog(entry).then([] {}); });
    textRow->addWidget(keyText, 1);
    // Opens a new entry with both keys filled in; from the text key "title" it proposes
    // "title_copy". The suffix matters, because with both keys unchanged the new entry would name
    // the one it was copied from.
    textRow->addWidget(localisationCopyButton(
        QStringLiteral("tid_copy_text_key_") + entry.id(),
        [this, pageKey, textKey] {
            openEditDialog(std::nullopt, pageKey, textKey + QStringLiteral("_copy")).then([] {});
        },
        text));
    return text;
}

// maxLength shortens only what is drawn; the dialog opened from here gets the entry with its whole
// value. The relay is attached to the browser's viewport, as a QTextBrowser gets its mouse events
// there, and the relay finds the browser again as the viewport's parent.
QWidget* LocalisationView::valueCell(const LocalisationNew& entry, QWidget* parent)
{
    QWidget* value = localisationCell(parent);
    auto* valueRow = static_cast<QHBoxLayout*>(value->layout());
    valueRow->addWidget(LanguageBadge::make(entry.locale(), value), 0, Qt::AlignVCenter);
    auto* shown
        = new MarkdownText(MarkdownText::Params { .text = entry.value(),
                               .maxLength = valueCut,
                               .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)) },
            value);
    shown->setObjectName(QStringLiteral("tid_localisation_value"));
    // A plain value lets its clicks through to the row; a markdown view keeps them.
    if (shown->browser())
        LocalisationTapRelay::attach(
            shown->browser()->viewport(), [this, entry] { openEditDialog(entry).then([] {}); });
    valueRow->addWidget(shown, 1);
    return value;
}

// With an entry the dialog edits it; without one it starts a new entry, with whichever keys are
// given filled in. The dialog's answer is not read, so finished() is emitted after a cancel as
// well as after a save.
QCoro::Task<void> LocalisationView::openEditDialog(
    std::optional<LocalisationNew> entry, std::optional<QString> pageKey, std::optional<QString> textKey)
{
    QPointer<LocalisationView> self(this);
    auto* dialog = new LocalisationEditDialog(s_, std::move(entry),
        LocalisationEditDialog::Prefill { .pageKey = std::move(pageKey), .textKey = std::move(textKey) });
    QCoro::Task<std::optional<QVariant>> editing = WidgetExtension::showInPopup(this, dialog);
    co_await std::move(editing);
    if (self)
        Q_EMIT finished();
}

// Reads the languages one after the other and gives up at the first failed read, so the result is
// either complete or an error, never a partial file. Two languages with three merged texts each
// give seven rows, the header included. The list is taken by value so that it lives in the
// coroutine's frame across the waits.
QCoro::Task<Outcome<QByteArray>> LocalisationView::exportCsv(QList<LangEnum> languages)
{
    QList<QStringList> rows { LocalisationCsv::header() };
    for (const LangEnum language : languages) {
        QCoro::Task<Outcome<QList<LocalisationNew>>> reading = s_.localisation.getAllByLang(language);
        const Outcome<QList<LocalisationNew>> read = co_await std::move(reading);
        if (!read.ok())
            co_return read.error();
        // The program's own texts are exported too, so a text that was never edited still has its
        // row in the file.
        const LocalisationTable program = s_.programTexts ? s_.programTexts(language) : LocalisationTable();
        for (const LocalisationNew& entry : LocalisationEntries::merged(read.value(), program, language))
            rows.append({ code(language), entry.pageKey(), entry.textKey(), entry.value() });
    }
    co_return LocalisationCsv::encode(rows);
}

// Asks for the languages, encodes them, then offers the file for saving; each step runs only if
// the one before it gave a result. Failures of the export and of the saving end in a toast.
QCoro::Task<void> LocalisationView::onClickDownload()
{
    QPointer<LocalisationView> self(this);
    auto* dialog = new SelectLanguageDialog;
    QCoro::Task<std::optional<QVariant>> asking = WidgetExtension::showInPopup(this, dialog);
    const std::optional<QVariant> chosen = co_await std::move(asking);
    // Leaving the dialog without an answer, or with an empty list, ends the action silently: no
    // toast and no finished().
    if (!self || !chosen || chosen->toStringList().isEmpty())
        co_return;
    QList<LangEnum> languages;
    for (const QString& chosenCode : chosen->toStringList())
        languages.append(fromLanguageCode(chosenCode));
    QCoro::Task<Outcome<QByteArray>> exporting = exportCsv(languages);
    const Outcome<QByteArray> bytes = co_await std::move(exporting);
    // Saving needs the file chooser and the clock from s_, so the export is dropped if the view
    // went away during the reads.
    if (!self)
        co_return;
    if (!bytes.ok()) {
        ToastSink::show(bytes.error().message(), ToastType::ERROR);
        co_return;
    }
    QCoro::Task<Outcome<bool>> saving = saveCsvBytes(
        s_.files, bytes.value(), LocalisationCsv::fileName(languages, s_.time.dateTimeNow().date()));
    const Outcome<bool> saved = co_await std::move(saving);
    // Three outcomes: an error shows its message, true confirms the file, and false shows nothing.
    // The toast needs no view, so it comes even if the view is gone; only the signal below depends
    // on it.
    if (!saved.ok())
        ToastSink::show(saved.error().message(), ToastType::ERROR);
    else if (saved.value())
        ToastSink::show(
            LocKey(QStringLiteral("table_widget"), QStringLiteral("csv_saved")).text(), ToastType::SUCCESS);
    if (self)
        Q_EMIT finished();
}

// Works in a fixed order: pick a file, check its rows, fetch the English comments if needed, then
// write and report. Whatever can stop the import as a whole comes before the first write.
QCoro::Task<void> LocalisationView::onClickUpload()
{
    QPointer<LocalisationView> self(this);
    QCoro::Task<std::optional<QString>> picking = s_.files.openFile(
        _loc(QStringLiteral("tooltip_upload_localisations")), QStringLiteral("CSV files (*.csv)"));
    const std::optional<QString> path = co_await std::move(picking);
    if (!self || !path)
        co_return;
    // Set only once a file is chosen, so cancelling the picker leaves no busy state behind. From
    // here on each way out has to go through finish, which clears the flag.
    uploading_ = true;
    // Shows the message first, as the toast does not need the view, and tests the pointer before
    // it touches a member: the view may have been destroyed during one of the waits.
    const auto finish = [this, self](const QString& message, ToastType type) {
        ToastSink::show(message, type);
        if (!self)
            return;
        uploading_ = false;
        Q_EMIT finished();
    };
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        finish(StringExtensions::inject(_loc(QStringLiteral("import_unreadable")), file.errorString()),
            ToastType::ERROR);
        co_return;
    }
    // Every row is checked before anything is written: a bad file writes nothing.
    const Outcome<QList<LocalisationCsv::Row>> rows = LocalisationCsv::readImport(file.readAll());
    if (!rows.ok()) {
        finish(rows.error().message(), ToastType::ERROR);
        co_return;
    }
    // The export holds no comments: an English entry keeps the one it has.
    QHash<QString, std::optional<QString>> comments;
    // The English collection is read only when the file has at least one English row; an import of
    // other languages skips this wait. If the read fails, the import stops with nothing written,
    // since the comments to keep are unknown.
    if (std::any_of(rows.value().cbegin(), rows.value().cend(),
            [](const LocalisationCsv::Row& row) { return row.language == LangEnum::EN; })) {
        QCoro::Task<Outcome<QList<LocalisationNew>>> reading = s_.localisation.getAllByLang(LangEnum::EN);
        const Outcome<QList<LocalisationNew>> english = co_await std::move(reading);
        if (!english.ok()) {
            finish(english.error().message(), ToastType::ERROR);
            co_return;
        }
        for (const LocalisationNew& entry : english.value())
            comments.insert(entry.id(), entry.comment());
    }
    // A QCoro task starts when it is created, so the writes overlap instead of waiting for one
    // another. Tasks can be moved but not copied, which a std::vector allows for.
    std::vector<QCoro::Task<Outcome<void>>> writes;
    for (const LocalisationCsv::Row& row : rows.value()) {
        LocalisationNew entry(row.pageKey, row.textKey, row.value, row.language);
        // The comments are found by id. For an id that is not stored yet, value() gives an empty
        // optional, so a new English entry simply has no comment.
        if (row.language == LangEnum::EN)
            entry = entry.copyWith({}, {}, {}, {}, comments.value(entry.id()));
        writes.push_back(s_.localisation.save(entry));
    }
    // Each write is awaited even after one has failed, so the count is complete. If the third and
    // the seventh of ten writes fail, failed is 2, reason is the seventh's message, and the other
    // eight stay written.
    qint64 failed = 0;
    QString reason;
    for (QCoro::Task<Outcome<void>>& write : writes) {
        const Outcome<void> written = co_await std::move(write);
        if (!written.ok()) {
            ++failed;
            reason = written.error().message();
        }
    }
    if (failed > 0) {
        // The inner call puts the number of failures into the text, the outer one the last reason.
        finish(StringExtensions::inject(
                   StringExtensions::inject(_loc(QStringLiteral("import_failed")), failed), reason),
            ToastType::ERROR);
        co_return;
    }
    // Awaiting moved the tasks out but left the vector's length alone, so size() is still the
    // number of rows written.
    finish(LocKey(QStringLiteral("page_super_admin"), QStringLiteral("import_done"))
               .countText(qint64(writes.size())),
        ToastType::SUCCESS);
}

// drawTable puts exactly this type into table_, so the static_cast holds; the result is null as
// long as no table has been drawn.
AdvancedTableWidget<LocalisationNew>* LocalisationView::table() const
{
    return static_cast<AdvancedTableWidget<LocalisationNew>*>(table_.data());
}

} // namespace zentavo

#include "moc_localisation_view.cpp"
