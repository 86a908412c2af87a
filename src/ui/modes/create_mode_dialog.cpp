/*
 * Leads from a search to the mode wizard. Deliveries from the hub and changes of the search text
 * both run refilter, which recomputes filtered_, relabels the add button and rebuilds the rows. A
 * row opens the wizard on a copy of its mode, the button on a new mode named after the search, and
 * either gets a fresh id. When the wizard's popup ends, openWizard passes on what was saved, if
 * anything, and closes this dialog too.
 */
#include "ui/modes/create_mode_dialog.h"

#include "foundation/image_file_name.h"
#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "hub/hub_streams.h"
#include "hub/selected_dependencies_service.h"
#include "services/uuid_service.h"
#include "ui/modes/mode_dialog.h"
#include "ui/modes/mode_slots.h"
#include "ui/modes/modes_services.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/fields/input_field.h"
#include "widgets/images/image_u.h"
#include "widgets/images/mode_image_widget.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace zentavo {

namespace {
QString createText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

constexpr int emptyPictureSize = 120;
const QString emptyPicture = QStringLiteral("child_style/no_data_icon.svg");
} // namespace

CreateModeDialog::CreateModeDialog(const ModesServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
{
    setObjectName(QStringLiteral("CreateModeDialog"));
    setMinimumWidth(520);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(12);
    // The change callback runs refilter, which uses the list and the add button made further down,
    // so the text must not be changed before the constructor has created them.
    search_ = new InputField(InputField::Params {
        .id = QStringLiteral("global::search"),
        .hint = createText("global", "search"),
        .onChanged = [this](const QString&) { refilter(); },
        .maxLength = searchLength,
        .prefixIcon
        = MaterialIconFont::label(MaterialGlyph::imageSearch, KitPalette::color(KitPalette::labelGrey), 22),
    });
    column->addWidget(search_);
    auto* listBody = new QWidget;
    list_ = new QVBoxLayout(listBody);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(12);
    auto* scroll = new QScrollArea;
    scroll->setWidget(listBody);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    listBody->setAutoFillBackground(false);
    scroll->setMinimumHeight(280);
    // The list is in the frame from the start, so the card keeps its size while the modes load.
    listFrame_ = new ScreenFrame;
    listFrame_->addContent(scroll);
    column->addWidget(listFrame_, 1);

    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    // The id and the search text are taken at the press, so each press starts a mode of its own
    // under the name typed by then.
    add_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("add_mode::add_mode_x"),
        .onPressed = [this] { openWizard(newMode(s_.uuids.v4(), search_->text())).then([] {}); },
        .styles = ButtonStyles::PRIMARY_OUTLINED(),
        .text = addLabel(QString()),
        .icon = KitIcons::icon(KitIcons::Kind::Add, KitPalette::color(KitPalette::brandBlue)),
        .width = 280,
    });
    row->addStretch(1);
    row->addWidget(add_);
    row->addStretch(1);

    frame_ = new BasicDialogHead(BasicDialogHead::Params {
        .title = createText("add_mode", "add_new_mode"),
        .child = body,
        .bottomBar = bar,
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    // Listening starts only after the field, the list, its frame and the button exist, because a
    // delivery runs refilter, which uses them all.
    s_.hub.streams().listOfProfiles.listen(this, [this](const std::optional<QList<Profile>>& modes) {
        // A delivery without a list counts as an empty one, so it ends the loading state.
        modes_ = modes.value_or(QList<Profile> {});
        refilter();
    });
    // If listen has delivered nothing yet, filtered_ has no value and this call puts the loading
    // state on show.
    rebuildList();
}

// The hub's listener was registered with this dialog as its context: it goes with it.
CreateModeDialog::~CreateModeDialog() = default;

// Matches anywhere in the shown name, ignoring case and the name's outer spaces, and keeps the
// given order: "MAT" finds both "Math" and "Format". An empty search keeps every mode.
QList<Profile> CreateModeDialog::filter(const QList<Profile>& modes, const QString& search)
{
    const QString query = search.toLower();
    QList<Profile> found;
    for (const Profile& mode : modes) {
        if (query.isEmpty() || mode.displayName().trimmed().toLower().contains(query))
            found.append(mode);
    }
    return found;
}

// The single slot carries all the day keys, so a new mode starts with the same times on every day.
// The remaining fields keep their defaults, and a blank search leaves the name empty.
Profile CreateModeDialog::newMode(const QString& id, const QString& search)
{
    Profile::Fields fields;
    fields.name = search.trimmed();
    fields.timeSlots = { TimeSlot(ModeSlots::dayKeys(), QStringLiteral("22:00:00"), QStringLiteral("default"),
        QStringLiteral("06:00:00")) };
    return Profile(id, fields);
}

// The suffix goes on the shown name, so a mode shown as "Games" is copied as "Games (copy)". The
// new id keeps the copy apart from its source.
Profile CreateModeDialog::copyOf(const Profile& mode, const QString& id)
{
    return mode.copyWith(
        Profile::Changes { .id = id, .name = mode.displayName() + QStringLiteral(" (copy)") });
}

// The quotes are added only around real text: a search of " chess " puts "chess" in quotes into
// the label, while a blank one puts in nothing instead of an empty pair of quotes.
QString CreateModeDialog::addLabel(const QString& search)
{
    const QString trimmed = search.trimmed();
    return StringExtensions::inject(createText("add_mode", "add_mode_x"),
        trimmed.isEmpty() ? QString() : QLatin1Char('"') + trimmed + QLatin1Char('"'));
}

void CreateModeDialog::refilter()
{
    filtered_ = filter(modes_, search_->text());
    add_->setLabel(addLabel(search_->text()));
    rebuildList();
}

void CreateModeDialog::rebuildList()
{
    // takeAt hands the layout item over, so it must be deleted here; that does not delete its
    // widget. The widgets go later, from the event loop, and are hidden now so that old rows do
    // not show together with the new ones.
    while (QLayoutItem* item = list_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // No value means no filtering has happened yet, which is different from a search that found
    // nothing.
    if (!filtered_) {
        listFrame_->showLoading();
        return;
    }
    listFrame_->showContent();
    if (filtered_->isEmpty()) {
        const QString picture = ImageFileName::getSVG(emptyPicture);
        // When the picture file is missing, a glyph of the same size takes its place, so the empty
        // state looks alike in layout either way.
        QLabel* image = QFile::exists(picture)
            ? ImageU::asset(picture, ImageOptions { .height = emptyPictureSize, .width = emptyPictureSize })
            : MaterialIconFont::label(
                MaterialGlyph::notInterested, KitPalette::color(KitPalette::mutedGrey), emptyPictureSize);
        list_->addWidget(image, 0, Qt::AlignHCenter);
        auto* nothing = new PlainLabel(createText("add_mode", "nothing_found"));
        nothing->setObjectName(QStringLiteral("add_mode::nothing_found"));
        nothing->setAlignment(Qt::AlignCenter);
        list_->addWidget(nothing);
        list_->addStretch(1);
        return;
    }
    // The rows' callbacks hold this guard instead of the bare pointer, so a late tap does nothing
    // once the dialog is gone.
    QPointer<CreateModeDialog> self(this);
    for (const Profile& mode : *filtered_) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        line->addWidget(new ModeImageWidget(40, mode));
        auto* name = new PlainLabel(mode.displayName());
        KitTextStyle::boldFace(15, KitPalette::color(KitPalette::darkText)).applyTo(name);
        name->setMinimumWidth(40);
        // The list has no horizontal scroll bar, so a long name must not widen its row. Ignored
        // sets the text's own width aside: the name takes the space left over, down to 40 pixels.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        line->addWidget(
            MaterialIconFont::label(MaterialGlyph::add, KitPalette::color(KitPalette::brandBlue), 24));
        // The callback keeps its own copy of the mode, so it does not depend on filtered_, which
        // the next delivery or search replaces. The id of the copy is made at the tap.
        auto* card = new InkWellT(
            row,
            [self, mode] {
                if (self)
                    self->openWizard(copyOf(mode, self->s_.uuids.v4())).then([] {});
            },
            QStringLiteral("tid_create_mode_dialog_card_") + mode.displayName());
        card->setBorderRadius(12);
        PaintedGround::under(card, KitPalette::color(KitPalette::white), 0);
        list_->addWidget(card);
    }
    list_->addStretch(1);
}

// Takes the mode by value because the coroutine outlives the call that started it.
QCoro::Task<void> CreateModeDialog::openWizard(Profile mode)
{
    QPointer<CreateModeDialog> self(this);
    auto* wizard = new ModeDialog(s_, mode);
    // Shared by the signal handler and this coroutine, so the result can be read after the popup
    // has ended without touching the wizard. It stays empty when nothing was saved; if saved fires
    // more than once, the last one counts.
    auto result = std::make_shared<std::optional<std::pair<QString, QString>>>();
    connect(wizard, &ModeDialog::saved, wizard,
        [result](const QString& id, const QString& name) { *result = std::make_pair(id, name); });
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(this, wizard);
    co_await std::move(showing);
    // The dialog may have been destroyed while the wizard was open; then there is nothing left to
    // report from or to close.
    if (!self)
        co_return;
    // The signal goes out before the close, so its receivers hear it while the dialog is still
    // there.
    if (*result)
        Q_EMIT self->saved((*result)->first, (*result)->second);
    // This runs whether or not something was saved, so leaving the wizard without saving does not
    // lead back to the list.
    BlurredPopup::close(self);
}

} // namespace zentavo

#include "moc_create_mode_dialog.cpp"
