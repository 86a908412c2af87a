/*
 * Shows one text in two forms, a rendered preview and a plain editor with a toolbar, which take
 * turns being visible in one column. The controller holds the text: the editor is bound to it, the
 * toolbar edits through it, and its change signal informs the caller and refreshes the preview.
 * editing_ selects the form, setEditing changes it and showState applies it to the widgets. While
 * the editor is open the preview is left stale, and it is rebuilt on the way back.
 */
#include "widgets/fields/markdown_form_field_new.h"

#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/markdown_toolbar_new.h"
#include "widgets/fields/text_edit_binding.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/awesome_icons.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace markdown_form_field_detail {
constexpr int previewMinHeight = 44;
constexpr double previewRadius = 16;
constexpr double editorRadius = 12;

KitTextStyle defaultPreviewStyle()
{
    return KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText));
}
} // namespace markdown_form_field_detail

using namespace markdown_form_field_detail;

// The preview: the rendered text in a rounded box, with the label on its top edge (or inside as
// a placeholder while there is no text) and, unless read-only, a pencil in the corner.
class MarkdownFormFieldNew::PreviewBox : public QWidget {
public:
    explicit PreviewBox(MarkdownFormFieldNew* field)
        : QWidget(field)
        , field_(field)
    {
        setObjectName(QStringLiteral("markdown_preview"));
    }

    // Positions the label and the pencil by hand, since neither is in the layout. It runs on every
    // resize and at the end of rebuildPreview, because the label's size changes with its font and
    // margins.
    void place()
    {
        if (QLabel* label = field_->previewLabel_) {
            label->adjustSize();
            // With text, the label is centred on y = 9, next to the box's top edge at 9.5: a label
            // 16 high goes to y = 1. Without text it moves down inside the box, where the text
            // would start.
            if (field_->showsPlaceholder())
                label->move(14, 20);
            else
                label->move(7, 9 - label->height() / 2);
            // A rebuild adds a new child, which stacks above its older siblings, so the label has
            // to be raised over it again.
            label->raise();
        }
        // Measured from the lower right corner: in a preview of 200 by 60, the 18 pixel pencil
        // lands at (174, 20).
        if (QWidget* pencil = field_->pencil_)
            pencil->move(width() - 8 - pencil->width(), height() - 22 - pencil->height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixels put the 1 pixel outline on whole pixels. The 9 above leave room for the
        // label that straddles the edge, and the 8 below keep the box clear of what follows.
        const QRectF box = QRectF(rect()).adjusted(0.5, 9.5, -0.5, -8.5);
        painter.setPen(QPen(KitPalette::color(KitPalette::softOutline), 1));
        painter.setBrush(field_->params_.fillColor.value_or(KitPalette::color(KitPalette::white)));
        painter.drawRoundedRect(box, previewRadius, previewRadius);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the left press makes this widget receive the matching release. Presses of
        // other buttons are ignored here and travel on to the parent.
        event->setAccepted(event->button() == Qt::LeftButton);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall within the widget, so a press can be called off by dragging out
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            field_->startEditing();
    }

private:
    MarkdownFormFieldNew* field_;
};

// The editor's outline: top corners rounded, bottom corners square, so the toolbar closes it.
class MarkdownFormFieldNew::EditorFrame : public QWidget {
public:
    explicit EditorFrame(MarkdownFormFieldNew* field)
        : QWidget(field)
        , field_(field)
    {
        setObjectName(QStringLiteral("markdown_editor_frame"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The frame is constructed before the editor, hence the null check. The focus is read at
        // paint time, and eventFilter asks for the repaint when it changes.
        const bool focused = field_->editor_ && field_->editor_->hasFocus();
        const double width = focused ? 1.5 : 1.0;
        const QColor colour = focused && !field_->params_.readOnly
            ? KitPalette::color(KitPalette::accentBlue)
            : KitPalette::color(KitPalette::softOutline);
        // The box is inset by half the pen on three sides so the stroke is not clipped. The bottom
        // has no inset, so the side lines run right down to the toolbar.
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, 0);
        QPainterPath path;
        path.moveTo(box.bottomLeft());
        path.lineTo(box.left(), box.top() + editorRadius);
        path.quadTo(box.topLeft(), QPointF(box.left() + editorRadius, box.top()));
        path.lineTo(box.right() - editorRadius, box.top());
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + editorRadius));
        path.lineTo(box.bottomRight());
        // Only the fill uses a closed copy. The stroke follows the open path, so no line is drawn
        // along the bottom where the toolbar joins on.
        QPainterPath fill = path;
        fill.closeSubpath();
        painter.fillPath(fill, field_->params_.fillColor.value_or(KitPalette::color(KitPalette::white)));
        painter.setPen(QPen(colour, width));
        painter.drawPath(path);
    }

private:
    MarkdownFormFieldNew* field_;
};

