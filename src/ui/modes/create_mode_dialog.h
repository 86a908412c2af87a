#pragma once

#include "model/profile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class BasicDialogHead;
class InputField;
class ProgressButton;
class ScreenFrame;
struct ModesServices;

// Starts a new mode: from scratch under the typed name, or as a copy of one of the family's
// modes (found by the search). Either way the wizard opens on top; when it closes this dialog
// closes too, passing on what the wizard saved through saved(). Writes nothing itself.
class CreateModeDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int searchLength = 40;

    explicit CreateModeDialog(const ModesServices& services, QWidget* parent = nullptr);
    ~CreateModeDialog() override;

    // The modes shown, after the search; nothing before the first filtering.
    const std::optional<QList<Profile>>& filtered() const { return filtered_; }
    ProgressButton* addButton() const { return add_; }

    // The modes whose trimmed, lower-cased display name holds the search text lower-cased
    // (not trimmed); all of them for an empty search.
    static QList<Profile> filter(const QList<Profile>& modes, const QString& search);
    // A new mode: the constructor's defaults, the trimmed name and one slot every day from
    // 06:00 to 22:00 named "default".
    static Profile newMode(const QString& id, const QString& search);
    // A copy of a mode under a new id, named after it with " (copy)".
    static Profile copyOf(const Profile& mode, const QString& id);
    // The add button's label for the search text.
    static QString addLabel(const QString& search);

Q_SIGNALS:
    void saved(const QString& id, const QString& displayName);

private:
    void refilter();
    void rebuildList();
    QCoro::Task<void> openWizard(Profile mode);

    const ModesServices& s_;
    QList<Profile> modes_;
    std::optional<QList<Profile>> filtered_;
    InputField* search_ = nullptr;
    ScreenFrame* listFrame_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    ProgressButton* add_ = nullptr;
    BasicDialogHead* frame_ = nullptr;
};

} // namespace zentavo
