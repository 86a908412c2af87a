#include "host/tray_quit_entry.h"

#include "foundation/loc_key.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace zentavo {

namespace {

// The program's window icon, or a plain mark where the program set none.
QIcon trayIcon()
{
    const QIcon own = QGuiApplication::windowIcon();
    if (!own.isNull()) {
        return own;
    }
    QPixmap mark(32, 32);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette palette = QGuiApplication::palette();
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(mark.rect().adjusted(1, 1, -1, -1));
    painter.setPen(palette.color(QPalette::HighlightedText));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(mark.rect(), Qt::AlignCenter, QStringLiteral("Z"));
    return QIcon(mark);
}

} // namespace

TrayQuitEntry::TrayQuitEntry(QObject* parent)
    : QObject(parent)
    , menu_(new QMenu())
{
    quit_ = menu_->addAction(LocKey(QStringLiteral("desktop_app"), QStringLiteral("tray_quit")).text());
    quit_->setObjectName(QStringLiteral("trayQuit"));
    connect(quit_, &QAction::triggered, this, &TrayQuitEntry::quitRequested);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(trayIcon(), this);
        icon_->setToolTip(QGuiApplication::applicationDisplayName());
        icon_->setContextMenu(menu_);
        icon_->show();
    }
    // The program may set its icon after the tray's is made (once its window's first frame is
    // on screen): every top-level widget is told, the menu among them.
    menu_->installEventFilter(this);
}

bool TrayQuitEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menu_ && event->type() == QEvent::ApplicationWindowIconChange && icon_ != nullptr) {
        icon_->setIcon(trayIcon());
    }
    return QObject::eventFilter(watched, event);
}

TrayQuitEntry::~TrayQuitEntry()
{
    delete icon_;
    delete menu_;
}

bool TrayQuitEntry::isShown() const
{
    return icon_ != nullptr && icon_->isVisible();
}

} // namespace zentavo

#include "moc_tray_quit_entry.cpp"
