#pragma once

#include "model/app_category.h"
#include "ui/app_categories/app_category_editing.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace zentavo {

class BasicDialogHead;
class PlatformAppLists;
struct AppCategoriesServices;

// The account's always-allowed apps, per platform, on a working copy of the hub's always-allowed
// category read once at opening; saved whole, closing only once stored. Staff move the lists to
// and from a file; a learning card explains the feature. Without such a category the dialog
// says so and offers nothing but its close icon.
class AlwaysAllowedAppCategoryDialog : public QWidget {
    Q_OBJECT

public:
    static inline const QString learningCardId = QStringLiteral("3.4");

    explicit AlwaysAllowedAppCategoryDialog(const AppCategoriesServices& services, QWidget* parent = nullptr);

    const std::optional<AppCategory>& appCategory() const { return appCategory_; }
    PlatformAppLists* lists() const { return lists_; }
    BasicDialogHead* frame() const { return frame_; }
    bool canSave() const;

Q_SIGNALS:
    void saved(const AppCategory& category);

private:
    void change(const AppCategory& category);
    QCoro::Task<void> onSave();
    QCoro::Task<void> importAppCategory();
    QWidget* content();

    const AppCategoriesServices& s_;
    std::optional<AppCategory> appCategory_;
    AppCategoryEditing editing_;
    PlatformAppLists* lists_ = nullptr;
    BasicDialogHead* frame_ = nullptr;
};

} // namespace zentavo
