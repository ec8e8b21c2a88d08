// Paths made for the file system: what Windows is given for names that are not UTF-8 (read
// here with stand-ins for the system's code page), and the bytes unchanged elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "utf8_path.h"

namespace {

// A code page that reads every byte as the character of that number (Latin-1).
bool Latin1(std::string_view name, std::u16string& out) {
    for (char c : name) out.push_back(static_cast<unsigned char>(c));
    return true;
}

// A code page that reads no name (a double-byte one, or UTF-8, meeting bytes it refuses).
bool Refusing(std::string_view, std::u16string&) { return false; }

TEST(Utf8Path, EachNameIsUtf8WhereItIsElseInTheCodePage) {
    struct {
        const char* what;
        std::string path;
        std::u16string wide;
    } cases[] = {
        {"UTF-8", "C:/Users/J\xC3\xB6rg/\xE6\x97\xA5\xE6\x9C\xAC X-Plane 12/",
         u"C:/Users/J\u00F6rg/\u65E5\u672C X-Plane 12/"},
        {"beyond the 16 bits", "a/\xF0\x9F\x9B\xAB.cfg", u"a/\U0001F6EB.cfg"},
        {"a pack named in the code page, in a UTF-8 root", "C:/J\xC3\xB6rg/Custom Scenery/Caf\xE9/",
         u"C:/J\u00F6rg/Custom Scenery/Caf\u00E9/"},
        {"an id cut in a character", "Output\\Ulvaron\\XUD\xC3.cfg",
         u"Output\\Ulvaron\\XUD\u00C3.cfg"},
        {"an overlong form", "\xC0\xAF", u"\u00C0\u00AF"},
        {"a surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
        {"empty", "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string wide;
        ASSERT_TRUE(utf8_path::ToUtf16(c.path, Latin1, wide));
        EXPECT_EQ(wide, c.wide);
    }
}

TEST(Utf8Path, ANameTheCodePageCannotReadIsNoPath) {
    std::u16string wide;
    EXPECT_TRUE(utf8_path::ToUtf16("C:/J\xC3\xB6rg/Output/Ulvaron/XUDF.cfg", Refusing, wide));
    EXPECT_EQ(wide, u"C:/J\u00F6rg/Output/Ulvaron/XUDF.cfg");
    wide.clear();
    EXPECT_FALSE(utf8_path::ToUtf16("C:/J\xC3\xB6rg/Output/Ulvaron/XUD\xC3.cfg", Refusing, wide));
}

#ifndef _WIN32
TEST(Utf8Path, KeepsTheBytesOutsideWindows) {
    const std::string path = "/sim/Custom Scenery/Caf\xE9/J\xC3\xB6rg";
    EXPECT_EQ(Utf8Path(path).native(), path);
}
#endif

}  // namespace
