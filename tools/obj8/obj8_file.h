// An OBJ8 text object read into its sections, as the simulator reads it: header, global lines,
// vertex and index tables, and the command section in draw order.
#pragma once

#include <string>
#include <vector>

namespace obj8 {

struct Line {
    int number = 0;                  // 1-based line in the file, for messages
    std::vector<std::string> words;  // the keyword first
};

struct Vertex {
    float position[3];
    float normal[3];
    float st[2];
};

struct Command : Line {
    std::string part;  // for TRIS: the name from the "# part NAME" comment before it, if any
};

struct ObjectFile {
    std::vector<Line> globals;  // TEXTURE*, GLOBAL_*, POINT_COUNTS, ... before the tables
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Command> commands;
    int point_counts[4] = {-1, -1, -1, -1};  // VT, VLINE, VLIGHT, IDX; -1 while not given
    int vline_count = 0;
    int vlight_count = 0;
    std::string texture;  // as written in the file, relative to it; empty when absent
    std::string texture_lit;
};

// Reads the text; syntax errors ("line N: ...") go to `errors`, and reading goes on past them
// so that a checker can report everything at once.
ObjectFile ParseObject(const std::string& text, std::vector<std::string>& errors);

// Reads the whole file; false (with `error`) when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// Parses a number in full ("1.5", "-9999"); false for anything else.
bool ParseFloat(const std::string& word, float& value);
bool ParseInt(const std::string& word, int& value);

}  // namespace obj8
