// obj8-tool: checks our OBJ8 objects and draws what they show for given DGS values.
//   obj8-tool check FILE...
//   obj8-tool parts FILE --values v0,...,v10
//   obj8-tool render FILE --values v0,...,v10 --png OUT [--view front|face|marshaller]
//                    [--size WxH] [--yaw DEGREES]
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "obj8_check.h"
#include "obj8_eval.h"
#include "obj8_render.h"

namespace {

// Returns exit code 2, which sets a wrong command line apart from a failed check or an unreadable
// file, which give 1.
int Usage() {
    std::fputs(
        "usage: obj8-tool check FILE...\n"
        "       obj8-tool parts FILE --values v0,...,v10\n"
        "       obj8-tool render FILE --values v0,...,v10 --png OUT [--view front|face|marshaller]"
        " [--size WxH] [--yaw DEGREES]\n",
        stderr);
    return 2;
}

// Succeeds only with exactly kDgsValueCount numbers; on failure the items before the bad one have
// already been written. An empty item between two commas fails.
bool ParseValues(const std::string& text, float values[obj8::kDgsValueCount]) {
    std::istringstream in(text);
    std::string item;
    int n = 0;
    while (std::getline(in, item, ',')) {
        // The count is tested first, so a surplus item is never written past the array.
        if (n == obj8::kDgsValueCount || !obj8::ParseFloat(item, values[n])) return false;
        ++n;
    }
    return n == obj8::kDgsValueCount;
}

// Goes through all files even after a bad one, and returns 1 if at least one had problems.
int Check(int argc, char** argv) {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::string> problems = obj8::CheckObjectFile(argv[i]);
        for (const std::string& p : problems) std::printf("%s: %s\n", argv[i], p.c_str());
        if (problems.empty()) std::printf("%s: ok\n", argv[i]);
        bad += !problems.empty();
    }
    return bad ? 1 : 0;
}

// `have_values` tells values that were given from the zeros the array starts with.
struct Options {
    std::string file, png, view;
    float values[obj8::kDgsValueCount] = {};
    bool have_values = false;
    int width = 512, height = 512;
    obj8::RenderOptions render;
};

// Expects the file first, then pairs of option and value. Pairs are taken by position, so a
// negative number such as "--yaw -35" is not mistaken for an option. A repeated option overrides
// the earlier one.
bool ReadOptions(int argc, char** argv, Options& o) {
    if (argc < 3) return false;
    o.file = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--values")
            o.have_values = ParseValues(value, o.values);
        else if (key == "--png")
            o.png = value;
        else if (key == "--view")
            o.view = value;
        else if (key == "--yaw") {
            if (!obj8::ParseFloat(value, o.render.yaw_degrees)) return false;
        } else if (key == "--size") {
            // Only the form is tested here; RenderObject rejects sizes out of range.
            if (std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else
            return false;
    }
    // The loop skips a last option that has no value; the odd count is what rejects it. The values
    // are required for both commands that come here.
    return o.have_values && (argc - 3) % 2 == 0;
}

// A shown batch without a part name prints as an empty line, so there is one line per batch.
int Parts(const Options& o) {
    obj8::ObjectFile obj;
    std::string error;
    if (!obj8::LoadObject(o.file, obj, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const std::string& part : obj8::ShownParts(obj, o.values))
        std::printf("%s\n", part.c_str());
    return 0;
}

int Render(const Options& o) {
    // The default view depends on the path, folders included; an explicit --view replaces it.
    obj8::View view = o.file.find("Marshaller") != std::string::npos ? obj8::View::kMarshaller
                                                                     : obj8::View::kVdgsFace;
    if (o.view == "front")
        view = obj8::View::kFront;
    else if (o.view == "face")
        view = obj8::View::kVdgsFace;
    else if (o.view == "marshaller")
        view = obj8::View::kMarshaller;
    else if (!o.view.empty())
        return Usage();
    // Tested here and not in ReadOptions, because the parts command needs no output file.
    if (o.png.empty()) return Usage();
    std::string error;
    if (!obj8::RenderObjectPng(o.file, o.values, view, o.width, o.height, o.png, error, o.render)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    // Handled before ReadOptions, which would take the second file name for an option.
    if (command == "check") return argc > 2 ? Check(argc, argv) : Usage();
    Options options;
    if (!ReadOptions(argc, argv, options)) return Usage();
    if (command == "parts") return Parts(options);
    if (command == "render") return Render(options);
    return Usage();
}
