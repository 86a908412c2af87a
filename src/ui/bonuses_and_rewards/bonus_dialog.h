#pragma once

#include "foundation/outcome.h"
#include "model/bonus.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

namespace zentavo {

class InputField;
class ItemEditorFrame;
struct BonusesAndRewardsServices;

// The editor of one bonus, new or stored: name, description, picture and the two percentages
// on a working copy; staff also set the localisation keys. Save runs the opener's write with
// the copy and closes with the saved bonus's map only once it succeeded; a failed write shows
// its error and keeps what was typed. A stored bonus is deleted from here after a
// confirmation; the editor then closes without a result.
class BonusDialog : public QWidget {
    Q_OBJECT

public:
    // The opener's write of the edited copy: the bonuses screen's add or update, the chooser's add.
    using SaveAction = std::function<QCoro::Task<Outcome<void>>(Bonus)>;

    static constexpr int nameMaxLength = 100;
    static constexpr int percentMinimum = -100;
    static constexpr int percentMaximum = 900;

    BonusDialog(
        const BonusesAndRewardsServices& services, Bonus bonus, SaveAction save, QWidget* parent = nullptr);
    ~BonusDialog() override;

    // Opened by name: "saveAction" "add" edits a blank bonus starting now and adds it; "update"
    // with "bonusId" edits that bonus of the hub's list and updates it. Anything else, or an id
    // the hub does not list, makes nothing (logged).
    static std::unique_ptr<BonusDialog> makeNamed(
        const BonusesAndRewardsServices& services, const QVariantMap& arguments);
    // The blank bonus an add starts from: automatic, shown, no duration, no percentages.
    static Bonus blank(std::optional<Timestamp> startAt = std::nullopt);
    // The map a saved bonus is closed with: its id (when stored) and its document's fields.
    static QVariantMap resultMap(const Bonus& bonus);
    // The percentage text of a multiplier shown in a field: "n%".
    static QString percentText(qint64 multiplier);

    const Bonus& bonus() const { return bonus_; }
    bool isEditing() const { return editing_; }
    const QStringList& bonusNames() const { return bonusNames_; }
    ItemEditorFrame* frame() const { return frame_; }
    InputField* nameField() const { return name_; }
    InputField* descriptionField() const { return description_; }
    InputField* tokensField() const { return tokens_; }
    InputField* gemsField() const { return gems_; }

Q_SIGNALS:
    void saved(const Bonus& bonus);

private:
    QWidget* buildBody();
    QWidget* pictureBlock();
    QWidget* percentColumn(bool tokens);
    void setListOfBonuses(const QList<Bonus>& bonuses);
    void change(const Bonus& bonus);
    void refreshMarkers();
    QCoro::Task<Outcome<void>> onSave();
    QCoro::Task<void> onEditPicture();
    QCoro::Task<void> showDeleteDialog();
    void close(std::optional<QVariant> result);

    const BonusesAndRewardsServices& s_;
    const Bonus opened_;
    Bonus bonus_;
    SaveAction save_;
    const bool editing_;
    const bool superAdmin_;
    QStringList bonusNames_;
    bool settingText_ = false;

    ItemEditorFrame* frame_ = nullptr;
    InputField* name_ = nullptr;
    InputField* description_ = nullptr;
    InputField* tokens_ = nullptr;
    InputField* gems_ = nullptr;
    QWidget* nameMarker_ = nullptr;
    QWidget* descriptionMarker_ = nullptr;
    QWidget* picture_ = nullptr;
    QWidget* pictureHolder_ = nullptr;
};

} // namespace zentavo
