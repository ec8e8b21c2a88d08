// Per-airport stand configuration files: "V" or "M", the DGS distance and the stand name,
// one stand a line. The user's copy is read first and is the only one ever written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "airport.h"
#include "field_scanner.h"
#include "file_io.h"
#include "log_msg.h"
#include "ulvaron.h"

namespace {

// An airport id names a file in the configuration folders only if it cannot lead out of
// them or be refused by a file system.
bool IsSafeFileStem(const std::string& id) {
    if (id.empty() || id == "." || id == "..") return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f || std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) !=
                                          std::string_view::npos)
            return false;
    return true;
}

std::string CfgFileName(const std::string& id) { return id + ".cfg"; }

}  // namespace

void LoadCfg(const std::string& path, StandCfg& cfg) {
    LineReader file(path);
    if (file.status() != FileStatus::kOpen) return;
    LogMsg("Loading config from '%s'", path.c_str());
    std::string_view line;
    while (file.Next(line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.back() == '\r') line.remove_suffix(1);

        // "%c,%f, %n": the type, the distance, and where the name begins.
        FieldScanner scan(line);
        char type = 0;
        float dist = 0.0f;
        int count = -1;
        std::size_t name_pos = std::string::npos;
        if (scan.ReadChar(type)) {
            count = 1;
            if (scan.Expect(',') && scan.ReadReal(dist)) {
                count = 2;
                if (scan.Expect(',')) name_pos = scan.OffsetAfterSpace();
            }
        }
        // NaN fails both comparisons, so it is refused with every other bad distance.
        bool valid = count == 2 && name_pos < line.size() && (type == 'V' || type == 'M') &&
                     8.0f <= dist && dist <= 30.0f;
        if (!valid) {
            LogMsg("invalid line: '%s' %d", std::string(line).c_str(), count);
            continue;
        }
        cfg[std::string(line.substr(name_pos))] = {type == 'V' ? kVDGS : kMarshaller, dist};
    }
}

StandCfg ReadStandCfg(const std::string& id, bool* from_user) {
    StandCfg cfg;
    if (from_user) *from_user = false;
    if (!IsSafeFileStem(id)) {
        LogMsg("airport id '%s' can't name a file: no stand configuration is read or written", id.c_str());
        return cfg;
    }
    LoadCfg(user_cfg_dir + CfgFileName(id), cfg);
    if (!cfg.empty()) {
        if (from_user) *from_user = true;
        return cfg;
    }
    LoadCfg(sys_cfg_dir + CfgFileName(id), cfg);
    return cfg;
}

void Airport::FlushUserCfg() {
    if (!user_cfg_changed_ || !IsSafeFileStem(name_)) return;

    std::map<std::string, std::string> lines;  // by name, as bytes
    for (const Stand& stand : stands_) {
        bool vdgs = stand.dgs_type_ != kMarshaller;
        char head[32];
        std::snprintf(head, sizeof head, "%c, %5.1f, ", vdgs ? 'V' : 'M',
                      vdgs ? stand.dgs_dist_ : stand.marshaller_max_dist_);
        lines[stand.name()] = head + stand.name() + "\n";
    }

    // Written beside the old file and renamed over it only when complete, so a failed
    // write never costs the user the previous settings.
    const std::string path = user_cfg_dir + CfgFileName(name_);
    const std::string temp = path + ".tmp";
    std::ofstream file(Utf8Path(temp), std::ios::binary | std::ios::trunc);
    if (!file) {
        LogMsg("Can't create '%s'", path.c_str());
        return;
    }
    file << "# type, dgs_dist, stand_name\n"
         << "# type = M or V, dgs_dist = dist from parking pos in m\n";
    for (const auto& entry : lines) file << entry.second;
    file.close();

    std::error_code ec;
    if (!file) {
        LogMsg("Can't write '%s'", path.c_str());
        std::filesystem::remove(Utf8Path(temp), ec);
        return;
    }
    std::filesystem::rename(Utf8Path(temp), Utf8Path(path), ec);
    if (ec) {
        LogMsg("Can't replace '%s'", path.c_str());
        std::filesystem::remove(Utf8Path(temp), ec);
        return;
    }
    LogMsg("cfg written to '%s'", path.c_str());
}
