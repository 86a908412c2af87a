/*
 * Shows a text either as a plain label or, if it holds markdown marks, in a read-only browser
 * view. The constructor chooses one of the two, then fills, styles and aligns the document in that
 * order. Pictures start from the view's layout: it asks for an address, gets a spinner, and a
 * queued load later replaces the spinner with a picture, GIF frames or empty room. The map of
 * pictures by address holds the state of each load and is shared by all these steps. Link clicks
 * travel from the view to tapLink().
 */
#include "widgets/text/markdown_text.h"

#include "widgets/images/network_image_source.h"
#include "widgets/state/guarded_task.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/safe_link.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/script_faces.h"
#include "widgets/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zentavo {

namespace markdown_text_detail {

// With HTML turned off, tags in a text are not interpreted as markup.
constexpr QTextDocument::MarkdownFeatures markdownFeatures
    = QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML);

bool isPictureAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && !address.host().isEmpty();
}

bool isGif(const QUrl& address)
{
    return address.path().endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive);
}

// Stands in for a picture that is not shown: one pixel wide and transparent. The height is at
// least 1 because an image of height 0 would be a null image.
QImage emptyRoom(int height)
{
    QImage room(1, std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    room.fill(Qt::transparent);
    return room;
}

} // namespace markdown_text_detail

using namespace markdown_text_detail;

// One picture of the text: loading, shown (a still or the frames of a GIF) or failed.
struct MarkdownText::Picture {
    enum class State { loading, shown, failed };
    State state = State::loading;
    QImage image;
    // Declared before the movie that reads from it: members are destroyed in reverse order, so the
    // movie goes first.
    std::unique_ptr<QBuffer> bytes;
    std::unique_ptr<QMovie> movie;
};

// The markdown view: read-only, never selectable, links reported to the text; pictures come
// from the text, never from the view's own loading (which would read local files).
class MarkdownText::View : public QTextBrowser {
public:
    View(MarkdownText* owner, bool scrollable)
        : QTextBrowser(owner)
        , owner_(owner)
        , scrollable_(scrollable)
    {
        setObjectName(QStringLiteral("markdown_view"));
        // With this off, a click only emits anchorClicked; otherwise the browser would try to load
        // the target as its own document.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        setContextMenuPolicy(Qt::NoContextMenu);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
        // Without scrolling the view must be as tall as its text, so it hides both bars and lets
        // its width decide its height.
        if (!scrollable_) {
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        } else {
            setViewportMargins(0, 0, 0, 8);
        }
        // Mouse events go to the viewport of a scroll area, so the presses are watched there.
        viewport()->installEventFilter(this);
        // A size change the measuring below causes is not news: announcing it would ask the
        // layout to measure again, and the program would lay out the page without end.
        connect(
            document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
                if (!measuring_) {
                    // Widths asked for are at least 1, so -1 matches none and forces a new
                    // measure.
                    measuredWidth_ = -1;
                    updateGeometry();
                }
            });
        connect(document(), &QTextDocument::contentsChanged, this, [this] { measuredWidth_ = -1; });
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& target) {
            // The signal carries only the address; the text and title were noted at the press that
            // began the click.
            owner_->tapLink(Link { pressedText_, target.toString(), pressedTitle_ });
        });
    }

    bool hasHeightForWidth() const override { return !scrollable_; }

    // A layout asks the same width several times, and each measure lays the whole text out:
    // the last answer is kept until the text or its layout changes.
    int heightForWidth(int width) const override
    {
        width = std::max(1, width);
        if (width == measuredWidth_)
            return measuredHeight_;
        QTextDocument* doc = document();
        const qreal previous = doc->textWidth();
        // Must be set before the text width changes and stay set until the old width is restored,
        // since either step can report a new document size.
        measuring_ = true;
        doc->setTextWidth(width);
        // Rounded up, so a height of 40.2 gives 41 and the last line is not cut.
        const int height = static_cast<int>(std::ceil(doc->size().height()));
        // A view not shown yet is laid out again for its width when it is; the width measured
        // is usually the one it is then given, and the text need not be laid out twice more.
        if (isVisible())
            doc->setTextWidth(previous);
        measuring_ = false;
        measuredWidth_ = width;
        measuredHeight_ = height;
        return height;
    }

    QSize sizeHint() const override
    {
        if (scrollable_)
            return QTextBrowser::sizeHint();
        // Short texts still hint at 200 pixels; the height is measured for the same width that is
        // returned.
        const int width = std::max(200, static_cast<int>(std::ceil(document()->idealWidth())));
        return QSize(width, heightForWidth(width));
    }

    QSize minimumSizeHint() const override
    {
        // Without scrolling, the minimum height is the full height of the text at the present
        // width, so a layout does not squeeze lines away.
        return scrollable_ ? QTextBrowser::minimumSizeHint() : QSize(0, heightForWidth(std::max(1, width())));
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Requests for other resources, such as style sheets, get an empty answer and no loading.
        if (type != QTextDocument::ImageResource)
            return {};
        return owner_->loadPicture(name);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
            // The link's own text and title, for the tap report.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QTextCursor cursor = cursorForPosition(at);
            const QTextCharFormat format = cursor.charFormat();
            pressedTitle_ = format.toolTip();
            // Only notes what was pressed; the event goes on to the browser, which does the click
            // handling itself.
            pressedText_ = anchorText(cursor.block(), anchorAt(at));
        }
        return QTextBrowser::eventFilter(watched, event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTextBrowser::resizeEvent(event);
        // A new width may wrap the text differently, so the layout has to ask for the height
        // again.
        if (!scrollable_)
            updateGeometry();
    }

