/*
 * Edits one text in all its languages at once, or creates a new one. The typed texts live in
 * controllers owned by the dialog, while the widgets around them are made and thrown away by
 * build(), which picks the page to show from the saving_, loading_ and loaded_ flags. For an
 * existing entry postInit() fills the controllers, and saving stays off until every language has
 * been read. Saving and deleting are coroutines that show the spinner page, wait for one call per
 * language, and then either close the popup or return to the same editor through failed().
 */
#include "ui/localisation/localisation_edit_dialog.h"

#include "cloud/localisation_service_new.h"
#include "foundation/loc_key.h"
#include "foundation/toast_sink.h"
#include "foundation/validators.h"
#include "services/translate_service.h"
#include "ui/localisation/language_badge.h"
#include "ui/localisation/localisation_entries.h"
#include "ui/localisation/localisation_services.h"
#include "widgets/badges/status_badge.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/basic_dialog_headless_new.h"
#include "widgets/fields/form_container.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <vector>

namespace zentavo {

namespace {

constexpr int localisationDialogWidth = 640;
// The most height the language fields take before they scroll.
constexpr int localisationValuesHeight = 420;
constexpr int localisationSpinnerSize = 50;
// A code point in the Material icon font, drawn through MaterialIconFont::icon().
constexpr char32_t localisationTranslateGlyph = 0xe663;

QString _loc(const QString& key, const QString& page = QStringLiteral("page_super_admin"))
{
    return LocKey(page, key).text();
}

// Runs every task at once and gives the first failure, or success once all ended.
QCoro::Task<Outcome<void>> localisationAll(std::vector<QCoro::Task<Outcome<void>>> tasks)
{
    // Each task is awaited even after a failure, so none is still running when the caller reports
    // the result. "First" goes by place in the list, not by time: if the third and the fifth fail,
    // the third's error is returned.
    std::optional<Error> failure;
    for (QCoro::Task<Outcome<void>>& task : tasks) {
        const Outcome<void> done = co_await std::move(task);
        if (!done.ok() && !failure)
            failure = done.error();
    }
    if (failure)
        co_return *failure;
    co_return Outcome<void>::success();
}

} // namespace

// The body reads entry_, not the parameter entry, which has been moved from by then. A key given
// in prefill wins over the entry's own key.
LocalisationEditDialog::LocalisationEditDialog(const LocalisationServices& services,
    std::optional<LocalisationNew> entry, Prefill prefill, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , entry_(std::move(entry))
{
    setObjectName(QStringLiteral("LocalisationEditDialog"));
    setMinimumWidth(localisationDialogWidth);
    pageKey_
        = new TextEditingController(prefill.pageKey.value_or(entry_ ? entry_->pageKey() : QString()), this);
    textKey_
        = new TextEditingController(prefill.textKey.value_or(entry_ ? entry_->textKey() : QString()), this);
    // The comment lives on the English document alone: it comes from there once read, and a
    // new entry starts without one.
    comment_ = new TextEditingController(QString(), this);
    // One controller per language, made before the first build(). value() and the fields look them
    // up without a check, so a language missing from LanguageBadge::all() would give a null
    // pointer there.
    for (const LangEnum language : LanguageBadge::all())
        values_.insert(language, new TextEditingController(QString(), this));
    // English is the source of every translation, so its text alone decides whether the translate
    // buttons show. While loading there are no buttons, and the change made by postInit() has no
    // effect on them.
    connect(values_.value(LangEnum::EN), &TextEditingController::textChanged, this,
        [this] { refreshTranslateButtons(); });
    // An existing entry starts as loading and not loaded; a new one has nothing to read and can be
    // saved from the start. Both flags must be set before build(), which decides by them what the
    // editor offers.
    loading_ = entry_.has_value();
    loaded_ = !entry_;
    pages_ = new QStackedLayout(this);
    savingPage_ = new QWidget;
    savingPage_->setObjectName(QStringLiteral("localisation_saving"));
    auto* centre = new QVBoxLayout(savingPage_);
    centre->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::white), localisationSpinnerSize), 0, Qt::AlignCenter);
    // The first page added to a stacked layout becomes the current one, so build() has to follow
    // to bring the editor to the front.
    pages_->addWidget(savingPage_);
    build();
}

