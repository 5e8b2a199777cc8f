#include "workbench/page_registry.h"

#include "workbench/channel_page.h"
#include "workbench/flood_page.h"
#include "workbench/rating_page.h"
#include "workbench/surveyed_page.h"
#include "workbench/profile_page.h"
#include "workbench/reach_page.h"
#include "workbench/structures_page.h"

namespace velmora::workbench {
namespace {

template <class Page>
PageKind kind(std::string key, std::vector<std::string> reads = {})
{
    return {std::move(key), &Page::pageTitle, &Page::checkInputs, std::move(reads),
            [] { return std::make_unique<Page>(); }};
}

}  // namespace

std::vector<PageKind> pageKinds()
{
    // one line a page
    return {
        kind<ChannelPage>("channel"),
        kind<SurveyedPage>("surveyed"),
        kind<RatingPage>("rating", {"channel", "surveyed"}),
        kind<ProfilePage>("profile", {"channel"}),
        kind<StructuresPage>("structures"),
        kind<ReachPage>("reach"),
        kind<FloodPage>("flood", {"channel", "reach"}),
    };
}

std::vector<PageFactory> pageFactories()
{
    std::vector<PageFactory> out;
    for (PageKind& k : pageKinds()) out.push_back(std::move(k.make));
    return out;
}

}  // namespace velmora::workbench
