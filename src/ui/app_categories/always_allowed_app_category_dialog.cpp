/*
 * Edits the hub's always-allowed category as a working copy, which can also be exported or
 * replaced by an import. Changes made in the app lists and imported categories both go through
 * change(), which stores the new copy, hands it to the lists and shows or hides the Save button.
 * Saving is a coroutine that closes the popup only after the store has accepted the category.
 * Without a category the lists are never created, so the code that uses them first has to know
 * that a category exists.
 */
#include "ui/app_categories/always_allowed_app_category_dialog.h"

#include "foundation/loc_key.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "services/learning_cards_service.h"
#include "ui/app_categories/app_categories_services.h"
#include "widgets/app_lists/platform_app_lists.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/dialogs/basic_dialog_head.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zentavo {

namespace {
constexpr char32_t alwaysAllowedDownloadGlyph = 0xe2c4;
constexpr char32_t alwaysAllowedUploadGlyph = 0xe2c6;

QString alwaysAllowedText(const char* page, const char* key)
{
    return LocKey(QString::fromLatin1(page), QString::fromLatin1(key)).text();
}
} // namespace

AlwaysAllowedAppCategoryDialog::AlwaysAllowedAppCategoryDialog(
    const AppCategoriesServices& services, QWidget* parent)
    : QWidget(parent)
    , s_(services)
    , appCategory_(services.hub.alwaysAllowedAppCategory())
    , editing_(services.appCategories, services.lists.log, QStringLiteral("AlwaysAllowedAppCategoryDialog"))
{
    setObjectName(QStringLiteral("AlwaysAllowedAppCategoryDialog"));
    if (appCategory_)
        appCategory_ = appCategory_->copyWith({});
    QList<DialogRightAction> actions;
    // The export and import handlers dereference the category when tapped, so they may only be
    // offered when there is one.
    if (appCategory_) {
        // Looked up once while the dialog is built. A value that is not known yet counts as false,
        // and a later change does not add the two actions.
        if (s_.holder.isSuperAdmin().currentValue().value_or(false)) {
            // The category is read at the moment of the tap, so the export is given the working
            // copy with its unsaved edits.
            actions.append(DialogRightAction {
                .icon = MaterialIconFont::icon(alwaysAllowedDownloadGlyph, KitPalette::label()),
                .role = DialogRightAction::IconRole::Download,
                .label = alwaysAllowedText("page_settings", "export"),
                .onTap = [this] { editing_.exportCategory(this, *appCategory_).then([] {}); },
            });
            actions.append(DialogRightAction {
                .icon = MaterialIconFont::icon(alwaysAllowedUploadGlyph, KitPalette::label()),
                .role = DialogRightAction::IconRole::Upload,
                .label = alwaysAllowedText("page_settings", "import"),
                .onTap = [this] { importAppCategory().then([] {}); },
            });
        }
        const std::optional<QString> account = s_.holder.accountId().currentValue();
        // The account is only tested for being present; its id is not used. The card has to exist
        // as well, or the action would open steps for a missing card.
        if (account && LearningCardsService::getCardById(learningCardId)) {
            actions.append(DialogRightAction {
                .icon = MaterialIconFont::icon(MaterialGlyph::school, KitPalette::label()),
                .role = DialogRightAction::IconRole::School,
                .label = alwaysAllowedText("parent_learning_cards", "3_4"),
                .onTap =
                    [this] {
                        ScreenOpeners::shared()
                            .openView(this, QStringLiteral("StepsWidget"),
                                { { QStringLiteral("cardId"), learningCardId },
                                    { QStringLiteral("status"), QStringLiteral("ACTIVE") },
                                    { QStringLiteral("startStep"), 0 } },
                                ScreenOpeners::Presentation::modalSheet)
                            .then([](std::optional<QVariant>) {});
                    },
            });
        }
    }
    // content() also sets lists_, so it has to run before change() is called at the end of the
    // constructor.
    BasicDialogHead::Params frame {
        .title = alwaysAllowedText("drawer_mobile", "manage_always_allowed_apps"),
        .child = content(),
        .rightActions = actions,
    };
    if (appCategory_) {
        // onSave() closes the dialog itself once the category is stored, so this outcome does not
        // tell whether storing worked. Nothing captured is used after the await, when the dialog
        // may already be gone.
        frame.onSave = [this]() -> QCoro::Task<Outcome<void>> {
            co_await onSave();
            co_return Outcome<void>::success();
        };
    }
    frame_ = new BasicDialogHead(std::move(frame));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // Has to come last, because change() uses both lists_ and frame_. This first call gives the
    // Save button its initial visibility.
    if (appCategory_)
        change(*appCategory_);
}

