// Paths as the plugin, the substitute host and the tools hand them to the file system. Every
// path among them is UTF-8, as the simulator gives paths, but some are made of outside text
// that may hold other bytes: a scenery_packs.ini line written in Windows' 8-bit code page by an
// older simulator or editor, an airport id cut in the middle of a character. Such a path is
// data: nothing here throws on it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The platform's path for `utf8`. On Linux and macOS its bytes, unchanged. On Windows wide:
// each name between separators read as UTF-8 where its bytes are UTF-8, else in the system's
// 8-bit code page, and empty where that reads no name either. An empty path names no file:
// every file function finds nothing there, as for a missing file.
std::filesystem::path Utf8Path(std::string_view utf8);

namespace utf8_path {

// Reads a name that is not UTF-8 into UTF-16, appended to `out`; false where it reads none.
using CodePageReader = bool (*)(std::string_view name, std::u16string& out);

// What Utf8Path makes of `path` on Windows, as UTF-16 appended to `out`, with `code_page`
// for the names that are not UTF-8 ('/' and '\' part names); false where it reads one of
// them as no name. Compiled on every platform, so that it can be tested anywhere.
bool ToUtf16(std::string_view path, CodePageReader code_page, std::u16string& out);

}  // namespace utf8_path
