#include "ui/economy/blocked_section.h"

#include "widgets/layout/ui_extension.h"

#include <QVBoxLayout>

namespace zentavo {

BlockedSection::BlockedSection(QWidget* element, std::function<void()> onBlockedTap, QWidget* parent)
    : QWidget(parent)
    , element_(element)
    , onBlockedTap_(std::move(onBlockedTap))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(element_);
}

void BlockedSection::setBlocked(bool blocked)
{
    if (blocked == blocked_)
        return;
    blocked_ = blocked;
    if (wrapper_) {
        // The wrapper holds the element: take it back before the wrapper goes.
        element_->setParent(this);
        delete wrapper_.data();
    }
    element_->setGraphicsEffect(nullptr);
    element_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    element_->setEnabled(true);
    if (!blocked) {
        layout_->addWidget(element_);
        element_->show();
        return;
    }
    // A field being typed into when its section is blocked stops taking the keys.
    for (QWidget* child : element_->findChildren<QWidget*>())
        if (child->hasFocus())
            child->clearFocus();
    QWidget* wrapped = UIExtension::wrapInterceptTap(
        UIExtension::makeItGrey(element_, true), [this] { onBlockedTap_(); }, true);
    wrapper_ = wrapped;
    layout_->addWidget(wrapped);
    element_->show();
    wrapped->show();
}

} // namespace zentavo

#include "moc_blocked_section.cpp"
