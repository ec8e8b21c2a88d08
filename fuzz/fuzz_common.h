// Shared by the fuzz targets: a scratch simulator root whose Log.txt is /dev/null (a long
// run logs millions of lines), and the input written to a file there, since every reader
// takes a path as the plugin gives it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim_host.h"

namespace fuzz {

// The scratch root, made once per process; ends with '/'.
inline const std::string& Root() {
    static const std::string* const root = [] {
        std::string dir =
            (std::filesystem::temp_directory_path() / ("ulvaron-fuzz-" + std::to_string(getpid())))
                .string() +
            "/";
        std::filesystem::create_directories(dir + "Custom Scenery");
        std::error_code ec;
        std::filesystem::remove(dir + "Log.txt", ec);
        std::filesystem::create_symlink("/dev/null", dir + "Log.txt", ec);
        sim::SetSystemRoot(dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Root(), ignored);
        });
        return new std::string(dir);  // kept to the end, for the clean-up at exit
    }();
    return *root;
}

// Writes the bytes to Root() + relative and returns the path.
inline std::string WriteInput(const std::string& relative, const std::uint8_t* data,
                              std::size_t size) {
    std::string path = Root() + relative;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// A broken invariant is a finding: abort, so libFuzzer keeps the input.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace fuzz