private:
    // A link with mixed formatting is split into several fragments with the same address: "a **b**
    // c" is three, joined here to "a b c".
    static QString anchorText(const QTextBlock& block, const QString& href)
    {
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().anchorHref() == href)
                text += fragment.text();
        }
        return text;
    }

    MarkdownText* owner_;
    bool scrollable_;
    // The measuring state is mutable because heightForWidth() is const and yet lays out the
    // document and stores the answer.
    mutable bool measuring_ = false;
    mutable int measuredWidth_ = -1;
    mutable int measuredHeight_ = 0;
    QString pressedText_;
    QString pressedTitle_;
};

// One mark anywhere is enough, so "Milk (fresh)" goes to the markdown view, while "- milk" holds
// none of the marks and goes to the label.
bool MarkdownText::isMarkdown(const QString& text)
{
    // A backslash too: a text with a name escaped into it (`escaped`) reads as markdown.
    static constexpr QStringView marks = u"*#![])_(=>\\";
    return std::any_of(text.begin(), text.end(), [](QChar c) { return marks.contains(c); });
}

QString MarkdownText::escaped(const QString& text)
{
    // Every ASCII punctuation character may be escaped in markdown, and only those.
    static const QString marks = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    QString out;
    // Reserves for the worst case, in which each character gets a backslash. "a_b*" becomes
    // "a\_b\*".
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (marks.contains(c))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

QString MarkdownText::cut(const QString& text, std::optional<int> maxLength)
{
    // The dots come on top of the limit: "abcdef" at 4 gives "abcd...", seven characters. A text
    // exactly as long as the limit stays whole.
    if (maxLength && *maxLength < text.size())
        return text.left(*maxLength) + QStringLiteral("...");
    return text;
}

QString MarkdownText::renderMarkdown(const QString& text)
{
    // Uses a document of its own with the same features as the view, so both read a text alike;
    // the styling steps are not applied here.
    QTextDocument document;
    document.setMarkdown(text, markdownFeatures);
    return document.toHtml();
}

void MarkdownText::applyStyle(QTextDocument* document, const KitTextStyle& style)
{
    document->setDefaultFont(style.font());
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextCharFormat colour;
    colour.setForeground(style.color);
    // The base colour goes on the whole text first; the loop below then overrides it for links. In
    // the other order, links would lose their blue.
    all.mergeCharFormat(colour);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format;
            const QTextCharFormat current = fragment.charFormat();
            // Links are tested before underlining, since an underlined link would otherwise be
            // taken for emphasis and turn italic.
            if (current.isAnchor()) {
                format.setForeground(KitPalette::color(KitPalette::linkBlue));
                format.setFontUnderline(true);
            } else if (current.fontUnderline()) {
                // The converter reads "_text_" as underlined: it is emphasis, shown in italics.
                format.setFontUnderline(false);
                format.setFontItalic(true);
            }
            if (current.fontWeight() > QFont::Normal) {
                // Heavier text switches to the bold face as well as the bold weight, so headings
                // and strong text share one look.
                format.setFontFamilies({ ScriptFaces::bold() });
                format.setFontWeight(QFont::Bold);
            }
            // Plain fragments need no change, and skipping them avoids an edit of the document for
            // each.
            if (format.properties().isEmpty())
                continue;
            QTextCursor range(document);
            range.setPosition(fragment.position());
            range.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            range.mergeCharFormat(format);
        }
    }
}