LocalisationEditDialog::~LocalisationEditDialog() = default;

QString LocalisationEditDialog::pageKey() const
{
    return pageKey_->text();
}

QString LocalisationEditDialog::textKey() const
{
    return textKey_->text();
}

QString LocalisationEditDialog::comment() const
{
    return comment_->text();
}

QString LocalisationEditDialog::value(LangEnum language) const
{
    return values_.value(language)->text();
}

// English has nothing to be translated from, and an English text of spaces alone counts as empty.
bool LocalisationEditDialog::offersTranslation(LangEnum language) const
{
    return language != LangEnum::EN && !loading_ && !value(LangEnum::EN).trimmed().isEmpty();
}

QCoro::Task<void> LocalisationEditDialog::postInit()
{
    if (!entry_)
        co_return;
    // The dialog can be closed and destroyed during any wait below. The coroutine then still runs
    // on, so self is tested after each co_await before a member is touched.
    QPointer<LocalisationEditDialog> self(this);
    const QString id = entry_->id();
    // QCoro tasks start when they are called, so all the reads run side by side and are then
    // collected in order. The language is kept beside its task to know which field the answer
    // belongs to.
    std::vector<std::pair<LangEnum, QCoro::Task<Outcome<std::optional<LocalisationNew>>>>> reads;
    for (const LangEnum language : LanguageBadge::all())
        reads.emplace_back(language, s_.localisation.getById(id, language));
    std::optional<Error> failure;
    for (auto& [language, read] : reads) {
        const Outcome<std::optional<LocalisationNew>> found = co_await std::move(read);
        if (!self)
            co_return;
        if (!found.ok()) {
            // Keeps the earliest error and goes on, so the languages that can be read still fill
            // their fields.
            failure = failure.value_or(found.error());
            continue;
        }
        if (!found.value()) {
            // Not edited yet in this language: the program's own text, as the table lists it.
            if (s_.programTexts) {
                if (const std::optional<LocalisationNew> own = LocalisationEntries::programText(
                        s_.programTexts(language), entry_->pageKey(), entry_->textKey()))
                    values_.value(language)->setText(own->value());
            }
            continue;
        }
        // One stored document in any language is enough for the delete action to be offered. The
        // program's own text, used above, does not count.
        stored_ = true;
        values_.value(language)->setText(found.value()->value());
        if (language == LangEnum::EN)
            comment_->setText(found.value()->comment().value_or(QString()));
    }
    // Both flags change before updState(), so that a rebuild finds their final values. After a
    // failure the pair is (false, false): the fields are shown, but the save button has no action.
    loading_ = false;
    loaded_ = !failure;
    // What could not be read is not saved over: the save stays off.
    if (failure)
        ToastSink::show(failure->message(), ToastType::ERROR);
    updState();
}

void LocalisationEditDialog::build()
{
    // Saving only switches the page. The editor stays in the stack behind it with its fields as
    // they were, ready to return if the save fails.
    if (saving_) {
        pages_->setCurrentWidget(savingPage_);
        return;
    }
    // The editor is made again only when what it offers changes (loaded, or not): the texts
    // live in the controllers, but a field made anew would lose its focus.
    const std::pair<bool, bool> state { loading_, loaded_ };
    if (editor_ && builtFor_ == state) {
        pages_->setCurrentWidget(editor_);
        return;
    }
    // The pair goes from (true, false) while loading to (false, true) once all is read. Whatever
    // else drawEditor() decides by must change together with it, as stored_ does, or the old
    // editor is kept.
    builtFor_ = state;
    if (editor_) {
        // Taking a widget out of a layout neither hides nor deletes it. Without hide() the old
        // editor could stay visible until the event loop gets to deleteLater().
        pages_->removeWidget(editor_);
        editor_->hide();
        editor_->deleteLater();
    }
    editor_ = drawEditor();
    pages_->addWidget(editor_);
    pages_->setCurrentWidget(editor_);
}

