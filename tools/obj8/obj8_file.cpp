/*
 * Reads an OBJ8 text line by line and sorts the lines into globals, tables and commands.
 * ParseObject checks the three header lines itself, then hands the rest, already split into words,
 * to one Parser that remembers which section it has reached. The sections only move forward: once
 * a table row or command has been seen, a global keyword is stored as a command. Errors are
 * collected with their line numbers and parsing continues, except after a wrong header. Index
 * values are stored without comparing them with the vertex count, so users of the tables must
 * check them.
 */
#include "obj8_file.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "utf8_path.h"

namespace obj8 {

// The whole word must be consumed: "1.5x" stops before the end and fails, as do an empty word, a
// leading "+" and a number out of range. The result does not depend on the locale.
bool ParseFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    // Binary mode keeps CR characters, which text mode on Windows would drop before ParseObject
    // could report them.
    std::ifstream in(Utf8Path(path), std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream all;
    // An empty file leaves `text` empty and still counts as read; the header check then rejects
    // it.
    all << in.rdbuf();
    text = all.str();
    return true;
}

namespace {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);  // any run of spaces or tabs is one separator
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

class Parser {
  public:
    Parser(ObjectFile& obj, std::vector<std::string>& errors) : obj_(obj), errors_(errors) {}

    // `raw` is the unsplit line that `words` came from; comments are split again from it, after
    // the '#'.
    void Take(int number, const std::vector<std::string>& words, const std::string& raw) {
        if (words.empty()) return;
        if (words[0][0] == '#') {
            TakeComment(raw);
            return;
        }
        const std::string& key = words[0];
        if (key == "VT" || key == "VLINE" || key == "VLIGHT" || key == "IDX" || key == "IDX10") {
            // The row is reported but still stored, so that its own syntax is checked too.
            if (in_commands_) Error(number, key + " after the first command");
            in_tables_ = true;
            TakeTable(number, words);
        } else if (!in_tables_ && !in_commands_ && IsGlobal(key)) {
            TakeGlobal(number, words);
        } else {
            in_commands_ = true;
            Command c;
            c.number = number;
            c.words = words;
            // The name goes to the next TRIS only and is cleared by it. Other commands in between
            // leave it pending, so a "# part" comment may stand before the attributes of its
            // batch.
            if (key == "TRIS") c.part = std::exchange(pending_part_, std::string());
            obj_.commands.push_back(std::move(c));
        }
    }

  private:
    static bool IsGlobal(const std::string& key) {
        return key.starts_with("TEXTURE") || key.starts_with("GLOBAL_") || key == "POINT_COUNTS";
    }

    void TakeComment(const std::string& raw) {
        std::vector<std::string> words = SplitWords(raw.substr(raw.find('#') + 1));
        // Needs exactly two words after the '#'; other comments are ignored. Of two names before
        // one TRIS, the later wins.
        if (words.size() == 2 && words[0] == "part") pending_part_ = words[1];
    }

    void TakeGlobal(int number, const std::vector<std::string>& words) {
        // Stored before the checks below, so a malformed global line is still in the list.
        obj_.globals.push_back({number, words});
        const std::string& key = words[0];
        if (key == "TEXTURE" && words.size() == 2) obj_.texture = words[1];
        if (key == "TEXTURE_LIT" && words.size() == 2) obj_.texture_lit = words[1];
        if (key == "POINT_COUNTS") {
            if (words.size() != 5) return Error(number, "POINT_COUNTS needs four counts");
            for (int i = 0; i < 4; ++i)
                if (!ParseInt(words[i + 1], obj_.point_counts[i]) || obj_.point_counts[i] < 0)
                    Error(number, "bad count '" + words[i + 1] + "'");
        }
    }

    void TakeTable(int number, const std::vector<std::string>& words) {
        const std::string& key = words[0];
        if (key == "VT") {
            float f[8];
            if (words.size() != 9) return Error(number, "VT needs 8 numbers");
            // The row is added only when all eight numbers are good. A rejected row gets no place
            // in the table, so the vertices after it move down by one index.
            for (int i = 0; i < 8; ++i)
                if (!ParseFloat(words[i + 1], f[i]))
                    return Error(number, "bad number '" + words[i + 1] + "'");
            obj_.vertices.push_back({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7]}});
        } else if (key == "VLINE") {
            ++obj_.vline_count;
        } else if (key == "VLIGHT") {
            ++obj_.vlight_count;
        } else {
            // IDX10 packs ten indices in a row, IDX carries one; both append to the same list.
            size_t want = key == "IDX" ? 1 : 10;
            if (words.size() != want + 1)
                return Error(number, key + " needs " + std::to_string(want) + " indices");
            for (size_t i = 1; i < words.size(); ++i) {
                int index = 0;
                if (!ParseInt(words[i], index))
                    return Error(number, "bad index '" + words[i] + "'");
                // Indices ahead of a bad one in the same row have already been stored.
                obj_.indices.push_back(index);
            }
        }
    }

    void Error(int number, const std::string& text) {
        errors_.push_back("line " + std::to_string(number) + ": " + text);
    }

    ObjectFile& obj_;
    std::vector<std::string>& errors_;
    bool in_tables_ = false;
    bool in_commands_ = false;
    std::string pending_part_;
};

}  // namespace

ObjectFile ParseObject(const std::string& text, std::vector<std::string>& errors) {
    ObjectFile obj;
    std::istringstream in(text);
    std::string raw;
    const char* header[] = {"I", "800", "OBJ"};
    int number = 0;
    for (const char* expected : header) {
        ++number;
        // Without the right header the rest cannot be taken as this format, so the object returns
        // empty.
        if (!std::getline(in, raw) || SplitWords(raw) != std::vector<std::string>{expected}) {
            errors.push_back("line " + std::to_string(number) + ": the header must be I, 800, OBJ");
            return obj;
        }
        // Splitting treats CR as white space, so "I" with a CR passes the comparison above and has
        // to be caught here. Parsing goes on.
        if (!raw.empty() && raw.back() == '\r')
            errors.push_back("line " + std::to_string(number) + ": CR LF line end in an 'I' file");
    }
    Parser parser(obj, errors);
    while (std::getline(in, raw)) parser.Take(++number, SplitWords(raw), raw);
    return obj;
}

}  // namespace obj8