void MarkdownText::applyAlignment(QTextDocument* document, std::optional<Qt::Alignment> alignment)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        // Without an alignment the blocks keep their own. The picture rule comes second so that it
        // wins over a given alignment.
        if (alignment)
            blockFormat.setAlignment(*alignment);
        // A block that holds only a picture shows it centred.
        if (block.text() == QString(QChar::ObjectReplacementCharacter))
            blockFormat.setAlignment(Qt::AlignHCenter);
        QTextCursor(block).setBlockFormat(blockFormat);
    }
}

MarkdownText::MarkdownText(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label path returns early and sets no view, which is why the picture functions test view_
    // before using it.
    if (!params_.markdown || !isMarkdown(params_.text)) {
        label_ = new PlainLabel(this);
        label_->setObjectName(QStringLiteral("markdown_label"));
        label_->setWordWrap(true);
        label_->setTextFormat(Qt::PlainText);
        label_->setText(cut(params_.text, params_.maxLength));
        if (params_.styleSheet)
            label_->setStyleSheet(*params_.styleSheet);
        else if (params_.style)
            params_.style->applyTo(label_);
        layout->addWidget(label_);
        return;
    }
    view_ = new View(this, params_.scrollable);
    browser_ = view_;
    // A given style sheet takes precedence over a style, here as for the label.
    if (params_.styleSheet)
        view_->setStyleSheet(
            QStringLiteral("QTextBrowser { background: transparent; %1 }").arg(*params_.styleSheet));
    else if (params_.style)
        view_->setFont(params_.style->font());
    QTextDocument* document = view_->document();
    // The document's default margin would otherwise inset the text from the widget's edges.
    document->setDocumentMargin(0);
    // A scrollable view gets the whole text and ignores maxLength. The cut is made on the markdown
    // source, so marks count towards the length.
    document->setMarkdown(
        params_.scrollable ? params_.text : cut(params_.text, params_.maxLength), markdownFeatures);
    // Must follow setMarkdown(), because it reformats the fragments that call creates. It is
    // skipped when a style sheet was given.
    if (!params_.styleSheet)
        applyStyle(document,
            params_.style.value_or(KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText))));
    applyAlignment(document, params_.alignment);
    layout->addWidget(view_);
}

MarkdownText::~MarkdownText() = default;

void MarkdownText::tapLink(const Link& link)
{
    if (link.target.isEmpty())
        return;
    // A handler takes over completely: the link is passed on and not opened here.
    if (params_.onTapLink) {
        params_.onTapLink(link);
        return;
    }
    // Stored texts come from other people: only the addresses the safe opening allows open.
    const QString address = link.target;
    awaitFor<bool>(
        this, QStringLiteral("MarkdownText.openLink"), [address] { return SafeLink::open(address); },
        [](bool) {});
}

std::optional<int> MarkdownText::imageHeightFor(const QUrl& address) const
{
    // A requested height applies to every picture, rounded to whole pixels: 99.5 gives 100.
    if (params_.imageHeight)
        return static_cast<int>(std::lround(*params_.imageHeight));
    // Without a requested height, stills keep their natural size and GIFs get half the window's
    // height: 400 in a window of 800.
    if (!isGif(address))
        return std::nullopt;
    int windowHeight = window() ? window()->height() : 0;
    // A window without a height yet is replaced by the usable height of the primary screen.
    if (windowHeight <= 0 && QGuiApplication::primaryScreen())
        windowHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    return windowHeight / 2;
}

QImage MarkdownText::scaled(const QUrl& address, const QImage& image) const
{
    const std::optional<int> height = imageHeightFor(address);
    if (!height || image.isNull() || image.height() == *height)
        return image;
    // The width follows in proportion: 600 × 300 at height 100 becomes 200 × 100.
    return image.scaledToHeight(std::max(1, *height), Qt::SmoothTransformation);
}

QImage MarkdownText::imageShown(const QUrl& address) const
{
    if (!view_)
        return {};
    // Reads what the document holds for the address, which may be the spinner or empty room as
    // well as the picture.
    return view_->document()->resource(QTextDocument::ImageResource, address).value<QImage>();
}

bool MarkdownText::isAnimated(const QUrl& address) const
{
    const std::shared_ptr<Picture> picture = pictures_.value(address);
    return picture && picture->movie && picture->movie->state() == QMovie::Running;
}

QVariant MarkdownText::loadPicture(const QUrl& address)
{
    // Only pictures on the web are fetched: file:, relative and other addresses read nothing.
    if (!isPictureAddress(address))
        return emptyRoom(1);
    const std::shared_ptr<Picture> picture = pictures_.value(address);
    if (picture && picture->state == Picture::State::shown)
        return picture->image;
    // A failed address keeps answering with empty room; no second load is started for it.
    if (picture && picture->state == Picture::State::failed)
        return emptyRoom(imageHeightFor(address).value_or(1));
    if (!picture) {
        // The entry is made before the load is queued, so further requests for the same address
        // find it and do not start another.
        pictures_.insert(address, std::make_shared<Picture>());
        // Asked while the view lays out: the picture arrives in a later turn.
        QMetaObject::invokeMethod(
            this, [this, address] { startLoading(address); }, Qt::QueuedConnection);
    }
    return KitIcons::spinner(KitPalette::color(KitPalette::accentBlue), spinnerSize).toImage();
}

