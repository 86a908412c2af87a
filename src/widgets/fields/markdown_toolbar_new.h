#pragma once

#include "widgets/fields/markdown_modal_input_url.h"
#include "widgets/fields/markdown_wrap.h"
#include "widgets/fields/text_editing_controller.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace zentavo {

class ProgressButton;
class SnackBarService;

// The bar under the markdown editor: bold, italic and link on the left, Done on the right.
// Each wrapping first calls the focus hook (the editor keeps editing), then wraps the
// controller's selection in its markers. Link wraps a selection as the address of a link;
// without one it asks for an address in a sheet and inserts the link at the cursor.
class MarkdownToolbarNew : public QWidget {
    Q_OBJECT

public:
    struct Params {
        TextEditingController* internalController = nullptr;
        std::function<void(bool)> focusHook {};
        std::function<void()> onDone {};
        std::optional<QColor> color {};
        // Where the snack bar of an empty address shows; the window's host without one.
        SnackBarService* snackBars = nullptr;
    };

    static constexpr int height = 40;
    static inline const QString boldMarker = QStringLiteral("**");
    static inline const QString italicMarker = QStringLiteral("_");
    static inline const QString linkEnd = QStringLiteral(")");

    explicit MarkdownToolbarNew(Params params, QWidget* parent = nullptr);

    void bold();
    void italic();
    void link();
    // The address the sheet submitted: inserted as a link at the remembered cursor, or, when
    // empty, a snack bar and no change.
    void submitAddress(const QString& address, int selectionStart, int selectionEnd);
    // The address as inserted: "http://" put before it unless it already holds an http or
    // https address.
    static QString withScheme(const QString& address);

    bool hasSelection() const;
    QToolButton* boldButton() const { return bold_; }
    QToolButton* italicButton() const { return italic_; }
    QToolButton* linkButton() const { return link_; }
    ProgressButton* doneButton() const { return done_; }
    // The open address sheet, or nullptr.
    MarkdownModalInputUrl* urlSheet() const { return sheet_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void wrapSelection(const QString& left, const QString& right);
    void apply(const MarkdownWrap::Edit& edit);
    QToolButton* makeButton(const char* key, char16_t glyph, std::function<void()> action);

    Params params_;
    QPointer<TextEditingController> controller_;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* link_ = nullptr;
    ProgressButton* done_ = nullptr;
    QPointer<MarkdownModalInputUrl> sheet_;
};

} // namespace zentavo
