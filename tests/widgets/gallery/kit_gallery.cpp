/*
 * Keeps what the gallery's pages share: the list of registered pages, the reporter and one state
 * with preferences, time service and data holder. Pages add themselves during static
 * initialisation, while the shared state is built on the first call of setUp, timeService or
 * holder. The layout helpers nest: captioned samples go into a section, sections into a page, and
 * each layout becomes the owner of what it takes in.
 */
#include "kit_gallery.h"

#include "foundation/app_shared_preferences.h"
#include "foundation/language_state.h"
#include "foundation/localisation_payload.h"
#include "foundation/time_service.h"
#include "hub/global_data_holder.h"
#include "widgets/layout/flow_layout.h"
#include "widgets/state/base_state.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>

namespace zentavo::KitGallery {

namespace {
// Being local to the function, the list is built on first use, so a registration works in whatever
// order the files are initialised.
QList<Page>& registeredPages()
{
    static QList<Page> all;
    return all;
}

std::function<void(const QString&)>& installedReporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

// The order of the members matters: the folder gives the preferences their path, the time service
// needs the preferences, and the holder needs both. The constructor's body runs after all of them,
// so the holder is complete when its address is shared.
struct GalleryState {
    GalleryState()
    {
        BaseState::setSharedHolder(&holder);
        holder.isManager().add(true);
    }
    // The process-wide preferences (test ids and links read them), in a temporary folder.
    static AppSharedPreferences& openPreferences(const QString& folder)
    {
        AppSharedPreferences::instance().initialize(folder);
        return AppSharedPreferences::instance();
    }
    QTemporaryDir folder;
    AppSharedPreferences& preferences = openPreferences(folder.path());
    TimeService time { preferences };
    GlobalDataHolder holder { time, preferences };
};

// Kept for the whole run: the screens it serves may outlive the application object.
GalleryState& galleryState()
{
    static GalleryState* state = new GalleryState;
    return *state;
}
} // namespace

Registration::Registration(QString family, std::function<QWidget*()> build)
{
    registeredPages().append(Page { std::move(family), std::move(build) });
}

// Sorts a copy by family, because the order of registration across files is not fixed; the
// registry itself stays as it was.
QList<Page> pages()
{
    QList<Page> sorted = registeredPages();
    std::sort(sorted.begin(), sorted.end(), [](const Page& a, const Page& b) { return a.family < b.family; });
    return sorted;
}

void report(const QString& what)
{
    // Qt::endl flushes, so the line is out before the reporter runs.
    QTextStream(stdout) << "gallery: " << what << Qt::endl;
    // Calling an empty std::function would throw, and none is installed until setReporter is
    // called.
    if (installedReporter())
        installedReporter()(what);
}

// Replaces the earlier reporter; an empty function switches reporting back to standard output
// alone.
void setReporter(std::function<void(const QString&)> reporter)
{
    installedReporter() = std::move(reporter);
}

QWidget* section(const QString& title, const QString& note, const QList<QWidget*>& widgets)
{
    const Theme theme = baseTheme();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(6);
    auto* heading = new QLabel(title);
    heading->setFont(theme.font(Theme::TextRole::titleMedium));
    column->addWidget(heading);
    // An empty note adds no label, so it leaves no gap either.
    if (!note.isEmpty()) {
        auto* noteLabel = new QLabel(note);
        noteLabel->setWordWrap(true);
        noteLabel->setStyleSheet(QStringLiteral("color: #6B7280;"));
        column->addWidget(noteLabel);
    }
    auto* row = new QWidget;
    auto* flow = new FlowLayout(row, 16, 12);
    flow->setContentsMargins(0, 6, 0, 0);
    for (QWidget* widget : widgets)
        flow->addWidget(widget);
    column->addWidget(row);
    return box;
}

QWidget* captioned(const QString& caption, QWidget* widget)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The alignment keeps the sample at its own width instead of stretching it to the caption's.
    column->addWidget(widget, 0, Qt::AlignLeft);
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("color: #9CA3AF; font-size: 11px;"));
    column->addWidget(label, 0, Qt::AlignLeft);
    return box;
}

QWidget* page(const QList<QWidget*>& sections)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    for (QWidget* block : sections)
        column->addWidget(block);
    // Takes up the spare height, so that short pages keep their sections at the top.
    column->addStretch();
    return content;
}

void setUp()
{
    // Called for its effect: it builds the shared state now if nothing has yet.
    galleryState();
    // The shipped English texts, as the program shows them before any download.
    if (std::optional<LocalisationTable> english
        = LocalisationPayload::parse(LocalisationPayload::bundledEnglishPayload(), LangEnum::EN))
        LanguageState::replaceDefaultLocalisations(*english);
}

TimeService& timeService()
{
    return galleryState().time;
}

GlobalDataHolder& holder()
{
    return galleryState().holder;
}

} // namespace zentavo::KitGallery
