#pragma once

#include "model/app_category.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace zentavo {

class AppCategoryService;
class LogService;

// What the two app category dialogs do alike with their working copy: save it, and move its
// five lists to and from a backup file. `className` names the dialog in the log.
class AppCategoryEditing {
public:
    AppCategoryEditing(AppCategoryService& categories, LogService& log, QString className);

    // Writes the category; a failure is shown as an error toast. True when stored.
    [[nodiscard]] QCoro::Task<bool> save(AppCategory category);
    // Asks, then removes the stored category; a failure is shown as an error toast. True when
    // removed.
    [[nodiscard]] QCoro::Task<bool> confirmAndDelete(QWidget* context, AppCategory category);
    // Offers the lists as a file: a toast once saved, the "export_failed" dialog on an error.
    QCoro::Task<void> exportCategory(QWidget* context, AppCategory category);
    // The category with the lists of the file the user picks, none when nothing was picked
    // or the file was refused (then the "import_failed" dialog has said so).
    [[nodiscard]] QCoro::Task<std::optional<AppCategory>> importCategory(
        QWidget* context, AppCategory category);

private:
    AppCategoryService& categories_;
    LogService& log_;
    QString className_;
};

} // namespace zentavo
