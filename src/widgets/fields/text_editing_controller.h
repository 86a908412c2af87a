#pragma once

#include <QObject>
#include <QString>

namespace zentavo {

// The text of a field and its selection, kept apart from the field so that its owner can read
// and set them, and keep them after the field is gone. A field bound to a controller shows
// its text and writes every edit back. The selection is a range of positions in the text; a
// cursor is an empty range; -1 on both ends means no valid selection.
class TextEditingController : public QObject {
    Q_OBJECT

public:
    explicit TextEditingController(QString text = {}, QObject* parent = nullptr);

    const QString& text() const { return text_; }
    // Replaces the text and puts the cursor at its end.
    void setText(const QString& text);
    int selectionStart() const { return start_; }
    int selectionEnd() const { return end_; }
    bool hasValidSelection() const { return start_ >= 0 && end_ >= 0; }
    // The range, each end clamped to the text; start after end is kept as given.
    void setSelection(int start, int end);
    void clearSelection() { setSelection(-1, -1); }
    // Text and selection at once: one textChanged (when the text changed) and one
    // selectionChanged.
    void setValue(const QString& text, int selectionStart, int selectionEnd);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString& text);
    void selectionChanged();

private:
    QString text_;
    int start_ = -1;
    int end_ = -1;
};

} // namespace zentavo
