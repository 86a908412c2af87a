#pragma once

#include "model/app_category.h"
#include "model/profile.h"
#include "ui/app_categories/app_category_editing.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class BasicDialogHead;
class InputField;
class PlatformAppLists;
struct AppCategoriesServices;

// The editor of one app category, new or stored: its name (35 characters, required), icon
// and per-platform lists on a working copy; staff also set a localisation key and move the
// lists to and from a file. Nothing is written before save but a confirmed delete; save writes
// the whole category, emits saved() and closes only once stored.
class AppCategoryDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int nameMaxLength = 35;

    AppCategoryDialog(const AppCategoriesServices& services, std::optional<AppCategory> category,
        QWidget* parent = nullptr);
    ~AppCategoryDialog() override;

    // The view opened by name with "categoryId" (absent: a new category); an id the hub does not
    // hold gives nothing, logged.
    static std::unique_ptr<AppCategoryDialog> makeNamed(
        const AppCategoriesServices& services, const QVariantMap& arguments);

    const AppCategory& appCategory() const { return appCategory_; }
    const QList<Profile>& blockedIn() const { return blockedIn_; }
    const QList<Profile>& allowedIn() const { return allowedIn_; }
    InputField* nameField() const { return name_; }
    PlatformAppLists* lists() const { return lists_; }
    BasicDialogHead* frame() const { return frame_; }
    // Whether the save button is offered (not while more than 50 iOS apps are chosen).
    bool canSave() const;

    // The modes in which a category is blocked and allowed, in list order.
    static QList<Profile> blockedModes(const QString& categoryId, const QList<Profile>& modes);
    static QList<Profile> allowedModes(const QString& categoryId, const QList<Profile>& modes);

Q_SIGNALS:
    void saved(const AppCategory& category);

private:
    void change(const AppCategory& category);
    void setListOfModes(const QList<Profile>& modes);
    void rebuildModes();
    void refreshSaveButton();
    QCoro::Task<void> onSave();
    QCoro::Task<void> onDeleteAppCategory(AppCategory category);
    QCoro::Task<void> importAppCategory();
    QWidget* localisationBox();

    const AppCategoriesServices& s_;
    std::optional<AppCategory> given_;
    AppCategory appCategory_;
    AppCategoryEditing editing_;
    bool superAdmin_ = false;
    bool settingName_ = false;
    QList<Profile> blockedIn_;
    QList<Profile> allowedIn_;

    BasicDialogHead* frame_ = nullptr;
    InputField* name_ = nullptr;
    QLabel* autoFix_ = nullptr;
    QLabel* localisedValue_ = nullptr;
    PlatformAppLists* lists_ = nullptr;
    QVBoxLayout* modesLayout_ = nullptr;
};

} // namespace zentavo