void MarkdownText::startLoading(const QUrl& address)
{
    NetworkImageSource* source = NetworkImageSource::shared();
    // Without a shared source nothing can be fetched, so the spinner gives way to empty room at
    // once.
    if (!source) {
        pictureFailed(address);
        return;
    }
    const QString url = address.toString();
    if (isGif(address)) {
        awaitFor<Outcome<QByteArray>>(
            this, QStringLiteral("MarkdownText.loadGif"), [source, url] { return source->loadBytes(url); },
            [this, address, source, url](Outcome<QByteArray> bytes) {
                const std::shared_ptr<Picture> gif = pictures_.value(address);
                if (!gif)
                    return;
                if (bytes.ok()) {
                    // QMovie does not own the device it reads from, so the buffer is kept beside
                    // it in the picture for as long as it plays.
                    gif->bytes = std::make_unique<QBuffer>();
                    gif->bytes->setData(bytes.value());
                    gif->movie = std::make_unique<QMovie>(gif->bytes.get(), QByteArray("gif"));
                    if (gif->movie->isValid()) {
                        // The first frame turns the picture from loading to shown; later frames
                        // take the same path. The entry is looked up again by address, so the
                        // handler holds no reference to it.
                        connect(gif->movie.get(), &QMovie::frameChanged, this, [this, address](int) {
                            const std::shared_ptr<Picture> current = pictures_.value(address);
                            if (current && current->movie)
                                showPicture(address, current->movie->currentImage());
                        });
                        gif->movie->start();
                        // Playing GIFs end here. Both other outcomes, no bytes and bytes that are
                        // no valid GIF, go on to the still image below.
                        return;
                    }
                    // Dropped so that isAnimated() does not take the still that follows for a
                    // running movie.
                    gif->movie.reset();
                }
                // A source that gives no bytes still gives the first picture.
                awaitFor<Outcome<QImage>>(
                    this, QStringLiteral("MarkdownText.loadImage"),
                    [source, url] { return source->load(url); },
                    [this, address](Outcome<QImage> image) {
                        if (image.ok())
                            showPicture(address, image.value());
                        else
                            pictureFailed(address);
                    });
            });
        return;
    }
    awaitFor<Outcome<QImage>>(
        this, QStringLiteral("MarkdownText.loadImage"), [source, url] { return source->load(url); },
        [this, address](Outcome<QImage> image) {
            if (image.ok())
                showPicture(address, image.value());
            else
                pictureFailed(address);
        });
}

void MarkdownText::showPicture(const QUrl& address, const QImage& image)
{
    const std::shared_ptr<Picture> picture = pictures_.value(address);
    if (!picture || !view_)
        return;
    // Worked out before state and image are overwritten below. The first picture counts as a
    // change, since it replaces the spinner; later GIF frames of equal size do not, so they only
    // repaint.
    const bool sizeChanges
        = picture->state != Picture::State::shown || picture->image.size() != scaled(address, image).size();
    picture->state = Picture::State::shown;
    picture->image = scaled(address, image);
    QTextDocument* document = view_->document();
    // Stored under the same address, it takes the spinner's place when the document is next drawn.
    document->addResource(QTextDocument::ImageResource, address, picture->image);
    if (sizeChanges) {
        // Marking the whole text dirty makes it flow again around the new size; the view then asks
        // its layout for a matching height.
        document->markContentsDirty(0, document->characterCount());
        view_->updateGeometry();
    }
    view_->viewport()->update();
}

void MarkdownText::pictureFailed(const QUrl& address)
{
    const std::shared_ptr<Picture> picture = pictures_.value(address);
    if (!picture || !view_)
        return;
    // Recorded so that later requests from the view are answered with empty room.
    picture->state = Picture::State::failed;
    QTextDocument* document = view_->document();
    // The room is as high as the picture would have been if that height is known, else one pixel,
    // so the spinner goes away and little or no gap is left for stills of unknown height.
    document->addResource(
        QTextDocument::ImageResource, address, emptyRoom(imageHeightFor(address).value_or(1)));
    document->markContentsDirty(0, document->characterCount());
    view_->updateGeometry();
}

} // namespace zentavo

#include "moc_markdown_text.cpp"
