#include "analysis/text/unsteady_text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/text_number.h"

namespace velmora {

std::vector<StationPeaks> stationPeaks(const UnsteadyResult& r, double arrivalRise)
{
    std::vector<StationPeaks> out;
    for (const UnsteadyStation& st : r.stations) {
        StationPeaks p;
        p.x = st.x;
        p.arrival = std::numeric_limits<double>::quiet_NaN();
        if (st.t.empty()) {
            p.peakQ = p.tPeakQ = p.peakLevel = p.tPeakLevel = std::numeric_limits<double>::quiet_NaN();
            out.push_back(p);
            continue;
        }
        std::size_t kq = 0, kz = 0;
        for (std::size_t k = 0; k < st.t.size(); ++k) {
            if (std::abs(st.Q[k]) > std::abs(st.Q[kq])) kq = k;
            if (st.level[k] > st.level[kz]) kz = k;
        }
        for (std::size_t k = 0; k < st.t.size(); ++k)
            if (st.h[k] > st.h[0] + arrivalRise) {
                p.arrival = st.t[k];
                break;
            }
        p.peakQ = st.Q[kq], p.tPeakQ = st.t[kq];
        p.peakLevel = st.level[kz], p.tPeakLevel = st.t[kz];
        out.push_back(p);
    }
    return out;
}

double RitterBreach::frontSpeed() const
{
    return 2 * std::sqrt(g * h0);
}

std::string ritterLine(const RitterBreach& b, Language lang, const Units& units)
{
    const bool zh = lang == Language::Chinese;
    return std::string(zh ? "Ritter 瞬时全溃坝址流量 8/27 √g B h0^1.5 = "
                          : "Ritter's dam-break discharge at the dam, 8/27 sqrt(g) B h0^1.5 = ") +
           formatResult(b.peakDischarge()) + " " + std::string(units.discharge) + "\n";
}

std::string ritterFrontLine(const RitterBreach& b, Language lang, const Units& units)
{
    const bool zh = lang == Language::Chinese;
    return std::string(zh ? "Ritter 溃坝波前锋速度 2 √(g h0) = " : "Ritter's front speed on the dry bed, 2 sqrt(g h0) = ") +
           formatResult(b.frontSpeed()) + " " + std::string(units.velocity) + "\n";
}

std::string breachComparisonLine(const RitterBreach& b, double computedQ, Language lang, const Units& units)
{
    const bool zh = lang == Language::Chinese;
    const double ritter = b.peakDischarge();
    std::string s = std::string(zh ? "坝址计算流量（末时刻）" : "Computed discharge at the dam at the end ") + formatResult(computedQ) +
                    " " + std::string(units.discharge);
    if (ritter > 0) {
        char pct[32];
        std::snprintf(pct, sizeof pct, "%+.2f", (computedQ / ritter - 1) * 100);
        s += std::string(zh ? "，较 Ritter 解 " : ", against Ritter's ") + pct + " %";
    }
    return s + "\n";
}

std::string unsteadySummary(const UnsteadyResult& r, double arrivalRise, const std::optional<RitterBreach>& breach,
                            Language lang, const Units& units)
{
    const bool zh = lang == Language::Chinese;
    const std::string m = std::string(" ") + std::string(units.length), q = std::string(" ") + std::string(units.discharge);
    std::ostringstream s;
    s << (zh ? "非恒定流：" : "Unsteady flow: ") << r.x.size() << (zh ? " 个单元，" : " cells, ") << r.steps
      << (zh ? " 步，历时 " : " steps to t = ") << formatResult(r.t) << " s\n";
    for (const StationPeaks& p : stationPeaks(r, arrivalRise)) {
        s << "  x = " << formatResult(p.x) << m << (zh ? "：峰值流量 " : ": peak discharge ") << formatResult(p.peakQ) << q
          << (zh ? "（t = " : " at t = ") << formatResult(p.tPeakQ) << " s" << (zh ? "），最高水位 " : ", peak level ")
          << formatResult(p.peakLevel) << m << (zh ? "（t = " : " at t = ") << formatResult(p.tPeakLevel) << " s"
          << (zh ? "），" : ", ");
        if (std::isnan(p.arrival)) s << (zh ? "水流前锋未到达" : "no front arrived");
        else s << (zh ? "前锋到达 t = " : "front arrives at t = ") << formatResult(p.arrival) << " s";
        s << (zh ? "。\n" : "\n");
    }
    if (breach) s << ritterLine(*breach, lang, units);
    const std::string v = std::string(" ") + std::string(units.length) + "3";
    s << (zh ? "水量平衡：初始 " : "Volume: initial ") << formatResult(r.volume.initial) << v
      << (zh ? "，流入 " : ", in ") << formatResult(r.volume.inflow) << v << (zh ? "，流出 " : ", out ")
      << formatResult(r.volume.outflow) << v << (zh ? "，最终 " : ", final ") << formatResult(r.volume.final) << v
      << (zh ? "，误差 " : ", error ") << r.volume.error() << v << '\n';
    return s.str();
}

std::string_view unsteadyWord(UnsteadyWord w, Language lang)
{
    const bool zh = lang == Language::Chinese;
    switch (w) {
    case UnsteadyWord::Station: return zh ? "测站 x" : "Station x";
    case UnsteadyWord::PeakQ: return zh ? "峰值流量" : "Peak discharge";
    case UnsteadyWord::TimePeakQ: return zh ? "峰现时间" : "Time of peak discharge";
    case UnsteadyWord::PeakLevel: return zh ? "最高水位" : "Peak level";
    case UnsteadyWord::TimePeakLevel: return zh ? "最高水位时间" : "Time of peak level";
    case UnsteadyWord::Arrival: return zh ? "前锋到达时间" : "Front arrives";
    case UnsteadyWord::NoArrival: return zh ? "未到达" : "never";
    case UnsteadyWord::VolumeInitial: return zh ? "初始水量" : "Initial volume";
    case UnsteadyWord::VolumeIn: return zh ? "流入水量" : "Volume in";
    case UnsteadyWord::VolumeOut: return zh ? "流出水量" : "Volume out";
    case UnsteadyWord::VolumeFinal: return zh ? "最终水量" : "Final volume";
    case UnsteadyWord::VolumeError: return zh ? "水量平衡误差" : "Volume balance error";
    case UnsteadyWord::Envelope: return zh ? "最高水位包络线" : "Envelope of the highest levels";
    case UnsteadyWord::MaxLevel: return zh ? "最高水位" : "Highest level";
    case UnsteadyWord::Bed: return zh ? "渠底" : "Bed";
    case UnsteadyWord::WaterLevel: return zh ? "水位" : "Water level";
    case UnsteadyWord::Hydrograph: return zh ? "测站过程线" : "Hydrographs at the stations";
    case UnsteadyWord::Discharge: return zh ? "流量" : "Discharge";
    case UnsteadyWord::Level: return zh ? "水位" : "Level";
    case UnsteadyWord::Time: return zh ? "时间 t" : "Time t";
    case UnsteadyWord::Distance: return zh ? "距上游端 x" : "Distance from upstream x";
    case UnsteadyWord::RitterName: return zh ? "Ritter 瞬时全溃（干河床、矩形断面）" : "Ritter's instantaneous full breach (dry bed, rectangle)";
    case UnsteadyWord::FrontSpeed: return zh ? "前锋速度" : "Front speed";
    case UnsteadyWord::Computed: return zh ? "计算值" : "Computed";
    }
    return {};
}

}  // namespace velmora
