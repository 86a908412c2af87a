#pragma once

#include "widgets/fields/text_editing_controller.h"
#include "widgets/state/testable.h"
#include "widgets/theme/kit_text_style.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace zentavo {

class MarkdownText;
class MarkdownToolbarNew;
class SnackBarService;

// The form field for names and descriptions that may hold markdown. At rest it shows the
// rendered text in a rounded box with its label; a tap turns it into a multi-line editor with
// the toolbar under it (bold, italic, link, Done). Done goes back to the preview and reports
// the text; every change is reported as it happens. Read-only, it only previews.
class MarkdownFormFieldNew : public QWidget, public Testable {
    Q_OBJECT

public:
    enum class Capitalization { none, sentences, words, characters };

    struct Params {
        std::optional<QString> id {};
        std::optional<QString> label {};
        // The caller's; the field makes its own without one.
        TextEditingController* controller = nullptr;
        std::optional<QString> initialValue {};
        std::optional<QString> hintText {};
        std::optional<QString> errorText {};
        std::function<void(const QString&)> onChanged {};
        std::function<void(const QString&)> onEditingDone {};
        bool readOnly = false;
        std::optional<int> maxLines {};
        std::optional<int> minLines {};
        std::optional<QColor> toolbarColor {};
        std::optional<QColor> fillColor {};
        std::optional<KitTextStyle> previewStyle {};
        std::optional<double> imageHeight {};
        Capitalization textCapitalization = Capitalization::sentences;
        // Where the toolbar's snack bars show; the window's host without one.
        SnackBarService* snackBars = nullptr;
    };

    explicit MarkdownFormFieldNew(Params params, QWidget* parent = nullptr);

    QString text() const;
    TextEditingController* controller() const { return controller_; }
    bool isEditing() const { return editing_; }
    // Preview to editor, as a tap on the preview does; nothing when read-only.
    void startEditing();
    // The toolbar's Done.
    void done();
    void setErrorText(const std::optional<QString>& errorText);

    QWidget* preview() const;
    QPlainTextEdit* editor() const { return editor_; }
    MarkdownToolbarNew* toolbar() const { return toolbar_; }
    QLabel* errorLabel() const { return error_; }
    // The caption on the preview's border (text present) or the placeholder inside (no text).
    QLabel* previewLabel() const { return previewLabel_; }
    bool showsPlaceholder() const;
    QWidget* pencil() const { return pencil_; }
    MarkdownText* previewText() const { return previewText_; }
    // The preview's greatest height: maxLines × 20 + 40 with text and maxLines, else none.
    std::optional<int> previewMaxHeight() const;

    std::optional<QString> testValue() const override { return text(); }
    bool setTestValue(const QVariant& value) override;
    std::optional<QString> testError() const override { return params_.errorText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class PreviewBox;
    class EditorFrame;

    void setEditing(bool editing);
    void rebuildPreview();
    void fitEditor();
    void showState();

    Params params_;
    QPointer<TextEditingController> controller_;
    bool editing_ = false;
    PreviewBox* preview_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    MarkdownText* previewText_ = nullptr;
    QWidget* previewRoom_ = nullptr;
    QWidget* pencil_ = nullptr;
    EditorFrame* editorFrame_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    MarkdownToolbarNew* toolbar_ = nullptr;
    QWidget* errorGap_ = nullptr;
    QLabel* error_ = nullptr;
};

} // namespace zentavo
