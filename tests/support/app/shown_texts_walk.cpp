/*
 * Goes through the running program's pages and notes each shown text that is still a raw text key
 * or a stored value instead of words. The path is a click, a wait until the texts hold still, then
 * a reading of the visible windows whose offending texts end up in `faults_`. While the object
 * lives it is also the installed toast sink, so toasts are read together with the page that raised
 * them. Pages that could not be opened are noted as faults too.
 */
#include "support/app/shown_texts_walk.h"

#include "app/service_registry.h"
#include "support/app/program_rig.h"
#include "ui/parent_menu/mobile_parent_settings_view.h"
#include "widgets/buttons/custom_menu.h"
#include "widgets/buttons/ink_well_t.h"
#include "widgets/navigation/page_screen_openers.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/overlay/overlay_host.h"
#include "widgets/state/testable.h"
#include "widgets/waiting/spinner_widget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zentavo {

namespace {

// A text's address where its text belongs.
const QRegularExpression rawKey(QStringLiteral(R"(\w+::\w+)"));
// Stored values shown where their words belong: the rules' kinds and "every entry", the id of
// the pseudo user of entries nobody made.
const QRegularExpression rawValue(QStringLiteral(R"(\bSYSTEM_USER\b|^(ALL|ALLOWED|RESTRICTED)$)"));

// Markup is removed so that the patterns see what a person reads: `<b>ALL</b>` becomes `ALL`,
// which the anchored part of `rawValue` can match.
QString plainOf(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(text);
    else
        document.setHtml(text);
    return document.toPlainText();
}

} // namespace

// The sink in place is read in the initialiser list, before the body installs this object. The
// other way round, `shown_` would be this object and `showToast` would call itself without end.
ShownTextsWalk::ShownTextsWalk(ProgramRig& rig)
    : rig_(rig)
    , shown_(ToastSink::instance())
{
    ToastSink::install(this);
    started_.start();
}

ShownTextsWalk::~ShownTextsWalk()
{
    ToastSink::install(shown_);
}

void ShownTextsWalk::showToast(const QString& text, ToastType type, std::optional<qint64> durationMs)
{
    // Kept here because a toast may be gone from the screen by the time `look` runs; passing it on
    // lets the program still show it as usual.
    toasts_.append(text);
    if (shown_)
        shown_->showToast(text, type, durationMs);
}

QStringList ShownTextsWalk::textsOf(QWidget* root)
{
    QStringList texts;
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append(text);
    };
    // `findChildren` gives descendants only, so the root is added by hand.
    QList<QWidget*> widgets { root };
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        add(widget->toolTip());
        if (widget->isWindow())
            add(widget->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(plainOf(label->text(), label->textFormat()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(button->text());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            add(line->text());
            add(line->placeholderText());
        } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
            add(edit->toPlainText());
            add(edit->placeholderText());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            add(plain->toPlainText());
            add(plain->placeholderText());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Every entry is read, also while the list is closed, so the walk need not open it.
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            // The indexes have no parent, so only top-level rows are read, scrolled out of sight
            // or not; the limit of 200 bounds the time spent on a long model.
            for (int row = 0; row < std::min(model->rowCount(), 200); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    add(index.data(Qt::DisplayRole).toString());
                    add(index.data(Qt::ToolTipRole).toString());
                }
            }
        }
        // Stands outside the chain above, so a widget can give both its own text and its test
        // value; a missing value becomes an empty string, which `add` drops.
        if (const auto* testable = dynamic_cast<const Testable*>(widget))
            add(testable->testValue().value_or(QString()));
    }
    return texts;
}

void ShownTextsWalk::look(const QString& where)
{
    qInfo("%lld ms: %s", static_cast<long long>(started_.elapsed()), qPrintable(where));
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            texts += textsOf(window);
    }
    // Toasts are used up here, so each is reported under the first place looked at after it came.
    texts += toasts_;
    toasts_.clear();
    for (const QString& text : texts) {
        // A key counts anywhere in a text, as in "Hello page::title". Of the stored values,
        // `SYSTEM_USER` counts as a word anywhere, but `ALL` only as the whole trimmed text: " ALL
        // " is caught, "ALL day" is not.
        if (!text.contains(rawKey) && !text.trimmed().contains(rawValue))
            continue;
        const QString fault = where + QStringLiteral(": ") + text.simplified().left(160);
        // The same text in the same place is listed once, however many widgets show it; under
        // another `where` it is listed again.
        if (!faults_.contains(fault))
            faults_.append(fault);
    }
}

