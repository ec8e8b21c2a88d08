#include "overlay.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "file_io.h"
#include "sim_host.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr const char* kPlatformDir = "win_x64";
#elif defined(__APPLE__)
constexpr const char* kPlatformDir = "mac_x64";
#else
constexpr const char* kPlatformDir = "lin_x64";
#endif

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A folder of the user's root inside the scratch root: a link, or on Windows, whose standard
// library makes no links, a copy.
void Mirror(const fs::path& from, const fs::path& to, std::error_code& ec) {
#ifdef _WIN32
    fs::copy(from, to, fs::copy_options::recursive, ec);
#else
    fs::create_directory_symlink(from, to, ec);
#endif
}

}  // namespace

OverlayRoot::OverlayRoot(const std::string& xp_root, const std::string& plugin_dir) {
    std::error_code ec;
    fs::path given = fs::absolute(Utf8Path(xp_root), ec).lexically_normal();
    if (!given.has_filename()) given = given.parent_path();
    if (ec || !fs::is_directory(given, ec)) {
        error_ = "no simulator root at '" + xp_root + "'";
        return;
    }
    fs::path plugin = fs::absolute(Utf8Path(plugin_dir), ec).lexically_normal();
    if (!plugin.has_filename()) plugin = plugin.parent_path();  // given with a trailing '/'
    if (!fs::exists(plugin / kPlatformDir / "Ulvaron.xpl", ec)) {
        error_ = std::string("no ") + kPlatformDir + "/Ulvaron.xpl in the plugin folder '" +
                 plugin_dir + "'";
        return;
    }

    // The scratch root keeps the name of the user's root, as the plugin would see it there.
    const fs::path scratch =
        fs::temp_directory_path(ec) / ("ulvaron-sim-" + std::to_string(std::random_device{}()));
    const fs::path root = scratch / given.filename();
    fs::create_directories(root / "Resources" / "plugins", ec);
    fs::create_directories(root / "Output", ec);
    if (ec) {
        error_ = "can't make the scratch folder '" + Utf8(root) + "': " + ec.message();
        return;
    }
    scratch_ = Utf8(scratch);
    for (const char* scenery : {"Custom Scenery", "Global Scenery"})
        if (fs::exists(given / scenery, ec)) Mirror(given / scenery, root / scenery, ec);
    Mirror(plugin, root / "Resources" / "plugins" / plugin.filename(), ec);
    if (fs::exists(given / "Output" / "Ulvaron", ec))
        fs::copy(given / "Output" / "Ulvaron", root / "Output" / "Ulvaron",
                 fs::copy_options::recursive, ec);
    if (ec) {
        error_ = "can't lay out the scratch folder '" + Utf8(root) + "': " + ec.message();
        return;
    }
    path_ = Utf8(root) + "/";
    plugin_dir_ = path_ + "Resources/plugins/" + Utf8(plugin.filename()) + "/";
}

OverlayRoot::~OverlayRoot() {
    if (!path_.empty() && sim::SystemRoot() == path_)
        sim::SetSystemRoot("");  // its Log.txt is in here
    std::error_code ec;
    if (!scratch_.empty())
        fs::remove_all(Utf8Path(scratch_), ec);  // removes the links, not what they point to
}

std::string OverlayRoot::plugin_binary() const {
    return plugin_dir_ + kPlatformDir + "/Ulvaron.xpl";
}
