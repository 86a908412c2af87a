#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace zentavo {

// The program's quit entry where the desktop offers one: an icon in the system tray whose menu
// holds "Quit". Without a tray (no status area, the offscreen platform) nothing is shown, and
// closing the window is the way to ask; either way the request is the host's quit-menu event,
// which the program answers like the close button (the PIN or the quit code first).
class TrayQuitEntry : public QObject {
    Q_OBJECT
public:
    explicit TrayQuitEntry(QObject* parent = nullptr);
    ~TrayQuitEntry() override;

    // Whether the icon is in a tray now.
    bool isShown() const;
    // The menu's entry (triggering it is using it).
    QAction& quitAction() const { return *quit_; }

Q_SIGNALS:
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* menu_ = nullptr;
    QAction* quit_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
};

} // namespace zentavo