// The widgets are made without a parent and get one when they are put into a layout, the scroll
// area or the dialog frame. The fields share the dialog's controllers, so a new editor shows what
// was typed in the old one.
QWidget* LocalisationEditDialog::drawEditor()
{
    auto* form = new FormContainer;
    // saveLocalisation() validates through this pointer, so it must follow each rebuild to the
    // form now in use.
    form_ = form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    const Validator required = Validators::required(
        _loc(QStringLiteral("error_message_required"), QStringLiteral("app_constants")));
    auto* keys = new QHBoxLayout;
    keys->setSpacing(12);
    keys->addWidget(new InputField(InputField::Params {
                        .id = QStringLiteral("page_super_admin::localisation_page_key"),
                        .label = _loc(QStringLiteral("localisation_page_key")),
                        .value = pageKey_->text(),
                        .controller = pageKey_,
                        .validator = required,
                        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                        .maxLength = 200,
                    }),
        1);
    keys->addWidget(new InputField(InputField::Params {
                        .id = QStringLiteral("page_super_admin::localisation_text_key"),
                        .label = _loc(QStringLiteral("localisation_text_key")),
                        .value = textKey_->text(),
                        .controller = textKey_,
                        .validator = required,
                        .autovalidateMode = InputField::AutovalidateMode::onUserInteraction,
                        .maxLength = 200,
                    }),
        1);
    column->addLayout(keys);
    column->addWidget(new InputField(InputField::Params {
        .id = QStringLiteral("page_super_admin::localisation_comment"),
        .label = _loc(QStringLiteral("localisation_comment")),
        .value = comment_->text(),
        .controller = comment_,
        .maxLength = 2000,
    }));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("localisation_values_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On the dialog's white, not the window's grey.
    scroll->viewport()->setAutoFillBackground(false);
    // Together with the minimum below, the area is 320 to 420 high; taller content scrolls.
    scroll->setMaximumHeight(localisationValuesHeight);
    // As tall while the texts load as after, so the card does not grow when they come.
    scroll->setMinimumHeight(std::min(localisationValuesHeight, 320));
    QWidget* values = drawValues();
    scroll->setWidget(values);
    // Setting the widget turned its own ground on.
    values->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 8, 0, 4);
    bar->setSpacing(8);
    bar->addWidget(new ProgressButton(ProgressButton::Params {
                       .id = QStringLiteral("tid_btn_cancel"),
                       .onPressed = [this] { close(false); },
                       .styles = ButtonStyles::SECONDARY(),
                       .text = _loc(QStringLiteral("cancel"), QStringLiteral("global")),
                   }),
        1);
    auto* save = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("tid_btn_save"),
        .styles = ButtonStyles::PRIMARY(),
        .text = _loc(QStringLiteral("save"), QStringLiteral("global")),
    });
    // Until everything is read the button is drawn without an action. It gets one because the
    // changed flags make build() draw a new editor, not by an update of this button. Nothing waits
    // for the task here: the coroutine reports its own result.
    if (!loading_ && loaded_)
        save->setActions([this] { saveLocalisation().then([] {}); }, {});
    bar->addWidget(save, 1);
    column->addLayout(bar);

    QList<DialogRightAction> actions;
    // Deleting takes the staff's entry away, back to the program's own text; a text nobody
    // edited has nothing to delete.
    if (entry_ && !loading_ && stored_) {
        actions.append(DialogRightAction {
            .icon = KitIcons::icon(KitIcons::Kind::Delete, KitPalette::color(KitPalette::red), 24),
            .role = DialogRightAction::IconRole::Delete,
            .label = _loc(QStringLiteral("delete"), QStringLiteral("global")),
            .onTap = [this] { deleteLocalisation().then([] {}); },
        });
    }
    return new BasicDialogHeadlessNew(BasicDialogHeadlessNew::Params {
        .title = _loc(entry_ ? QStringLiteral("edit_localisation") : QStringLiteral("create_localisation")),
        .child = form,
        .rightActions = actions,
    });
}

