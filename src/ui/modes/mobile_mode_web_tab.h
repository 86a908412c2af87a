#pragma once

#include "model/device.h"
#include "model/profile.h"
#include "model/web_block_category.h"
#include "model/web_manage_mode.h"
#include "ui/modes/web_domains_view_type.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QScrollArea;

namespace zentavo {

class ScreenFrame;

class OrvaneInstall;
class StyledExpandablePanel;
struct ModesServices;

// The mode's web tab: where web rules take effect (the family's phones and computers that are
// not the parents' own, with their Orvane companion browser and its install or guide), and three
// cards choosing how the mode filters websites: all allowed, block some (catalogue categories
// and domains) or allow only some. Every operation writes its one key at once and shows the
// change before the store answers; a failed write shows the store's message, and the next
// delivery shows what is stored. The catalogue comes from its cached copy and a fresh download.
class MobileModeWebTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int shortDeviceList = 3;

    MobileModeWebTab(const ModesServices& services, QString modeId, QWidget* parent = nullptr);
    ~MobileModeWebTab() override;

    const std::optional<Profile>& shownMode() const { return mode_; }
    const QList<WebBlockCategory>& catalogue() const { return catalogue_; }

    void setWebManageMode(WebManageMode value);
    void updateDomains(WebDomainsViewType type, const QStringList& domains);
    void updateCategories(WebDomainsViewType type, const QStringList& ids);
    void toggleCategory(WebDomainsViewType type, const QString& id, bool on);
    QCoro::Task<void> onPressedManageDomains(WebDomainsViewType type);

    // The listed devices in their shown order: phones and computers not only the parents',
    // those without Orvane first.
    static QList<Device> listedDevices(const QList<Device>& devices);
    // The switch ids of a type: the catalogue's, then the mode's own in its order.
    static QStringList categoryIds(const QList<WebBlockCategory>& catalogue, const QStringList& modeIds);
    // "Adult content" for "adult", else the id.
    static QString categoryLabel(const QString& id);

private:
    enum class CatalogueCopy { cached, fresh };
    void adoptCatalogue(CatalogueCopy copy, const QList<WebBlockCategory>& categories);
    static QCoro::Task<void> loadCatalogue(QPointer<MobileModeWebTab> tab, CatalogueCopy copy,
        std::shared_ptr<void> keep, QCoro::Task<QList<WebBlockCategory>> loading);
    QCoro::Task<void> install(Device device);
    OrvaneInstall& orvane();
    void write(DocumentMap fields);
    void render();
    QWidget* body();
    QWidget* whereRulesWork();
    QWidget* deviceRow(const Device& device);
    QWidget* modeCard(WebManageMode value, QWidget* content, const std::optional<QString>& id = std::nullopt);
    QWidget* radio(WebManageMode value);
    QWidget* panelCard(WebDomainsViewType type);
    QWidget* domainsButton(WebDomainsViewType type);
    const QStringList& domainsOf(WebDomainsViewType type) const;
    const QStringList& categoriesOf(WebDomainsViewType type) const;

    const ModesServices& s_;
    QString modeId_;
    std::optional<Profile> mode_;
    QList<Device> devices_;
    QList<WebBlockCategory> catalogue_;
    bool showAllDevices_ = false;
    QSet<QString> installing_;
    std::shared_ptr<OrvaneInstall> orvane_;

    std::array<bool, 2> panelInitial_ {};
    std::array<bool, 2> panelExpanded_ {};
    std::array<QPointer<StyledExpandablePanel>, 2> panels_ {};
    bool panelsKnown_ = false;
    ScreenFrame* frame_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace zentavo