MarkdownFormFieldNew::MarkdownFormFieldNew(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    // A caller's controller keeps its own parent and may be destroyed before this field, which is
    // why the member is a QPointer. The field's own controller is its child and goes with it.
    if (params_.controller)
        controller_ = params_.controller;
    else
        controller_ = new TextEditingController(QString(), this);
    // Set before the signal is connected, so the initial value is not reported through onChanged.
    // It also replaces whatever text a caller's controller already held.
    if (params_.initialValue)
        controller_->setValue(*params_.initialValue, -1, -1);
    connect(controller_, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (params_.onChanged)
            params_.onChanged(text);
        // During editing the preview is hidden, so rendering the markdown on each keystroke would
        // be wasted. setEditing catches up when the editor closes.
        if (!editing_)
            rebuildPreview();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    preview_ = new PreviewBox(this);
    preview_->setCursor(params_.readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto* previewLayout = new QVBoxLayout(preview_);
    previewLayout->setContentsMargins(10, 20, 10, 20);
    if (params_.label) {
        previewLabel_ = new PlainLabel(*params_.label, preview_);
        previewLabel_->setObjectName(QStringLiteral("markdown_preview_label"));
        // The label lies over the preview box, so it has to let the mouse through for a tap on it
        // to open the editor. The pencil and the rendered text do the same.
        previewLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!params_.readOnly) {
        auto* pencil = new PlainLabel(preview_);
        pencil->setObjectName(QStringLiteral("markdown_preview_pencil"));
        pencil->setPixmap(
            AwesomeIcons::pixmap(AwesomeIcons::Pencil, KitPalette::color(KitPalette::pencilGrey), 18));
        pencil->setFixedSize(18, 18);
        pencil->setAttribute(Qt::WA_TransparentForMouseEvents);
        pencil_ = pencil;
    }
    column->addWidget(preview_);

    editorFrame_ = new EditorFrame(this);
    auto* editorLayout = new QVBoxLayout(editorFrame_);
    editorLayout->setContentsMargins(10, 8, 10, 8);
    editorLayout->setSpacing(2);
    if (params_.label) {
        auto* label = new PlainLabel(*params_.label, editorFrame_);
        label->setObjectName(QStringLiteral("markdown_editor_label"));
        KitTextStyle::regular(12, KitPalette::label()).applyTo(label);
        editorLayout->addWidget(label);
    }
    editor_ = new QPlainTextEdit(editorFrame_);
    editor_->setObjectName(QStringLiteral("markdown_editor"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setReadOnly(params_.readOnly);
    editor_->setTabChangesFocus(true);
    editor_->setPlaceholderText(params_.hintText.value_or(QString()));
    KitTextStyle::regular(16, KitPalette::color(KitPalette::darkText)).applyTo(editor_);
    QPalette palette = editor_->palette();
    // A transparent base lets the fill painted by EditorFrame show through, including a custom
    // fillColor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, KitPalette::hint());
    editor_->setPalette(palette);
    Qt::InputMethodHints hints = Qt::ImhNoPredictiveText;
    // Only none and characters add a hint. For sentences and words the keyboard is left to its own
    // default.
    if (params_.textCapitalization == Capitalization::none)
        hints |= Qt::ImhNoAutoUppercase;
    else if (params_.textCapitalization == Capitalization::characters)
        hints |= Qt::ImhPreferUppercase;
    editor_->setInputMethodHints(hints);
    editor_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without maxLines, fitEditor makes the editor as tall as its text, so there is nothing to
    // scroll.
    editor_->setVerticalScrollBarPolicy(params_.maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { fitEditor(); });
    editor_->installEventFilter(this);
    // No member holds the binding. Being a child of this field keeps it alive as long as the
    // field.
    new TextEditBinding(controller_, editor_, {}, -1, this);
    editorLayout->addWidget(editor_);
    column->addWidget(editorFrame_);

    // The toolbar works on the same controller as the editor, so its edits reach the editor
    // through the binding and the caller through textChanged.
    toolbar_ = new MarkdownToolbarNew(MarkdownToolbarNew::Params {
                                          .internalController = controller_,
                                          .focusHook = [this](bool editing) { setEditing(editing); },
                                          .onDone = [this] { done(); },
                                          .color = params_.toolbarColor,
                                          .snackBars = params_.snackBars,
                                      },
        this);
    column->addWidget(toolbar_);

    errorGap_ = new QWidget(this);
    errorGap_->setFixedHeight(5);
    column->addWidget(errorGap_);
    error_ = new PlainLabel(this);
    error_->setObjectName(QStringLiteral("markdown_error"));
    error_->setWordWrap(true);
    error_->setContentsMargins(10, 0, 0, 0);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::editorError)).applyTo(error_);
    column->addWidget(error_);

    // These calls use the preview, the frame, the toolbar, the error line and the editor, so they
    // must stay after all of them are created.
    rebuildPreview();
    showState();
    fitEditor();
    // The field takes the focus in its preview (Tab, or a screen that gives the focus back after
    // building the field again) and opens its editor with it.
    if (!params_.readOnly)
        setFocusPolicy(Qt::StrongFocus);
    TestableWrapper::wrapTestable(this, params_.id);
}

void MarkdownFormFieldNew::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Shift+Tab out of the open editor lands here first: it goes on to what is before the field.
    if (event->reason() == Qt::BacktabFocusReason && editing_) {
        focusPreviousChild();
        return;
    }
    // The field itself has no use for the focus: startEditing shows the editor and passes the
    // focus on to it. For a read-only field it does nothing.
    startEditing();
}

QWidget* MarkdownFormFieldNew::preview() const
{
    return preview_;
}

QString MarkdownFormFieldNew::text() const
{
    // Once a caller's controller is destroyed the field reads as empty instead of following a
    // dangling pointer.
    return controller_ ? controller_->text() : QString();
}

bool MarkdownFormFieldNew::showsPlaceholder() const
{
    return text().isEmpty();
}

std::optional<int> MarkdownFormFieldNew::previewMaxHeight() const
{
    if (text().isEmpty() || !params_.maxLines)
        return std::nullopt;
    // The 40 matches the preview layout's top and bottom margins of 20 each. With maxLines 3 the
    // limit is 100 pixels.
    return *params_.maxLines * 20 + 40;
}

void MarkdownFormFieldNew::startEditing()
{
    if (params_.readOnly)
        return;
    setEditing(true);
    // The focus comes after setEditing, because the editor is hidden until showState has run and a
    // hidden widget cannot take the focus at once.
    editor_->setFocus(Qt::MouseFocusReason);
}

void MarkdownFormFieldNew::setEditing(bool editing)
{
    // The toolbar calls in here before every edit, mostly with the editor already open, so an
    // unchanged state must cost nothing.
    if (editing == editing_)
        return;
    editing_ = editing;
    // The text may have changed while the preview was left alone, so it is rendered again before
    // showState reveals it.
    if (!editing_)
        rebuildPreview();
    showState();
}

void MarkdownFormFieldNew::done()
{
    // This is a toggle: called while the preview shows, it opens the editor instead. onEditingDone
    // is called only on the way back to the preview.
    const bool nowEditing = !editing_;
    // The focus leaves first: hiding the editor and its toolbar while they hold it would hand it
    // on along the chain, back to this field, which opens its editor when it gets the focus.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    setEditing(nowEditing);
    if (!nowEditing && params_.onEditingDone)
        params_.onEditingDone(text());
}

void MarkdownFormFieldNew::setErrorText(const std::optional<QString>& errorText)
{
    params_.errorText = errorText;
    showState();
}

void MarkdownFormFieldNew::fitEditor()
{
    // As many lines as the text takes, from minLines (1 when not given) to maxLines.
    const int lines = std::max(
        1, static_cast<int>(std::ceil(editor_->document()->documentLayout()->documentSize().height())));
    // A plain text edit's layout gives its document height in lines, not pixels, with wrapped
    // lines counted. With minLines 2 and maxLines 5, a text of 1 line shows 2 and a text of 8
    // lines shows 5.
    int shown = std::max(lines, params_.minLines.value_or(1));
    // minLines wins when the two limits conflict: minLines 4 with maxLines 2 gives 4 lines.
    if (params_.maxLines)
        shown = std::min(shown, std::max(*params_.maxLines, params_.minLines.value_or(1)));
    editor_->setFixedHeight(shown * editor_->fontMetrics().lineSpacing() + 12);
}

void MarkdownFormFieldNew::rebuildPreview()
{
    // At most one of the two is set, as each rebuild creates either the text or the empty room.
    // Hiding takes the old widget out of the layout at once, while its deletion waits for the
    // event loop, because a rebuild can be running inside an event handler.
    for (QWidget* old : { static_cast<QWidget*>(previewText_), previewRoom_ }) {
        if (!old)
            continue;
        old->hide();
        old->deleteLater();
    }
    // Cleared right away so that previewText() cannot return a widget that is due for deletion.
    previewText_ = nullptr;
    previewRoom_ = nullptr;
    const QString current = text();
    if (current.isEmpty()) {
        // An empty text still takes a line, so the placeholder sits inside the box.
        auto* room = new QWidget(preview_);
        room->setFixedHeight(
            QFontMetrics(params_.previewStyle.value_or(defaultPreviewStyle()).font()).lineSpacing());
        room->setAttribute(Qt::WA_TransparentForMouseEvents);
        previewRoom_ = room;
        preview_->layout()->addWidget(room);
    } else {
        previewText_ = new MarkdownText(
            MarkdownText::Params {
                .text = current,
                .style = params_.previewStyle.value_or(defaultPreviewStyle()),
                .imageHeight = params_.imageHeight,
            },
            preview_);
        previewText_->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview_->layout()->addWidget(previewText_);
    }
    if (previewLabel_) {
        const bool placeholder = current.isEmpty();
        previewLabel_->setContentsMargins(placeholder ? 0 : 4, 0, placeholder ? 0 : 4, 0);
        KitTextStyle::regular(placeholder ? 16 : 12, placeholder ? KitPalette::hint() : KitPalette::label())
            .applyTo(previewLabel_);
        if (placeholder) {
            previewLabel_->setAutoFillBackground(false);
            previewLabel_->setStyleSheet(QString());
        } else {
            // The label sits across the box's top line, so with text it needs a background of its
            // own to cover the line behind the letters.
            previewLabel_->setStyleSheet(
                QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
                    .arg(KitPalette::color(KitPalette::captionTop).name(),
                        KitPalette::color(KitPalette::white).name()));
        }
    }
    preview_->setMinimumHeight(previewMinHeight);
    // QWIDGETSIZE_MAX lifts a limit set by an earlier rebuild, for instance when the text has
    // since been emptied.
    preview_->setMaximumHeight(previewMaxHeight().value_or(QWIDGETSIZE_MAX));
    // Must come last, since the label's new font and margins decide its size and therefore its
    // position.
    preview_->place();
}

void MarkdownFormFieldNew::showState()
{
    // Read-only overrides editing_, so the editor and toolbar stay hidden even if done() has
    // switched the flag on.
    const bool editing = editing_ && !params_.readOnly;
    preview_->setVisible(!editing);
    editorFrame_->setVisible(editing);
    toolbar_->setVisible(editing);
    // The gap is needed only under the toolbar. The preview already leaves about 8 pixels free
    // below its box.
    errorGap_->setVisible(editing && params_.errorText.has_value());
    error_->setText(params_.errorText.value_or(QString()));
    error_->setVisible(params_.errorText.has_value());
    if (params_.errorText)
        ErrorLineReveal::shown(error_);
}

bool MarkdownFormFieldNew::setTestValue(const QVariant& value)
{
    if (!controller_)
        return false;
    // Writing through the controller sends the value along the same path as any other edit,
    // instead of changing the editor alone.
    controller_->setValue(value.toString(), -1, -1);
    return true;
}

bool MarkdownFormFieldNew::eventFilter(QObject* watched, QEvent* event)
{
    // EditorFrame draws its outline by the editor's focus but gets no focus event itself, so it is
    // repainted from here. The event is only observed and still reaches the editor.
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        editorFrame_->update();
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_markdown_form_field_new.cpp"
