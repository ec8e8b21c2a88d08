#include "overlay.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

OverlayRoot::OverlayRoot(const std::string& xp_root, const std::string& plugin_dir) {
    std::error_code ec;
    fs::path given = fs::absolute(xp_root, ec);
    if (ec || !fs::is_directory(given, ec)) {
        error_ = "no simulator root at '" + xp_root + "'";
        return;
    }
    fs::path plugin = fs::absolute(plugin_dir, ec).lexically_normal();
    if (!plugin.has_filename()) plugin = plugin.parent_path();  // given with a trailing '/'
    if (!fs::exists(plugin / "lin_x64" / "Ulvaron.xpl", ec)) {
        error_ = "no lin_x64/Ulvaron.xpl in the plugin folder '" + plugin_dir + "'";
        return;
    }

    fs::path scratch = fs::temp_directory_path(ec) / ("ulvaron-sim-" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch / "Resources" / "plugins", ec);
    fs::create_directories(scratch / "Output", ec);
    if (ec) {
        error_ = "can't make the scratch folder '" + scratch.string() + "': " + ec.message();
        return;
    }
    for (const char* scenery : {"Custom Scenery", "Global Scenery"})
        if (fs::exists(given / scenery, ec)) fs::create_directory_symlink(given / scenery, scratch / scenery, ec);
    fs::create_directory_symlink(plugin, scratch / "Resources" / "plugins" / plugin.filename(), ec);
    if (fs::exists(given / "Output" / "Ulvaron", ec))
        fs::copy(given / "Output" / "Ulvaron", scratch / "Output" / "Ulvaron", fs::copy_options::recursive, ec);
    if (ec) {
        error_ = "can't lay out the scratch folder '" + scratch.string() + "': " + ec.message();
        fs::remove_all(scratch, ec);
        return;
    }
    path_ = scratch.string() + "/";
    plugin_dir_ = path_ + "Resources/plugins/" + plugin.filename().string() + "/";
}

OverlayRoot::~OverlayRoot() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);  // removes the links, not what they point to
}

std::string OverlayRoot::plugin_binary() const {
    return plugin_dir_ + "lin_x64/Ulvaron.xpl";
}
