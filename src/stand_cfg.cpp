// Per-airport stand configuration files: "V" or "M", the DGS distance and the stand name,
// one stand a line. The user's copy is read first and is the only one ever written.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "airport.h"
#include "field_scanner.h"
#include "file_io.h"
#include "log_msg.h"
#include "ulvaron.h"

namespace {

// Windows takes CON, NUL, COM1 ... as devices whatever the case, the extension or the
// blanks before it: "nul .cfg" is the null device.
bool IsWindowsDeviceName(std::string_view id) {
    std::string_view base = id.substr(0, id.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string upper(base);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '0' && upper[3] <= '9';
}

std::string CfgFileName(const std::string& id) { return id + ".cfg"; }

// An airport id names a file in the configuration folders only if it cannot lead out of
// them, name a device or be refused by a file system, and its file's name is one on this
// system (on Windows, bytes that are not UTF-8 must read in the system's code page).
bool IsSafeFileStem(const std::string& id) {
    if (id.empty() || id == "." || id == ".." || IsWindowsDeviceName(id)) return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f ||
            std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return !Utf8Path(CfgFileName(id)).empty();
}

// One stand file as read.
struct CfgFile {
    FileStatus status = FileStatus::kMissing;
    const char* unusable = nullptr;  // why a file that is there is no text to read, or null
    std::map<std::string, std::string> lines;  // each valid entry as written, by name (the last)
};

// Reads the stand file at `path` and adds its valid entries to `cfg`. With `logged`, the
// "Loading config" line and one line for each bad line, at most 20 and then their number.
CfgFile ReadCfgFile(const std::string& path, StandCfg& cfg, bool logged) {
    CfgFile result;
    LineReader file(path);
    result.status = file.status();
    if (result.status == FileStatus::kNotRegular) result.unusable = "not a regular file";
    if (result.status == FileStatus::kCannotOpen) result.unusable = "cannot be opened";
    if (result.status != FileStatus::kOpen) return result;
    if (logged) LogMsg("Loading config from '%s'", path.c_str());
    ComplaintLimit invalid_lines;
    bool first = true;
    std::string_view line;
    while (file.Next(line)) {
        // Notepad's "Unicode" starts with a UTF-16 byte-order mark; none of it is ours to read.
        if (first && (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF"))) {
            result.unusable = "UTF-16 text";
            break;
        }
        first = false;
        if (!result.unusable && line.find('\0') != std::string_view::npos)
            result.unusable = "holds NUL bytes";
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
                     kMinDgsDist <= dist && dist <= kMaxDgsDist;
        if (!valid) {
            if (logged && invalid_lines.Admit())
                LogMsg("invalid line: '%s' %d", std::string(line).c_str(), count);
            continue;
        }
        std::string name(line.substr(name_pos));
        cfg[name] = {type == 'V' ? kVDGS : kMarshaller, dist};
        result.lines[std::move(name)] = line;
    }
    if (logged) invalid_lines.Report("invalid line", path);
    return result;
}

void LogUserFileKept(const std::string& path, const char* why) {
    LogMsg("user config '%s' is kept as it is (%s): changes apply for this session only",
           path.c_str(), why);
}

// The file that a link at `path` leads to, through a chain of links; `path` when it is no
// link. Writing there keeps the user's link a link.
std::string LinkTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = Utf8Path(path);
    if (p.empty()) return path;  // no file's name here: nothing to follow
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hop) {
        fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    std::u8string utf8 = p.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace

void LoadCfg(const std::string& path, StandCfg& cfg) {
    if (ReadCfgFile(path, cfg, true).status == FileStatus::kNotRegular)
        LogMsg("Can't read '%s': not a regular file", path.c_str());
}

StandCfg ReadStandCfg(const std::string& id, bool* from_user, bool* keep_user_file) {
    StandCfg cfg;
    if (from_user) *from_user = false;
    if (keep_user_file) *keep_user_file = false;
    if (!IsSafeFileStem(id)) {
        LogMsg("airport id '%s' can't name a file: no stand configuration is read or written",
               id.c_str());
        return cfg;
    }
    const std::string user_file = user_cfg_dir + CfgFileName(id);
    if (const char* why = ReadCfgFile(user_file, cfg, true).unusable) {
        LogUserFileKept(user_file, why);
        if (keep_user_file) *keep_user_file = true;
    }
    if (!cfg.empty()) {
        if (from_user) *from_user = true;
        return cfg;
    }
    LoadCfg(sys_cfg_dir + CfgFileName(id), cfg);
    return cfg;
}

void Airport::FlushUserCfg() {
    if (!user_cfg_changed_ || user_cfg_kept_ || !IsSafeFileStem(name_)) return;
    const std::string path = user_cfg_dir + CfgFileName(name_);

    // The old file is read again, so that its entries for stands this airport lacks (another
    // scenery's) stay, and so that a file that has become unreadable is not replaced.
    StandCfg old_cfg;
    CfgFile old = ReadCfgFile(path, old_cfg, false);
    if (old.unusable) {
        user_cfg_kept_ = true;
        LogUserFileKept(path, old.unusable);
        return;
    }

    std::map<std::string, std::string> lines;  // by name, as bytes
    for (const Stand& stand : stands_) {
        bool vdgs = stand.dgs_type_ != kMarshaller;
        char head[32];
        std::snprintf(head, sizeof head, "%c, %5.1f, ", vdgs ? 'V' : 'M',
                      vdgs ? stand.dgs_dist_ : stand.marshaller_max_dist_);
        lines[stand.name()] = head + stand.name() + "\n";
    }
    for (const auto& [name, line] : old.lines) lines.try_emplace(name, line + "\n");
    std::string text =
        "# type, dgs_dist, stand_name\n"
        "# type = M or V, dgs_dist = dist from parking pos in m\n";
    for (const auto& entry : lines) text += entry.second;

    // Written into a new file beside the old one and renamed over it only when complete, so a
    // failed write never costs the user the previous settings. The new file is made fresh
    // under a name nobody else picks: nothing planted there can redirect the write.
    const std::string target = LinkTarget(path);
    std::string temp;
    std::error_code ec;
    UniqueFile file = CreateUniqueFile(target + ".tmp-", temp, ec);
    if (!file) {
        LogMsg("Can't create '%s': %s", temp.c_str(), ec.message().c_str());
        return;
    }
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    if (!written) ec = LastSystemError();
    if (std::fclose(file.release()) != 0 && written) {
        written = false;
        ec = LastSystemError();
    }

    if (!written) {
        LogMsg("Can't write '%s': %s", temp.c_str(), ec.message().c_str());
        std::filesystem::remove(Utf8Path(temp), ec);
        return;
    }
    std::filesystem::rename(Utf8Path(temp), Utf8Path(target), ec);
    if (ec) {
        LogMsg("Can't replace '%s'", target.c_str());
        std::filesystem::remove(Utf8Path(temp), ec);
        return;
    }
    LogMsg("cfg written to '%s'", path.c_str());
}
