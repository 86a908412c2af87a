/*
 * Edits an activity's checklist on a working copy of its rows and closes with a changed Activity
 * on save, or with nothing on cancel. postInit() loads the entries into the rows model and follows
 * the selected avatar, whose rights decide what can be edited. Row controls change the model
 * alone; its signals ask for a rebuild, and build() then replaces the row widgets from the model.
 * Because widgets are short-lived, their callbacks find an entry by its key, while positions serve
 * for naming and dragging. activity_ itself is never altered.
 */
#include "ui/activities/dialogs/manage_activity_checklist_dialog.h"

#include "foundation/loc_key.h"
#include "hub/selected_dependencies_service.h"
#include "ui/activities/activity_dialogs_services.h"
#include "ui/activities/dialogs/activity_dialog_head.h"
#include "ui/activities/dialogs/checklist_rows_model.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {

const QString checklistPage = QStringLiteral("manage_checklist_view");
constexpr char32_t checklistThumbUp = 0xe8dc;
constexpr char32_t checklistThumbDown = 0xe8db;
constexpr char32_t checklistDelete = 0xe872;
constexpr char32_t checklistDragHandle = 0xe25d;

QString checklistText(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).text();
}

constexpr int checklistRowHeight = 44;

QString checklistId(const QString& page, const char* key)
{
    return LocKey(page, QString::fromLatin1(key)).joinedKey();
}

} // namespace

