#pragma once

#include "foundation/error.h"
#include "model/release_note.h"

#include <QWidget>

namespace zentavo {

class FormContainer;
class GlobalDataHolder;

// Edits one release note: its platform, version, build number, preamble, items (one a line)
// and postscript. It writes nothing: a valid save hands the edited note to its caller
// (`saved`) and closes; cancel closes with nothing.
class ReleaseNoteDialog : public QWidget {
    Q_OBJECT

public:
    // The platforms a note or notification is written for: ids 1 to 5, in order.
    static QList<int> platformIds();
    // The items of the field's text: trimmed, then split at every line feed.
    static QStringList itemsOf(const QString& text);

    // What a save answers its frame when the form does not validate (the frame frees its button).
    static Error formRefused();

    explicit ReleaseNoteDialog(ReleaseNote note, QWidget* parent = nullptr);

    const ReleaseNote& note() const { return note_; }
    // Validates the form; when valid, stores the fields into the note, emits it and closes.
    bool saveClicked();

Q_SIGNALS:
    void saved(const zentavo::ReleaseNote& note);

private:
    ReleaseNote note_;
    ReleaseNote::Fields edited_;
    FormContainer* form_ = nullptr;
};

} // namespace zentavo
