#include "apt_airport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <numeric>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "apt_airport_internal.h"
#include "cpu_time.h"
#include "field_scanner.h"
#include "file_io.h"
#include "geometry.h"
#include "log_msg.h"

namespace {

std::unordered_map<std::string, std::unique_ptr<AptAirport>> airports;
int n_stands = 0;

constexpr float kMetresPerDegree = 111120.0f;  // 60 nautical miles
constexpr float kJetwayReach = 25.0f;

std::string_view WithoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ContainsDigit(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `line` begins with the literal `prefix`: a few byte comparisons of a known length,
// wherever the compiler leaves the call.
template <std::size_t N>
bool Begins(std::string_view line, const char (&prefix)[N]) {
    return line.size() >= N - 1 && std::memcmp(line.data(), prefix, N - 1) == 0;
}

// The words of apt.dat for the stands' types, operations and aircraft kinds.
template <typename Value>
struct Word {
    std::string_view word;
    Value value;
};

constexpr Word<StandType> kStandTypes[] = {{"gate", StandType::kGate},
                                           {"hangar", StandType::kHangar},
                                           {"misc", StandType::kMisc},
                                           {"tie_down", StandType::kTieDown}};

constexpr Word<StandOperation> kOperations[] = {
    {"none", StandOperation::kNone},         {"general_aviation", StandOperation::kGeneralAviation},
    {"airline", StandOperation::kAirline},   {"cargo", StandOperation::kCargo},
    {"military", StandOperation::kMilitary},
};

constexpr Word<std::uint8_t> kKinds[] = {
    {"heavy", aircraft_kind::kHeavy},
    {"jets", aircraft_kind::kJets},
    {"turboprops", aircraft_kind::kTurboprops},
    {"props", aircraft_kind::kProps},
    {"helos", aircraft_kind::kHelos},
    {"fighters", aircraft_kind::kFighters},
    {"all", aircraft_kind::kAll},
};

// The value of `word` in `words`; `none` for a word it does not hold.
template <typename Value, std::size_t N>
Value ValueOf(const Word<Value> (&words)[N], std::string_view word, Value none) {
    for (const Word<Value>& w : words)
        if (w.word.size() == word.size() && w.word[0] == word[0] && w.word == word) return w.value;
    return none;
}

template <typename Value, std::size_t N>
const char* WordOf(const Word<Value> (&words)[N], Value value) {
    for (const Word<Value>& w : words)
        if (w.value == value) return w.word.data();
    return "";
}

// The kinds of "heavy|jets|turboprops" and the like; words it does not know add none.
std::uint8_t KindsOf(std::string_view list) {
    std::uint8_t kinds = 0;
    for (std::size_t begin = 0; begin <= list.size();) {
        std::size_t end = std::min(list.find('|', begin), list.size());
        kinds |= ValueOf(kKinds, list.substr(begin, end - begin), std::uint8_t{0});
        begin = end + 1;
    }
    return kinds;
}

// Whether the cab of `jw` ends closer than kJetwayReach to `stand`, whose latitude's cosine is
// `cos_lat`; measured in single precision on the reduced differences of the angles.
bool CabNear(const AptStand& stand, float cos_lat, const Jetway& jw) {
    float dlon = static_cast<float>(RA(jw.cab_lon - stand.lon));
    float dlat = static_cast<float>(RA(jw.cab_lat - stand.lat));
    float dx = cos_lat * dlon * kMetresPerDegree;
    float dy = dlat * kMetresPerDegree;
    return std::sqrt(dx * dx + dy * dy) < kJetwayReach;
}

// Calls `arc(lo, hi)` for the pieces within [-180, 180] of the degrees `centre` ± `half` on the
// circle, `centre` in (-180, 180]: one piece, or two where the arc crosses 180.
template <typename ArcFn>
void ForArcs(double centre, double half, ArcFn&& arc) {
    if (half >= 180.0) return arc(-180.0, 180.0);
    double lo = centre - half, hi = centre + half;
    arc(std::max(lo, -180.0), std::min(hi, 180.0));
    if (lo < -180.0) arc(lo + 360.0, 180.0);
    if (hi > 180.0) arc(-180.0, hi - 360.0);
}

// The cab ends of one airport's jetways in bands of latitude, by longitude within a band, so
// that each stand meets only the jetways around it and the matching grows with stands plus
// jetways, not their product. Which stands it finds is exactly what testing every jetway
// finds: the search reaches beyond kJetwayReach by far more than the rounding of that test,
// and a stand too far out of range for that (or not a number) is tested against every jetway.
class CabIndex {
  public:
    // Keeps its storage from airport to airport, as the jetway list does.
    void Index(const std::vector<Jetway>& jetways) {
        cabs_.clear();
        for (std::size_t i = 0; i < jetways.size(); ++i) {
            const Jetway& jw = jetways[i];
            // A cab that is not a number meets no stand.
            if (std::isnan(jw.cab_lat) || std::isnan(jw.cab_lon)) continue;
            cabs_.push_back({Band(jw.cab_lat), jw.cab_lon, static_cast<std::uint32_t>(i)});
        }
        std::sort(cabs_.begin(), cabs_.end());
    }

    bool AnyNear(const AptStand& stand, const std::vector<Jetway>& jetways) const {
        float cos_lat = std::cos(static_cast<float>(stand.lat * kD2R));
        auto near = [&](const Jetway& jw) { return CabNear(stand, cos_lat, jw); };
        if (!(std::abs(stand.lat) <= kIndexedRange && std::abs(stand.lon) <= kIndexedRange))
            return std::any_of(jetways.begin(), jetways.end(), near);

        constexpr double kLatHalf = kSearchReach / kMetresPerDegree;
        double metres_per_lon = std::abs(static_cast<double>(cos_lat)) * kMetresPerDegree;
        // Near a pole a degree of longitude shrinks to nothing: then every longitude is near.
        double lon_half =
            metres_per_lon * 180.0 > kSearchReach ? kSearchReach / metres_per_lon : 180.0;
        bool found = false;
        ForArcs(RA(stand.lat), kLatHalf, [&](double lat_lo, double lat_hi) {
            for (std::int64_t band = Band(lat_lo); band <= Band(lat_hi) && !found; ++band)
                ForArcs(RA(stand.lon), lon_half, [&](double lon_lo, double lon_hi) {
                    auto it = std::lower_bound(cabs_.begin(), cabs_.end(), Cab{band, lon_lo, 0});
                    for (; !found && it != cabs_.end() && it->band == band && it->lon <= lon_hi;
                         ++it)
                        found = near(jetways[it->jetway]);
                });
        });
        return found;
    }

  private:
    static constexpr double kBandDegrees = 0.001;  // about 111 m of latitude
    // Metres searched around a stand: kJetwayReach, and far more than the test's rounding.
    static constexpr double kSearchReach = 30.0;
    // Stand angles up to this many degrees differ from their reduced value, in the test's
    // double precision, by far less than the search's slack.
    static constexpr double kIndexedRange = 360.0;

    struct Cab {
        std::int64_t band;
        double lon;
        std::uint32_t jetway;  // index into the airport's jetway list

        bool operator<(const Cab& other) const {
            return band != other.band ? band < other.band : lon < other.lon;
        }
    };

    static std::int64_t Band(double lat) {
        return static_cast<std::int64_t>(std::floor((lat + 180.0) / kBandDegrees));
    }

    std::vector<Cab> cabs_;
};

// One apt.dat file read, for the table: its log lines, and in file order each airport it gives
// under the id of its header (before any rename). Reading it touches nothing shared, so it may
// run on a thread of its own.
struct ParsedFile {
    std::string file_name;
    bool opened = false;
    LogBuffer log;           // the lines before the complaints
    LogBuffer bad_id_lines;  // the complaints about headers without an id, as many as are logged
    ComplaintLimit bad_ids;
    std::vector<std::pair<std::string, std::unique_ptr<AptAirport>>> airports;
};

// The state of one apt.dat file being parsed.
class AptDatParser {
  public:
    AptDatParser(bool ignore, ParsedFile& out) : ignore_(ignore), out_(out) {}

    void Row(std::string_view line) {
        if (line.size() < 2) return;
        // Pavement and taxi route rows ("111".."116", "12xx") are most of the file; none matters.
        if (line[0] == '1' && (line[1] == '1' || line[1] == '2')) return;
        if (line[0] == '1') {
            if (line[1] == ' ') {
                FinishAirport();
                StartAirport(line);
                return;
            }
            if ((line[1] == '6' || line[1] == '7') && line.size() >= 3 && line[2] == ' ') {
                FinishAirport();
                return;
            }
            if (!current_) return;
            // The second byte parts the rows by kind: most rows of an airport (nodes, taxi
            // routes, signs) then cost one comparison.
            switch (line[1]) {
                case '3':
                    if (Begins(line, "1300 "))
                        AddStand(line);
                    else if (Begins(line, "1301 "))
                        AddStandInfo(line);
                    else if (Begins(line, "1302 icao_code "))
                        RenameAirport(line);
                    return;
                case '5':
                    if (Begins(line, "1500 ")) AddJetway(line);
                    return;
                case '0':
                    if (Begins(line, "1054 ")) current_->has_tower = true;
                    return;
                default: return;
            }
        } else if (current_ && Begins(line, "54 ")) {
            current_->has_tower = true;
        }
    }

    void FinishAirport() {
        if (!current_) return;
        std::unique_ptr<AptAirport> arpt = std::move(current_);
        if (arpt->has_tower && !arpt->stands.empty()) {
            MarkJetwayStands(*arpt);
            if (arpt->airlines) {
                SortWithAirlines(*arpt);
            } else {
                arpt->stands.shrink_to_fit();
                std::sort(arpt->stands.begin(), arpt->stands.end());
            }
            out_.airports.emplace_back(header_id_, std::move(arpt));
        } else {
            spare_ = std::move(arpt);  // the next airport reuses the record and its storage
        }
        jetways_.clear();
        info_open_ = false;
        stand_lists_.clear();
        // Clearing a hash map wipes all its buckets, and most airports have no airline lists.
        if (!list_ids_.empty()) list_ids_.clear();
    }

  private:
    void StartAirport(std::string_view line) {
        line = WithoutTrailingCr(line);
        FieldScanner scan(line);
        bool scanned = scan.SkipInt() && scan.SkipInt() && scan.SkipInt() && scan.SkipInt();
        std::size_t pos = scanned ? scan.OffsetAfterSpace() : line.size();
        if (pos >= line.size()) {
            if (out_.bad_ids.Admit())
                out_.bad_id_lines.Add("could not locate airport id '%s'",
                                      std::string(line).c_str());
            return;
        }
        std::string_view id = line.substr(pos);
        id = id.substr(0, id.find(' '));
        if (id.size() > 4 || ContainsDigit(id)) return;
        if (ignore_) {
            auto arpt = std::make_unique<AptAirport>(std::string(id));
            arpt->ignore = true;
            out_.airports.emplace_back(arpt->id, std::move(arpt));
            return;
        }
        header_id_.assign(id);
        if (spare_) {
            current_ = std::move(spare_);
            current_->id.assign(id);
            current_->has_tower = false;
            current_->stands.clear();
            current_->airlines.reset();
        } else {
            current_ = std::make_unique<AptAirport>(header_id_);
        }
    }

    void RenameAirport(std::string_view line) {
        std::string_view id = WithoutTrailingCr(line).substr(15);
        current_->id.assign(id.substr(0, 4));
    }

    // A row whose position or heading cannot be read, or is no finite number, gives no stand.
    void AddStand(std::string_view line) {
        info_open_ = false;
        line = WithoutTrailingCr(line);
        FieldScanner scan(line);
        AptStand stand;
        if (!(scan.SkipInt() && scan.ReadReal(stand.lat) && scan.ReadReal(stand.lon) &&
              scan.ReadReal(stand.hdgt)))
            return;
        // nan, inf and numbers out of range would place the post at NaN.
        if (!std::isfinite(stand.lat) || !std::isfinite(stand.lon) || !std::isfinite(stand.hdgt))
            return;
        std::string_view type, kinds;
        if (scan.ReadWord(type)) stand.type = ValueOf(kStandTypes, type, StandType::kNotGiven);
        if (scan.ReadWord(kinds)) {
            stand.kinds = KindsOf(kinds);
            std::size_t pos = scan.OffsetAfterSpace();
            if (pos < line.size()) stand.name.assign(line.substr(pos));
        }
        // Room for 50 stands comes with the first: most airports of the global file have none.
        if (current_->stands.empty()) current_->stands.reserve(50);
        current_->stands.push_back(std::move(stand));
        if (current_->airlines) stand_lists_.push_back(0);
        info_open_ = true;
    }

    // A 1301 row tells of the stand of the nearest 1300 row before it: once, and only when that
    // row gave a stand.
    void AddStandInfo(std::string_view line) {
        if (!info_open_) return;
        info_open_ = false;
        AptStand& stand = current_->stands.back();
        FieldScanner scan(line);
        std::string_view width, operation;
        if (!(scan.SkipInt() && scan.ReadWord(width))) return;
        if (width.size() == 1 && width[0] >= 'A' && width[0] <= 'F') stand.width_class = width[0];
        if (!scan.ReadWord(operation)) return;
        stand.operation = ValueOf(kOperations, operation, StandOperation::kNotGiven);

        // The codes separated by single blanks: as the row has them where WorldEditor wrote it,
        // else joined so.
        std::string_view rest = line.substr(scan.OffsetAfterSpace());
        while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= ' ')
            rest.remove_suffix(1);
        bool single_blanks = true;
        for (std::size_t i = 0; i < rest.size() && single_blanks; ++i)
            if (static_cast<unsigned char>(rest[i]) <= ' ')
                single_blanks = rest[i] == ' ' && static_cast<unsigned char>(rest[i + 1]) > ' ';
        if (single_blanks) {
            codes_.assign(rest);
        } else {
            codes_.clear();
            for (std::string_view code; scan.ReadWord(code);) {
                if (!codes_.empty()) codes_ += ' ';
                codes_ += code;
            }
        }
        if (codes_.empty()) return;
        auto it = list_ids_.find(codes_);
        if (it == list_ids_.end()) {
            if (!current_->airlines) {
                current_->airlines = std::make_unique<StandAirlines>();
                stand_lists_.assign(current_->stands.size(), 0);
            }
            StandAirlines& airlines = *current_->airlines;
            // Ids and ends have their limits; a list beyond them is not kept.
            if (list_ids_.size() >= UINT16_MAX ||
                airlines.codes.size() > UINT32_MAX - codes_.size())
                return;
            it = list_ids_.emplace(codes_, list_ids_.size()).first;
            airlines.codes += codes_;
            airlines.list_ends.push_back(static_cast<std::uint32_t>(airlines.codes.size()));
        }
        stand_lists_.back() = static_cast<std::uint16_t>(it->second + 1);
    }

    // Sorts the stands by name as the table wants them, their airline lists with them.
    void SortWithAirlines(AptAirport& arpt) {
        std::vector<AptStand>& stands = arpt.stands;
        std::vector<std::uint32_t> order(stands.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&stands](std::uint32_t a, std::uint32_t b) { return stands[a] < stands[b]; });
        std::vector<AptStand> sorted;
        sorted.reserve(stands.size());
        std::vector<std::uint16_t>& lists = arpt.airlines->stand_lists;
        lists.reserve(stands.size());
        for (std::uint32_t i : order) {
            sorted.push_back(std::move(stands[i]));
            lists.push_back(stand_lists_[i]);
        }
        stands = std::move(sorted);
        arpt.airlines->codes.shrink_to_fit();
        arpt.airlines->list_ends.shrink_to_fit();
    }

