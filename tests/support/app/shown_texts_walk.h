#pragma once

#include "foundation/toast_sink.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>

class QWidget;

namespace zentavo {

class ProgramRig;

// A walk through the started program that looks for a text's address ("page::key") where its
// text belongs, or a stored value where its words belong ("RESTRICTED", "ALL", "SYSTEM_USER"):
// at each stop it reads every text a person can read in the shown windows (labels, buttons,
// fields' texts and hints, tabs, list and table rows, tooltips, kit widgets' shown values) and
// the toasts shown since the last stop, and notes each such text with where it was seen.
//
//     ShownTextsWalk walk(rig);
//     walk.everySection();
//     QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.report()));
class ShownTextsWalk : public ToastSink {
public:
    explicit ShownTextsWalk(ProgramRig& rig);
    ~ShownTextsWalk() override;
    ShownTextsWalk(const ShownTextsWalk&) = delete;
    ShownTextsWalk& operator=(const ShownTextsWalk&) = delete;

    // The texts of the widget and the visible widgets inside it.
    static QStringList textsOf(QWidget* root);

    // Reads what every window shows now.
    void look(const QString& where);
    // Clicks the control, lets what it opens load (at most `settleMs`), and looks; a control it
    // cannot reach is a fault too.
    void open(const QString& testId, const QString& where, int settleMs = 800);
    // Waits until what the windows show has stood still for a while with no spinner turning,
    // or `atMostMs` have passed.
    void settle(int atMostMs);
    // Closes every menu, popup and sheet over the page.
    void closePopups();
    // Each section of the parent's side menu, and what its entry opens over the page.
    void everySection();
    // The tabs of the tab bar shown now, by their test ids.
    QStringList tabIds() const;
    // Every view the screens open by name, made with these arguments and shown alone in a
    // window of the console's size.
    void everyNamedView(const QVariantMap& arguments);

    const QStringList& faults() const { return faults_; }
    QString report() const { return faults_.join(QLatin1Char('\n')); }

    void showToast(const QString& text, ToastType type, std::optional<qint64> durationMs) override;

private:
    QStringList menuEntries();

    ProgramRig& rig_;
    ToastSink* shown_;
    QElapsedTimer started_;
    QStringList toasts_;
    QStringList faults_;
};

} // namespace zentavo
