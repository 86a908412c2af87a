/*
 * Keeps the pages of a screen in a stacked layout and pairs the shown page with a State value.
 * After construction every switch made here goes through turnTo(), so state() and current() change
 * together. The loading page exists from the start, the content comes from the caller, and the
 * empty and error pages are built on first use.
 */
#include "widgets/layout/screen_frame.h"

#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/waiting/spinner_widget.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace zentavo {

namespace {

constexpr double errorTextSize = 14;

// A page that holds its one widget in its middle.
QWidget* centring(QWidget* parent, QVBoxLayout** column)
{
    // The page has a parent at once but is not in the stack yet; the caller adds its widget to
    // `column` and the page to the stack.
    auto* page = new QWidget(parent);
    *column = new QVBoxLayout(page);
    return page;
}

} // namespace

ScreenFrame::ScreenFrame(QWidget* parent)
    : QWidget(parent)
{
    pages_ = new QStackedLayout(this);

    QVBoxLayout* loadingColumn = nullptr;
    loadingPage_ = centring(this, &loadingColumn);
    spinner_ = new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), spinnerSize, loadingPage_);
    loadingColumn->addWidget(spinner_, 0, Qt::AlignCenter);
    pages_->addWidget(loadingPage_);

    pages_->setCurrentWidget(loadingPage_);
}

ScreenFrame* ScreenFrame::filling(QWidget* screen)
{
    auto* fill = new QVBoxLayout(screen);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    auto* frame = new ScreenFrame(screen);
    fill->addWidget(frame);
    return frame;
}

QWidget* ScreenFrame::current() const
{
    return pages_->currentWidget();
}

void ScreenFrame::showLoading()
{
    turnTo(loadingPage_, State::loading);
}

void ScreenFrame::addContent(QWidget* content)
{
    content_ = content;
    // indexOf() gives -1 for a widget that is not in the stack, so content given a second time is
    // not added twice.
    if (pages_->indexOf(content) < 0)
        pages_->addWidget(content);
}

void ScreenFrame::showContent(QWidget* content)
{
    addContent(content);
    turnTo(content, State::content);
}

void ScreenFrame::showContent()
{
    // The pointer turns null when the content is deleted elsewhere; the frame then stays on the
    // page it shows.
    if (content_)
        turnTo(content_, State::content);
}

void ScreenFrame::removeContent(QWidget* content)
{
    // Forgotten here, so that showContent() without an argument does not bring back a widget that
    // was taken out.
    if (content == content_)
        content_ = nullptr;
    // Asked before the removal, because removeWidget() can make another page the current one.
    const bool shown = pages_->currentWidget() == content;
    pages_->removeWidget(content);
    if (shown)
        showLoading();
}

void ScreenFrame::showEmpty(QWidget* empty)
{
    if (!emptyPage_) {
        QVBoxLayout* emptyColumn = nullptr;
        emptyPage_ = centring(this, &emptyColumn);
        pages_->addWidget(emptyPage_);
    }
    if (empty != empty_) {
        empty_ = empty;
        static_cast<QVBoxLayout*>(emptyPage_->layout())->addWidget(empty, 0, Qt::AlignCenter);
    }
    // Earlier empty widgets stay on the page as hidden children. The search stops at direct
    // children, since a deeper one would also hide the parts inside `empty`.
    for (QWidget* each : emptyPage_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        each->setVisible(each == empty);
    turnTo(emptyPage_, State::empty);
}

void ScreenFrame::showError(const QString& message)
{
    if (!errorPage_) {
        QVBoxLayout* errorColumn = nullptr;
        errorPage_ = centring(this, &errorColumn);
        errorLabel_ = new PlainLabel(errorPage_);
        errorLabel_->setObjectName(QStringLiteral("screen_frame_error"));
        errorLabel_->setWordWrap(true);
        errorLabel_->setAlignment(Qt::AlignCenter);
        KitTextStyle::regular(errorTextSize, KitPalette::color(KitPalette::errorRed)).applyTo(errorLabel_);
        errorColumn->addWidget(errorLabel_, 0, Qt::AlignCenter);
        pages_->addWidget(errorPage_);
    }
    // The label is made once; later errors replace its text.
    errorLabel_->setText(message);
    turnTo(errorPage_, State::error);
}

void ScreenFrame::turnTo(QWidget* page, State state)
{
    state_ = state;
    pages_->setCurrentWidget(page);
}

} // namespace zentavo

#include "moc_screen_frame.cpp"
