#include "support/ui/parent_home_rig.h"

#include "support/widgets/navigation_fixture.h"
#include "ui/child_details/avatar_details_tabs.h"

namespace zentavo {

ParentHomeRig::ParentHomeRig(qint64 nowMs)
    : FeatureScreenRig(nowMs)
{
}

ParentHomeRig::~ParentHomeRig()
{
    // The child details page reads the services below.
    unmountNavigator();
}

SelectedDependenciesService& ParentHomeRig::start()
{
    SelectedDependenciesService& started = startWithParent();
    services = std::make_unique<ParentHomeServices>(parentHomeServices());
    childDetails = std::make_unique<ChildDetailsServices>(childDetailsServices());
    childGoals = std::make_unique<ChildGoalsServices>(childGoalsServices());
    DesktopPages pages = NavigationFixture::namedPages();
    const ChildDetailsServices* details = childDetails.get();
    pages.avatarDetails = [details](const QString& avatarId) {
        return std::make_unique<AvatarDetailsTabs>(*details, avatarId, AvatarDetailsTabs::Variant::desktop);
    };
    mountNavigator(std::move(pages));
    return started;
}

} // namespace zentavo
