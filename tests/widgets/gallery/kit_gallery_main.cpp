// The kit gallery: every family of kit widgets on a page of its own, in their states, to look
// at them as a person would (under Xvfb, with screenshots) before any screen shows them.
//
//   widgets_kit_gallery                 the window; pick a family on the left
//   widgets_kit_gallery --page Buttons  opens on that family
//   widgets_kit_gallery --shots <dir>   writes <dir>/<family>.png for every page and quits
//   widgets_kit_gallery --list          prints the families
//
// Taps that would open another screen or a link only say so in the status line.

#include "kit_gallery.h"

#include "foundation/url_opener.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>

using namespace zentavo;

namespace {
// Opens nothing: says in the status line which address a link would have opened.
class GalleryUrlOpener final : public UrlOpener {
public:
    // Answers true, as an opener that succeeded would, so the widget that was tapped carries on as
    // after a real open. Nothing is awaited, and a QCoro task starts running at once, so the
    // status line has changed by the time the call returns.
    QCoro::Task<bool> openUrl(QUrl url) override
    {
        KitGallery::report(QStringLiteral("would open %1").arg(url.toString()));
        co_return true;
    }
};

// Opens nothing: says in the status line which view a kit widget asked for.
class GalleryScreenOpeners final : public ScreenOpeners {
public:
    // The widget parameter stays unnamed in these overrides, since no view is built that would
    // need a parent. Each one reports and finishes without waiting, so a caller awaiting the view
    // goes on at once, as if it had been closed again.
    QCoro::Task<void> openMobileAvatarSettingsView(QWidget*, MobileAvatarSettingsArgs args) override
    {
        KitGallery::report(QStringLiteral("would open MobileAvatarSettingsView (tab %1, avatar %2)")
                               .arg(args.index)
                               .arg(args.avatarId));
        co_return;
    }
    QCoro::Task<void> openMobileModeView(QWidget*, MobileModeViewArguments args) override
    {
        KitGallery::report(QStringLiteral("would open MobileModeView (mode %1, tab %2)")
                               .arg(args.modeId)
                               .arg(args.tabIndex));
        co_return;
    }
    QCoro::Task<void> openMobileDeviceDetailScreen(QWidget*, QString deviceId, bool flag) override
    {
        // Both strings go into one arg() call, which fills the two places in a single pass, so a
        // device id that happens to contain %2 is not replaced again.
        KitGallery::report(QStringLiteral("would open MobileDeviceDetailScreen (device %1, %2)")
                               .arg(deviceId, flag ? QStringLiteral("true") : QStringLiteral("false")));
        co_return;
    }
    QCoro::Task<void> openMobileAvatarSessionsOverlay(QWidget*, QString avatarId) override
    {
        KitGallery::report(
            QStringLiteral("would open MobileAvatarSessionsOverlay (avatar %1)").arg(avatarId));
        co_return;
    }
    QCoro::Task<void> openSwitchProfileView(QWidget*, MobileSwitchProfileArgs args) override
    {
        // %3 stands right behind %2 so that it can vanish without a trace: avatar a1 with no
        // device and viewOnly set reads "(avatar a1, device none, view only)", without viewOnly
        // "(avatar a1, device none)".
        KitGallery::report(QStringLiteral("would open SwitchProfileView (avatar %1, device %2%3)")
                               .arg(args.avatarId, args.deviceId.value_or(QStringLiteral("none")),
                                   args.viewOnly ? QStringLiteral(", view only") : QString()));
        co_return;
    }
    QCoro::Task<void> openSessionDetailDialog(QWidget*, QString sessionId) override
    {
        KitGallery::report(QStringLiteral("would open SessionDetailDialog (session %1)").arg(sessionId));
        co_return;
    }
    QCoro::Task<void> openAvatarHistoryMapView(QWidget*, QString avatarId, bool) override
    {
        KitGallery::report(QStringLiteral("would open AvatarHistoryMapView (avatar %1)").arg(avatarId));
        co_return;
    }
    // The rule is left out of the message, so a call with a rule and one without read the same in
    // the status line.
    QCoro::Task<void> openBlockUserDialog(QWidget*, Avatar avatar, std::optional<ModeRule>) override
    {
        KitGallery::report(QStringLiteral("would open BlockUserDialog (avatar %1)").arg(avatar.id()));
        co_return;
    }
    QCoro::Task<void> openAccessPassUserDialog(QWidget*, Avatar avatar, std::optional<ModeRule>) override
    {
        KitGallery::report(QStringLiteral("would open AccessPassUserDialog (avatar %1)").arg(avatar.id()));
        co_return;
    }
    QCoro::Task<void> openMobileSwitchUserView(QWidget*) override
    {
        KitGallery::report(QStringLiteral("would open MobileSwitchUserView"));
        co_return;
    }
};

// Turns a family name into a part of file and object names: "Buttons & Chips" becomes
// "buttons_chips". Families must differ in more than case and punctuation, or their pictures would
// share one file.
QString slug(const QString& family)
{
    QString name = family.toLower();
    // Has to follow the lower-casing, because the pattern keeps just a-z and 0-9 and would turn
    // capitals into underscores. The + makes one underscore of a whole run, and letters outside
    // ASCII are replaced too.
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    return name;
}

// Lets a page switch come to rest before its picture is taken. Several rounds are run because
// handling one event, such as a layout request, can post the next. It doesn't wait, so a timer
// that is not yet due stays pending.
void settleGallery()
{
    for (int i = 0; i < 5; ++i) {
        // Without a running event loop processEvents() leaves deleteLater() objects alone, so
        // their deletion is sent by hand; otherwise widgets already given up could still be in the
        // picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
} // namespace

// Ends with 0 after --list or --shots, 2 when the folder for the pictures can't be made, 3 when a
// picture can't be saved, and otherwise with the event loop's own result.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentavo-kit-gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption pageOption(
        QStringLiteral("page"), QStringLiteral("Opens on this family."), QStringLiteral("family"));
    const QCommandLineOption shotsOption(QStringLiteral("shots"),
        QStringLiteral("Writes a picture of every page into the folder and quits."),
        QStringLiteral("folder"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Prints the families."));
    parser.addOptions({ pageOption, shotsOption, listOption });
    // Ends the program itself on --help or an unknown option, so the code below sees valid
    // options.
    parser.process(app);

    const QList<KitGallery::Page> pages = KitGallery::pages();
    // Answered before the theme, the icon font and setUp(), none of which the names need.
    if (parser.isSet(listOption)) {
        QTextStream out(stdout);
        for (const KitGallery::Page& page : pages)
            out << page.family << Qt::endl;
        return 0;
    }

    // Palette, font and icon font are in place before the first widget is made, so the pages are
    // built and measured with them.
    const Theme theme = baseTheme();
    app.setPalette(theme.palette());
    app.setFont(theme.font(Theme::TextRole::bodyMedium));
    MaterialIconFont::ensureLoaded();
    KitGallery::setUp();

    // Both openers are declared before the window and therefore destroyed after it, so the shared
    // pointers stay valid for as long as the pages exist.
    GalleryUrlOpener urlOpener;
    UrlOpener::setShared(&urlOpener);
    GalleryScreenOpeners screenOpeners;
    ScreenOpeners::setShared(&screenOpeners);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Zentavo kit gallery"));
    window.resize(1400, 900);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* families = new QListWidget;
    families->setObjectName(QStringLiteral("gallery_families"));
    families->setFixedWidth(200);
    auto* stack = new QStackedWidget;
    row->addWidget(families);
    row->addWidget(stack, 1);
    outer->addWidget(body, 1);
    auto* status = new QLabel(QStringLiteral("Tap a widget: what it would do shows here."));
    status->setObjectName(QStringLiteral("gallery_status"));
    status->setContentsMargins(12, 8, 12, 8);
    status->setStyleSheet(QStringLiteral("background: #F3F4F6; color: #1F2A37;"));
    outer->addWidget(status);
    // Set before the pages are built, so a report made during a build already reaches the label.
    // The label belongs to the window, which lives until main() returns.
    KitGallery::setReporter([status](const QString& what) { status->setText(what); });

    // List and stack are filled in the same loop, so row i of the list is page i of the stack. The
    // connection below, --page and --shots all rely on that.
    for (const KitGallery::Page& page : pages) {
        families->addItem(page.family);
        auto* scroll = new QScrollArea;
        // Lets the page take the width of the scroll area, which its wrapping rows need to know
        // where to break.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page.build());
        scroll->setObjectName(QStringLiteral("gallery_page_") + slug(page.family));
        stack->addWidget(scroll);
    }
    QObject::connect(families, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    // Created before the lookup in the next line, which asks for the host of this window.
    new OverlayHost(&window);
    OverlayHost::setToastHost(OverlayHost::of(&window));

    // Stays 0 when the asked family doesn't exist, so the gallery then opens on its first page
    // without an error. Case is ignored: "buttons" finds "Buttons".
    int first = 0;
    if (parser.isSet(pageOption)) {
        for (int i = 0; i < pages.size(); ++i)
            if (pages.at(i).family.compare(parser.value(pageOption), Qt::CaseInsensitive) == 0)
                first = i;
    }
    families->setCurrentRow(first);
    window.show();

    if (parser.isSet(shotsOption)) {
        QDir folder(parser.value(shotsOption));
        // mkpath(".") creates the folder along with its parents and also succeeds when it is
        // already there.
        if (!folder.mkpath(QStringLiteral(".")))
            return 2;
        for (int i = 0; i < pages.size(); ++i) {
            families->setCurrentRow(i);
            settleGallery();
            const QString file = folder.filePath(slug(pages.at(i).family) + QStringLiteral(".png"));
            // Takes the whole window with list and status line, so what lies below the visible
            // part of a page is not in the picture. save() picks the format from the .png ending.
            if (!window.grab().save(file))
                return 3;
            QTextStream(stdout) << file << Qt::endl;
        }
        return 0;
    }
    return app.exec();
}