    // A row that cannot be read to its length gives no jetway.
    void AddJetway(std::string_view line) {
        FieldScanner scan(line);
        Jetway jw;
        float skipped;
        if (!(scan.SkipInt() && scan.ReadReal(jw.lat) && scan.ReadReal(jw.lon) &&
              scan.ReadReal(jw.hdgt) && scan.SkipInt() && scan.SkipInt() &&
              scan.ReadReal(skipped) && scan.ReadReal(jw.length)))
            return;
        float a = (90.0f - jw.hdgt) * kD2R;
        float north = jw.length * std::sin(a);
        float east = jw.length * std::cos(a);
        float cos_lat = std::cos(static_cast<float>(jw.lat * kD2R));
        jw.cab_lon = RA(jw.lon + east / (cos_lat * kMetresPerDegree));
        jw.cab_lat = RA(jw.lat + north / kMetresPerDegree);
        jetways_.push_back(jw);
    }

    void MarkJetwayStands(AptAirport& arpt) {
        cabs_.Index(jetways_);
        for (AptStand& stand : arpt.stands)
            if (cabs_.AnyNear(stand, jetways_)) stand.has_jw = true;
    }

    bool ignore_;
    ParsedFile& out_;
    std::unique_ptr<AptAirport> current_;
    std::string header_id_;  // the id in current_'s header, before any rename
    std::unique_ptr<AptAirport> spare_;
    bool info_open_ = false;  // the last 1300 row gave a stand that no 1301 row told of yet
    // The current airport's stands' airline lists (their ids + 1, 0 for none), once one has
    // any; each distinct list with its id; the list of the row being read.
    std::vector<std::uint16_t> stand_lists_;
    std::unordered_map<std::string, std::size_t> list_ids_;
    std::string codes_;
    std::vector<Jetway> jetways_;
    CabIndex cabs_;
};

