// The object checker: does a file follow the OBJ8 format as the simulator reads it, and the
// rules for our DGS objects (instanced, our ten datarefs only, the XP11 or XP12 form)?
#pragma once

#include <string>
#include <vector>

namespace obj8 {

enum class Form {
    kXp11,
    kXp12
};

// The form a file is meant for, from its name: "..._XP11.obj" is XP11, anything else XP12.
Form FormOfFile(const std::string& path);

// Every problem found, one line each; empty when the object is good. Texture files are looked
// up relative to `texture_dir`.
std::vector<std::string> CheckObjectText(const std::string& text, Form form,
                                         const std::string& texture_dir);
std::vector<std::string> CheckObjectFile(const std::string& path);

}  // namespace obj8
