#pragma once

#include "widgets/cards/child_card_model.h"
#include "widgets/mode/mode_details_row_widget.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zentavo {

class AnimatedIconWidget;
class ChildCardBar;
class RoundedBox;

// One child's card: the mode and device the child is in now (or since when the child is not
// active), the device's warning, the mode's details, today's free and token time as a
// two-colour bar with its texts, and the session's multiplier. It draws `ChildCardModel`; the
// model's changes of one update are drawn once, on the next turn of the event loop. The views
// it opens (the child's sessions, the mode switcher, a session's or the device's details, the
// PIN pad) go through the screen openers. On the child's own dashboard (`isChildView`) it is a
// plain white card; on parent screens it leaves its background to the card around it.
class ChildStyleCard : public QWidget {
    Q_OBJECT

public:
    ChildStyleCard(
        ChildCardModel::Services services, QString avatarId, bool isChildView, QWidget* parent = nullptr);

    ChildCardModel& model() const { return *model_; }
    bool isChildView() const { return isChildView_; }
    // How often the card drew its content.
    int renderCount() const { return renderCount_; }
    // The turning icon of a pending mode change is shown and turns.
    bool isTurning() const;

    // Opens the device's details: a viewer who is not a manager first types a parent's PIN,
    // and is refused when no parent has one; without a device a warning toast says so.
    QCoro::Task<void> openDeviceDetail(std::optional<QString> deviceId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRender();
    void render();
    QWidget* buildCore(const ChildCardModel::CardView& view, QWidget* parent);
    QWidget* buildHeaderBox(const QColor& background, QWidget* parent);
    QWidget* buildModeHeader(const ChildCardModel::CardView& view, QWidget* parent);
    QWidget* buildRightEnd(const ChildCardModel::CardView& view, QWidget* parent);
    QWidget* buildViewModesButton(QWidget* parent);
    QWidget* buildWarning(const ChildCardModel::Warning& warning, QWidget* parent);
    QWidget* buildDetailsRow(const ChildCardModel::CardView& view, QWidget* parent);
    ModeDetailsRowWidget::Params detailsRowParams(const ChildCardModel::CardView& view) const;
    QWidget* buildSessionsArea(const ChildCardModel::CardView& view, QWidget* parent);
    // What the header and details rows are made from besides the mode's allowance and time
    // left, which the details row takes in place, and the look they take in place: the mode's
    // colours, symbol and text, and when the child was last active.
    struct CoreInputs;
    struct CoreLook;
    std::optional<CoreInputs> coreInputs(const ChildCardModel::CardView& view) const;
    CoreLook coreLook(const ChildCardModel::CardView& view) const;
    void placeCore(const ChildCardModel::CardView& view);
    void restyleCore(const ChildCardModel::CardView& view);
    void placeSessionsArea(const ChildCardModel::CardView& view);
    QString childName() const;
    QString thisDeviceId() const;
    void cancelPendingModeChange();

    ChildCardModel::Services services_;
    ChildCardModel* model_;
    bool isChildView_;
    bool renderScheduled_ = false;
    int renderCount_ = 0;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    // The content's two parts, kept while what they show stays the same; the sessions area's
    // bar and texts are updated in place.
    QWidget* core_ = nullptr;
    ModeDetailsRowWidget* detailsRow_ = nullptr;
    std::shared_ptr<const CoreInputs> coreDrawnFrom_;
    std::shared_ptr<const CoreLook> coreLookShown_;
    // The parts of the header that take a new look in place.
    RoundedBox* headerBox_ = nullptr;
    QLabel* modeSymbol_ = nullptr;
    QLabel* modeText_ = nullptr;
    QLabel* lastActive_ = nullptr;
    QWidget* rightEnd_ = nullptr;
    QWidget* sessionsArea_ = nullptr;
    ChildCardBar* bar_ = nullptr;
    QLabel* tokenText_ = nullptr;
    QLabel* freeText_ = nullptr;
    std::optional<ChildCardModel::Multiplier> multiplierShown_;
    AnimatedIconWidget* turning_ = nullptr;
};

} // namespace zentavo
