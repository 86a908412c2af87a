#include "ui/app_categories/app_category_editing.h"

#include "foundation/document_map.h"
#include "foundation/loc_key.h"
#include "foundation/log_service.h"
#include "foundation/string_extensions.h"
#include "foundation/toast_sink.h"
#include "services/app_category_service.h"
#include "widgets/dialogs/mobile_confirm_dialog.h"
#include "widgets/overlay/widget_extension.h"
#include "widgets/text/markdown_text.h"

#include <QPointer>
#include <QWidget>

namespace zentavo {

namespace {
QString editingGlobalText(const char* key)
{
    return LocKey(QStringLiteral("global"), QString::fromLatin1(key)).text();
}

// The single-button notice of a failed export or import.
QCoro::Task<void> showEditingFailure(QWidget* context, const char* title, const char* message)
{
    auto* dialog = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = editingGlobalText(title),
        .message = editingGlobalText(message),
        .seconds = 10,
        .showCancel = false,
        .showClose = false,
    });
    // Named by a property: the dialog's object name carries its look.
    dialog->setProperty("noticeId", QString::fromLatin1(title));
    QCoro::Task<std::optional<QVariant>> showing = WidgetExtension::showInPopup(context, dialog);
    co_await std::move(showing);
}

DocumentMap editingLogPlace(const char* method, const QString& className)
{
    return DocumentMap { { QStringLiteral("methodName"), QString::fromLatin1(method) },
        { QStringLiteral("className"), className } };
}
} // namespace

AppCategoryEditing::AppCategoryEditing(AppCategoryService& categories, LogService& log, QString className)
    : categories_(categories)
    , log_(log)
    , className_(std::move(className))
{
}

QCoro::Task<bool> AppCategoryEditing::save(AppCategory category)
{
    QCoro::Task<Outcome<void>> writing = categories_.update(category);
    const Outcome<void> written = co_await std::move(writing);
    if (!written.ok()) {
        // The dialog stays open with what the parent chose.
        ToastSink::show(written.error().message(), ToastType::ERROR);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> AppCategoryEditing::confirmAndDelete(QWidget* context, AppCategory category)
{
    QPointer<QWidget> alive(context);
    auto* confirm = new MobileConfirmDialog(MobileConfirmDialog::Params {
        .title = editingGlobalText("delete_app_category_confirm_title"),
        .message = StringExtensions::inject(editingGlobalText("delete_app_category_confirm_message"),
            MarkdownText::escaped(category.displayName())),
        .submitType = ConfirmDialogSubmitType::DELETE,
    });
    confirm->setProperty("noticeId", QStringLiteral("delete_app_category_confirm"));
    QCoro::Task<std::optional<QVariant>> asking = WidgetExtension::showInPopup(context, confirm);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!alive || !answer || !answer->toBool())
        co_return false;
    QCoro::Task<Outcome<void>> removing = categories_.remove(category.id());
    const Outcome<void> removed = co_await std::move(removing);
    if (!removed.ok()) {
        ToastSink::show(removed.error().message(), ToastType::ERROR);
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> AppCategoryEditing::exportCategory(QWidget* context, AppCategory category)
{
    QPointer<QWidget> alive(context);
    QCoro::Task<Outcome<bool>> exporting = categories_.exportBackup(category);
    const Outcome<bool> exported = co_await std::move(exporting);
    if (!alive)
        co_return;
    if (!exported.ok()) {
        log_.error(QStringLiteral("Export app category failed: ") + exported.error().message(),
            editingLogPlace("_exportAppCategory", className_));
        co_await showEditingFailure(context, "export_failed", "export_failed_message");
        co_return;
    }
    if (exported.value())
        ToastSink::show(editingGlobalText("app_category_exported"), ToastType::SUCCESS);
}

QCoro::Task<std::optional<AppCategory>> AppCategoryEditing::importCategory(
    QWidget* context, AppCategory category)
{
    QPointer<QWidget> alive(context);
    QCoro::Task<Outcome<std::optional<AppCategory>>> importing = categories_.importBackup(category);
    const Outcome<std::optional<AppCategory>> imported = co_await std::move(importing);
    if (!alive)
        co_return std::nullopt;
    if (!imported.ok()) {
        log_.error(QStringLiteral("Import app category failed: ") + imported.error().message(),
            editingLogPlace("_importAppCategory", className_));
        co_await showEditingFailure(context, "import_failed", "import_failed_message");
        co_return std::nullopt;
    }
    if (imported.value())
        ToastSink::show(editingGlobalText("app_category_imported"), ToastType::SUCCESS);
    co_return imported.value();
}

} // namespace zentavo
