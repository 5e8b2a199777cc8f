#include "workbench/page_registry.h"

#include "workbench/channel_page.h"
#include "workbench/rating_page.h"
#include "workbench/surveyed_page.h"
#include "workbench/profile_page.h"
#include "workbench/reach_page.h"
#include "workbench/structures_page.h"

namespace velmora::workbench {

std::vector<PageFactory> pageFactories()
{
    // one line a page
    return {
        [] { return std::make_unique<ChannelPage>(); },
        [] { return std::make_unique<SurveyedPage>(); },
        [] { return std::make_unique<RatingPage>(); },
        [] { return std::make_unique<ProfilePage>(); },
        [] { return std::make_unique<StructuresPage>(); },
        [] { return std::make_unique<ReachPage>(); },
    };
}

}  // namespace velmora::workbench