// The bytes from `begin` to `end` of `file_name`, which start at an airport header or at the
// start of the file, parsed as the whole file would parse them there. Only the piece at the
// start logs how the file opened.
ParsedFile ParsePiece(const std::string& file_name, bool ignore, std::uint64_t begin,
                      std::uint64_t end) {
    ParsedFile parsed;
    parsed.file_name = file_name;
    LineReader file(file_name);
    bool first = begin == 0;
    if (first && file.status() == FileStatus::kNotRegular)
        parsed.log.Add("Can't read '%s': not a regular file", file_name.c_str());
    if (file.status() != FileStatus::kOpen) return parsed;
    parsed.opened = true;
    if (first) parsed.log.Add("Processing '%s'", file_name.c_str());
    file.ReadRange(begin, end);
    AptDatParser parser(ignore, parsed);
    file.ForEachLine([&parser](std::string_view line) { parser.Row(line); });
    parser.FinishAirport();
    return parsed;
}

// The pieces of one file, in order, as one parse of the whole file.
ParsedFile JoinPieces(std::vector<ParsedFile>&& pieces) {
    ParsedFile joined = std::move(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        joined.bad_id_lines.TakeFrom(pieces[i].bad_id_lines, ComplaintLimit::kMaxLines);
        joined.bad_ids.Merge(pieces[i].bad_ids);
        for (auto& airport : pieces[i].airports) joined.airports.push_back(std::move(airport));
    }
    return joined;
}

