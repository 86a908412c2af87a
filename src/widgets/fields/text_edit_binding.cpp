/*
 * Passes text and selection both ways between a controller and one editor, either a line edit or a
 * plain-text edit. Editor signals lead to editorChanged, which writes text and selection to the
 * controller in one setValue; the controller's signals lead back to two handlers that touch the
 * editor only where it differs. syncing_ is raised while the binding itself changes the editor, so
 * that the resulting signals are not taken for user edits. In a plain-text editor a changed text
 * is filtered before the controller sees it.
 */
#include "widgets/fields/text_edit_binding.h"

#include "widgets/fields/formatter_validator.h"
#include "widgets/fields/text_editing_controller.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace zentavo {

namespace text_edit_binding_detail {
std::pair<int, int> selectionOf(const QLineEdit* edit)
{
    // QLineEdit gives -1 as the selection start when nothing is selected, so a bare cursor is
    // returned as an empty range: a cursor at 4 gives (4, 4).
    if (edit->hasSelectedText())
        return { edit->selectionStart(), edit->selectionEnd() };
    return { edit->cursorPosition(), edit->cursorPosition() };
}

std::pair<int, int> selectionOf(const QPlainTextEdit* edit)
{
    const QTextCursor cursor = edit->textCursor();
    return { cursor.selectionStart(), cursor.selectionEnd() };
}
} // namespace text_edit_binding_detail

using namespace text_edit_binding_detail;

TextEditBinding::TextEditBinding(TextEditingController* controller, QLineEdit* edit, QObject* parent)
    : QObject(parent)
    , controller_(controller)
    , line_(edit)
{
    syncing_ = true;
    line_->setText(controller_->text());
    syncing_ = false;
    connect(line_, &QLineEdit::textChanged, this, &TextEditBinding::editorChanged);
    connect(line_, &QLineEdit::cursorPositionChanged, this, &TextEditBinding::editorChanged);
    connect(line_, &QLineEdit::selectionChanged, this, &TextEditBinding::editorChanged);
    connectController();
}

TextEditBinding::TextEditBinding(TextEditingController* controller, QPlainTextEdit* edit,
    QList<TextInputFormatter> formatters, int maxLength, QObject* parent)
    : QObject(parent)
    , controller_(controller)
    , plain_(edit)
    , formatters_(std::move(formatters))
    , maxLength_(maxLength)
{
    syncing_ = true;
    plain_->setPlainText(controller_->text());
    lastPlainText_ = controller_->text();
    syncing_ = false;
    connect(plain_, &QPlainTextEdit::textChanged, this, &TextEditBinding::editorChanged);
    connect(plain_, &QPlainTextEdit::cursorPositionChanged, this, &TextEditBinding::editorChanged);
    connect(plain_, &QPlainTextEdit::selectionChanged, this, &TextEditBinding::editorChanged);
    connectController();
}

void TextEditBinding::connectController()
{
    connect(controller_, &TextEditingController::textChanged, this, &TextEditBinding::controllerTextChanged);
    connect(controller_, &TextEditingController::selectionChanged, this,
        &TextEditBinding::controllerSelectionChanged);
}

// One keystroke can raise several of the connected signals; the repeated calls end quietly, as
// setValue emits nothing when text and range are unchanged.
void TextEditBinding::editorChanged()
{
    if (syncing_ || !controller_)
        return;
    if (line_) {
        const auto [start, end] = selectionOf(line_);
        controller_->setValue(line_->text(), start, end);
        return;
    }
    // Filtering may replace the text and move the cursor, so text and selection are read after it.
    filterPlainText();
    const auto [start, end] = selectionOf(plain_);
    controller_->setValue(plain_->toPlainText(), start, end);
}

void TextEditBinding::filterPlainText()
{
    const QString current = plain_->toPlainText();
    if (current == lastPlainText_)
        return;
    QString kept = current;
    // A filter that returns no value rejects the edit, and the last accepted text comes back.
    if (!formatters_.isEmpty())
        kept = FormatterValidator::filter(formatters_, current).value_or(lastPlainText_);
    if (maxLength_ >= 0 && kept.size() > maxLength_)
        kept = kept.left(maxLength_);
    if (kept != current) {
        syncing_ = true;
        // Replacing the whole text puts the cursor at the start, so its position is saved first
        // and cut to the new length: a cursor at 7 in a text cut to 5 characters lands at 5.
        const int position = std::min(plain_->textCursor().position(), static_cast<int>(kept.size()));
        plain_->setPlainText(kept);
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(position);
        plain_->setTextCursor(cursor);
        syncing_ = false;
    }
    lastPlainText_ = kept;
}

void TextEditBinding::controllerTextChanged()
{
    syncing_ = true;
    // When the edit came from this editor the texts already match, and skipping setText keeps the
    // cursor where the user has it.
    if (line_ && line_->text() != controller_->text())
        line_->setText(controller_->text());
    if (plain_ && plain_->toPlainText() != controller_->text())
        plain_->setPlainText(controller_->text());
    // Text set on the controller counts as accepted without filtering; a later rejected edit falls
    // back to it.
    if (plain_)
        lastPlainText_ = controller_->text();
    syncing_ = false;
}

void TextEditBinding::controllerSelectionChanged()
{
    int start = controller_->selectionStart();
    int end = controller_->selectionEnd();
    if (start < 0 || end < 0)
        return;
    if (start > end)
        std::swap(start, end);
    syncing_ = true;
    if (line_ && selectionOf(line_) != std::pair(start, end)) {
        if (start == end)
            line_->setCursorPosition(start);
        else
            line_->setSelection(start, end - start);
    } else if (plain_ && selectionOf(plain_) != std::pair(start, end)) {
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        plain_->setTextCursor(cursor);
    }
    syncing_ = false;
}

} // namespace zentavo

#include "moc_text_edit_binding.cpp"
