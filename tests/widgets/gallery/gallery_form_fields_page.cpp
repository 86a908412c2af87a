/*
 * Shows the kit's form fields with sample values, grouped into text inputs, choices, toggles,
 * dates and times, tags with markdown, and the language selector. One function makes each group,
 * and the page builder collects them. Fields are configured wholly through the options passed on
 * creation, and most of their change handlers turn the new value into a line for the gallery's
 * report. Nothing typed or chosen is stored by this code. Two groups reach beyond the page: the
 * time fields use the gallery's time service, and the selector works with the program-wide
 * language state.
 */
#include "kit_gallery.h"

#include "foundation/language_state.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/date_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_dropdown_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/lang_selector.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/fields/multi_dropdown_field.h"
#include "widgets/fields/multiplier_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/fields/radio_widget_field.h"
#include "widgets/fields/switch_text_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/fields/time_field.h"
#include "widgets/fields/value_picker_field.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/text/markdown_text.h"
#include "widgets/theme/kit_palette.h"

#include <QLabel>

namespace zentavo {

namespace {

// A field at a fixed width, so that pages show fields as forms lay them out.
QWidget* galleryFormWidth(QWidget* field, int width = 300)
{
    // The field comes back as a plain widget, so anything specific to its type has to be set in
    // its options or before this call.
    field->setFixedWidth(width);
    return field;
}

// Most inputs are created in place. The one in error is made beforehand, which keeps its validator
// out of the list below.
QWidget* galleryTextInputs()
{
    // A factory for handlers: the outer call fixes the name of the field and the returned lambda
    // receives the text. The name is captured by copy, because the handler outlives the call that
    // made it. Typing Tom into the first field reports name: "Tom".
    auto reportText = [](const QString& which) {
        return [which](const QString& text) {
            // Both values go into one arg call, which fills the places in a single pass. With two
            // chained calls, a %1 or %2 typed by the user could be taken for a place to fill.
            KitGallery::report(QStringLiteral("%1: \"%2\"").arg(which, text));
        };
    };
    // The start value has no @, so the field begins with a value its validator refuses, and the
    // error can be seen without typing first.
    auto* invalid = new InputField({
        .id = QStringLiteral("tid_gallery_email"),
        .label = QStringLiteral("E-mail"),
        .value = QStringLiteral("not an address"),
        .onChanged = reportText(QStringLiteral("e-mail")),
        .validator = [](const std::optional<QString>& text) -> std::optional<QString> {
            // An empty optional means the text is accepted; a string is the message to show. A
            // missing text counts as an error, and an @ anywhere is enough to pass. The message is
            // wrapped in an optional so that both branches of the conditional have a common type.
            return text && text->contains(QLatin1Char('@'))
                ? std::nullopt
                : std::optional<QString>(QStringLiteral("Enter a valid e-mail"));
        },
        .shakeOnError = true,
        .autovalidateMode = InputField::AutovalidateMode::always,
    });
    return KitGallery::section(QStringLiteral("Text input"),
        QStringLiteral(
            "Empty with a hint, filled, in error (type an @ to mend it), read-only, hidden, several lines."),
        {
            KitGallery::captioned(QStringLiteral("empty"),
                galleryFormWidth(new InputField({ .id = QStringLiteral("tid_gallery_name"),
                    .label = QStringLiteral("Name"),
                    .hint = QStringLiteral("The child's first name"),
                    .onChanged = reportText(QStringLiteral("name")) }))),
            KitGallery::captioned(QStringLiteral("filled, with a tooltip"),
                galleryFormWidth(new InputField({ .label = QStringLiteral("Device name"),
                    .tooltip = QStringLiteral("Shown to the whole family"),
                    .value = QStringLiteral("Living-room PC"),
                    .onChanged = reportText(QStringLiteral("device")) }))),
            KitGallery::captioned(QStringLiteral("in error"), galleryFormWidth(invalid)),
            KitGallery::captioned(QStringLiteral("read-only"),
                galleryFormWidth(new InputField({ .label = QStringLiteral("Family"),
                    .value = QStringLiteral("The Novaks"),
                    .readOnly = true }))),
            KitGallery::captioned(QStringLiteral("hidden"),
                galleryFormWidth(new InputField({ .label = QStringLiteral("Password"),
                    .value = QStringLiteral("secret"),
                    .obscureText = true }))),
            KitGallery::captioned(QStringLiteral("several lines"),
                galleryFormWidth(new InputField({ .label = QStringLiteral("Note"),
                    .value = QStringLiteral("First line\nSecond line"),
                    .minLines = 3,
                    .maxLines = 5 }))),
        });
}

// Every field here gets a start value that is among its own items, and the two dropdowns offer the
// same list, so one choice and several can be compared directly.
QWidget* galleryChoices()
{
    const QStringList modes { QStringLiteral("All modes"), QStringLiteral("School"),
        QStringLiteral("Free time"), QStringLiteral("Weekend") };
    auto* single = new InputDropdownField<QString>({
        .id = QStringLiteral("tid_gallery_mode"),
        .label = QStringLiteral("Mode"),
        .items = modes,
        .value = QStringLiteral("School"),
        .onChanged =
            [](const std::optional<QString>& mode) {
                // The mode is optional, and a cleared choice is reported as "none".
                KitGallery::report(QStringLiteral("mode: %1").arg(mode.value_or(QStringLiteral("none"))));
            },
        .itemLabel = [](const QString& mode) { return mode; },
    });
    // The chosen items arrive as a whole list rather than as a single change. With the start
    // values the report would read "modes: School, Weekend".
    auto* multiple = new MultiDropdownField<QString>({
        .id = QStringLiteral("tid_gallery_modes"),
        .label = QStringLiteral("Modes"),
        .items = modes,
        .selectedItems = { QStringLiteral("School"), QStringLiteral("Weekend") },
        .itemLabel = [](const QString& mode) { return mode; },
        .onChanged =
            [](const QStringList& chosen) {
                KitGallery::report(QStringLiteral("modes: %1").arg(chosen.join(QStringLiteral(", "))));
            },
    });
    // The items need not be evenly spaced: the list goes day by day up to 7 and then jumps to 14
    // and 30. Two texts belong to a value: the wheel shows the bare number, and the field adds the
    // unit, so 14 reads "14" in one and "14 days" in the other.
    auto* days = new ValuePickerField<int>({
        .id = QStringLiteral("tid_gallery_days"),
        .label = QStringLiteral("Every"),
        .dialogTitle = QStringLiteral("Repeat every"),
        .items = { 1, 2, 3, 4, 5, 6, 7, 14, 30 },
        .value = 7,
        .onChanged =
            [](const std::optional<int>& value) {
                // No value is reported as 0, which cannot be mistaken for a choice because 0 is
                // not among the items.
                KitGallery::report(QStringLiteral("every %1 days").arg(value.value_or(0)));
            },
        .valueText =
            [](const std::optional<int>& value) {
                // The optional has to be tested before it is read; a dash stands for no value.
                return value ? QStringLiteral("%1 days").arg(*value) : QStringLiteral("—");
            },
        .itemLabel = [](const int& value) { return QString::number(value); },
    });
    return KitGallery::section(QStringLiteral("Choices"),
        QStringLiteral(
            "One choice, several choices (tap to open the list), a value wheel (tap to open the dialog)."),
        {
            KitGallery::captioned(QStringLiteral("single"), galleryFormWidth(single)),
            KitGallery::captioned(QStringLiteral("multiple"), galleryFormWidth(multiple)),
            KitGallery::captioned(QStringLiteral("value wheel"), galleryFormWidth(days, 200)),
        });
}

// Some entries leave options out on purpose: the weekend switch has no start value, and the
// read-only switch and both radios have no handler, so changing them reports nothing.
QWidget* galleryToggles()
{
    // Works like the handler factory of the text inputs, but for a bool. Ticking the terms box
    // gives "terms: on".
    auto reportToggle = [](const QString& which) {
        return [which](bool on) {
            KitGallery::report(
                QStringLiteral("%1: %2").arg(which, on ? QStringLiteral("on") : QStringLiteral("off")));
        };
    };
    return KitGallery::section(QStringLiteral("Switches, checkboxes and radios"),
        QStringLiteral("On and off, with a description, read-only; a checkbox and radios with their text."),
        {
            galleryFormWidth(new SwitchTextField({ .value = true,
                .onChanged = reportToggle(QStringLiteral("notifications")),
                .title = QStringLiteral("Notifications"),
                .description = QStringLiteral("Tell me when a session ends") })),
            galleryFormWidth(new SwitchTextField({ .onChanged = reportToggle(QStringLiteral("weekend")),
                .title = QStringLiteral("Weekend rules") })),
            galleryFormWidth(new SwitchTextField(
                { .value = true, .title = QStringLiteral("Managed by the school"), .readOnly = true })),
            KitGallery::captioned(QStringLiteral("checkbox"),
                new CheckboxField({ .value = true, .onChanged = reportToggle(QStringLiteral("box")) })),
            new CheckboxTextField({ .value = false,
                .onChanged = reportToggle(QStringLiteral("terms")),
                .text = QStringLiteral("I accept the terms") }),
            KitGallery::captioned(QStringLiteral("radio"), new RadioField({ .value = true })),
            new RadioWidgetField({ .value = false, .text = QStringLiteral("Every day") }),
        });
}

QWidget* galleryTimes()
{
    // The date and time fields take the service as a second argument beside their options, and
    // both get the same one. The duration and the multiplier do without it, as neither depends on
    // the current time.
    TimeService& time = KitGallery::timeService();
    return KitGallery::section(QStringLiteral("Dates and times"),
        QStringLiteral("A day, a time of day, a duration (at most 2 hours) and a token multiplier."),
        {
            KitGallery::captioned(QStringLiteral("date"),
                galleryFormWidth(new DateField({ .id = QStringLiteral("tid_gallery_start"),
                                                   .label = QStringLiteral("Start"),
                                                   .emptyText = QStringLiteral("Pick a day"),
                                                   .onChanged =
                                                       [](const Timestamp&) {
                                                           // The picked timestamp is ignored; the report says
                                                           // just that a day was chosen.
                                                           KitGallery::report(QStringLiteral("picked a day"));
                                                       } },
                                     time),
                    200)),
            KitGallery::captioned(QStringLiteral("time"),
                galleryFormWidth(
                    new TimeField(
                        { .label = QStringLiteral("From"), .value = QStringLiteral("07:30:00") }, time),
                    160)),
            KitGallery::captioned(QStringLiteral("duration"),
                galleryFormWidth(new DurationField({ .label = QStringLiteral("Daily limit"),
                                     .initValue = 5400,
                                     .onChanged =
                                         [](qint64 seconds) {
                                             // Durations are counted in whole seconds here and in
                                             // the validator, so the start value of 5400 is an
                                             // hour and a half.
                                             KitGallery::report(QStringLiteral("limit: %1 s").arg(seconds));
                                         },
                                     .validator = [](qint64 seconds) -> std::optional<QString> {
                                         // The limit itself is allowed: 7200 seconds pass and 7201
                                         // bring the message. The start value of 5400 is well
                                         // inside.
                                         return seconds > 7200
                                             ? std::optional<QString>(QStringLiteral("At most 2 hours"))
                                             : std::nullopt;
                                     } }),
                    160)),
            KitGallery::captioned(QStringLiteral("multiplier"),
                new MultiplierField({ .id = QStringLiteral("tid_gallery_multiplier"),
                    .value = 0.5,
                    .onChanged
                    = [](const QString& value) { KitGallery::report(QStringLiteral("x") + value); } })),
        });
}

QWidget* galleryTexts()
{
    // "Music" is both a suggestion and an existing tag, so the list can be opened with one of its
    // entries already in use. The submit handler returns the text that is to become the tag, with
    // the spaces at both ends removed: "  Chess " becomes "Chess". The label function is the
    // identity because the tags are plain strings.
    auto* tags = new TagsSuggest<QString>({
        .tagLabel = [](const QString& tag) { return tag; },
        .suggestions = { QStringLiteral("Sport"), QStringLiteral("Music"), QStringLiteral("Reading") },
        .tags = { QStringLiteral("Music") },
        .placeholder = QStringLiteral("Add a tag"),
        .allowAddNewOne = true,
        .onTagSubmitted = [](const QString& text) { return text.trimmed(); },
        .onChanged =
            [](const QList<QString>& all) {
                // Receives the full list after a change, not the tag that was added or removed.
                KitGallery::report(QStringLiteral("tags: %1").arg(all.join(QStringLiteral(", "))));
            },
    });
    // The sample text has bold and italic marks, so the editor starts with formatting to work on.
    // Its handler ignores the new text and reports just that an edit took place.
    auto* editor = new MarkdownFormFieldNew({
        .id = QStringLiteral("tid_gallery_description"),
        .label = QStringLiteral("Description"),
        .initialValue = QStringLiteral("Read **one chapter** and tell us about it in _three_ sentences."),
        .onChanged = [](const QString&) { KitGallery::report(QStringLiteral("description edited")); },
    });
    // The sample covers a heading, bold text, a link and a list. The blank lines matter: in
    // markdown they end the paragraph before the next block begins. The neighbouring string
    // literals are joined by the compiler, so the split after the second dash adds no line break
    // to the text.
    auto* markdown = new MarkdownText(
        { .text = QStringLiteral("### Release notes\n\nTokens are now **charged per minute**. "
                                 "See [the help](https://example.org/help).\n\n- faster start\n- "
                                 "clearer reports") });
    return KitGallery::section(QStringLiteral("Tags and markdown"),
        QStringLiteral("Tags with suggestions, the markdown editor, a rendered text and its one-line form."),
        {
            KitGallery::captioned(QStringLiteral("tags"), galleryFormWidth(tags)),
            KitGallery::captioned(QStringLiteral("editor"), galleryFormWidth(editor, 360)),
            KitGallery::captioned(QStringLiteral("markdown"), galleryFormWidth(markdown)),
            KitGallery::captioned(QStringLiteral("one line"),
                galleryFormWidth(new MarkdownOneLine(
                    { .text = QStringLiteral("**Tom & Jerry** watch [TV](x)"), .maxLines = 1 }))),
        });
}

// The locale sent to the stream is read from the language state itself, so the selector gets a
// value without another language being chosen. This comes before the selector is created, and it
// touches state that the whole program shares.
QWidget* galleryLanguage()
{
    // The selector shows once a language is current.
    LanguageState::selectedLangStreamController().add(LanguageState::selectedAppLocale());
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("gallery_lang_header"));
    // Makes Qt paint the background from the style sheet on this widget.
    header->setAttribute(Qt::WA_StyledBackground);
    // The rule names the header's id, which keeps the blue ground and round corners off the
    // selector inside it. The colour is inserted as text in the #rrggbb form, which style sheets
    // accept.
    header->setStyleSheet(QStringLiteral("#gallery_lang_header { background: %1; border-radius: 8px; }")
                              .arg(KitPalette::color(KitPalette::brandBlue).name()));
    header->setFixedSize(200, 56);
    // The sync task has nothing to do, but the co_return is needed: it makes the lambda a
    // coroutine, so the caller gets a task it can await. The header is passed as the second
    // argument, after the options.
    auto* selector
        = new LangSelector({ .sync = []() -> QCoro::Task<void> { co_return; },
                               .onLanguageChanged =
                                   [](LangEnum language) {
                                       KitGallery::report(QStringLiteral("language: %1").arg(code(language)));
                                   } },
            header);
    // The header has no layout, so the button is placed by hand, 8 px from the right edge. A
    // button 40 px wide would start at 200 - 40 - 8 = 152. Vertically, 8 + 40 leaves another 8 of
    // the 56 px below. These numbers repeat the header's size and must change with it.
    selector->setGeometry(200 - LangSelector::buttonWidth - 8, 8, LangSelector::buttonWidth, 40);
    return KitGallery::section(QStringLiteral("Language selector"),
        QStringLiteral(
            "On a coloured header: tap it for the language menu, right-click to open it at the pointer."),
        { header });
}

QWidget* buildGalleryFormFieldsPage()
{
    // The language group is created last, so the other fields already exist when the locale is
    // sent to the stream.
    return KitGallery::page({ galleryTextInputs(), galleryChoices(), galleryToggles(), galleryTimes(),
        galleryTexts(), galleryLanguage() });
}

} // namespace

// The object has a name although nothing here refers to it; its constructor does the work.
const KitGallery::Registration galleryFormFieldsPage(
    QStringLiteral("Form fields"), buildGalleryFormFieldsPage);

} // namespace zentavo