QWidget* AlwaysAllowedAppCategoryDialog::content()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    // This early return leaves lists_ null, which is why change() must not be called without a
    // category.
    if (!appCategory_) {
        // Nothing to edit: the account has no always-allowed category yet.
        auto* missing
            = new PlainLabel(alwaysAllowedText("page_app_categories", "always_allowed_category_missing"));
        missing->setObjectName(QStringLiteral("tid_always_allowed_missing"));
        missing->setWordWrap(true);
        missing->setMinimumWidth(420);
        column->addWidget(missing);
        return body;
    }
    column->addWidget(new MarkdownText(MarkdownText::Params {
        .text = alwaysAllowedText("page_app_categories", "always_allowed_apps_dialog_short_description"),
        .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::mutedGrey)),
    }));
    const QColor green = KitPalette::color(KitPalette::switchGreen);
    lists_ = new PlatformAppLists(s_.lists,
        PlatformAppLists::Binding {
            .accent = green,
            .rowIds = { QStringLiteral("tid_manage_ios_apps"), QStringLiteral("tid_manage_android_apps"),
                QStringLiteral("tid_manage_windows_apps"), QStringLiteral("tid_manage_macos_apps") },
            .showIcons = true,
            .iosLimitWarning = true,
        },
        *appCategory_);
    // The lists' copy may predate what was typed since: only its lists are taken.
    connect(lists_, &PlatformAppLists::committed, this, [this](const AppCategory& changed) {
        change(PlatformAppLists::withListsOf(*appCategory_, changed));
    });
    column->addWidget(lists_);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of the body.
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the body's background filling on. With body and
    // viewport both unfilled, what lies behind them shows through.
    body->setAutoFillBackground(false);
    scroll->setMinimumWidth(560);
    scroll->setMinimumHeight(480);
    return scroll;
}

bool AlwaysAllowedAppCategoryDialog::canSave() const
{
    // The order matters: lists_ is null without a category, and the first test keeps it from being
    // dereferenced.
    return appCategory_ && !PlatformAppLists::iosLimitPassed(*appCategory_, lists_->isIosDevices());
}

void AlwaysAllowedAppCategoryDialog::change(const AppCategory& category)
{
    appCategory_ = category;
    // This also runs while the lists are emitting committed, so setCategory() must not emit that
    // signal itself, or the two would call each other without end.
    lists_->setCategory(category);
    // Save is hidden, not disabled, while the iOS limit is passed, and comes back with the first
    // change that gets below it. The frame may have no such button, hence the test.
    if (frame_->saveButton())
        frame_->saveButton()->setVisible(canSave());
}

QCoro::Task<void> AlwaysAllowedAppCategoryDialog::onSave()
{
    // The dialog can be destroyed while the store is working. The pointer then turns null, and no
    // member may be touched after the await.
    QPointer<AlwaysAllowedAppCategoryDialog> self(this);
    // A snapshot: the lists can change the working copy during the await, but the signal below has
    // to carry exactly what was stored.
    const AppCategory category = *appCategory_;
    const bool stored = co_await editing_.save(category);
    // A failed save ends here, with the dialog still open and the edits kept.
    if (!self || !stored)
        co_return;
    Q_EMIT saved(category);
    BlurredPopup::close(this, QVariant(true));
}

QCoro::Task<void> AlwaysAllowedAppCategoryDialog::importAppCategory()
{
    QPointer<AlwaysAllowedAppCategoryDialog> self(this);
    // A result only replaces the working copy, and change() checks the iOS limit for it as for any
    // edit. Without a result the current edits stay as they are.
    const std::optional<AppCategory> imported = co_await editing_.importCategory(this, *appCategory_);
    if (self && imported)
        change(*imported);
}

} // namespace zentavo

#include "moc_always_allowed_app_category_dialog.cpp"
