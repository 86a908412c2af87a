#pragma once

#include <QWidget>

namespace zentavo {

// Wraps the web build's pages. It shows its child filling it; its one flag, whether a hint
// about opening the page in a full browser was shown, starts false and stays so here: this
// build's pages never run inside another program's embedded browser.
class InAppBrowserBanner : public QWidget {
    Q_OBJECT
public:
    explicit InAppBrowserBanner(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool bannerShown() const { return bannerShown_; }

private:
    QWidget* child_;
    bool bannerShown_ = false;
};

} // namespace zentavo
