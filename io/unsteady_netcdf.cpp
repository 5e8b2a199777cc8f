#include "io/unsteady_netcdf.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <netcdf.h>
#include <netcdf_mem.h>

namespace velmora {
namespace {

void check(int status)
{
    if (status != NC_NOERR) throw std::runtime_error(nc_strerror(status));
}

void text(int nc, int var, const char* name, const std::string& value)
{
    check(nc_put_att_text(nc, var, name, value.size(), value.c_str()));
}

int variable(int nc, const char* name, std::vector<int> dims, const std::string& units, const std::string& longName,
             const char* standardName = nullptr)
{
    int v;
    check(nc_def_var(nc, name, NC_DOUBLE, static_cast<int>(dims.size()), dims.data(), &v));
    if (!units.empty()) text(nc, v, "units", units);
    text(nc, v, "long_name", longName);
    if (standardName) text(nc, v, "standard_name", standardName);
    const double fill = NC_FILL_DOUBLE;
    check(nc_put_att_double(nc, v, "_FillValue", NC_DOUBLE, 1, &fill));
    return v;
}

// NaN (no arrival) as the fill value, which readers take as missing.
std::vector<double> filled(const std::vector<double>& v)
{
    std::vector<double> out(v);
    for (double& x : out)
        if (x != x) x = NC_FILL_DOUBLE;
    return out;
}

}  // namespace

std::string unsteadyNetcdf(const UnsteadyResult& r, const Units& units)
{
    const std::string m(units.length);
    const std::string q = units.system == UnitSystem::US ? "ft3 s-1" : "m3 s-1";
    int nc;
    check(nc_create_mem("velmora-unsteady.nc", NC_NETCDF4 | NC_CLOBBER, 1 << 16, &nc));
    try {
        text(nc, NC_GLOBAL, "Conventions", "CF-1.8");
        text(nc, NC_GLOBAL, "title", "Unsteady open-channel flow");
        text(nc, NC_GLOBAL, "source", "Velmora unsteady flow solver (finite volumes, MUSCL-HLL, Heun)");
        const std::size_t nt = r.profiles.size(), nx = r.x.size(), ns = r.stations.size();
        const std::size_t nst = ns ? r.stations[0].t.size() : 0;
        int dTime, dX, dStation, dStationTime;
        check(nc_def_dim(nc, "time", nt, &dTime));
        check(nc_def_dim(nc, "x", nx, &dX));
        check(nc_def_dim(nc, "station", ns, &dStation));
        check(nc_def_dim(nc, "station_time", nst, &dStationTime));
        const int vTime = variable(nc, "time", {dTime}, "s", "time from the start of the run");
        text(nc, vTime, "axis", "T");
        const int vX = variable(nc, "x", {dX}, m, "distance downstream from the upstream end");
        text(nc, vX, "axis", "X");
        const int vBed = variable(nc, "bed", {dX}, m, "bed level (lowest point of the section)");
        const int vDepth = variable(nc, "depth", {dTime, dX}, m, "water depth above the lowest point of the section");
        const int vLevel = variable(nc, "level", {dTime, dX}, m, "water level", "water_surface_height_above_reference_datum");
        const int vQ = variable(nc, "discharge", {dTime, dX}, q, "discharge", "water_volume_transport_in_river_channel");
        const int vMaxLevel = variable(nc, "max_level", {dX}, m, "highest water level of the run");
        const int vMaxQ = variable(nc, "max_discharge", {dX}, q, "largest discharge of the run");
        const int vTMax = variable(nc, "time_of_max_level", {dX}, "s", "time of the highest level");
        const int vArrival = variable(nc, "arrival_time", {dX}, "s", "time the front arrived");
        const int vSt = variable(nc, "station_time", {dStationTime}, "s", "time of the station records");
        const int vSx = variable(nc, "station_x", {dStation}, m, "distance of the station from the upstream end");
        const int vSh = variable(nc, "station_depth", {dStation, dStationTime}, m, "water depth at the station");
        const int vSz = variable(nc, "station_level", {dStation, dStationTime}, m, "water level at the station",
                                 "water_surface_height_above_reference_datum");
        const int vSq = variable(nc, "station_discharge", {dStation, dStationTime}, q, "discharge at the station",
                                 "water_volume_transport_in_river_channel");
        check(nc_enddef(nc));

        std::vector<double> times;
        for (const auto& p : r.profiles) times.push_back(p.t);
        if (nt) check(nc_put_var_double(nc, vTime, times.data()));
        check(nc_put_var_double(nc, vX, r.x.data()));
        check(nc_put_var_double(nc, vBed, r.bed.data()));
        for (std::size_t k = 0; k < nt; ++k) {
            const std::size_t start[2] = {k, 0}, count[2] = {1, nx};
            check(nc_put_vara_double(nc, vDepth, start, count, r.profiles[k].h.data()));
            check(nc_put_vara_double(nc, vLevel, start, count, r.profiles[k].level.data()));
            check(nc_put_vara_double(nc, vQ, start, count, r.profiles[k].Q.data()));
        }
        check(nc_put_var_double(nc, vMaxLevel, r.maxLevel.data()));
        check(nc_put_var_double(nc, vMaxQ, r.maxQ.data()));
        check(nc_put_var_double(nc, vTMax, r.tMaxLevel.data()));
        check(nc_put_var_double(nc, vArrival, filled(r.tArrival).data()));
        if (ns) {
            check(nc_put_var_double(nc, vSt, r.stations[0].t.data()));
            std::vector<double> xs;
            for (const auto& s : r.stations) xs.push_back(s.x);
            check(nc_put_var_double(nc, vSx, xs.data()));
            for (std::size_t k = 0; k < ns; ++k) {
                const std::size_t start[2] = {k, 0}, count[2] = {1, nst};
                check(nc_put_vara_double(nc, vSh, start, count, r.stations[k].h.data()));
                check(nc_put_vara_double(nc, vSz, start, count, r.stations[k].level.data()));
                check(nc_put_vara_double(nc, vSq, start, count, r.stations[k].Q.data()));
            }
        }
    } catch (...) {
        NC_memio ignored{};
        nc_close_memio(nc, &ignored);
        std::free(ignored.memory);
        throw;
    }
    NC_memio memio{};
    check(nc_close_memio(nc, &memio));
    std::string bytes(static_cast<const char*>(memio.memory), memio.size);
    std::free(memio.memory);
    return bytes;
}

}  // namespace velmora