void ShownTextsWalk::settle(int atMostMs)
{
    // What a click opens comes in steps (the page, then each stream's first delivery, then the
    // pictures), so the walk looks once the texts have not changed for a while and nothing shows
    // that it is still loading; a page that never settles is looked at when the time is up.
    constexpr int stepMs = 50;
    constexpr int quietMs = 300;
    const auto shownNow = [this] {
        QStringList texts;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            texts += textsOf(window);
            for (const SpinnerWidget* spinner : window->findChildren<SpinnerWidget*>()) {
                // The marker stands in for a visible spinner, which has no text of its own to
                // compare.
                if (spinner->isVisible())
                    texts += QStringLiteral("(loading)");
            }
        }
        return texts + toasts_;
    };
    QElapsedTimer clock;
    clock.start();
    QStringList last = shownNow();
    qint64 stillSince = 0;
    while (clock.elapsed() < atMostMs) {
        rig_.wait(static_cast<int>(std::min<qint64>(stepMs, atMostMs - clock.elapsed())));
        QStringList now = shownNow();
        // A spinner counts as a change at each sample, even when the texts are equal. With a last
        // change seen at 400 ms, the wait ends at the first sample from 700 ms on.
        if (now != last || now.contains(QStringLiteral("(loading)"))) {
            last = std::move(now);
            stillSince = clock.elapsed();
        } else if (clock.elapsed() - stillSince >= quietMs) {
            return;
        }
    }
}

void ShownTextsWalk::open(const QString& testId, const QString& where, int settleMs)
{
    if (!rig_.click(testId)) {
        // An unopened page is a fault in itself; otherwise its texts would go unread without a
        // trace.
        faults_.append(where + QStringLiteral(": could not open (") + testId + QLatin1Char(')'));
        return;
    }
    settle(settleMs);
    look(where);
}

// Works in rounds because closing one popup can bring up another; it stops at the first round that
// finds nothing to close, or after five.
void ShownTextsWalk::closePopups()
{
    for (int round = 0; round < 5; ++round) {
        bool closed = false;
        while (QWidget* menu = QApplication::activePopupWidget()) {
            menu->close();
            closed = true;
        }
        // The kit's own menus lie in the window over the page.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (CustomMenu* menu : window->findChildren<CustomMenu*>()) {
                if (menu->isOpen()) {
                    menu->hideOverlay();
                    closed = true;
                }
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const OverlayHost* host = OverlayHost::of(window);
            if (!host)
                continue;
            // The walk runs over its own copy of the list, from the last popup to the first, so
            // `finish` may change the host's list meanwhile.
            const QList<QWidget*> popups = host->popups();
            for (auto it = popups.crbegin(); it != popups.crend(); ++it) {
                if (auto* popup = qobject_cast<BlurredPopup*>(*it)) {
                    popup->finish();
                    closed = true;
                }
            }
        }
        if (!closed)
            break;
        // Gives the closing time to run before the next round looks again.
        rig_.wait(300);
    }
}

QStringList ShownTextsWalk::menuEntries()
{
    auto* menu = qobject_cast<MobileParentSettingsView*>(
        rig_.waitForControl(QStringLiteral("MobileParentSettingsView")));
    QStringList ids;
    if (!menu)
        return ids;
    // Only visible entries named by a text key (with "::") count as sections; other ink wells in
    // the menu are passed over.
    for (const InkWellT* well : menu->findChildren<InkWellT*>()) {
        if (well->objectName().contains(QStringLiteral("::")) && well->isVisible())
            ids.append(well->objectName());
    }
    return ids;
}

void ShownTextsWalk::everySection()
{
    // The ids are gathered as strings before the first click, so they stay usable if opening a
    // section builds the menu again.
    const QStringList entries = menuEntries();
    if (entries.isEmpty())
        faults_.append(QStringLiteral("no side menu"));
    for (const QString& entry : entries) {
        open(entry, QStringLiteral("section ") + entry);
        // A popup left open would lie over the menu and take the click meant for the next entry.
        closePopups();
    }
}

QStringList ShownTextsWalk::tabIds() const
{
    QStringList ids;
    for (const QString& id : rig_.visibleTestIds()) {
        // A tab is known by its direct parent's object name, so controls nested deeper inside a
        // tab are not listed.
        const QWidget* tab = rig_.find(id);
        if (tab && tab->parentWidget()
            && tab->parentWidget()->objectName() == QLatin1String("material_tab_row"))
            ids.append(id);
    }
    return ids;
}

// Shows each view alone in a window of its own, without the clicks that lead to it; names for
// which no view is made are skipped.
void ShownTextsWalk::everyNamedView(const QVariantMap& arguments)
{
    PageScreenOpeners& openers = rig_.services().get<PageScreenOpeners>();
    for (const QString& name : openers.namedViews()) {
        std::unique_ptr<QWidget> view = openers.makeView(name, arguments);
        if (!view)
            continue;
        QWidget window;
        window.setObjectName(QStringLiteral("named_view_window"));
        auto* layout = new QVBoxLayout(&window);
        // Ownership passes to the window through its layout, so the view goes with the window at
        // the end of each turn. `look` reads all visible windows, and a view left over would be
        // reported under the next name.
        layout->addWidget(view.release());
        window.resize(1240, 800);
        window.show();
        rig_.wait(150);
        look(QStringLiteral("view ") + name);
        closePopups();
    }
}

} // namespace zentavo