// Writes the file's log and puts its airports into the table, in file order, as if the file
// were read now: an airport whose header id the table has (from a pack of higher priority or
// an earlier block) is passed over; a renamed one replaces (and frees) an entry of its new id.
bool AddToTable(ParsedFile&& parsed) {
    parsed.log.Flush();
    parsed.bad_id_lines.Flush();
    parsed.bad_ids.Report("could not locate airport id", parsed.file_name);
    for (auto& [header_id, arpt] : parsed.airports) {
        if (airports.contains(header_id)) continue;
        if (!arpt->ignore) n_stands += static_cast<int>(arpt->stands.size());
        std::string id = arpt->id;
        airports[id] = std::move(arpt);
    }
    return parsed.opened;
}

// Whether the line at `start` of `file` is one that LineReader hands out: at most kMaxLine
// bytes up to its '\n' or the end of the file. `block` is room to read into.
bool LineHandedOut(std::ifstream& file, std::uint64_t start, std::string& block) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(start));
    for (std::uint64_t length = 0; length <= LineReader::kMaxLine;) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::size_t got = static_cast<std::size_t>(file.gcount());
        if (got == 0) return true;
        std::size_t newline = std::string_view(block.data(), got).find('\n');
        if (newline != std::string_view::npos) return length + newline <= LineReader::kMaxLine;
        length += got;
    }
    return false;
}

