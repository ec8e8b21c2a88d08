#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

#include "sim_host.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tmp";
    for (char& c : name)
        if (c == '/') c = '_';
    path_ = std::string(ULVARON_TEST_TMP_DIR) + "/" + name + "-" +
            std::to_string(std::random_device{}()) + "/";
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path file = path_ + relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

void TempDir::MakeDir(const std::string& relative) const { fs::create_directories(path_ + relative); }

void WriteSimulatorRoot(const TempDir& root, const std::string& global_apt_dat) {
    root.Write("Custom Scenery/scenery_packs.ini", "I\n1000 Version\nSCENERY\n\nSCENERY_PACK *GLOBAL_AIRPORTS*\n");
    root.Write("Global Scenery/Global Airports/Earth nav data/apt.dat", global_apt_dat);
    const std::string resources = root.path() + "Resources/plugins/Ulvaron/resources/";
    fs::create_directories(resources);
    for (const char* obj : {"Marshaller.obj", "SafedockT2-6m-pole.obj", "Marshaller_XP11.obj",
                            "SafedockT2-6m-pole_XP11.obj"})
        fs::copy_file(std::string(ULVARON_RESOURCES_DIR) + "/" + obj, resources + obj,
                      fs::copy_options::overwrite_existing);
}

std::vector<std::string> TakeLog() {
    std::vector<std::string> lines;
    for (const std::string& line : sim::LogLines())
        lines.push_back(line.starts_with("Ulvaron: ") ? line.substr(9) : line);
    sim::ClearLog();
    return lines;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
