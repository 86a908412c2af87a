/*
 * Builds a text field from an outlined box, a label that rests or floats, a one-line or multi-line
 * editor and a message line below. The text is held by a controller tied to the editor; a change
 * it reports goes to controllerTextChanged, which validates again or drops the old error. Text,
 * focus and error changes end in refreshLook, which works out colours, hint and height and has the
 * box place its parts. One event filter watches the box, its host and the editor for focus, keys,
 * clicks and resizes.
 */
#include "widgets/fields/input_field.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "widgets/fields/error_line_reveal.h"
#include "widgets/fields/focus_node.h"
#include "widgets/fields/formatter_validator.h"
#include "widgets/fields/text_edit_binding.h"
#include "widgets/fields/text_editing_controller.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/advanced_tooltip.h"
#include "widgets/text/help_icon.h"
#include "widgets/text/plain_label.h"

#include <QAbstractTextDocumentLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace zentavo {

namespace input_field_detail {

// A floating label is drawn at 16 * 0.75 = 12 pixels.
constexpr double inputFloatingLabelScale = 0.75;
constexpr double inputBorderRadius = 16;

} // namespace input_field_detail

// Hints steer an on-screen keyboard and do not reject typed characters; the input formatters do
// that.
Qt::InputMethodHints InputField::inputHints(KeyboardType type)
{
    switch (type) {
    case InputField::KeyboardType::number:
        return Qt::ImhDigitsOnly;
    case InputField::KeyboardType::signedDecimal:
        return Qt::ImhFormattedNumbersOnly;
    case InputField::KeyboardType::emailAddress:
        return Qt::ImhEmailCharactersOnly;
    case InputField::KeyboardType::phone:
        return Qt::ImhDialableCharactersOnly;
    case InputField::KeyboardType::url:
        return Qt::ImhUrlCharactersOnly;
    case InputField::KeyboardType::multiline:
        return Qt::ImhMultiLine;
    case InputField::KeyboardType::name:
    case InputField::KeyboardType::text:
        break;
    }
    return Qt::ImhNone;
}

namespace input_field_detail {

// The result is combined with inputHints in buildEditor, so cases without a flag of their own add
// nothing.
Qt::InputMethodHints capitalizationHints(InputField::TextCapitalization capitalization)
{
    switch (capitalization) {
    case InputField::TextCapitalization::none:
        return Qt::ImhNoAutoUppercase;
    case InputField::TextCapitalization::characters:
        return Qt::ImhPreferUppercase;
    case InputField::TextCapitalization::words:
    case InputField::TextCapitalization::sentences:
        break;
    }
    return Qt::ImhNone;
}

} // namespace input_field_detail

using namespace input_field_detail;

// The outlined box: fill and outline painted by the field's state, the prefix, the label,
// the editor and the suffix placed inside the content padding.
class InputField::Frame : public QWidget {
public:
    explicit Frame(InputField* field)
        : QWidget(field)
        , field_(field)
    {
        setObjectName(QStringLiteral("input_frame"));
    }

    // Null while that side is empty. The constructor sets both, place() positions them and
    // refreshLook colours them.
    QWidget* prefix = nullptr;
    QWidget* suffix = nullptr;

    // This height is reserved even while the label rests inside, so the field does not grow when
    // the label starts to float.
    int floatingLabelHeight() const
    {
        if (!field_->label_)
            return 0;
        return QFontMetrics(floatingLabelFont()).height();
    }

    QFont floatingLabelFont() const
    {
        QFont font = field_->label_->font();
        font.setPixelSize(qRound(16 * inputFloatingLabelScale));
        return font;
    }

    // A multi-line editor follows its text between the two limits: with minLines 2 and maxLines 4,
    // one line gives 2, three give 3 and six give 4. Without maxLines it grows with the text. A
    // maxLines below minLines gives way to minLines.
    int editorHeight() const
    {
        const QFontMetrics metrics(field_->editor()->font());
        if (!field_->plainEdit_)
            return metrics.height() + 4;
        const int lines = std::max(1, visualLines());
        int shown = std::max(lines, field_->params_.minLines);
        if (field_->params_.maxLines)
            shown = std::min(shown, std::max(*field_->params_.maxLines, field_->params_.minLines));
        return shown * metrics.lineSpacing() + 8;
    }

