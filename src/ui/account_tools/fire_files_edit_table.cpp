/*
 * Browses the file storage one folder at a time and runs the actions on its entries. current_ is
 * the open folder, with none for the root; openFolder() sets it, and uploads, new folders and
 * deletions end in reopen(), so the list is read again from the storage and not patched here. The
 * service calls are coroutines that take a guard on the table first and stop if it is gone after a
 * wait. setLoading() swaps list and spinner, and navigate() and the bar's buttons do nothing
 * meanwhile. Loading must therefore be switched off before reopen(), which would otherwise be
 * ignored.
 */
#include "ui/account_tools/fire_files_edit_table.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "services/firebase_file_service.h"
#include "ui/account_tools/account_tools_services.h"
#include "ui/account_tools/fire_files_model.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/actions_dialog.h"
#include "widgets/dialogs/enter_text_dialog.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/lazy_card_grid.h"
#include "widgets/layout/screen_frame.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/overlay/snack_bar_service.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr char32_t filesHomeGlyph = 0xe88a;
constexpr char32_t filesBackGlyph = 0xe5c4;
constexpr char32_t filesRefreshGlyph = 0xe5d5;
constexpr char32_t filesNewFolderGlyph = 0xe2cc;
constexpr char32_t filesUploadGlyph = 0xe2c6;
constexpr char32_t filesFolderGlyph = 0xe2c7;
constexpr char32_t filesFileGlyph = 0xe24d;
constexpr char32_t filesDeleteGlyph = 0xe872;
constexpr int filesButtonSide = 32;
constexpr qint64 filesSnackMs = 4000;

QString filesText(const char* key, const char* page = "page_super_admin")
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}

// Puts the value into the translated text. For a text that takes two values, the result is passed
// through inject() once more, as updateMetaData() does.
QString filesTextWith(const char* key, const QString& value, const char* page = "page_super_admin")
{
    return StringExtensions::inject(filesText(key, page), value);
}

} // namespace

