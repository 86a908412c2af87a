/*
 * Draws a button whose panel comes from a style sheet and whose visible content is a child widget
 * laid over it. A setter or a press changes params_ or loading_ and calls refresh(), which works
 * out the style, margins, enabled state and text, then has rebuildContent() make the spinner,
 * picture or icon and the label anew. Two flags make up the loading look: params_.isLoading, set
 * from outside, and loading_, held while an asynchronous action started by press() runs. The
 * default content's widgets last only until the next refresh, so fetch them again through the
 * accessors.
 */
#include "widgets/buttons/progress_button.h"

#include "widgets/images/image_u.h"
#include "widgets/state/focus_ring.h"
#include "widgets/state/testable_wrapper.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"
#include "widgets/waiting/spinner_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace zentavo {

namespace {
// The icon's shape in one colour.
QPixmap progressTintedIcon(const QIcon& icon, const QColor& colour, int size)
{
    // An icon without a picture gives a null pixmap, which a painter cannot draw on.
    QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps the pixmap's alpha and replaces its colour, so transparent parts stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

void passProgressTaps(QWidget* widget)
{
    // Mouse events over the widget go to the button beneath, so a click on the icon or label still
    // presses it.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}
} // namespace

ProgressButton::ProgressButton(Params params, QWidget* parent)
    : QPushButton(parent)
    , params_(std::move(params))
    , size_(params_.height.value_or(46))
{
    setFixedHeight(size_);
    if (params_.width)
        setFixedWidth(*params_.width);
    if (params_.tooltip)
        setToolTip(*params_.tooltip);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // Both are adopted here once; later rebuilds only switch their visibility.
    for (QWidget* given : { params_.child, params_.loadingChild }) {
        if (!given)
            continue;
        given->setParent(this);
        passProgressTaps(given);
        layout->addWidget(given);
    }
    connect(this, &QPushButton::clicked, this, &ProgressButton::press);
    // Rounded as the kit's buttons are (a pill at most), seen only while Tab put the focus here.
    FocusRing::attach(this, ButtonStyle {}.radius);
    TestableWrapper::wrapTestable(this, params_.id);
    refresh();
}

// `styles` wins outright; otherwise the two halves are copied separately into the pair's base
// parts, so a missing text style keeps its defaults.
ButtonStylePair ProgressButton::look() const
{
    if (params_.styles)
        return *params_.styles;
    ButtonStylePair pair;
    if (params_.style)
        static_cast<ButtonStyle&>(pair) = *params_.style;
    else {
        // No style at all: the kit's default button.
        pair.padding = std::nullopt;
        // Unset padding and elevation are left for resolved() to fill; refresh() dereferences both
        // without a check.
        pair.elevation = std::nullopt;
        pair.shrinkTapTarget = false;
    }
    if (params_.textStyle)
        static_cast<ButtonTextStyle&>(pair) = *params_.textStyle;
    return pair;
}

double ProgressButton::labelFontSize() const
{
    if (!params_.styles)
        return params_.textStyle ? params_.textStyle->labelSize : ButtonTextStyle().labelSize;
    if (params_.keepFontSize)
        return params_.styles->labelSize;
    // The label shrinks with the button: at height 46 the cap is 46 / 2.875 = 16, so a size of 18
    // becomes 16 and one of 14 stays.
    return std::min(size_ / 2.875, params_.styles->labelSize);
}

QColor ProgressButton::labelColour() const
{
    if (params_.styles)
        return params_.styles->labelColour;
    return params_.textStyle ? params_.textStyle->labelColour : QColor();
}

double ProgressButton::gap() const
{
    // At height 46 this is 46 / 4.6 = 10 px.
    return params_.text ? size_ / 4.6 : 0;
}

void ProgressButton::setLoading(bool loading)
{
    // Changes the outside flag alone: false does not end the loading look while an asynchronous
    // action still runs.
    params_.isLoading = loading;
    refresh();
}

void ProgressButton::setLabel(const QString& text)
{
    params_.text = text;
    refresh();
}

void ProgressButton::setStyles(const ButtonStylePair& styles)
{
    params_.styles = styles;
    refresh();
}

void ProgressButton::setActions(std::function<void()> onPressed, AsyncAction onPressedAsync)
{
    params_.onPressed = std::move(onPressed);
    params_.onPressedAsync = std::move(onPressedAsync);
    refresh();
}

void ProgressButton::refresh()
{
    ButtonStylePair pair = look();
    // Size and radius are adjusted first, as the resolved copy and the sheet are both made from
    // this pair: at height 46 a radius of 40 becomes 23.
    pair.labelSize = labelFontSize();
    // A pill: Qt draws square corners for a radius beyond half the button's height.
    pair.radius = std::min(pair.radius, size_ / 2.0);
    const ButtonStylePair resolved = pair.resolved();
    // Setting a sheet polishes the button and its children again, even when it is the same.
    const QString sheet = pair.styleSheet(false);
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    const QMargins padding = *resolved.padding;
    layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
    setEnabled(params_.onPressed || params_.onPressedAsync);
    ButtonStyles::applyElevation(this, *resolved.elevation);
    // The label stays readable as the button's text; the drawing is the content's.
    const bool loading = isLoadingShown();
    setText(loading ? params_.loadingText.value_or(params_.text.value_or(QString()))
                    : params_.text.value_or(QString()));
    // Comes after setText(), because the new label copies text(), and before the width is set,
    // because sizeHint() measures that label.
    rebuildContent();
    // A width given is the least: a label that needs more (a longer word, another language)
    // widens the button rather than being cut at both ends.
    if (params_.width)
        setFixedWidth(std::max(*params_.width, sizeHint().width()));
}

void ProgressButton::rebuildContent()
{
    const bool loading = isLoadingShown();
    // A button with a child but no loadingChild keeps showing its child while loading, with no
    // spinner.
    QWidget* given = loading && params_.loadingChild ? params_.loadingChild : params_.child;
    if (params_.loadingChild)
        params_.loadingChild->setVisible(given == params_.loadingChild);
    if (params_.child)
        params_.child->setVisible(given == params_.child);
    // deleteLater() leaves the old content alive until the event loop runs, so it is taken out and
    // hidden now; the null pointer keeps the accessors from finding it.
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    if (given)
        return;

    // This style lacks the size cap applied in refresh(), so the font below asks labelFontSize()
    // instead.
    const ButtonStylePair resolved = look().resolved();
    const QColor colour = labelColour().isValid() ? labelColour() : QColor(Qt::white);
    const int iconSize = params_.iconSize;
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("progress_button_content"));
    passProgressTaps(content_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    QWidget* leading = nullptr;
    // While loading, the spinner takes the place of picture and icon; otherwise a picture goes
    // before an icon.
    if (loading) {
        leading = ImageU::customSpinner(params_.spinnerColor.value_or(colour), iconSize, content_);
        leading->setObjectName(QStringLiteral("progress_button_spinner"));
        leading->setFixedSize(iconSize, iconSize);
    } else if (params_.imageAsset) {
        QLabel* image = ImageU::asset(*params_.imageAsset,
            { .fit = ImageFit::contain, .height = iconSize, .width = iconSize }, content_);
        image->setObjectName(QStringLiteral("progress_button_image"));
        image->setFixedSize(iconSize, iconSize);
        leading = image;
    } else if (params_.icon) {
        auto* icon = new PlainLabel(content_);
        icon->setObjectName(QStringLiteral("progress_button_icon"));
        icon->setFixedSize(iconSize, iconSize);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(progressTintedIcon(*params_.icon, colour, iconSize));
        leading = icon;
    } else {
        // A box of no width keeps the row at the icon's height without pushing the label aside.
        leading = new QWidget(content_);
        leading->setObjectName(QStringLiteral("progress_button_empty"));
        leading->setFixedSize(0, iconSize);
    }
    row->addWidget(leading, 0, Qt::AlignVCenter);
    // Only something drawn before the label is set apart from it.
    const int leadingRoom = leading->width() > 0 ? leading->width() + qRound(gap()) : 0;
    if (params_.text) {
        // With a 22 px icon at height 46 the room is 22 + 10 = 32 px: icon and gap before the
        // label, 32 blank px after it.
        if (leadingRoom > 0)
            row->addSpacing(qRound(gap()));
        auto* label = new PlainLabel(text(), content_);
        label->setObjectName(QStringLiteral("progress_button_label"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QFont font(ScriptFaces::inLanguage(resolved.labelFont));
        font.setBold(true);
        // QFont needs a pixel size above 0.
        font.setPixelSize(std::max(1, qRound(labelFontSize())));
        font.setLetterSpacing(QFont::AbsoluteSpacing, resolved.letterSpacing);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("background: transparent; color: %1;")
                                 .arg(resolved.labelColour.name(QColor::HexArgb)));
        // The factor of 1 claims the spare width, so the stretches at the ends take effect only
        // without a label, where they centre the icon.
        row->addWidget(label, 1);
        // As much room after the label as before it: its text lies in the button's middle.
        if (leadingRoom > 0)
            row->addSpacing(leadingRoom);
    }
    row->addStretch();
    static_cast<QHBoxLayout*>(layout())->addWidget(content_);
    // A child made after its parent became visible starts hidden, and a layout leaves hidden
    // widgets out of the size hint that refresh() reads next.
    content_->show();
}

// Found by object name, so the names set in rebuildContent() must match those used here and in the
// accessors below.
SpinnerWidget* ProgressButton::spinner() const
{
    return content_ ? content_->findChild<SpinnerWidget*>(QStringLiteral("progress_button_spinner"))
                    : nullptr;
}

QLabel* ProgressButton::image() const
{
    return content_ ? content_->findChild<QLabel*>(QStringLiteral("progress_button_image")) : nullptr;
}

QLabel* ProgressButton::iconLabel() const
{
    return content_ ? content_->findChild<QLabel*>(QStringLiteral("progress_button_icon")) : nullptr;
}

QLabel* ProgressButton::label() const
{
    return content_ ? content_->findChild<QLabel*>(QStringLiteral("progress_button_label")) : nullptr;
}

QWidget* ProgressButton::emptyBox() const
{
    return content_ ? content_->findChild<QWidget*>(QStringLiteral("progress_button_empty")) : nullptr;
}

QSize ProgressButton::sizeHint() const
{
    QSize content = layout() ? layout()->sizeHint() : QSize();
    // A wrapping label hints at a width of its own choosing, often narrower than its text: the
    // button asks for room to show it on one line.
    if (QLabel* text = label()) {
        // The label's font must be settled before it is measured.
        text->ensurePolished();
        const int oneLine = text->fontMetrics().horizontalAdvance(text->text()) + 1;
        // If one line takes 120 px and the label hints at 80, 40 are added.
        content.rwidth() += std::max(0, oneLine - text->sizeHint().width());
    }
    const int minimum = baseTheme().buttonDefaults().minimumSize.width();
    return QSize(std::max(content.width(), minimum), size_);
}

QSize ProgressButton::minimumSizeHint() const
{
    // A layout may squeeze the button to the theme's minimum width, where the label wraps.
    return QSize(std::min(sizeHint().width(), baseTheme().buttonDefaults().minimumSize.width()), size_);
}

void ProgressButton::paintEvent(QPaintEvent*)
{
    // The panel alone: the content widgets draw the spinner, picture, icon and label.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cleared in the option alone; text() keeps the label.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void ProgressButton::press()
{
    // The button stays enabled while loading, so repeated clicks are stopped here.
    if (isLoadingShown())
        return;
    if (params_.onPressedAsync) {
        // Set before the start, so that an action completing at once is not left marked as
        // loading.
        loading_ = true;
        refresh();
        runAsyncActionFor(this, params_.onPressedAsync, [this](const Outcome<void>& outcome) {
            loading_ = false;
            // Outcome and look are up to date before the signal, so a slot can read lastOutcome().
            lastOutcome_ = outcome;
            refresh();
            Q_EMIT asyncFinished(outcome);
        });
    }
    if (params_.onPressed)
        params_.onPressed();
}

} // namespace zentavo

#include "moc_progress_button.cpp"
