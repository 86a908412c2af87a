#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zentavo {

// A part of a balance form that is blocked while no child is chosen: drawn in grey
// (UIExtension::makeItGrey), deaf to the pointer, and a tap on it runs `onBlockedTap`
// (UIExtension::wrapInterceptTap). Blocking can be switched on and off while it is shown.
class BlockedSection : public QWidget {
    Q_OBJECT

public:
    BlockedSection(QWidget* element, std::function<void()> onBlockedTap, QWidget* parent = nullptr);

    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    QWidget* element() const { return element_; }

private:
    QWidget* element_;
    std::function<void()> onBlockedTap_;
    QVBoxLayout* layout_;
    QPointer<QWidget> wrapper_;
    bool blocked_ = false;
};

} // namespace zentavo
