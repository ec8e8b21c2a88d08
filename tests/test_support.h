// Helpers shared by the tests: scratch folders and the substitute host's log.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the build tree for one test, removed at the end of the test.
// path() ends with '/'.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes `text` to path() + `relative`, creating the folders on the way.
    std::string Write(const std::string& relative, const std::string& text) const;
    void MakeDir(const std::string& relative) const;

  private:
    std::string path_;
};

// Lays a simulator root out in `root`: a scenery_packs.ini that lists only the global
// airports, `global_apt_dat` as the global airports file, and our objects in the plugin folder.
void WriteSimulatorRoot(const TempDir& root, const std::string& global_apt_dat);

// The host's log lines with their "Ulvaron: " prefix removed; then clears the log.
std::vector<std::string> TakeLog();

// `text` with every "\n" turned into "\r\n".
std::string WithCrLf(const std::string& text);