// Builds the frame and connects the model, which is still empty here; the entries follow in
// postInit(). Only their number is used now, to give the list its starting height.
ManageActivityChecklistDialog::ManageActivityChecklistDialog(
    const ActivityDialogsServices& services, Activity activity, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , activity_(std::move(activity))
    , rows_(std::make_unique<ChecklistRowsModel>())
{
    setObjectName(QStringLiteral("ManageActivityChecklistDialog"));
    PaintedGround::under(this, KitPalette::color(KitPalette::white), 16);
    setMinimumWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    ActivityDialogHead::addTo(column, checklistText(checklistPage, "title"),
        QStringLiteral("manage_checklist_close"), [this] { finish(std::nullopt); });
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("manage_checklist_rows"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // primaryScreen() is null when no screen is connected; a height of 800 is assumed then.
    const QScreen* screen = QGuiApplication::primaryScreen();
    scroll_->setMaximumHeight(
        static_cast<int>((screen ? screen->availableGeometry().height() : 800) * rowsHeightShare));
    rowsHost_ = new QWidget;
    rowsColumn_ = new QVBoxLayout(rowsHost_);
    rowsColumn_->setContentsMargins(0, 4, 0, 4);
    rowsColumn_->setSpacing(4);
    // This stretch stays the last item of the column and keeps the rows at the top. build() relies
    // on it: rows are inserted before it, and clearing stops when it is the one item left.
    rowsColumn_->addStretch(1);
    scroll_->setWidget(rowsHost_);
    // Room for the given rows from the start: the sheet takes its height when it opens.
    fitRows(static_cast<int>(activity_.instance().checklist().size()));
    scroll_->viewport()->setAutoFillBackground(false);
    rowsHost_->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(4);
    addRow->addWidget(
        MaterialIconFont::label(MaterialGlyph::add, KitPalette::color(KitPalette::linkBlue), 20));
    auto* addText = new PlainLabel(checklistText(checklistPage, "add_item"));
    KitTextStyle::boldFace(15, KitPalette::color(KitPalette::linkBlue)).applyTo(addText);
    addRow->addWidget(addText);
    addRow->addStretch(1);
    auto* addBox = new QWidget;
    addBox->setLayout(addRow);
    addLink_ = new InkWellT(
        addBox,
        [this] {
            // Remembered for the rebuild that follows the append, since the new row's text field
            // doesn't exist before then.
            focusAdded_ = true;
            rows_->append();
        },
        checklistId(checklistPage, "add_item"));
    addLink_->setObjectName(checklistId(checklistPage, "add_item"));
    addLink_->setCursor(Qt::PointingHandCursor);
    column->addWidget(addLink_);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new ProgressButton(ProgressButton::Params {
        .id = checklistId(QStringLiteral("global"), "cancel"),
        .onPressed = [this] { finish(std::nullopt); },
        .styles = ButtonStyles::SECONDARY(),
        .text = checklistText(QStringLiteral("global"), "cancel"),
    });
    cancel->setObjectName(checklistId(QStringLiteral("global"), "cancel"));
    buttons->addWidget(cancel, 1);
    save_ = new ProgressButton(ProgressButton::Params {
        .id = checklistId(QStringLiteral("global"), "save"),
        .onPressed = [this] { finish(edited()); },
        .styles = ButtonStyles::PRIMARY(),
        .text = checklistText(QStringLiteral("global"), "save"),
    });
    save_->setObjectName(checklistId(QStringLiteral("global"), "save"));
    buttons->addWidget(save_, 1);
    column->addLayout(buttons);
    // Every change of the rows shows on the next turn: a row's own button may have asked it.
    const auto changed = [this] { updState(); };
    // Connected before postInit() fills the model, so that the first load is heard like any later
    // change.
    connect(rows_.get(), &QAbstractItemModel::modelReset, this, changed);
    connect(rows_.get(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows_.get(), &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows_.get(), &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows_.get(), &QAbstractItemModel::dataChanged, this, changed);
}

ManageActivityChecklistDialog::~ManageActivityChecklistDialog()
{
    dispose();
}

// May run twice, by way of the destructor. listening_ makes sure that the listener is removed
// once, and only if postInit() had registered it.
void ManageActivityChecklistDialog::dispose()
{
    if (listening_) {
        s_.hub.streams().selectedAvatar.removeListener(avatarListener_);
        listening_ = false;
    }
    BaseState::dispose();
}

QCoro::Task<void> ManageActivityChecklistDialog::postInit()
{
    listening_ = true;
    // Stays subscribed while the dialog is open, as another selected avatar can change the outcome
    // of isReadOnly() and with it which controls the rows have.
    avatarListener_
        = s_.hub.streams().selectedAvatar.listen(this, [this](const std::optional<Avatar>& avatar) {
              avatar_ = avatar;
              updState();
          });
    rows_->setEntries(activity_.instance().checklist());
    co_return;
}

// Counts at least one row, so an empty list still gets 1 * 44 + 8 = 52 pixels, and three rows get
// 140. The upper bound is read from scroll_, so its maximum height has to be set before the first
// call.
void ManageActivityChecklistDialog::fitRows(int rows)
{
    // The list grows with its rows up to its largest height, and only then scrolls: a sheet
    // that kept the height it opened with showed two rows at a time.
    scroll_->setMinimumHeight(std::min(std::max(rows, 1) * checklistRowHeight + 8, scroll_->maximumHeight()));
}

// Worked out anew on each call from the role and the current avatar_, which is empty until the
// stream has delivered one; null is passed in that case.
bool ManageActivityChecklistDialog::isReadOnly() const
{
    return activity_.readOnlyProperty(isManager(), avatar_ ? &*avatar_ : nullptr);
}

bool ManageActivityChecklistDialog::isApproved() const
{
    return activity_.status() == ActivityStatusEnum::approved;
}

// Checks the rights itself, because a drag handle is left out only for read-only rows: an approved
// activity can still show handles, and a drop there has to change nothing.
void ManageActivityChecklistDialog::dropRow(int from, int to)
{
    if (isReadOnly() || isApproved())
        return;
    rows_->move(from, to);
}

// Makes a copy with the model's entries in place of the checklist and the id kept. Since activity_
// is left alone, cancelling needs no undo.
Activity ManageActivityChecklistDialog::edited() const
{
    return activity_.copyWith(Activity::Changes {
        .id = activity_.id(),
        .instance = activity_.instance().copyWith({ .checklist = rows_->entries() }),
    });
}

void ManageActivityChecklistDialog::build()
{
    // The two states lock different things. Read-only removes the handles, delete buttons and add
    // link and blocks typing, but leaves the thumbs and the save button. Approved turns off the
    // thumbs and hides the save button.
    const bool readOnly = isReadOnly();
    const bool approved = isApproved();
    // takeAt() only detaches an item, so the widget and the item are both deleted by hand. With
    // three rows the count starts at 4 and three are taken, leaving the stretch. The widgets die
    // at once, which is why a row's own handler must go through updState() and not call build()
    // directly.
    while (rowsColumn_->count() > 1) {
        QLayoutItem* item = rowsColumn_->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int row = 0; row < rows_->rowCount(); ++row)
        rowsColumn_->insertWidget(row, rowWidget(row, readOnly));
    fitRows(rows_->rowCount());
    if (focusAdded_ && rows_->rowCount() > 0) {
        // Has to match the object name given in rowWidget(): with three rows the added one is
        // "tid_add_item_2".
        const QString last = QStringLiteral("tid_add_item_") + QString::number(rows_->rowCount() - 1);
        if (auto* added = rowsHost_->findChild<QLineEdit*>(last)) {
            focusAfterBuild(added);
            // Scrolled into view once laid out, below the rows already there.
            QMetaObject::invokeMethod(
                scroll_,
                [scroll = scroll_, shown = QPointer<QLineEdit>(added)] {
                    // Another rebuild may have deleted the field before this queued call runs.
                    if (shown)
                        scroll->ensureWidgetVisible(shown);
                },
                Qt::QueuedConnection);
        }
    }
    // Cleared even if nothing was focused, so that a later rebuild for another reason doesn't move
    // the focus.
    focusAdded_ = false;
    addLink_->setVisible(!readOnly);
    save_->setVisible(!approved);
}

// Makes the widgets for one entry. Handlers capture the key by value, since they outlive this call
// and a position may no longer fit once rows are moved or removed.
QWidget* ManageActivityChecklistDialog::rowWidget(int row, bool readOnly)
{
    const Check& check = rows_->rowAt(row);
    const QString key = check.rowKey();
    const bool approved = isApproved();
    const QString position = QString::number(row);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("checklist_row_") + key);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    if (!readOnly) {
        QLabel* handle
            = MaterialIconFont::label(checklistDragHandle, KitPalette::color(KitPalette::mutedGrey), 22);
        handle->setObjectName(QStringLiteral("checklist_handle_") + position);
        handle->setCursor(Qt::OpenHandCursor);
        // Marks the label as a drag handle for eventFilter() and tells it the row. The number
        // stays right because handles are made again with each rebuild.
        handle->setProperty("row", row);
        handle->installEventFilter(this);
        line->addWidget(handle);
    }
    auto thumb = [&](bool up) {
        const std::optional<bool>& mark = check.value();
        // The mark has three states. An unset one equals neither true nor false, so both thumbs
        // are grey; true colours the upper thumb green, false the lower one orange.
        const bool on = mark == up;
        const QColor colour = on ? KitPalette::color(up ? KitPalette::switchGreen : KitPalette::orange)
                                 : KitPalette::color(KitPalette::mutedGrey);
        const QString id
            = up ? QStringLiteral("tid_thumb_up_") + key : QStringLiteral("tid_thumb_down") + key;
        // Left empty for an approved activity, so the button gets no action.
        std::function<void()> tap;
        if (!approved) {
            tap = [this, key, up] {
                if (up)
                    rows_->thumbUp(key);
                else
                    rows_->thumbDown(key);
            };
        }
        auto* button
            = new InkWellT(MaterialIconFont::label(up ? checklistThumbUp : checklistThumbDown, colour, 22),
                std::move(tap), id);
        button->setObjectName(id);
        button->setProperty("marked", on);
        button->setBorderRadius(12);
        return button;
    };
    line->addWidget(thumb(true));
    line->addWidget(thumb(false));
    auto* text = new QLineEdit(rows_->textAt(row));
    text->setObjectName(QStringLiteral("tid_add_item_") + position);
    text->setProperty("key", QStringLiteral("checklist_text_") + key);
    text->setPlaceholderText(checklistText(checklistPage, "add_item"));
    text->setFrame(false);
    // On the row's ground: a frameless line edit fills only its palette's base.
    QPalette clear = text->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    text->setPalette(clear);
    text->setReadOnly(readOnly);
    KitTextStyle::regular(15, KitPalette::color(KitPalette::darkText)).applyTo(text);
    // textEdited fires for the user's typing and not for text set by code, so only real edits
    // reach the model.
    connect(text, &QLineEdit::textEdited, this,
        [this, key](const QString& typed) { rows_->setText(key, typed); });
    line->addWidget(text, 1);
    if (!readOnly) {
        // The handler below looks the row up by key at the moment of the press, not when the
        // button is made.
        const QString id = QStringLiteral("tid_add_item_close_") + position;
        auto* remove = new ZtIconButton(ZtIconButton::Params {
            .icon = MaterialIconFont::icon(checklistDelete, KitPalette::color(KitPalette::mutedGrey)),
            .onPressed = [this, key] { rows_->remove(rows_->rowOf(key)); },
            .iconSize = 20,
            .id = id,
        });
        remove->setObjectName(id);
        line->addWidget(remove);
    }
    return box;
}

// Turns a press and a release on a handle into one move; there is no feedback in between. Both
// events are consumed, and everything else goes to the base class.
bool ManageActivityChecklistDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* handle = qobject_cast<QWidget*>(watched);
    if (handle && handle->property("row").isValid()) {
        if (event->type() == QEvent::MouseButtonPress) {
            dragFrom_ = handle->property("row").toInt();
            return true;
        }
        // Qt sends the release to the widget that was pressed, wherever the pointer is by then, so
        // the target has to be found from the position. dragFrom_ is -1 when no drag is under way.
        if (event->type() == QEvent::MouseButtonRelease && dragFrom_ >= 0) {
            // The drop position is the row under the pointer, counted in the rows' column.
            const QPoint at
                = rowsHost_->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            int to = rows_->rowCount() - 1;
            // Takes the first row whose bottom edge lies below the pointer. With boxes 44 high, 4
            // apart and starting at y = 4, the bottoms are 47 and 95, so y = 60 gives row 1. A
            // pointer above the list gives row 0, and one below it keeps the last row set
            // beforehand.
            for (int row = 0; row < rows_->rowCount(); ++row) {
                const QWidget* box = rowsColumn_->itemAt(row)->widget();
                if (box && at.y() < box->geometry().bottom()) {
                    to = row;
                    break;
                }
            }
            const int from = dragFrom_;
            dragFrom_ = -1;
            dropRow(from, to);
            return true;
        }
    }
    return BaseState::eventFilter(watched, event);
}

// Save, cancel and the close button all end here. closed_ is set first, so a slot that calls back
// in has no effect; the same result then goes to the signal and to whoever awaits the popup.
void ManageActivityChecklistDialog::finish(std::optional<Activity> result)
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closedWith(result);
    BlurredPopup::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result)) : std::nullopt);
}

} // namespace zentavo

#include "moc_manage_activity_checklist_dialog.cpp"
