#pragma once

#include "foundation/outcome.h"
#include "foundation/timestamp.h"
#include "model/avatar.h"
#include "model/learning_action_enum.h"
#include "model/mode_rule.h"
#include "model/profile.h"
#include "model/session.h"
#include "widgets/buttons/button_styles.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zentavo {

class BasicDialogHeadlessNew;
struct ModeRulesServices;
class MultiDropdownFieldBase;
class RadioWidgetField;

// What the block and access-pass dialogs share: a child, the rule in force being replaced (or
// none), the four durations, the modes offered in session order with the all-modes entry first,
// the selection rule, and the submit. The submit makes the new rule first; only once it is stored
// is the old rule removed (and its removal logged), then the learning card, the log sentence and
// the toast follow. A failure shows an error toast and leaves the dialog open; a custom end at or
// before now and an empty selection are refused with a message and nothing is written.
class TemporaryRuleDialog : public QWidget {
    Q_OBJECT

public:
    // The duration choices: minutes, or the rest of the day, or a custom end.
    static constexpr int thirtyMinutes = 30;
    static constexpr int sixtyMinutes = 60;
    static constexpr int restOfDay = -1;
    static constexpr int custom = -2;

    ~TemporaryRuleDialog() override;

    const Avatar& child() const { return child_; }
    int duration() const { return duration_; }
    // The all-modes entry: id "ALL", named by "all_modes" (page "sessions_page").
    static Profile allModes();
    // The offered modes in their order (none until the modes arrived).
    const std::optional<QList<Profile>>& offered() const { return offered_; }
    const QList<Profile>& selection() const { return selection_; }
    const std::optional<QString>& modeError() const { return modeError_; }
    const std::optional<QString>& customError() const { return customError_; }
    BasicDialogHeadlessNew* frame() const { return frame_; }
    MultiDropdownFieldBase* modeField() const { return modeField_; }

    void setDuration(int duration);
    // The field's selection after the selection rule: ticking the all-modes entry leaves it
    // alone; ticking a mode while it is ticked drops it.
    static QList<Profile> adjustSelection(const QList<Profile>& previous, const QList<Profile>& next);
    void setSelection(const QList<Profile>& selection);

    // The end moment the submit would write.
    QDateTime endMoment() const;
    // The submit of the dialog's button.
    [[nodiscard]] QCoro::Task<Outcome<void>> submit();

    // Orders modes: more of today's sessions first, counted before uncounted, then by name.
    static QList<Profile> sortByUse(QList<Profile> modes, const QHash<QString, int>& counts);

    // The child of "avatarId" and, when "ruleId" names one of the hub's rules, that rule: the
    // arguments of the dialogs opened by name. An unknown child gives nothing (logged); a rule id
    // the hub no longer lists (the block or pass ended meanwhile) gives no rule.
    static std::optional<std::pair<Avatar, std::optional<ModeRule>>> childAndRule(
        const ModeRulesServices& services, const QVariantMap& arguments, const QString& view);

protected:
    struct Look {
        QString page;
        const char* titleKey;
        const char* cardId;
        const char* submitKey;
        ButtonStylePair submitStyle;
        const char* successKey;
        LearningActionEnum learningAction;
        std::optional<QString> allModesRowId;
    };

    TemporaryRuleDialog(const ModeRulesServices& services, Avatar child, std::optional<ModeRule> rule,
        Look look, QWidget* parent);
    // Builds the frame and starts listening; the subclass calls it at the end of its constructor.
    void build();

    // The modes offered before ordering, from all the account's modes.
    virtual QList<Profile> offeredFrom(const QList<Profile>& all) const = 0;
    // The custom end's field.
    virtual QWidget* customField() = 0;
    // A field after the mode field, or none.
    virtual QWidget* extraField() { return nullptr; }
    virtual QDateTime customEnd() const = 0;
    virtual QCoro::Task<Outcome<QString>> create(QStringList modeIds, Timestamp end) = 0;
    // The sentences of the log.
    virtual QString removedText(const QStringList& modeNames) const = 0;
    virtual QString createdText(bool allModes, const QStringList& modeNames, const QDateTime& end) const = 0;
    // A text on this dialog's page.
    QString text(const char* key) const;
    void refreshCustom();

    const ModeRulesServices& s_;
    const std::optional<ModeRule> rule_;

private:
    void setListOfModes(const QList<Profile>& modes);
    void setListOfSessions(const QList<Session>& sessions);
    void sortListOfModes();
    void rebuildModeField();
    void openLearningCard();

    Avatar child_;
    Look look_;
    int duration_ = thirtyMinutes;
    QList<Profile> allModes_;
    std::optional<QList<Profile>> offered_;
    std::optional<QHash<QString, int>> counts_;
    QList<Profile> selection_;
    std::optional<QString> modeError_;
    std::optional<QString> customError_;

    BasicDialogHeadlessNew* frame_ = nullptr;
    QList<RadioWidgetField*> radios_;
    QWidget* customBox_ = nullptr;
    QVBoxLayout* customLayout_ = nullptr;
    QVBoxLayout* modeLayout_ = nullptr;
    MultiDropdownFieldBase* modeField_ = nullptr;
};

} // namespace zentavo