    // The layout of a plain text edit reports its height in lines, not pixels, and counts wrapped
    // lines too.
    int visualLines() const
    {
        QPlainTextEdit* edit = field_->plainEdit_;
        return static_cast<int>(std::ceil(edit->document()->documentLayout()->documentSize().height()));
    }

    int naturalHeight() const
    {
        const QMarginsF padding = field_->contentPadding();
        return static_cast<int>(
            std::ceil(padding.top() + floatingLabelHeight() + editorHeight() + padding.bottom()));
    }

    // The side widgets go first because they narrow the room between left and right; label and
    // editor then share what remains.
    void place()
    {
        const QMarginsF padding = field_->contentPadding();
        const QRectF inner = QRectF(rect()).marginsRemoved(padding);
        double left = inner.left();
        double right = inner.right();
        // Each placed widget moves its edge inwards by its width and a gap of 8. A missing or
        // hidden one takes no room.
        const auto placeSide = [&](QWidget* widget, std::optional<int> fixedWidth, bool atStart) {
            if (!widget || widget->isHidden())
                return;
            const int width = fixedWidth.value_or(widget->sizeHint().width());
            const int height = std::min(static_cast<int>(inner.height()), widget->sizeHint().height());
            const int y = qRound(inner.center().y() - height / 2.0);
            if (atStart) {
                widget->setGeometry(qRound(left), y, width, height);
                left += width + 8;
            } else {
                widget->setGeometry(qRound(right) - width, y, width, height);
                right -= width + 8;
            }
        };
        placeSide(prefix, field_->params_.prefixWidth, true);
        placeSide(suffix, field_->params_.suffixWidth, false);
        // At its natural height the box has next to no spare room. With a set height, an inner
        // height of 60, a label of 15 and an editor of 25 leave 20, so the content starts 10
        // lower.
        const int editorH = editorHeight();
        const int labelH = floatingLabelHeight();
        // A fixed height centres label and text in the room left.
        const double top = inner.top() + std::max(0.0, (inner.height() - labelH - editorH) / 2.0);
        const int x = qRound(left);
        const int width = std::max(0, qRound(right - left));
        QWidget* editor = field_->editor();
        editor->setGeometry(x, qRound(top + labelH), width, editorH);
        if (QLabel* label = field_->label_) {
            if (field_->isLabelFloating()) {
                label->setFont(floatingLabelFont());
                label->setGeometry(x, qRound(top), width, labelH);
            } else {
                // Resting inside, the label is centred in the room of label and text.
                QFont font = label->font();
                font.setPixelSize(16);
                label->setFont(font);
                // In a multi-line field the label rests on the first line, where typing starts,
                // and not in the middle of a tall editor.
                const int restingH = field_->plainEdit_ ? QFontMetrics(font).height() + 4 : labelH + editorH;
                label->setGeometry(x, qRound(top), width, restingH);
            }
        }
    }

protected:
    // The border is worked out from the field's state at paint time, so a change of focus or error
    // needs no more than an update().
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        field_->currentBorder().paintFilled(painter, QRectF(rect()), field_->params_.fillColor);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    InputField* field_;
};

// Gives the sideways offset of the shake in pixels at progress t. At t = 0.5 the easing gives
// 0.875, or 6.125 of the total weight 7; the first four pieces use up 6, and the last is 0.125 of
// the way from 6 to 0, which makes 5.25.
double InputField::shakeOffsetAt(double t)
{
    // Five linear pieces, weights 1, 2, 1.5, 1.5, 1, eased out as a whole.
    static const std::array<double, 6> points { 0, -8, 8, -6, 6, 0 };
    static const std::array<double, 5> weights { 1, 2, 1.5, 1.5, 1 };
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
    double at = eased * 7.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // The last piece takes whatever is left, so a rounding error in the subtractions cannot
        // run past the table.
        if (at <= weights[i] || i + 1 == weights.size()) {
            const double f = std::min(at / weights[i], 1.0);
            return points[i] + (points[i + 1] - points[i]) * f;
        }
        at -= weights[i];
    }
    return 0;
}

