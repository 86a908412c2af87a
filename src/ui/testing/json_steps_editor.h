#pragma once

#include "foundation/document_value.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace zentavo {

// The editor of a test's steps as JSON text. It reports the decoded list when it opens and after
// every edit that leaves the text a JSON list; any other text reports nothing (a line under the
// editor says so, and the dialog refuses to save it). While the text is the one it opened with,
// it reports the steps it was given as they are: stored steps may hold kinds JSON writes in
// another form (a time, bytes, a place), which saving unchanged must keep. Steps it cannot write
// as JSON at all (a number that is not finite) open as an empty text that it refuses.
class JsonStepsEditor : public QWidget {
    Q_OBJECT

public:
    explicit JsonStepsEditor(const DocumentList& steps, QWidget* parent = nullptr);

    // The list the text holds; none when it holds no JSON list.
    static std::optional<DocumentList> decode(const QString& text);

    QPlainTextEdit* editor() const { return edit_; }
    bool isValid() const { return valid_; }
    // Reports the current text's list when it holds one (the editor's first report).
    void reportCurrent();

Q_SIGNALS:
    void stepsChanged(const zentavo::DocumentList& steps);

private:
    // The steps the text stands for: the opened ones while it is their text, else its list.
    std::optional<DocumentList> current() const;
    void onTextChanged();

    // The steps it opened with and their text; none when they have no JSON text.
    DocumentList opened_;
    std::optional<QString> openedText_;
    QPlainTextEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
    bool valid_ = true;
};

} // namespace zentavo
