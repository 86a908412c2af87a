/*
 * Joins a trigger widget to a floating menu: CustomMenu shows the trigger and asks buildMenu() for
 * the card's content, and buildMenu() fills a panel with entries. Pointer and keyboard meet in one
 * state, highlighted_: a hover or an arrow key moves it through highlight(), and a tap or Enter
 * goes to choose(). shown_ keeps the entries in order, and the entry signals, the highlight and
 * the keys all speak of positions in it. That state belongs to the button and outlasts the panel,
 * which may be built again while the menu is open.
 */
#include "widgets/buttons/popup_menu_button.h"

#include "widgets/buttons/custom_menu.h"

#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zentavo {

namespace {
// The column of entries inside the menu's card; it holds the keyboard focus while the menu
// is open and hands the keys it understands to the button.
class PopupMenuPanel : public QWidget {
public:
    PopupMenuPanel(std::function<void(int)> onKey, QWidget* parent)
        : QWidget(parent)
        , onKey_(std::move(onKey))
    {
        setObjectName(QStringLiteral("popup_menu_panel"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            onKey_(event->key());
            event->accept();
            return;
        default:
            // Other keys go to QWidget, which leaves them unaccepted so that they pass on to the
            // parent.
            QWidget::keyPressEvent(event);
        }
    }

private:
    std::function<void(int)> onKey_;
};
} // namespace

PopupMenuButton::PopupMenuButton(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Read from params_, since the constructor's argument has been moved from by now.
    QWidget* trigger = params_.trigger;
    menu_ = new CustomMenu([trigger](QWidget*, std::function<void()>) { return trigger; },
        [this](CustomMenu&, QWidget* parent) { return buildMenu(parent); }, this);
    menu_->setOffset(params_.offset);
    // Drops a highlight left over from a menu that was closed by a tap outside.
    connect(menu_, &CustomMenu::aboutToShow, this, [this] { highlighted_ = -1; });
    if (params_.tooltip)
        menu_->setToolTip(*params_.tooltip);
    layout->addWidget(menu_);
}

bool PopupMenuButton::isOpen() const
{
    return menu_->isOpen();
}

void PopupMenuButton::open()
{
    if (!isOpen())
        menu_->showOverlay();
}

void PopupMenuButton::close()
{
    if (isOpen())
        menu_->hideOverlay();
}

QList<PopupMenuEntry*> PopupMenuButton::entries() const
{
    QList<PopupMenuEntry*> result;
    // The pointers clear themselves when a card is deleted, so a menu whose card is gone yields an
    // empty list.
    for (const QPointer<PopupMenuEntry>& entry : shown_)
        if (entry)
            result.append(entry);
    return result;
}

QList<QWidget*> PopupMenuButton::dividers() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& divider : dividers_)
        if (divider)
            result.append(divider);
    return result;
}

QWidget* PopupMenuButton::buildMenu(QWidget* parent)
{
    // The card is built again when its measured size arrives; the highlight stays.
    auto* panel = new PopupMenuPanel([this](int key) { handleKey(key); }, parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The signal handlers below carry positions, so the lists must hold this panel's widgets
    // alone.
    shown_.clear();
    dividers_.clear();
    // Called at each build, and the panel takes the entries over: the function must return new,
    // non-null widgets, as earlier ones go with their own panel.
    const QList<PopupMenuEntry*> entries = params_.entries ? params_.entries() : QList<PopupMenuEntry*>();
    for (int i = 0; i < entries.size(); ++i) {
        PopupMenuEntry* entry = entries.at(i);
        // Dividers stand between entries: three entries get two.
        if (params_.dividers && i > 0) {
            auto* divider = new QFrame(panel);
            divider->setObjectName(QStringLiteral("popup_menu_divider"));
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 31);"));
            column->addWidget(divider);
            dividers_.append(divider);
        }
        entry->setParent(panel);
        entry->setHighlighted(i == highlighted_);
        connect(entry, &PopupMenuEntry::tapped, this, [this, i] { choose(i); });
        connect(entry, &PopupMenuEntry::hovered, this, [this, i] { highlight(i); });
        column->addWidget(entry);
        shown_.append(entry);
    }
    // The focus call below is tied to the panel, so it is dropped if the panel is deleted before
    // it runs.
    panel_ = panel;
    // Once the card is shown, the keys go to the menu.
    QMetaObject::invokeMethod(
        panel, [panel] { panel->setFocus(Qt::PopupFocusReason); }, Qt::QueuedConnection);
    return panel;
}

void PopupMenuButton::highlight(int index)
{
    highlighted_ = index;
    for (int i = 0; i < shown_.size(); ++i)
        if (shown_.at(i))
            shown_.at(i)->setHighlighted(i == index);
}

void PopupMenuButton::choose(int index)
{
    // Enter with nothing highlighted arrives as -1 and leaves the menu open.
    if (index < 0 || index >= shown_.size() || !shown_.at(index))
        return;
    PopupMenuEntry* chosen = shown_.at(index);
    // The entry lives until the menu's card is deleted, later in this turn of the loop.
    menu_->hideOverlay();
    highlighted_ = -1;
    if (params_.onSelected)
        params_.onSelected(*chosen);
}

void PopupMenuButton::handleKey(int key)
{
    const int count = static_cast<int>(shown_.size());
    switch (key) {
    case Qt::Key_Down:
        // With three entries Down goes from none to 0, then 1, then 2, and stays at 2.
        if (count > 0)
            highlight(highlighted_ < 0 ? 0 : std::min(highlighted_ + 1, count - 1));
        break;
    case Qt::Key_Up:
        // From none, Up starts at the last entry; it stops at 0 and does not wrap round.
        if (count > 0)
            highlight(highlighted_ < 0 ? count - 1 : std::max(highlighted_ - 1, 0));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(highlighted_);
        break;
    case Qt::Key_Escape:
        highlighted_ = -1;
        close();
        break;
    default:
        break;
    }
}

} // namespace zentavo

#include "moc_popup_menu_button.cpp"
