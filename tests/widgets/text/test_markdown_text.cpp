/*
 * Drives MarkdownText and MarkdownOneLine as real widgets and checks their pictures, layout,
 * links, alignment and escaping. The picture and link tests put a view into a test window through
 * shownMarkdown, then look into its QTextBrowser and document or ask imageShown for the current
 * picture. Fakes take the place of the network and of whatever opens addresses, and they exist
 * before the view does. Loads and relayouts finish in later event rounds, so those checks settle
 * the window first or poll with the QTRY macros.
 */
#include "foundation/app_shared_preferences.h"
#include "support/foundation/fake_url_opener.h"
#include "support/widgets/fake_network_image_source.h"
#include "support/widgets/widget_test_window.h"
#include "widgets/text/markdown_one_line.h"
#include "widgets/text/markdown_text.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

using namespace zentavo;
using zentavo::testing::WidgetTestWindow;

// Makes the type usable as a column of the picture table, where an empty value means that no
// height was given.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

QImage markdownPicture(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // use.
    image.fill(colour);
    return image;
}

// Builds the view in the page of `w` and returns it after the first layout. The page's widget tree
// owns the view: callers must not delete it, nor use it once `w` is gone.
MarkdownText* shownMarkdown(WidgetTestWindow& w, MarkdownText::Params params)
{
    auto* view = new MarkdownText(std::move(params));
    auto* layout = new QVBoxLayout(w.page());
    layout->addWidget(view);
    // The stretch takes the spare height, so the view gets the height its text needs and not the
    // whole page.
    layout->addStretch(1);
    WidgetTestWindow::settle();
    return view;
}

// A left click in the middle of the first character of the document's first link.
void clickMarkdownLink(MarkdownText* view)
{
    QTextBrowser* browser = view->browser();
    // Walks the fragments of the first block; a link in a later paragraph would not be found.
    for (auto it = browser->document()->begin().begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isAnchor())
            continue;
        QTextCursor cursor(browser->document());
        cursor.setPosition(it.fragment().position() + 1);
        // The caret stands behind the link's first character, at its right edge. Three pixels to
        // the left of that lies on the character itself, where the browser sees the anchor.
        const QRect caret = browser->cursorRect(cursor);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(caret.left() - 3, caret.center().y()));
        WidgetTestWindow::settle();
        return;
    }
    // QFAIL records the failure and leaves this helper, not the test that called it, so the
    // caller's next lines still run.
    QFAIL("no link in the text");
}

// Counts the layout requests any widget receives while it lives.
class LayoutRequestCounter : public QObject {
public:
    // On the application object the filter sees events before their receivers do, so no widget has
    // to be registered one by one.
    LayoutRequestCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutRequestCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType())
            ++count;
        // Lets the event go on to its receiver; swallowing it would stop the very layout that is
        // being counted.
        return false;
    }
};

} // namespace

