/*
 * Builds file system paths from UTF-8 text that may hold stray bytes. On Windows, ToUtf16 cuts the
 * path at its separators and gives each name first to the strict decoder AppendUtf8, then, if that
 * refuses it, to the code page reader; Utf8Path widens the result. One name that neither can read
 * makes the whole path empty. Elsewhere the bytes pass straight through.
 */
#include "utf8_path.h"

#include <algorithm>

#ifdef _WIN32
#include <locale.h>
#include <stdlib.h>
#endif

namespace utf8_path {

namespace {

// Appends the UTF-16 of `bytes` if they are UTF-8 (no overlong form, no surrogate, nothing
// beyond U+10FFFF); false, with `out` as it was, where they are not.
bool AppendUtf8(std::string_view bytes, std::u16string& out) {
    const std::size_t kept = out.size();
    auto refuse = [&] {
        // Only this name's units go; the names before it stay, and the fallback reader appends at
        // the same place.
        out.resize(kept);
        return false;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t code;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return refuse();
        }
        // A character cut off at the end of the name; i is below the size here, so the subtraction
        // cannot wrap.
        if (bytes.size() - i < length) return refuse();
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return refuse();
            // Each following byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return refuse();
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            // A surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
            // ten bits 0x200 give DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        i += length;
    }
    return true;
}

}  // namespace

bool ToUtf16(std::string_view path, CodePageReader code_page, std::u16string& out) {
    // The `<=` allows one last, empty name after a trailing separator or in an empty path; it
    // appends nothing and ends the loop.
    for (std::size_t begin = 0; begin <= path.size();) {
        std::size_t end = std::min(path.find_first_of("/\\", begin), path.size());
        std::string_view name = path.substr(begin, end - begin);
        if (!AppendUtf8(name, out) && !code_page(name, out)) return false;
        if (end < path.size()) out.push_back(static_cast<char16_t>(path[end]));
        begin = end + 1;
    }
    return true;
}

}  // namespace utf8_path

#ifdef _WIN32
namespace {

// The system's 8-bit code page (the one the narrow file functions of older programs use), as
// a C library locale of its own: made at first use, freed when the module unloads.
class CodePageLocale {
  public:
    static _locale_t Get() {
        // Created once, even if several threads get here first. A failed creation is kept too, so
        // each later call sees the same null handle.
        static const CodePageLocale code_page;
        return code_page.handle_;
    }

  private:
    CodePageLocale() : handle_(_create_locale(LC_CTYPE, ".ACP")) {}
    ~CodePageLocale() {
        if (handle_) _free_locale(handle_);
    }
    CodePageLocale(const CodePageLocale&) = delete;
    CodePageLocale& operator=(const CodePageLocale&) = delete;

    _locale_t handle_;
};

bool ReadInSystemCodePage(std::string_view name, std::u16string& out) {
    _locale_t code_page = CodePageLocale::Get();
    if (!code_page) return false;
    const std::string text(name);  // terminated, as the C library reads it
    const std::size_t length = _mbstowcs_l(nullptr, text.c_str(), 0, code_page);
    if (length == static_cast<std::size_t>(-1)) return false;
    // The first call only counted, without the terminator, so the buffer needs one more; the
    // append below leaves it out.
    std::wstring wide(length + 1, L'\0');
    if (_mbstowcs_l(wide.data(), text.c_str(), wide.size(), code_page) != length) return false;
    out.append(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

}  // namespace

std::filesystem::path Utf8Path(std::string_view utf8) {
    std::u16string wide;
    // Names converted before the failing one are still in `wide`; returning an empty path drops
    // them.
    if (!utf8_path::ToUtf16(utf8, ReadInSystemCodePage, wide)) return {};
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}
#else
std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}
#endif
