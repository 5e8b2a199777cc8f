#include "cli/flow_report.h"

#include <charconv>
#include <cmath>

#include "analysis/core/number_text.h"

namespace velmora::cli {

void flowFields(const CaseFlow& flow, std::array<std::string, FLOW_COLUMNS.size()>& fields)
{
    if (flow.hasNormal) {
        fields[0] = fourDecimalsOrBlank(flow.normal.V);
        fields[1] = fourDecimalsOrBlank(flow.normal.Fr);
        fields[2] = fourDecimalsOrBlank(flow.normal.E);
        fields[6] = regimeKey(flow.normalRegime);
    } else {
        fields[0].clear();
        fields[1].clear();
        fields[2].clear();
        fields[6].clear();
    }
    fields[3] = fourDecimalsOrBlank(flow.critical.V);
    fields[4] = fourDecimalsOrBlank(flow.critical.E);
    fields[5] = regimeKey(flow.slope);
}

}  // namespace velmora::cli