class TestMarkdownText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesTakeTheirHeight_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<std::optional<double>>("given");
        QTest::addColumn<int>("height");
        // The window is 600 high, so a gif without a height gets 600 / 2 = 300.
        QTest::newRow("gif, no height: half the window")
            << QStringLiteral("https://cdn.example/a.gif") << std::optional<double>() << 300;
        QTest::newRow("gif, a height")
            << QStringLiteral("https://cdn.example/a.gif") << std::optional<double>(120) << 120;
        // The picture is answered as 80 x 40, so without a given height a png keeps its 40.
        QTest::newRow("png, no height: its own")
            << QStringLiteral("https://cdn.example/a.png") << std::optional<double>() << 40;
        QTest::newRow("png, a height")
            << QStringLiteral("https://cdn.example/a.png") << std::optional<double>(120) << 120;
    }

    void picturesTakeTheirHeight()
    {
        QFETCH(QString, address);
        QFETCH(std::optional<double>, given);
        QFETCH(int, height);
        // The source is not passed to the view. It is made first and, being the earlier local, is
        // destroyed after the window that holds the view.
        FakeNetworkImageSource source;
        source.answer(address, markdownPicture(80, 40));
        WidgetTestWindow w(QSize(800, 600));
        auto* view
            = shownMarkdown(w, { .text = QStringLiteral("![a](%1)").arg(address), .imageHeight = given });
        // Waits for the request before looking at the picture, so a failure tells a load that
        // never began from a picture with the wrong height.
        QTRY_VERIFY(source.wasAsked(address));
        QTRY_COMPARE(view->imageShown(QUrl(address)).height(), height);
    }

    // Measuring the text for the layout must not ask for another layout: the page would be
    // laid out again and again while the program sits idle.
    void aShownTextLetsTheLayoutRest_data()
    {
        QTest::addColumn<bool>("inScrollArea");
        QTest::newRow("in a column") << false;
        QTest::newRow("in a resizable scroll area") << true;
    }

    void aShownTextLetsTheLayoutRest()
    {
        QFETCH(bool, inScrollArea);
        WidgetTestWindow w(QSize(400, 600));
        auto* view = new MarkdownText(
            { .text = QStringLiteral("Some **long** text that wraps over a few lines when the column "
                                     "is narrow, with a [link](https://example.com) in it.") });
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(view);
        layout->addStretch(1);
        auto* outer = new QVBoxLayout(w.page());
        // Both rows lay out the same column. With a resizable scroll area the content is sized by
        // the area and not directly by the outer layout, so requests travel another way.
        if (inScrollArea) {
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setWidget(column);
            outer->addWidget(scroll);
        } else {
            outer->addWidget(column);
        }
        WidgetTestWindow::settle();
        // A few rounds may still carry the first layout through; then a round asks for none.
        bool rested = false;
        // The counter is new in each round, so it holds that round's requests alone. The loop ends
        // at the first round with none; if all 20 rounds still ask for a layout, `rested` stays
        // false and the check fails.
        for (int round = 0; round < 20 && !rested; ++round) {
            LayoutRequestCounter requests;
            QCoreApplication::processEvents();
            rested = requests.count == 0;
        }
        QVERIFY(rested);
        const int wideHeight = view->browser()->height();
        // The browser must be exactly as high as its text needs at its present width: no cut lines
        // and no gap.
        QCOMPARE(wideHeight, view->browser()->heightForWidth(view->browser()->width()));

        // A narrower window still gives the text the height its new width needs.
        w.window()->resize(200, 600);
        WidgetTestWindow::settle();
        // At half the window width the text wraps over more lines, so a height kept from the wide
        // layout would fail here.
        QVERIFY(view->browser()->height() > wideHeight);
        QCOMPARE(view->browser()->height(), view->browser()->heightForWidth(view->browser()->width()));
    }

    // A measure is kept until the text's layout changes: a larger font after the text was
    // measured and shown makes it taller.
    void aMeasureFollowsTheLayout()
    {
        WidgetTestWindow w(QSize(300, 600));
        auto* view = shownMarkdown(
            w, { .text = QStringLiteral("Some **text** that wraps over a few lines in a narrow column.") });
        // The width is kept so that the later measures differ by the font alone.
        const int width = view->browser()->width();
        const int measured = view->browser()->heightForWidth(width);
        QCOMPARE(view->browser()->height(), measured);
        QFont larger = view->browser()->font();
        // QFontInfo gives the size in pixels even for a font set in points, where
        // QFont::pixelSize() would return -1.
        larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
        view->browser()->setFont(larger);
        // At three times the size the lines are taller and hold fewer words, so the height must
        // more than double. A measure kept from the old font would stay at `measured`.
        QTRY_VERIFY(view->browser()->heightForWidth(width) > 2 * measured);
        QTRY_COMPARE(view->browser()->height(), view->browser()->heightForWidth(width));
    }

    void aPictureShowsASpinnerWhileLoading()
    {
        FakeNetworkImageSource source;
        // Holds the answer back until release(), so that the state during the load can be seen.
        source.hold = true;
        const QString address = QStringLiteral("https://cdn.example/slow.png");
        source.answer(address, markdownPicture(30, 30));
        WidgetTestWindow w;
        auto* view = shownMarkdown(w, { .text = QStringLiteral("![a](%1)").arg(address) });
        QTRY_VERIFY(source.wasAsked(address));
        // While the load is held, the picture's place is taken by one of the spinner's width;
        // after the release the width is the picture's own 30.
        QCOMPARE(view->imageShown(QUrl(address)).width(), MarkdownText::spinnerSize);
        source.release();
        QTRY_COMPARE(view->imageShown(QUrl(address)).width(), 30);
    }

    void aBrokenPictureLeavesRoom()
    {
        FakeNetworkImageSource source;
        // The source has been given no answer for the address used below, so no picture can
        // arrive.
        WidgetTestWindow w;
        const QUrl address(QStringLiteral("https://cdn.example/missing.png"));
        auto* view = shownMarkdown(
            w, { .text = QStringLiteral("![a](%1)").arg(address.toString()), .imageHeight = 90 });
        QTRY_VERIFY(source.wasAsked(address.toString()));
        // The given height holds for a failed picture too, so the text around it does not jump.
        QTRY_COMPARE(view->imageShown(address).height(), 90);
        const QImage room = view->imageShown(address);
        // The reserved room is see-through: its corner pixel has alpha 0.
        QCOMPARE(room.pixelColor(0, 0).alpha(), 0);
    }

    void localAddressesAreNeverRead_data()
    {
        QTest::addColumn<QString>("address");
        // The %1 is filled with the path of a temporary file: once behind a file scheme, once as a
        // bare path without a scheme.
        QTest::newRow("file") << QStringLiteral("file://%1");
        QTest::newRow("relative") << QStringLiteral("%1");
    }

    void localAddressesAreNeverRead()
    {
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secret.png"));
        // The file is real and readable, 60 pixels wide. If the view read it, the width check at
        // the end would notice.
        QVERIFY(markdownPicture(60, 60, Qt::blue).save(path));
        FakeNetworkImageSource source;
        WidgetTestWindow w;
        const QString written = address.arg(path);
        auto* view = shownMarkdown(w, { .text = QStringLiteral("![a](%1) after").arg(written) });
        WidgetTestWindow::settle();
        // A local address must not reach the network source either.
        QVERIFY(source.loads.isEmpty());
        const QImage shown = view->imageShown(QUrl(written));
        // A null image has width 0 and passes, as does a placeholder one pixel wide.
        QVERIFY(shown.width() <= 1);
    }

    void aGifAnimatesFromItsFile()
    {
        FakeNetworkImageSource source;
        const QString address = QStringLiteral("https://cdn.example/moving.gif");
        QFile gif(QFINDTESTDATA("../data/two_frames.gif"));
        if (!gif.open(QIODevice::ReadOnly))
            QSKIP("no GIF sample");
        // Stores the undecoded bytes of the file, because a single decoded QImage would hold one
        // frame and nothing to animate.
        source.files.insert(address, gif.readAll());
        WidgetTestWindow w(QSize(800, 600));
        auto* view = shownMarkdown(w, { .text = QStringLiteral("![a](%1)").arg(address), .imageHeight = 20 });
        QTRY_COMPARE(view->imageShown(QUrl(address)).height(), 20);
        QVERIFY(view->isAnimated(QUrl(address)));
    }

    void linksAreUnderlinedInTheLinkBlueAndReported()
    {
        WidgetTestWindow w;
        QList<MarkdownText::Link> taps;
        auto* view = shownMarkdown(w,
            { .text
                = QStringLiteral("Read [the help](https://example.org/help \"Help page\") **now** _please_"),
                .onTapLink = [&taps](const MarkdownText::Link& link) { taps.append(link); } });
        QTextDocument* document = view->browser()->document();
        const QTextBlock block = document->begin();
        bool sawLink = false;
        bool sawBold = false;
        // A block is split into fragments where the character format changes, so the link and the
        // two marked words can be looked at separately.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) {
                sawLink = true;
                QCOMPARE(format.foreground().color(), QColor::fromRgba(0xFF027CC8));
                QVERIFY(format.fontUnderline());
            }
            if (it.fragment().text() == QStringLiteral("now")) {
                sawBold = true;
                QCOMPARE(format.fontWeight(), int(QFont::Bold));
            }
            if (it.fragment().text() == QStringLiteral("please")) {
                QVERIFY(format.fontItalic());
                // Underscores mean emphasis here: the word is slanted, and the underline stays a
                // sign of links.
                QVERIFY(!format.fontUnderline());
            }
        }
        QVERIFY(sawLink && sawBold);
        // Emits the browser's signal directly, so this part does not depend on where the link was
        // painted. The handler must get the target once, without the title "Help page".
        Q_EMIT view->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/help")));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.first().target, QStringLiteral("https://example.org/help"));
    }

    // An empty `opened` means that the click must open nothing.
    void linksWithoutAHandlerOpenOnlyWhenSafe_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https") << "https://example.org/help"
                               << "https://example.org/help";
        QTest::newRow("mailto") << "mailto:help@example.org"
                                << "mailto:help@example.org";
        QTest::newRow("relative") << "account/settings"
                                  << "https://app.zentavo.example/account/settings";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("desktop handler") << "steam://run/1"
                                         << "";
    }

    void linksWithoutAHandlerOpenOnlyWhenSafe()
    {
        QFETCH(QString, target);
        QFETCH(QString, opened);
        // Starts from the present environment and changes one key, so other settings keep their
        // values.
        DocumentMap environment = AppSharedPreferences::env();
        environment.insert(QStringLiteral("baseUrl"), QStringLiteral("https://app.zentavo.example/"));
        AppSharedPreferences::setEnvForTesting(environment);
        FakeUrlOpener opener;
        ScopedSharedUrlOpener installed(opener);
        WidgetTestWindow w;
        auto* view = shownMarkdown(w, { .text = QStringLiteral("Open [this link](%1) now").arg(target) });
        clickMarkdownLink(view);
        // Reset before the compare, because a failing QCOMPARE returns at once and would leave the
        // test's setting to later tests.
        AppSharedPreferences::setEnvForTesting(std::nullopt);
        // Comparing whole lists also catches a link that is opened twice.
        QCOMPARE(opener.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(opened) });
    }

    void alignmentReachesEveryBlock()
    {
        WidgetTestWindow w;
        auto* view = shownMarkdown(w,
            { .text = QStringLiteral("# Title\n\nA paragraph!\n\n- one\n- two\n\n> quoted"),
                .alignment = Qt::AlignRight });
        // Heading, paragraph, list items and quote are separate blocks, and next() reaches them
        // all. The mask removes the vertical flags, so the horizontal side alone is compared.
        for (QTextBlock block = view->browser()->document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    void oneLineDropsMarkupAndEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("emphasis") << QStringLiteral("Do **your** _homework_")
                                  << QStringLiteral("Do your homework");
        QTest::newRow("a link") << QStringLiteral("See [the guide](https://x.org)")
                                << QStringLiteral("See the guide");
        // The ampersand is dropped while the blanks on both sides stay, hence two blanks in the
        // result.
        QTest::newRow("an ampersand") << QStringLiteral("Tom & Jerry") << QStringLiteral("Tom  Jerry");
        // Block markup is not read in a single line, so the mark and its blank survive.
        QTest::newRow("a heading mark stays text")
            << QStringLiteral("# 1 goal") << QStringLiteral("# 1 goal");
        QTest::newRow("raw html") << QStringLiteral("a <b>b</b>") << QStringLiteral("a b");
    }

    void oneLineDropsMarkupAndEntities()
    {
        QFETCH(QString, text);
        MarkdownOneLine line({ .id = QStringLiteral("tid_title"), .text = text });
        // QTEST takes the expected value from the "shown" column itself, so it is not fetched
        // above.
        QTEST(line.shownText(), "shown");
        QCOMPARE(line.objectName(), QStringLiteral("tid_title"));
    }

    // A name filled into a markdown text reads as typed; the text around it stays markdown.
    void anEscapedNameReadsAsTypedInMarkdown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markdown marks") << QStringLiteral("**Kim** _the_ [1](x) #2 \\ `c`");
        // The typed "&amp;" must come out as those five characters and not be turned into "&".
        QTest::newRow("markup and entities") << QStringLiteral("<b>Jo</b> & \"Al\" &amp; &lt;");
        QTest::newRow("plain") << QStringLiteral("Mia");
    }
    void anEscapedNameReadsAsTypedInMarkdown()
    {
        QFETCH(QString, name);
        // The escaped name stands inside real bold marks. Its own stars must neither end the bold
        // early nor vanish.
        MarkdownText view({ .text
            = QStringLiteral("**") + MarkdownText::escaped(name) + QStringLiteral("** wants to unlock it") });
        QVERIFY(view.showsMarkdown());
        QCOMPARE(view.browser()->document()->toPlainText(), name + QStringLiteral(" wants to unlock it"));
        // The first fragment belongs to the name: bold shows that the marks around it still work
        // as markdown.
        QVERIFY(
            view.browser()->document()->begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    }

    void aTypedTextIsNeverMarkdown()
    {
        const QString name = QStringLiteral("**Kim** & <b>Jo</b>");
        MarkdownText view({ .text = name, .markdown = false });
        QVERIFY(!view.showsMarkdown());
        // With markdown off the text is found in label(), and its stars and tags are unchanged.
        QCOMPARE(view.label()->text(), name);
        MarkdownOneLine line({ .text = name, .markdown = false });
        QCOMPARE(line.shownText(), name);
    }

    void oneLineElidesAtItsLines()
    {
        // Forty words of five characters, blank included, make 200 characters, far more than two
        // lines of 200 pixels hold.
        MarkdownOneLine line({ .text = QStringLiteral("word ").repeated(40), .maxLines = 2 });
        line.resize(200, 60);
        const QStringList lines = line.visibleLines();
        QCOMPARE(lines.size(), 2);
        // 0x2026 is the ellipsis character.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(TestMarkdownText)
#include "test_markdown_text.moc"
