#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QHelpEvent;
class QWidget;

namespace zentavo {

// The floating layers of one main window, above its page. Layers are children of the window
// kept in this order, bottom to top: the page, popups in opening order, floating entries
// (anchored menus, tour, chat panel), toasts, the tooltip. Popups are modal: while one is open,
// mouse and keyboard input reaches only the top popup and the layers above it, and Escape
// closes the top popup. The host shows the window's tooltips as the kit's own bubble.
class OverlayHost : public QObject {
    Q_OBJECT

public:
    enum class Layer { Popup, Floating, Toast, Tip };

    // The window owns the host.
    explicit OverlayHost(QWidget* window);
    ~OverlayHost() override;

    // The host of the window `widget` lies in, or nullptr.
    static OverlayHost* of(const QWidget* widget);
    // The host of that window, made when there is none.
    static OverlayHost* ensure(QWidget* widget);
    // The host that shows the program's toasts (the root's), or nullptr.
    static OverlayHost* toastHost();
    static void setToastHost(OverlayHost* host);

    QWidget* window() const { return window_; }
    // Takes `layer` into the window at the top of its kind, shows it and restacks. Popups and
    // floating entries fill the window; toasts and the tooltip keep their own geometry.
    void add(QWidget* layer, Layer kind);
    // Forgets `layer`; it stays the caller's to delete.
    void remove(QWidget* layer);
    QList<QWidget*> popups() const;
    QWidget* topPopup() const;
    // Whether input to `target` may pass: true when no popup is open or `target` lies in the
    // top popup or in a layer above it.
    bool admitsInput(const QWidget* target) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget {};
        Layer kind {};
    };
    void restack();
    void fit();
    // Shows the tooltip `target` asks for as the kit's bubble; true when the event is answered.
    bool showToolTip(QWidget* target, const QHelpEvent* event);

    QWidget* window_;
    QList<Entry> entries_;
};

} // namespace zentavo
