#pragma once

#include "foundation/value_stream_controller.h"
#include "model/activity.h"
#include "model/avatar.h"
#include "widgets/state/base_state.h"

#include <QStringList>

#include <optional>

class QVBoxLayout;

namespace zentavo {

struct ActivityDialogsServices;
class ProgressButton;
template <class T> class TagsSuggest;

// Edits an activity's tags: removes them, picks the family's known tags or types new ones.
// Closes with a copy of the activity carrying the tags (closedWith); writes nothing. Read-only
// activities show their tags without removal and without "apply".
class ManageActivityTagsDialog : public BaseState {
    Q_OBJECT

public:
    ManageActivityTagsDialog(
        const ActivityDialogsServices& services, Activity activity, QWidget* parent = nullptr);
    ~ManageActivityTagsDialog() override;

    const Activity& workingCopy() const { return activity_; }
    // The known tags offered, in the order read; empty until they arrive, or after a failed read.
    const QStringList& suggestionTags() const { return suggestions_; }
    bool isReadOnly() const;
    TagsSuggest<QString>* field() const { return field_; }
    void onTagsChanged(const QStringList& tags);

    void dispose() override;

Q_SIGNALS:
    void closedWith(std::optional<zentavo::Activity> activity);

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    void finish(std::optional<Activity> result);

    const ActivityDialogsServices& s_;
    Activity activity_;
    std::optional<Avatar> avatar_;
    QStringList suggestions_;
    ValueStreamController<Avatar>::Handle avatarListener_;
    bool listening_ = false;
    bool closed_ = false;
    // What the field was made with, to make it again only when that changes.
    QStringList shownSuggestions_;
    bool shownReadOnly_ = false;

    QVBoxLayout* fieldHost_ = nullptr;
    TagsSuggest<QString>* field_ = nullptr;
    ProgressButton* apply_ = nullptr;
};

} // namespace zentavo