// Where `file_name` (`size` bytes) may be cut into up to `pieces` pieces of about equal size:
// 0, then for each further piece the first airport header from its share on that one parse of
// the whole file reads as a header ("1 " at the start of a line short enough to be read).
// Fewer where no header follows.
std::vector<std::uint64_t> PieceStarts(const std::string& file_name, std::uint64_t size,
                                       int pieces) {
    std::vector<std::uint64_t> starts{0};
    std::ifstream file(Utf8Path(file_name), std::ios::binary);
    std::string block(64 * 1024, '\0');
    for (int i = 1; i < pieces && file; ++i) {
        std::uint64_t at = std::max(size / pieces * i, starts.back() + 1) - 1;
        bool found = false;
        for (;;) {
            file.clear();
            file.seekg(static_cast<std::streamoff>(at));
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            std::size_t got = static_cast<std::size_t>(file.gcount());
            if (got < 3) break;
            std::size_t hit = std::string_view(block.data(), got).find("\n1 ");
            if (hit == std::string_view::npos) {
                at += got - 2;  // a header may begin in the last two bytes
                continue;
            }
            at += hit + 1;
            // A header line too long to be read is passed over, its rows with it.
            if (LineHandedOut(file, at, block)) {
                starts.push_back(at);
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    return starts;
}

// A file of the global airports (never ignored) parsed in pieces of at least
// `min_piece_bytes`, up to `max_pieces` of them, each on a thread of its own; where no thread
// can be started, a piece is parsed when its result is asked for.
class PieceParse {
  public:
    PieceParse(const std::string& file_name, int max_pieces, std::uint64_t min_piece_bytes) {
        std::vector<std::uint64_t> starts{0};
        std::error_code ec;
        std::uint64_t size = std::filesystem::file_size(Utf8Path(file_name), ec);
        std::uint64_t pieces = ec ? 1 : std::min<std::uint64_t>(max_pieces, size / min_piece_bytes);
        if (pieces > 1) starts = PieceStarts(file_name, size, static_cast<int>(pieces));
        for (std::size_t i = 0; i < starts.size(); ++i) {
            std::uint64_t end = i + 1 < starts.size() ? starts[i + 1] : UINT64_MAX;
            auto parse = [file_name, begin = starts[i], end] {
                return ParsePiece(file_name, false, begin, end);
            };
            try {
                parts_.push_back(std::async(std::launch::async, parse));
            } catch (const std::system_error&) {
                parts_.push_back(std::async(std::launch::deferred, parse));
            }
        }
    }

    int pieces() const { return static_cast<int>(parts_.size()); }

    ParsedFile Get() {
        std::vector<ParsedFile> pieces;
        for (auto& part : parts_) pieces.push_back(part.get());
        return JoinPieces(std::move(pieces));
    }

  private:
    std::vector<std::future<ParsedFile>> parts_;
};

// The threads the start shares work among: one a processor, up to four.
int WorkThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

// The global airports are cut into pieces of at least this size, one a work thread.
constexpr std::uint64_t kMinPieceBytes = 4 << 20;

// Lists this long have their look-ups shared among the work threads.
constexpr std::size_t kSharedLookups = 256;

// Whether each pack has airport data ("Earth nav data/apt.dat"). Most packs are photo tiles
// without; the look-ups, a system call each, are shared among the work threads.
std::vector<unsigned char> PacksWithAirports(const std::vector<std::string>& packs) {
    std::vector<unsigned char> has(packs.size(), 0);
    auto look_up = [&packs, &has](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            has[i] = PathExists(packs[i] + "Earth nav data/apt.dat");
    };
    std::size_t threads = packs.size() >= kSharedLookups ? WorkThreads() : 1;
    std::vector<std::future<void>> others;
    for (std::size_t t = 1; t < threads; ++t) {
        std::size_t begin = packs.size() * t / threads, end = packs.size() * (t + 1) / threads;
        try {
            others.push_back(std::async(std::launch::async, look_up, begin, end));
        } catch (const std::system_error&) {
            look_up(begin, end);
        }
    }
    look_up(0, packs.size() / threads);
    for (auto& other : others) other.get();
    return has;
}

}  // namespace

bool ParseAptDat(const std::string& file_name, bool ignore) {
    return AddToTable(ParsePiece(file_name, ignore, 0, UINT64_MAX));
}

int ParseAptDatInPieces(const std::string& file_name, int pieces) {
    PieceParse parse(file_name, pieces, 1);
    int parsed = parse.pieces();
    return AddToTable(parse.Get()) ? parsed : 0;
}

void ResetAirportTable() {
    decltype(airports)().swap(airports);
    n_stands = 0;
}

std::vector<const AptAirport*> AirportRecords() {
    std::vector<const AptAirport*> records;
    for (const auto& entry : airports) records.push_back(entry.second.get());
    std::sort(records.begin(), records.end(),
              [](const AptAirport* a, const AptAirport* b) { return a->id < b->id; });
    return records;
}

int CollectedStandCount() { return n_stands; }

const char* StandTypeWord(StandType type) { return WordOf(kStandTypes, type); }

const char* OperationWord(StandOperation operation) { return WordOf(kOperations, operation); }

std::string KindsWords(std::uint8_t kinds) {
    std::string words;
    for (const Word<std::uint8_t>& k : kKinds) {
        if (k.value == aircraft_kind::kAll || !(kinds & k.value)) continue;
        if (!words.empty()) words += '|';
        words += k.word;
    }
    return words;
}

std::string_view AptAirport::Airlines(const AptStand& stand) const {
    if (!airlines) return {};
    std::size_t list = airlines->stand_lists[static_cast<std::size_t>(&stand - stands.data())];
    if (list == 0) return {};
    std::uint32_t begin = list > 1 ? airlines->list_ends[list - 2] : 0;
    return std::string_view(airlines->codes).substr(begin, airlines->list_ends[list - 1] - begin);
}

const AptAirport* AptAirport::LookupAirport(const std::string& id) {
    auto it = airports.find(id);
    if (it != airports.end() && !it->second->ignore) return it->second.get();
    LogMsg("sorry, '%s' is not an Ulvaron airport", id.c_str());
    return nullptr;
}

void AptAirport::dump() const {
    LogMsg("Dump of airport: %s", id.c_str());
    for (const AptStand& s : stands)
        LogMsg("'%s', %0.6f, %0.6f, %0.6f, has_jw: %d", s.name.c_str(), s.lat, s.lon,
               static_cast<double>(s.hdgt), s.has_jw ? 1 : 0);
}

bool AptAirport::CollectAirports(const std::string& xp_dir) {
    double cpu_start = ProcessCpuSeconds();
    auto wall_start = std::chrono::steady_clock::now();

    // The global airports are most of the reading. They are parsed in pieces on threads of
    // their own while the packs are read here, and go into the table after the packs, as if
    // read last.
    const std::string global_file =
        xp_dir + "Global Scenery/Global Airports/Earth nav data/apt.dat";
    PieceParse global_airports(global_file, WorkThreads(), kMinPieceBytes);

    SceneryPacks packs(xp_dir);
    // Without custom scenery the global airports are still served.
    if (packs.sc_paths.empty()) LogMsg("Can't collect scenery_packs.ini");

    airports.reserve(5000);
    n_stands = 0;
    // Most packs are photo tiles without airport data: one look-up passes each over, and the
    // markers matter only for a pack with airports.
    std::vector<unsigned char> with_airports = PacksWithAirports(packs.sc_paths);
    for (std::size_t i = 0; i < packs.sc_paths.size(); ++i) {
        if (!with_airports[i]) continue;
        const std::string& pack = packs.sc_paths[i];
        bool ignore = PathExists(pack + "no_ulvaron") || PathExists(pack + "no_ulvaron.txt");
        if (PathExists(pack + "sam.xml") && !PathExists(pack + "use_ulvaron") &&
            !PathExists(pack + "use_ulvaron.txt"))
            ignore = true;
        ParseAptDat(pack + "Earth nav data/apt.dat", ignore);
    }

    bool ok = AddToTable(global_airports.Get());
    if (ok) {
        double cpu = ProcessCpuSeconds() - cpu_start;
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        LogMsg("CollectAirports: # of airports: %d, # of stands: %d, CPU: %1.3fs, elapsed: %1.3fs",
               static_cast<int>(airports.size()), n_stands, cpu, elapsed);
    }
    return ok;
}

SceneryPacks::SceneryPacks(const std::string& xp_dir) {
    std::string name = xp_dir + "/Custom Scenery/scenery_packs.ini";
    LineReader file(name);
    if (file.status() != FileStatus::kOpen) {
        LogMsg("Can't open '%s'", name.c_str());
        return;
    }
    sc_paths.reserve(500);
    std::string_view line;
    while (file.Next(line)) {
        line = line.substr(0, line.find('\r'));
        if (!line.starts_with("SCENERY_PACK ")) continue;
        if (line.find("*GLOBAL_AIRPORTS*") != std::string_view::npos) continue;
        if (line.find("/z_ao_") != std::string_view::npos) continue;
        std::string dir(line.substr(13));
        bool absolute = dir.starts_with('/') || dir.find(':') != std::string::npos;
        if (!absolute) dir.insert(0, xp_dir);
        std::replace(dir.begin(), dir.end(), '\\', '/');
        if (Utf8Path(dir).empty())
            LogMsg("Can't read '%s': the name is neither UTF-8 nor in the system's code page",
                   dir.c_str());
        sc_paths.push_back(std::move(dir));
    }
    sc_paths.shrink_to_fit();
}
