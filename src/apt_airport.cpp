#include "apt_airport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "apt_airport_testing.h"
#include "cpu_time.h"
#include "field_scanner.h"
#include "file_io.h"
#include "geometry.h"
#include "log_msg.h"

namespace {

std::unordered_map<std::string, std::unique_ptr<AptAirport>> airports;
int n_stands = 0;

constexpr float kMetresPerDegree = 111120.0f;  // 60 nautical miles
constexpr float kJetwayReach = 25.0f;

std::string_view WithoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ContainsDigit(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The state of one apt.dat file being parsed.
class AptDatParser {
  public:
    explicit AptDatParser(bool ignore) : ignore_(ignore) {}

    void Row(std::string_view line) {
        if (line.size() < 2) return;
        if (line[0] == '1') {
            if (line[1] == ' ') {
                FinishAirport();
                StartAirport(line);
                return;
            }
            if ((line[1] == '6' || line[1] == '7') && line.size() >= 3 && line[2] == ' ') {
                FinishAirport();
                return;
            }
            if (!current_) return;
            if (line.starts_with("1300 "))
                AddStand(line);
            else if (line.starts_with("1500 "))
                AddJetway(line);
            else if (line.starts_with("1054 "))
                current_->has_tower = true;
            else if (line.starts_with("1302 icao_code "))
                RenameAirport(line);
        } else if (current_ && line.starts_with("54 ")) {
            current_->has_tower = true;
        }
    }

    void FinishAirport() {
        if (!current_) return;
        std::unique_ptr<AptAirport> arpt = std::move(current_);
        if (arpt->has_tower && !arpt->stands.empty()) {
            MarkJetwayStands(*arpt);
            n_stands += static_cast<int>(arpt->stands.size());
            arpt->stands.shrink_to_fit();
            std::sort(arpt->stands.begin(), arpt->stands.end());
            std::string id = arpt->id;
            airports[id] = std::move(arpt);  // a renamed airport replaces (and frees) an entry
        }
        jetways_.clear();
    }

    void ReportComplaints(const std::string& file_name) const {
        bad_ids_.Report("could not locate airport id", file_name);
    }

  private:
    void StartAirport(std::string_view line) {
        line = WithoutTrailingCr(line);
        FieldScanner scan(line);
        bool scanned = scan.SkipInt() && scan.SkipInt() && scan.SkipInt() && scan.SkipInt();
        std::size_t pos = scanned ? scan.OffsetAfterSpace() : line.size();
        if (pos >= line.size()) {
            if (bad_ids_.Admit()) LogMsg("could not locate airport id '%s'", std::string(line).c_str());
            return;
        }
        std::string_view id = line.substr(pos);
        id = id.substr(0, id.find(' '));
        if (id.size() > 4 || ContainsDigit(id)) return;
        std::string key(id);
        if (airports.contains(key)) return;

        auto arpt = std::make_unique<AptAirport>(std::move(key));
        if (ignore_) {
            arpt->ignore = true;
            std::string stored_id = arpt->id;
            airports[stored_id] = std::move(arpt);
            return;
        }
        current_ = std::move(arpt);
    }

    void RenameAirport(std::string_view line) {
        std::string_view id = WithoutTrailingCr(line).substr(15);
        current_->id.assign(id.substr(0, 4));
    }

    // A row whose position or heading cannot be read, or is no finite number, gives no stand.
    void AddStand(std::string_view line) {
        line = WithoutTrailingCr(line);
        FieldScanner scan(line);
        AptStand stand;
        if (!(scan.SkipInt() && scan.ReadReal(stand.lat) && scan.ReadReal(stand.lon) &&
              scan.ReadReal(stand.hdgt)))
            return;
        // nan, inf and numbers out of range would place the post at NaN.
        if (!std::isfinite(stand.lat) || !std::isfinite(stand.lon) || !std::isfinite(stand.hdgt))
            return;
        if (scan.SkipWord() && scan.SkipWord()) {
            std::size_t pos = scan.OffsetAfterSpace();
            if (pos < line.size()) stand.name.assign(line.substr(pos));
        }
        // Room for 50 stands comes with the first: most airports of the global file have none.
        if (current_->stands.empty()) current_->stands.reserve(50);
        current_->stands.push_back(std::move(stand));
    }

    // A row that cannot be read to its length gives no jetway.
    void AddJetway(std::string_view line) {
        FieldScanner scan(line);
        Jetway jw;
        float skipped;
        if (!(scan.SkipInt() && scan.ReadReal(jw.lat) && scan.ReadReal(jw.lon) &&
              scan.ReadReal(jw.hdgt) && scan.SkipInt() && scan.SkipInt() &&
              scan.ReadReal(skipped) && scan.ReadReal(jw.length)))
            return;
        float a = (90.0f - jw.hdgt) * kD2R;
        float north = jw.length * std::sin(a);
        float east = jw.length * std::cos(a);
        float cos_lat = std::cos(static_cast<float>(jw.lat * kD2R));
        jw.cab_lon = RA(jw.lon + east / (cos_lat * kMetresPerDegree));
        jw.cab_lat = RA(jw.lat + north / kMetresPerDegree);
        jetways_.push_back(jw);
    }

    void MarkJetwayStands(AptAirport& arpt) const {
        for (AptStand& stand : arpt.stands) {
            float cos_lat = std::cos(static_cast<float>(stand.lat * kD2R));
            for (const Jetway& jw : jetways_) {
                float dlon = static_cast<float>(RA(jw.cab_lon - stand.lon));
                float dlat = static_cast<float>(RA(jw.cab_lat - stand.lat));
                float dx = cos_lat * dlon * kMetresPerDegree;
                float dy = dlat * kMetresPerDegree;
                if (std::sqrt(dx * dx + dy * dy) < kJetwayReach) {
                    stand.has_jw = true;
                    break;
                }
            }
        }
    }

    bool ignore_;
    std::unique_ptr<AptAirport> current_;
    std::vector<Jetway> jetways_;
    ComplaintLimit bad_ids_;
};

}  // namespace

bool ParseAptDat(const std::string& file_name, bool ignore) {
    LineReader file(file_name);
    if (file.status() == FileStatus::kNotRegular)
        LogMsg("Can't read '%s': not a regular file", file_name.c_str());
    if (file.status() != FileStatus::kOpen) return false;
    LogMsg("Processing '%s'", file_name.c_str());
    AptDatParser parser(ignore);
    std::string_view line;
    while (file.Next(line)) parser.Row(line);
    parser.FinishAirport();
    parser.ReportComplaints(file_name);
    return true;
}

void ResetAirportTable() {
    decltype(airports)().swap(airports);
    n_stands = 0;
}

std::vector<const AptAirport*> AirportRecords() {
    std::vector<const AptAirport*> records;
    for (const auto& entry : airports) records.push_back(entry.second.get());
    std::sort(records.begin(), records.end(),
              [](const AptAirport* a, const AptAirport* b) { return a->id < b->id; });
    return records;
}

int CollectedStandCount() { return n_stands; }

const AptAirport* AptAirport::LookupAirport(const std::string& id) {
    auto it = airports.find(id);
    if (it != airports.end() && !it->second->ignore) return it->second.get();
    LogMsg("sorry, '%s' is not an Ulvaron airport", id.c_str());
    return nullptr;
}

void AptAirport::dump() const {
    LogMsg("Dump of airport: %s", id.c_str());
    for (const AptStand& s : stands)
        LogMsg("'%s', %0.6f, %0.6f, %0.6f, has_jw: %d", s.name.c_str(), s.lat, s.lon,
               static_cast<double>(s.hdgt), s.has_jw ? 1 : 0);
}

bool AptAirport::CollectAirports(const std::string& xp_dir) {
    double cpu_start = ProcessCpuSeconds();
    auto wall_start = std::chrono::steady_clock::now();

    SceneryPacks packs(xp_dir);
    // Without custom scenery the global airports are still served.
    if (packs.sc_paths.empty()) LogMsg("Can't collect scenery_packs.ini");

    airports.reserve(5000);
    n_stands = 0;
    for (const std::string& pack : packs.sc_paths) {
        bool ignore = PathExists(pack + "no_ulvaron") || PathExists(pack + "no_ulvaron.txt");
        if (PathExists(pack + "sam.xml") && !PathExists(pack + "use_ulvaron") &&
            !PathExists(pack + "use_ulvaron.txt"))
            ignore = true;
        ParseAptDat(pack + "Earth nav data/apt.dat", ignore);
    }

    bool ok = ParseAptDat(xp_dir + "Global Scenery/Global Airports/Earth nav data/apt.dat", false);
    if (ok) {
        double cpu = ProcessCpuSeconds() - cpu_start;
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        LogMsg("CollectAirports: # of airports: %d, # of stands: %d, CPU: %1.3fs, elapsed: %1.3fs",
               static_cast<int>(airports.size()), n_stands, cpu, elapsed);
    }
    return ok;
}

SceneryPacks::SceneryPacks(const std::string& xp_dir) {
    std::string name = xp_dir + "/Custom Scenery/scenery_packs.ini";
    LineReader file(name);
    if (file.status() != FileStatus::kOpen) {
        LogMsg("Can't open '%s'", name.c_str());
        return;
    }
    sc_paths.reserve(500);
    std::string_view line;
    while (file.Next(line)) {
        line = line.substr(0, line.find('\r'));
        if (!line.starts_with("SCENERY_PACK ")) continue;
        if (line.find("*GLOBAL_AIRPORTS*") != std::string_view::npos) continue;
        if (line.find("/z_ao_") != std::string_view::npos) continue;
        std::string dir(line.substr(13));
        bool absolute = dir.starts_with('/') || dir.find(':') != std::string::npos;
        if (!absolute) dir.insert(0, xp_dir);
        std::replace(dir.begin(), dir.end(), '\\', '/');
        sc_paths.push_back(std::move(dir));
    }
    sc_paths.shrink_to_fit();
}