FireFilesEditTable::FireFilesEditTable(const AccountToolsServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , model_(std::make_unique<FireFilesModel>())
{
    setObjectName(QStringLiteral("FireFilesEditTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    // Also creates path_, which openFolder() writes to, so the bar has to exist before the first
    // folder is opened.
    column->addWidget(navigationBar());
    column->addWidget(new Divider({ .margin = 1 }, this));
    auto* body = new ScreenFrame(this);
    frame_ = body;
    frame_->spinner()->setObjectName(QStringLiteral("fire_files_loading"));
    // The list draws from model_ and asks rowAt() for its rows, so new entries are shown by
    // changing the model, not the list. The single column and the fixed height make it a plain
    // list.
    list_ = new LazyCardGrid(
        *model_,
        LazyCardGrid::Layout { .columns = 1, .spacing = 0, .rowHeight = [](int) { return rowHeight; } },
        [this](int row, int width) { return rowAt(row, width); }, body);
    list_->setObjectName(QStringLiteral("fire_files_list"));
    // The list is the frame's content from the start. Later setLoading() only switches between it
    // and the spinner, without passing it again.
    frame_->showContent(list_);
    column->addWidget(body, 1);
}

// Defined here, where FireFilesModel is a complete type, which model_ needs to delete it.
FireFilesEditTable::~FireFilesEditTable() = default;

// Built from the full path and not the name, so that entries of the same name in different folders
// get different ids.
QString FireFilesEditTable::rowId(const FireFile& entry)
{
    return QStringLiteral("full_path_") + entry.fullPath();
}

QString FireFilesEditTable::deleteId(const FireFile& entry)
{
    return QStringLiteral("tid_delete_") + entry.fullPath();
}

// The root has no folder or an empty path, and is shown as "/". This is a text for people; the
// service is given current_ itself.
QString FireFilesEditTable::currentPath() const
{
    return current_ && !current_->fullPath().isEmpty() ? current_->fullPath() : QStringLiteral("/");
}

const QList<FireFile>& FireFilesEditTable::entries() const
{
    return model_->entries();
}

std::optional<FireFile> FireFilesEditTable::backFolder() const
{
    // Each test allows the next one to read further. The root has no way up, and a top folder's
    // parent has an empty path, so both give none, which navigate() takes as the root. From folder
    // b inside folder a the answer is a.
    if (!current_ || !current_->parent() || current_->parent()->fullPath().isEmpty())
        return std::nullopt;
    return FireFile::from(*current_->parent(), true);
}

void FireFilesEditTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget is shown again whenever it comes back from being hidden; the flag limits the
    // automatic first load to the first time.
    if (started_)
        return;
    started_ = true;
    // Right after the first frame, the bucket's root.
    QMetaObject::invokeMethod(
        this, [this] { openFolder(std::nullopt).then([] {}); }, Qt::QueuedConnection);
}

QWidget* FireFilesEditTable::navigationBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // One key gives both the tooltip's text and the end of the button's id, so renaming a key
    // changes the id too.
    const auto button = [this, bar](char32_t glyph, const char* key, std::function<void()> action) {
        return new ZtIconButton(
            ZtIconButton::Params {
                .icon = MaterialIconFont::icon(glyph, KitPalette::color(KitPalette::brandBlue), 22),
                .onPressed =
                    [this, action] {
                        // Tested at the click and not when the bar is built, so one check covers
                        // all five buttons during any operation that sets the flag.
                        if (!loading_)
                            action();
                    },
                .tooltip = filesText(key),
                .iconSize = 22,
                .id = page + QStringLiteral("::") + QString::fromLatin1(key),
            },
            bar);
    };
    row->addWidget(button(filesHomeGlyph, "btn_bucket_home", [this] { navigate(std::nullopt); }));
    // The parent is worked out at the click, from the folder open by then. At the root there is
    // none, so the button just reads the root again.
    row->addWidget(button(filesBackGlyph, "btn_back_parent_folder", [this] { navigate(backFolder()); }));
    path_ = new PlainLabel(QStringLiteral("/"), bar);
    path_->setObjectName(QStringLiteral("tid_fire_files_path"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(path_);
    row->addWidget(path_, 1);
    row->addWidget(button(filesRefreshGlyph, "btn_refresh_folder", [this] { reopen(); }));
    // The button does not wait for the task; createFolder() shows its own messages and errors. The
    // upload button works the same way.
    row->addWidget(button(filesNewFolderGlyph, "btn_create_folder", [this] { createFolder().then([] {}); }));
    row->addWidget(button(filesUploadGlyph, "btn_upload_file", [this] { uploadFile().then([] {}); }));
    return bar;
}

QWidget* FireFilesEditTable::rowAt(int row, int width)
{
    // A row outside the model gives no widget, which also keeps entryAt() from being asked for it.
    if (row < 0 || row >= model_->rowCount())
        return nullptr;
    // A copy, because the callbacks below may run after a new listing has replaced the model's
    // entries.
    const FireFile entry = model_->entryAt(row);
    auto* content = new QWidget;
    content->setFixedSize(width, rowHeight);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(4, 0, 8, 0);
    line->setSpacing(8);
    // A protected entry gets a blank of the button's size in place of the delete button, so that
    // icons and names stay in line. The side of 32 is the icon's 20 with 6 of padding on both
    // sides.
    if (entry.proteced()) {
        auto* blank = new QWidget(content);
        blank->setFixedSize(filesButtonSide, filesButtonSide);
        line->addWidget(blank);
    } else {
        const QPointer<FireFilesEditTable> self(this);
        line->addWidget(new ZtIconButton(
            ZtIconButton::Params {
                .icon = MaterialIconFont::icon(filesDeleteGlyph, KitPalette::color(KitPalette::red), 20),
                .onPressed =
                    [self, entry] {
                        if (self)
                            self->remove(entry).then([] {});
                    },
                .tooltip = filesText("delete", "global"),
                .iconSize = 20,
                .id = deleteId(entry),
                .padding = QMargins(6, 6, 6, 6),
            },
            content));
    }
    line->addWidget(MaterialIconFont::label(entry.isFolder() ? filesFolderGlyph : filesFileGlyph,
        KitPalette::color(entry.isFolder() ? KitPalette::amber : KitPalette::labelGrey), 22, content));
    auto* name = new PlainLabel(entry.name(), content);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    line->addWidget(name, 1);
    const QPointer<FireFilesEditTable> self(this);
    // The whole row is wrapped in the clickable area, so a click beside the name opens the entry
    // as well.
    auto* well = new InkWellT(
        content,
        [self, entry] {
            if (self)
                self->onClick(entry);
        },
        rowId(entry));
    well->setHoverColor(KitPalette::color(KitPalette::brandBlue, 0.06));
    well->setCursor(Qt::PointingHandCursor);
    return well;
}

void FireFilesEditTable::setLoading(bool loading)
{
    loading_ = loading;
    if (loading)
        frame_->showLoading();
    else
        frame_->showContent();
}

// Ends an operation that went wrong: the list comes back first, then the error's text is shown.
// Callers return right after it, and the folder is not read again.
void FireFilesEditTable::failed(const Error& error)
{
    setLoading(false);
    showSnack(error.message());
}

// The loading test is here and not in openFolder(), so later openings go through this method; the
// first one, from showEvent(), calls openFolder() directly.
void FireFilesEditTable::navigate(std::optional<FireFile> entry)
{
    if (loading_)
        return;
    openFolder(std::move(entry)).then([] {});
}

void FireFilesEditTable::reopen()
{
    // The folder is passed by value, so openFolder() can assign current_ anew while it works on
    // its own copy.
    navigate(current_);
}

QCoro::Task<void> FireFilesEditTable::openFolder(std::optional<FireFile> entry)
{
    // A file is turned away before anything changes: the path, the list and the loading state stay
    // as they are.
    if (entry && !entry->isFolder())
        co_return;
    // The root's own entry (the way up from a top folder) is the root.
    if (entry && entry->fullPath().isEmpty())
        entry.reset();
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    // Set before the path is written, because currentPath() reads it.
    current_ = entry;
    path_->setText(currentPath());
    setLoading(true);
    const Outcome<QList<FireFile>> listing = co_await files.listFolder(entry);
    if (!self)
        co_return;
    if (!listing) {
        failed(listing.error());
    } else {
        // The new entries are in the model before the spinner goes, so the old folder's rows do
        // not flash up under the new path.
        model_->setEntries(listing.value());
        setLoading(false);
    }
    // Sent after a failed listing as well as a good one, but not when the entry was a file or the
    // table is gone.
    Q_EMIT listed();
}

void FireFilesEditTable::onClick(const FireFile& entry)
{
    if (entry.isFolder()) {
        navigate(entry);
        return;
    }
    // From here on the entry is a file. The dialog's actions may run much later, so each holds a
    // guard on the table and its own copy of the entry.
    const QPointer<FireFilesEditTable> self(this);
    auto* dialog = new ActionsDialog(filesTextWith("title_path_x", entry.fullPath()),
        {
            { filesText("update_metadata"),
                [self, entry] {
                    if (self)
                        self->updateMetaData(entry).then([] {});
                } },
            { filesText("btn_get_public_url"),
                [self, entry] {
                    if (self)
                        self->copyPublicLink(entry).then([] {});
                } },
            { filesText("delete", "global"),
                [self, entry] {
                    if (self)
                        self->remove(entry).then([] {});
                } },
        });
    dialog->showConfirmDialog(this);
}

QCoro::Task<void> FireFilesEditTable::uploadFile()
{
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    // The service reports through three callbacks: a failure with its text, the start with the
    // file's name, and the end with the name. Each tests the guard for itself, since it can be
    // called while this coroutine is waiting.
    const Outcome<void> uploaded = co_await files.uploadToFolder(
        current_,
        [self](const QString& text) {
            if (!self)
                return;
            self->showSnack(filesTextWith("snackbar_upload_file_error", text));
            self->setLoading(false);
        },
        [self](const QString& name) {
            if (!self)
                return;
            self->setLoading(true);
            self->showSnack(filesTextWith("snackbar_uploading_file", name));
        },
        [self](const QString& name) {
            if (!self)
                return;
            self->showSnack(filesTextWith("snackbar_upload_file", name));
            // Has to come before reopen(), which goes through navigate() and would return at once
            // while loading is on.
            self->setLoading(false);
            self->reopen();
        });
    // The outcome is not used here; what the user sees comes from the callbacks above.
    static_cast<void>(uploaded);
}

QCoro::Task<void> FireFilesEditTable::createFolder()
{
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    // Stays empty unless the dialog hands over a text, which is how a closed dialog is told from
    // an entered name. The callback may hold a reference to it because both live in the
    // coroutine's frame until the dialog is done.
    std::optional<QString> name;
    EnterTextDialog dialog([&name](const QString& text) { name = text; },
        filesTextWith("title_create_folder_at_x", currentPath()), QString());
    co_await dialog.show(this);
    if (!self || !name)
        co_return;
    setLoading(true);
    showSnack(filesTextWith("snackbar_folder_x_creating", *name));
    const Outcome<void> created = co_await files.createFolder(current_, *name);
    if (!self)
        co_return;
    // After a failure the method ends without reopen(), since there is no new folder to show.
    if (!created) {
        failed(created.error());
        co_return;
    }
    showSnack(filesTextWith("snackbar_folder_x_created", *name));
    setLoading(false);
    reopen();
}

// Takes the file by value: a coroutine keeps its parameters' copies across the waits, while a
// reference could outlast the caller's object.
QCoro::Task<void> FireFilesEditTable::updateMetaData(FireFile file)
{
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    setLoading(true);
    const Outcome<StorageObjectMetadata> current = co_await files.readMetadata(file);
    if (!self)
        co_return;
    // Loading ends before the result is looked at, so the list is back behind the dialog, which
    // may stay open for long.
    setLoading(false);
    if (!current) {
        failed(current.error());
        co_return;
    }
    std::optional<QString> type;
    // Opens with the present content type filled in, which is why the metadata is read first.
    EnterTextDialog dialog([&type](const QString& text) { type = text; },
        filesTextWith("enter_content_type_x", file.name()), current.value().contentType);
    co_await dialog.show(this);
    if (!self || !type)
        co_return;
    setLoading(true);
    showSnack(filesText("updating_content_type"));
    const Outcome<StorageObjectMetadata> changed = co_await files.setContentType(file, *type);
    if (!self)
        co_return;
    if (!changed) {
        failed(changed.error());
        co_return;
    }
    setLoading(false);
    // The text has two places: the inner call fills in the file's name, the outer one the new
    // type, for example "a.png" and then "image/png". There is no reopen(), as a row shows only
    // the name and the kind of entry.
    showSnack(StringExtensions::inject(filesTextWith("updated_content_type_x_x", file.name()), *type));
}

// Leaves the list in view while it waits and tells its progress by messages alone.
QCoro::Task<void> FireFilesEditTable::copyPublicLink(FireFile file)
{
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    showSnack(filesText("snackbar_preparing_public_url"));
    const Outcome<QString> address = co_await file.getDownloadUrl();
    if (!self)
        co_return;
    if (!address) {
        failed(address.error());
        co_return;
    }
    // The address goes through the file service's conversion first, so the clipboard gets the
    // converted form and not the one the storage returned.
    QGuiApplication::clipboard()->setText(files.googleUrlToZentavo(address.value()));
    showSnack(filesText("snackbar_public_url_copied"));
}

QCoro::Task<void> FireFilesEditTable::remove(FireFile entry)
{
    // Tested here too, because the dialog in onClick() offers deletion for every file, while
    // rowAt() only leaves out the button.
    if (entry.proteced())
        co_return;
    const QPointer<FireFilesEditTable> self(this);
    FirebaseFileService& files = s_.files;
    // A folder gets the delayed kind of confirmation and a file the plain one. The seconds are
    // passed in both cases.
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = filesTextWith("delete_confirmation_title", entry.name(), "app_constants"),
        .message = filesTextWith("title_path_x", entry.fullPath()),
        .submitType
        = entry.isFolder() ? ConfirmDialogSubmitType::DELETE_DELAY : ConfirmDialogSubmitType::DELETE,
        .seconds = folderCountdownSeconds,
    });
    const bool confirmed = co_await MobileConfirmDialog::showConfirmDialog(this, dialog, {});
    if (!self || !confirmed)
        co_return;
    setLoading(true);
    showSnack(
        filesTextWith(entry.isFolder() ? "snackbar_deleting_folder_x" : "snackbar_deleting_x", entry.name()));
    Outcome<void> removed;
    // Folders and files have separate calls in the service, so the kind of entry decides here, as
    // it did for the confirmation and the message.
    if (entry.isFolder())
        removed = co_await files.deleteFolder(entry);
    else
        removed = co_await files.remove(entry);
    if (!self)
        co_return;
    if (!removed) {
        failed(removed.error());
        co_return;
    }
    showSnack(filesTextWith("snackbar_x_deleted", entry.name()));
    setLoading(false);
    reopen();
}

void FireFilesEditTable::showSnack(const QString& text)
{
    // Only one message at a time: the earlier one is taken off its host, hidden at once and
    // deleted later by the event loop. So "deleting" gives way to "deleted" without waiting for
    // its 4000 milliseconds to pass.
    if (snack_) {
        if (OverlayHost* host = OverlayHost::of(snack_))
            host->remove(snack_);
        snack_->hide();
        snack_->deleteLater();
    }
    snack_ = SnackBarService::showSnackBar(OverlayHost::ensure(this),
        SnackBarService::SnackBar {
            .text = text,
            .background = KitPalette::color(KitPalette::navy, 0.92),
            .foreground = KitPalette::color(KitPalette::white),
            .durationMs = filesSnackMs,
        });
}

} // namespace zentavo

#include "moc_fire_files_edit_table.cpp"