QWidget* LocalisationEditDialog::drawValues()
{
    // The map points at the buttons of the previous editor, which is about to be deleted. It is
    // emptied before the early return too, so a change of the English text while loading finds no
    // stale button.
    translateButtons_.clear();
    if (loading_) {
        // While loading, a placeholder takes the place of the fields, so nothing can be typed that
        // the arriving texts would overwrite.
        auto* frame = new ScreenFrame;
        frame->setObjectName(QStringLiteral("localisation_values"));
        return frame;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("localisation_values"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);
    for (const LangEnum language : LanguageBadge::all()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(LanguageBadge::make(language), 0, Qt::AlignTop);
        auto* field = new MarkdownFormFieldNew(MarkdownFormFieldNew::Params {
            .id = code(language) + QStringLiteral("_local_value"),
            .label = _loc(QStringLiteral("label_locale_value")),
            .controller = values_.value(language),
            .textCapitalization = MarkdownFormFieldNew::Capitalization::sentences,
        });
        // Each field keeps its height; the area scrolls instead of squeezing them.
        field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(field, 1);
        // Inside the handler the name translate means the button being declared here, so the
        // method has to be called through this->.
        auto* translate = new ZtIconButton(ZtIconButton::Params {
            .icon
            = MaterialIconFont::icon(localisationTranslateGlyph, KitPalette::color(KitPalette::brandBlue)),
            .onPressed = [this, language] { this->translate(language).then([] {}); },
            .tooltip = _loc(QStringLiteral("tooltip_translate")),
            .id = QStringLiteral("tid_translate_") + code(language),
        });
        // A hidden button keeps its room, so every field is as wide whether it shows or not
        // (English has none).
        QSizePolicy room = translate->sizePolicy();
        room.setRetainSizeWhenHidden(true);
        translate->setSizePolicy(room);
        // The English button is kept out of the map, so refreshTranslateButtons() does not touch
        // it and it stays hidden.
        if (language == LangEnum::EN)
            translate->hide();
        else
            translateButtons_.insert(language, translate);
        row->addWidget(translate, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    column->addStretch(1);
    // New buttons have to be matched to the English text at once: the signal that normally does
    // this comes only with the next change.
    refreshTranslateButtons();
    return box;
}

void LocalisationEditDialog::refreshTranslateButtons()
{
    for (auto it = translateButtons_.cbegin(); it != translateButtons_.cend(); ++it) {
        if (it.value())
            it.value()->setVisible(offersTranslation(it.key()));
    }
}

// The language is taken by value, so the coroutine holds its own copy after the click handler has
// returned.
QCoro::Task<void> LocalisationEditDialog::translate(LangEnum language)
{
    // The English text is copied before the wait; what is typed there afterwards does not affect
    // this translation.
    const QString english = value(LangEnum::EN).trimmed();
    if (english.isEmpty() || language == LangEnum::EN)
        co_return;
    QPointer<LocalisationEditDialog> self(this);
    QCoro::Task<std::optional<QString>> asking
        = s_.translate.translate(english, code(LangEnum::EN), code(language));
    const std::optional<QString> translated = co_await std::move(asking);
    // No answer (no server, a failure, a blank reply) leaves the field as it was.
    if (!self || !translated || translated->trimmed().isEmpty())
        co_return;
    values_.value(language)->setValue(*translated, -1, -1);
}

QCoro::Task<void> LocalisationEditDialog::saveLocalisation()
{
    // saving_ turns away a second start while one is running. The load flags are tested again
    // although the button has no action then, since saving with a language unread would write its
    // empty field over the stored text.
    if (saving_ || loading_ || !loaded_ || !form_ || !form_->validate())
        co_return;
    QPointer<LocalisationEditDialog> self(this);
    // Set before build(), which shows the spinner page because of it, and before the first wait,
    // so no second save can slip in between.
    saving_ = true;
    build();
    // Every language is written, also those with an empty value. The list lives in the coroutine's
    // frame, so an entry passed on by reference would stay valid through the waits.
    QList<LocalisationNew> entries;
    for (const LangEnum language : LanguageBadge::all())
        entries.append(LocalisationNew(pageKey(), textKey(), value(language), language, comment()));
    std::vector<QCoro::Task<Outcome<void>>> writes;
    for (const LocalisationNew& entry : std::as_const(entries))
        writes.push_back(s_.localisation.save(entry));
    QCoro::Task<Outcome<void>> writing = localisationAll(std::move(writes));
    const Outcome<void> written = co_await std::move(writing);
    if (!self)
        co_return;
    if (!written.ok()) {
        failed(written.error().message());
        co_return;
    }
    // The id follows from the page and text keys and is the same for all languages, so the first
    // entry's id speaks for all. It differs from the old one when a key was edited, for example
    // from "title" to "heading".
    const QString newId = entries.first().id();
    if (entry_ && entry_->id() != newId) {
        // The old entry is removed only after the new one is written in full. A failure in between
        // leaves the text under both ids and not under neither.
        std::vector<QCoro::Task<Outcome<void>>> removals;
        for (const LangEnum language : LanguageBadge::all())
            removals.push_back(s_.localisation.remove(entry_->id(), language));
        QCoro::Task<Outcome<void>> removing = localisationAll(std::move(removals));
        const Outcome<void> removed = co_await std::move(removing);
        if (!self)
            co_return;
        if (!removed.ok()) {
            // The entry is under its new id; the old one stays until it is deleted.
            entry_ = entries.first();
            // With entry_ moved to the new id, another save finds equal ids and skips the removal,
            // and the delete action now works on the new entry.
            failed(removed.error().message());
            co_return;
        }
    }
    ToastSink::show(_loc(QStringLiteral("snackbar_saved"), QStringLiteral("global")), ToastType::SUCCESS);
    close(true);
}

// Deletes by the id of the entry as it was opened or last moved, whatever the key fields say now,
// and asks for the removal in every language.
QCoro::Task<void> LocalisationEditDialog::deleteLocalisation()
{
    if (!entry_ || saving_)
        co_return;
    QPointer<LocalisationEditDialog> self(this);
    saving_ = true;
    build();
    // All removals are started before the first wait. If one fails, the others have still run, so
    // some languages may already be gone when the error is shown.
    std::vector<QCoro::Task<Outcome<void>>> removals;
    for (const LangEnum language : LanguageBadge::all())
        removals.push_back(s_.localisation.remove(entry_->id(), language));
    QCoro::Task<Outcome<void>> removing = localisationAll(std::move(removals));
    const Outcome<void> removed = co_await std::move(removing);
    if (!self)
        co_return;
    if (!removed.ok()) {
        failed(removed.error().message());
        co_return;
    }
    ToastSink::show(_loc(QStringLiteral("snackbar_deleted"), QStringLiteral("global")), ToastType::SUCCESS);
    close(true);
}

// The way back from the spinner: saving_ has to be cleared before build(), which would otherwise
// keep the spinner page. The load flags have not changed, so the same editor returns with the
// typed texts.
void LocalisationEditDialog::failed(const QString& message)
{
    saving_ = false;
    build();
    ToastSink::show(message, ToastType::ERROR);
}

// Replaces QWidget::close() within this class by a version that carries a result. The flag goes
// both to the listeners of done and to the popup: false from cancel, true after a save or delete.
void LocalisationEditDialog::close(bool changed)
{
    Q_EMIT done(changed);
    BlurredPopup::close(this, QVariant(changed));
}

} // namespace zentavo

#include "moc_localisation_edit_dialog.cpp"
