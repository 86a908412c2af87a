#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace zentavo {
class GlobalDataHolder;
class TimeService;
} // namespace zentavo

namespace zentavo::KitGallery {

// One page of the kit gallery: one family of kit widgets in their states.
struct Page {
    QString family;
    std::function<QWidget*()> build;
};

// Adds a page; a page file registers itself with one line at namespace scope:
//     const KitGallery::Registration buttonsPage(QStringLiteral("Buttons"), buildButtonsPage);
struct Registration {
    Registration(QString family, std::function<QWidget*()> build);
};

// The registered pages, by family name.
QList<Page> pages();

// Writes what a tap in the gallery did in the window's status line (and on standard output).
void report(const QString& what);
void setReporter(std::function<void(const QString&)> reporter);

// A titled block of a page: the title, a line saying what it shows, then the widgets in a row
// that wraps.
QWidget* section(const QString& title, const QString& note, const QList<QWidget*>& widgets);
// A widget with a small caption under it, naming the state it shows.
QWidget* captioned(const QString& caption, QWidget* widget);
// A page made of sections, one under the other.
QWidget* page(const QList<QWidget*>& sections);

// The preferences (in a temporary folder), the corrected clock on the real clock and the
// selection holder the gallery's screen states run on; the viewer is a parent. setUp() makes
// them before any page is built.
void setUp();
TimeService& timeService();
GlobalDataHolder& holder();

} // namespace zentavo::KitGallery
