// The simulator root the harness runs the plugin in: a scratch folder of its own whose
// scenery comes from the root the user gave (linked, never written), whose user stand
// configuration is a copy of that root's, and whose plugin folder is the one of the build
// (or the one given), linked under that folder's own name. Paths are UTF-8.
#pragma once

#include <string>

class OverlayRoot {
  public:
    // Empty path() when the overlay cannot be made; error() says why.
    OverlayRoot(const std::string& xp_root, const std::string& plugin_dir);
    ~OverlayRoot();  // removes the scratch folder
    OverlayRoot(const OverlayRoot&) = delete;
    OverlayRoot& operator=(const OverlayRoot&) = delete;

    const std::string& path() const { return path_; }  // ends with '/'
    const std::string& error() const { return error_; }
    const std::string& plugin_dir() const { return plugin_dir_; }  // in path(), ends with '/'
    std::string plugin_binary() const;

  private:
    std::string scratch_;  // the folder that holds the root, removed as a whole
    std::string path_, plugin_dir_, error_;
};