QMarginsF InputField::defaultContentPadding(bool hasLabel)
{
    // With a label, the box also holds the label's line above the text, so the padding is halved
    // to keep its height near that of a field without one.
    const double vertical = hasLabel ? 7.5 : 15;
    return QMarginsF(12, vertical, 12, vertical);
}

InputField::InputField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , shake_(this, 320, [this](double t) {
        // The offset is stored so that a resize during the shake can put the frame back at the
        // same place. The callback uses frame_, which is set further down, so the shake must not
        // start before that.
        shakeOffset_ = t >= 1.0 ? 0.0 : shakeOffsetAt(t);
        frame_->move(qRound(shakeOffset_), 0);
    })
{
    // A controller that was passed in is borrowed. One made here is a child of the field and is
    // destroyed with it.
    if (params_.controller) {
        controller_ = params_.controller;
    } else {
        controller_ = new TextEditingController(QString(), this);
        ownsController_ = true;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(params_.padding);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The layout manages this host, not the frame inside it, so the shake can move the frame
    // without the layout putting it back.
    shakeHost_ = new QWidget(this);
    shakeHost_->setObjectName(QStringLiteral("input_shake_host"));
    shakeHost_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    shakeHost_->installEventFilter(this);
    frame_ = new Frame(this);
    // Frame takes the field as its parent when built; moving it into the host makes its position
    // relative to the host.
    frame_->setParent(shakeHost_);
    frame_->installEventFilter(this);
    if (params_.mouseCursor)
        frame_->setCursor(*params_.mouseCursor);

    if (params_.label) {
        label_ = new PlainLabel(*params_.label, frame_);
        label_->setObjectName(QStringLiteral("input_label"));
        // A click on the resting label passes through to the editor beneath it.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setFont(KitTextStyle::regular(16, KitPalette::label()).font());
    }
    buildEditor();
    // The label sits over the editor while it shows inside the field.
    if (label_)
        label_->raise();
    if (params_.prefixIcon) {
        params_.prefixIcon->setParent(frame_);
        frame_->prefix = params_.prefixIcon;
    }
    // A suffix wins over a tooltip: the help icon is made when no suffix is given. It is
    // remembered in helpIcon_ so that refreshLook leaves its colours alone.
    if (params_.suffix) {
        params_.suffix->setParent(frame_);
        frame_->suffix = params_.suffix;
    } else if (params_.tooltip) {
        auto* help = makeHelpIcon(*params_.tooltip, frame_);
        helpIcon_ = help;
        frame_->suffix = help;
    }
    // The trailing widget stands beside the host, outside the outline, and so does not shake with
    // the frame.
    row->addWidget(shakeHost_, 1);
    if (params_.trailing)
        row->addWidget(params_.trailing, 0, Qt::AlignVCenter);
    column->addLayout(row);

    errorLabel_ = new PlainLabel(this);
    errorLabel_->setObjectName(QStringLiteral("input_error"));
    errorLabel_->setWordWrap(true);
    const QColor errorColour = params_.errorColor.value_or(KitPalette::color(KitPalette::errorRed));
    (params_.boldError ? KitTextStyle::boldFace(12, errorColour) : KitTextStyle::regular(12, errorColour))
        .applyTo(errorLabel_);
    // Room for two lines of the message: a line spacing of 15 gives a height of 32.
    errorLabel_->setMaximumHeight(errorLabel_->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(errorLabel_);

    // The controller takes `value` first, so creation itself reports nothing.
    controller_->setText(params_.value);
    bindController();
    if (params_.focusNode)
        params_.focusNode->attach(editor());

    // With the mode "always" an error can show as soon as the field exists. validate() calls
    // showError() itself, hence the either-or.
    if (params_.autovalidateMode == AutovalidateMode::always)
        validate();
    else
        showError();
    refreshLook();
    TestableWrapper::wrapTestable(this, params_.id);
}

// A controller made by the field needs no disconnecting, since it goes away as the field's child.
InputField::~InputField()
{
    // The caller's controller stays usable: only the connections to this field go.
    if (controller_ && !ownsController_)
        controller_->disconnect(this);
}

// Creates either edit_ or plainEdit_ and leaves the other null; the rest of the class tells the
// two kinds of field apart by that. It needs frame_ to exist already.
void InputField::buildEditor()
{
    // An absent maxLines means no limit and so needs the multi-line editor. With minLines 1 and
    // maxLines 1 the field gets a line edit.
    const bool multiLine = params_.minLines > 1 || !params_.maxLines || *params_.maxLines > 1;
    Qt::InputMethodHints hints
        = inputHints(params_.keyboardType) | capitalizationHints(params_.textCapitalization);
    if (!params_.enableSuggestions)
        hints |= Qt::ImhNoPredictiveText;
    const KitTextStyle style = textStyle();
    QPalette palette;
    QColor selection = KitPalette::color(KitPalette::accentBlue);
    // The selection is half transparent and selected text keeps its normal colour, so it stays
    // readable.
    selection.setAlpha(128);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, style.color);
    // The editor paints no ground of its own, which lets the fill painted by Frame show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::PlaceholderText, KitPalette::hint());
    QWidget* editor = nullptr;
    if (multiLine) {
        plainEdit_ = new QPlainTextEdit(frame_);
        plainEdit_->setFrameShape(QFrame::NoFrame);
        plainEdit_->setReadOnly(params_.readOnly);
        // Tab moves on to the next widget, as in a one-line field, instead of typing a tab.
        plainEdit_->setTabChangesFocus(true);
        plainEdit_->document()->setDocumentMargin(2);
        // Without a line limit the editor is made as tall as its text, so there is nothing to
        // scroll.
        plainEdit_->setVerticalScrollBarPolicy(
            params_.maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        plainEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QTextOption option = plainEdit_->document()->defaultTextOption();
        option.setAlignment(params_.textAlign);
        plainEdit_->document()->setDefaultTextOption(option);
        // Mouse events of a plain text edit arrive at its viewport, so a filter on the editor
        // alone would miss the clicks.
        plainEdit_->viewport()->installEventFilter(this);
        if (params_.mouseCursor)
            plainEdit_->viewport()->setCursor(*params_.mouseCursor);
        // Fits the height when a paragraph is added or removed. A line that merely wraps leaves
        // the block count as it is; refreshLook takes care of it after the text change.
        connect(plainEdit_, &QPlainTextEdit::blockCountChanged, this, [this] {
            shakeHost_->setFixedHeight(params_.height.value_or(frame_->naturalHeight()));
            frame_->place();
        });
        editor = plainEdit_;
    } else {
        edit_ = new QLineEdit(frame_);
        edit_->setFrame(false);
        edit_->setMaxLength(params_.maxLength);
        edit_->setReadOnly(params_.readOnly);
        edit_->setEchoMode(params_.obscureText ? QLineEdit::Password : QLineEdit::Normal);
        edit_->setAlignment(params_.textAlign | Qt::AlignVCenter);
        // A line edit can carry a validator; a plain text edit cannot, so its formatters go to the
        // binding in bindController.
        if (!params_.inputFormatters.isEmpty())
            FormatterValidator::apply(edit_, params_.inputFormatters);
        if (params_.mouseCursor)
            edit_->setCursor(*params_.mouseCursor);
        // textEdited reports the user's edits and not setText(), so text set by the program does
        // not count as interaction.
        connect(edit_, &QLineEdit::textEdited, this, &InputField::userInteracted);
        // A multi-line field has no counterpart to this, because Return starts a new line there.
        connect(edit_, &QLineEdit::returnPressed, this, [this] {
            if (params_.onFieldSubmitted)
                params_.onFieldSubmitted(text());
        });
        editor = edit_;
    }
    editor->setObjectName(QStringLiteral("input_editor"));
    // Read by its label, else by its hint: the box's texts are painted around the editor, so a
    // screen reader found none of them.
    if (const std::optional<QString>& name = params_.label ? params_.label : params_.hint;
        name && !name->isEmpty())
        editor->setAccessibleName(*name);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor->setInputMethodHints(hints);
    editor->setPalette(palette);
    editor->setFont(style.font());
    editor->setAutoFillBackground(false);
    editor->installEventFilter(this);
}

void InputField::bindController()
{
    // The line edit already enforces formatters and maximum length by itself. For the plain text
    // edit the binding is given both.
    if (edit_)
        new TextEditBinding(controller_, edit_, this);
    else
        new TextEditBinding(controller_, plainEdit_, params_.inputFormatters, params_.maxLength, this);
    // Connected before onChanged, because slots run in the order of connection: when the owner
    // hears of the change, the field's own error is already up to date.
    connect(controller_, &TextEditingController::textChanged, this, &InputField::controllerTextChanged);
    if (params_.onChanged) {
        connect(controller_, &TextEditingController::textChanged, this, [this](const QString& current) {
            // The validator is asked directly, not through error_, so that texts it objects to are
            // held back even when validation while typing is off.
            if (params_.notifyOnlyValid && params_.validator && params_.validator(current))
                return;
            params_.onChanged(current);
        });
    }
}

void InputField::controllerTextChanged()
{
    // Without an error, the note on the length limit may have to go or come; with one, the
    // branches below redo the line.
    if (!error_)
        showLine();
    // With onUserInteraction, text put in by the program raises no error until the user has edited
    // the field.
    if (params_.autovalidateMode == AutovalidateMode::always
        || (params_.autovalidateMode == AutovalidateMode::onUserInteraction && interacted_)) {
        validate();
    } else if (error_) {
        // The message was about the text before this change: it goes with it, and the next
        // validation says whether the new text is right. No new message appears while typing.
        error_.reset();
        showError();
        // showError() has already refreshed the look.
        return;
    }
    refreshLook();
}

void InputField::userInteracted()
{
    interacted_ = true;
}

QString InputField::text() const
{
    return controller_ ? controller_->text() : QString();
}

// Going through the controller makes a text set here take the same path as a typed one, including
// validation and onChanged.
void InputField::setText(const QString& text)
{
    controller_->setText(text);
}

// Null until buildEditor has run. The event filter is installed on the host earlier and may be
// called by then, which its pointer comparisons tolerate.
QWidget* InputField::editor() const
{
    return edit_ ? static_cast<QWidget*>(edit_) : static_cast<QWidget*>(plainEdit_);
}

QWidget* InputField::frame() const
{
    return frame_;
}

// A multi-line editor has no echo mode, so there the wish is merely stored.
void InputField::setObscureText(bool obscure)
{
    params_.obscureText = obscure;
    if (edit_)
        edit_->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

// Takes over the owner's value in a read-only field; an editable one keeps what the user typed.
// The value is compared with the one passed before, not with the text shown.
void InputField::setValue(const QString& value)
{
    if (!params_.readOnly || value == params_.value)
        return;
    params_.value = value;
    // The text changes once control is back in the event loop, so callbacks such as onChanged do
    // not run inside the caller's own update. If the field is destroyed first, Qt drops the call.
    QMetaObject::invokeMethod(
        this, [this, value] { controller_->setText(value); }, Qt::QueuedConnection);
}

QMarginsF InputField::contentPadding() const
{
    return params_.contentPadding.value_or(defaultContentPadding(params_.label.has_value()));
}

// True while the editor has focus or holds text. Frame chooses the label's size and place by this,
// and refreshLook the hint and the label's colour.
bool InputField::isLabelFloating() const
{
    return label_ && (hasEditorFocus() || !text().isEmpty());
}

bool InputField::hasEditorFocus() const
{
    return editor()->hasFocus();
}

KitTextStyle InputField::textStyle() const
{
    if (params_.style)
        return *params_.style;
    // A read-only field that reacts to a tap still serves as a control, so its text is not greyed.
    const bool greyed = params_.readOnly && !params_.onTap;
    return KitTextStyle::regular(16, greyed ? KitPalette::hint() : KitPalette::color(KitPalette::textGrey));
}

// An error outranks focus, and focus outranks rest. A focused read-only field gets the thicker
// line but keeps the resting colour. The errorColor parameter affects the message line, not this
// outline.
CustomInputBorder InputField::currentBorder() const
{
    const bool error = shownError().has_value();
    const bool focused = hasEditorFocus();
    using Side = CustomInputBorder::BorderSide;
    const QColor red = KitPalette::color(KitPalette::errorRed);
    const QColor rest = KitPalette::color(KitPalette::outline);
    if (error)
        return CustomInputBorder(Side { red, focused ? 1.5 : 1.0 }, inputBorderRadius);
    if (focused)
        return CustomInputBorder(
            Side { params_.readOnly ? rest : KitPalette::color(KitPalette::accentBlue), 1.5 },
            inputBorderRadius);
    return CustomInputBorder(Side { rest, 1.0 }, inputBorderRadius);
}

// A read-only field is checked by its own validator; without one the error is cleared and the
// result is true. The result rests on error_ alone, so an errorText set by the owner shows but
// does not make it false.
bool InputField::validate()
{
    const Validator& active = params_.readOnly ? params_.readOnlyValidator : params_.validator;
    error_ = active ? active(text()) : std::nullopt;
    if (error_ && params_.shakeOnError)
        shake_.start();
    showError();
    return !error_;
}

void InputField::save()
{
    // The text is passed on as it stands, without being validated here.
    if (params_.onSaved)
        params_.onSaved(text());
}

// The owner's message is kept apart from error_, so validation does not wipe it. Passing nothing
// brings the validator's message back, if there is one.
void InputField::setErrorText(const std::optional<QString>& errorText)
{
    params_.errorText = errorText;
    showError();
}

std::optional<QString> InputField::shownError() const
{
    return params_.errorText ? params_.errorText : error_;
}

// The text and visibility of the line are set before the reveal is told of it. The note on the
// length limit gets no reveal.
void InputField::showError()
{
    showLine();
    if (shownError())
        ErrorLineReveal::shown(errorLabel_);
    refreshLook();
}

// refusedAtLimit_ remembers the last key press; the other conditions check that the text is still
// full and the editor focused. With a maximum of 4, typing "1234" shows nothing and a fifth digit
// brings the note.
bool InputField::atLengthLimit() const
{
    return refusedAtLimit_ && !params_.readOnly && params_.maxLength > 0 && text().size() >= params_.maxLength
        && hasEditorFocus();
}

void InputField::showLine()
{
    // The line under the field: the error, else (while typing at the limit) that the field
    // takes no more characters, so a cut name is never a surprise.
    const std::optional<QString> shown = shownError();
    const bool limit = !shown && atLengthLimit();
    const QString text = shown ? *shown
        : limit                ? LocKey(QStringLiteral("global"), QStringLiteral("max_text_length"))
                      .countText(qint64(params_.maxLength))
                : QString();
    // The label is shared by error and note, so its colour changes when one replaces the other. It
    // starts in the error colour from the constructor.
    if (limit != showsLimit_) {
        showsLimit_ = limit;
        const QColor colour = limit ? KitPalette::label()
                                    : params_.errorColor.value_or(KitPalette::color(KitPalette::errorRed));
        QPalette palette = errorLabel_->palette();
        palette.setColor(QPalette::WindowText, colour);
        errorLabel_->setPalette(palette);
    }
    if (errorLabel_->text() != text)
        errorLabel_->setText(text);
    // A hidden label takes no room in the column, so a field without a message is shorter.
    errorLabel_->setVisible(shown.has_value() || limit);
}

void InputField::refresh()
{
    refreshLook();
}

// Brings everything visible in line with text, focus and error. It can be called repeatedly, since
// it works out each value afresh.
void InputField::refreshLook()
{
    if (label_) {
        // A label resting inside stands in for the hint and keeps its normal colour even when
        // there is an error.
        const bool redLabel = shownError() && isLabelFloating();
        QPalette palette = label_->palette();
        palette.setColor(
            QPalette::WindowText, redLabel ? KitPalette::color(KitPalette::errorRed) : KitPalette::label());
        label_->setPalette(palette);
    }
    // The hint is withheld while the label rests inside, as both would be drawn in the same place.
    if (edit_)
        edit_->setPlaceholderText(
            label_ && !isLabelFloating() ? QString() : params_.hint.value_or(QString()));
    if (plainEdit_)
        plainEdit_->setPlaceholderText(
            label_ && !isLabelFloating() ? QString() : params_.hint.value_or(QString()));
    const QColor iconColour = shownError() ? KitPalette::color(KitPalette::errorRed)
        : hasEditorFocus()                 ? KitPalette::color(KitPalette::accentBlue)
                                           : KitPalette::label();
    for (QWidget* side : { frame_->prefix, frame_->suffix }) {
        if (!side || side == helpIcon_)
            continue;
        QPalette palette = side->palette();
        // Labels draw with WindowText and buttons with ButtonText, so setting both colours either
        // kind of side widget.
        palette.setColor(QPalette::WindowText, iconColour);
        palette.setColor(QPalette::ButtonText, iconColour);
        side->setPalette(palette);
    }
    const int height = params_.height.value_or(frame_->naturalHeight());
    shakeHost_->setFixedHeight(height);
    // No layout sizes the frame, so it is done here. place() is called as well, because a frame
    // whose size stays the same gets no resize event although the label may have to move.
    frame_->resize(shakeHost_->width(), height);
    frame_->place();
    frame_->update();
}

bool InputField::setTestValue(const QVariant& value)
{
    // Read-only fields refuse the value, as they would refuse typing.
    if (params_.readOnly)
        return false;
    setText(value.toString());
    return true;
}

// Watches the host, the frame, the editor and the viewport of a multi-line editor. Events are
// handed on to the base class, so nothing is swallowed and the editor still handles its keys and
// clicks.
bool InputField::eventFilter(QObject* watched, QEvent* event)
{
    const QWidget* editorWidget = editor();
    const bool onEditor = watched == editorWidget || (plainEdit_ && watched == plainEdit_->viewport());
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == shakeHost_) {
            // The frame follows the host's new size at the current offset, so a resize does not
            // break off a running shake.
            frame_->setGeometry(qRound(shakeOffset_), 0, shakeHost_->width(), shakeHost_->height());
            frame_->place();
        }
        break;
    case QEvent::KeyPress:
        // The note on the limit comes when a character is refused for it, not when a text of
        // just that length (a code, a PIN) is typed.
        if (watched == editorWidget && params_.maxLength > 0 && !params_.readOnly) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A character typed over a selection replaces it and so still fits into a full field.
            const bool selected
                = edit_ ? edit_->hasSelectedText() : (plainEdit_ && plainEdit_->textCursor().hasSelection());
            // The filter sees the key before the editor does, so text() is still the old text.
            // Backspace and arrow keys yield no printable character and clear the flag.
            const bool refused = !key->text().isEmpty() && key->text().at(0).isPrint() && !selected
                && text().size() >= params_.maxLength;
            if (refused != refusedAtLimit_) {
                refusedAtLimit_ = refused;
                showLine();
            }
        }
        // A plain text edit has no textEdited signal, so a key press counts as interaction. It is
        // noted before the text changes, in time for controllerTextChanged.
        if (onEditor && plainEdit_)
            userInteracted();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == editorWidget) {
            // Forgetting the refused key keeps the note from reappearing when the user comes back
            // to a full field.
            if (event->type() == QEvent::FocusOut)
                refusedAtLimit_ = false;
            // Qt has already moved the focus when these events arrive, so both calls see the new
            // state.
            showLine();
            refreshLook();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (onEditor || watched == frame_) {
            // A click on the padding around the text also puts the cursor into an editable field.
            // onTap follows in either case, including for read-only fields.
            if (watched == frame_ && !params_.readOnly)
                editor()->setFocus(Qt::MouseFocusReason);
            if (params_.onTap)
                params_.onTap();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentavo

#include "moc_input_field.cpp"
