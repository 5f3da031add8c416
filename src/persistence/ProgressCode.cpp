/*
 * Packs the lasting part of a progress record into a short text code and reads it back under
 * strict checks. Encode lays out version, counts, flags and amounts, then any stars and cards as
 * names shortened against the one before; Seal adds a checksum and turns the bytes into prefixed
 * text. Decode undoes this in reverse, verifying the checksum before it reads a field, and fills a
 * copy of a base record that is returned only if all checks pass. The order of writes in Encode is
 * the format, so Decode must read in the same order.
 */
#include "persistence/ProgressCode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/Base64.h"

namespace {

// The first payload byte. Decode accepts this value alone, so raising it shuts out codes already
// handed out unless Decode learns to read both.
constexpr uint8_t VERSION = 1;
// Flag bits, in this order; the rest must be clear.
constexpr uint8_t FIRST_TUTORIAL_SHOWN = 1, TUTORIAL_DONE = 2, MOD_INTRODUCED = 4, MUSIC_ON = 8,
                  SFX_ON = 16, HAPTIC_ON = 32, COLOR_BLIND_SHAPES = 64, KNOWN_FLAGS = 127;
// Must match the four bytes Seal appends, since Decode splits the payload off by this count.
constexpr size_t CHECKSUM_BYTES = 4;

// The common CRC-32 used by zip and PNG, with a table built on the first call. "123456789" gives
// 0xCBF43926, and empty input gives 0.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Writes seven bits at a time, lowest first, with the high bit meaning "more follows": 300 becomes
// AC 02. Zero takes one byte, the largest value five.
void PutVarint(std::string& out, uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
// Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0, 1,
// 2, 3. The cast before the left shift avoids signed overflow.
uint32_t ZigZag(int32_t v) {
  return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}
// The second operand is 0 for an even value and all ones for an odd one, which flips the bits
// back: 3 gives 1 with its bits flipped, that is -2.
int32_t UnZigZag(uint32_t v) { return static_cast<int32_t>((v >> 1) ^ (~(v & 1) + 1)); }

// Reads the payload front to back; every read says what it was reading.
class PayloadReader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader.
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}
  bool Byte(const char* what, uint8_t& out, std::string& problem) {
    if (at_ >= bytes_.size()) return Fail(what, "is missing", problem);
    out = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  // One value in its shortest form (so every record has exactly one code).
  bool Varint(const char* what, uint32_t& out, std::string& problem) {
    out = 0;
    for (int i = 0; i < 5; ++i) {
      uint8_t b = 0;
      if (!Byte(what, b, problem)) return false;
      // Four bytes have supplied 28 bits, so the fifth may hold only the top four. This also rules
      // out a sixth byte.
      if (i == 4 && b > 0x0F) return Fail(what, "is too large", problem);
      // A closing zero byte adds nothing: 85 00 would be a second spelling of 05.
      if (i > 0 && b == 0) return Fail(what, "is not in its shortest form", problem);
      out |= uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) return true;
    }
    return Fail(what, "is too large", problem);
  }
  bool Level(const char* what, int32_t& out, std::string& problem) {
    uint32_t v = 0;
    if (!Varint(what, v, problem)) return false;
    // Compared while still unsigned, so that a value above the int32_t range cannot turn negative
    // and slip under the limit.
    if (v > uint32_t(PlayerProgress::MAX_LEVEL))
      return Fail(what, ("is out of range (" + std::to_string(v) + ")").c_str(), problem);
    out = static_cast<int32_t>(v);
    return true;
  }
  bool Signed(const char* what, int32_t& out, std::string& problem) {
    uint32_t v = 0;
    if (!Varint(what, v, problem)) return false;
    out = UnZigZag(v);
    return true;
  }
  // A name written against the one before it: how many of its first
  // characters it shares with `previous`, then the rest. With `stars`, the
  // shared count carries the stars in its two low bits.
  bool Name(const char* what, const std::string& previous, std::string& out, int32_t* stars,
            std::string& problem) {
    uint32_t head = 0, rest = 0;
    if (!Varint(what, head, problem)) return false;
    if (stars) {
      *stars = static_cast<int32_t>(head & 3);
      // A head of 26 with stars is 2 stars and 6 shared characters; without stars the same 26
      // would be the shared count itself. Caller and writer must therefore agree on whether stars
      // are present.
      head >>= 2;
      if (*stars == 0) return Fail(what, "has no stars", problem);
    }
    // Keeps the shared part within `previous`. For the first name in a list `previous` is empty,
    // so only 0 passes.
    if (head > previous.size()) return Fail(what, "shares more than the name before it", problem);
    if (!Varint(what, rest, problem)) return false;
    if (rest == 0) return Fail(what, "is empty or the same as the name before it", problem);
    // Written as a subtraction because at_ never exceeds the size, while adding a huge `rest` to
    // at_ could overflow on some platforms.
    if (rest > bytes_.size() - at_) return Fail(what, "is cut short", problem);
    out = previous.substr(0, head);
    out.append(bytes_.substr(at_, rest));
    at_ += rest;
    // Only the new part needs checking; the shared part comes from a name that has already passed.
    if (!std::all_of(out.begin() + head, out.end(), IsNameCharacter))
      return Fail(what, "has a character no name has", problem);
    // Exactly as much shared as there is, so every record has one code.
    if (head < previous.size() && out[head] == previous[head])
      return Fail(what, "shares less than the name before it", problem);
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

  // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
  static bool IsNameCharacter(char c) { return c >= 0x20 && c <= 0x7E; }

 private:
  // Returns false so that a check can report and leave in one statement.
  bool Fail(const char* what, const char* why, std::string& problem) {
    problem = std::string("the code's ") + what + " " + why;
    return false;
  }
  std::string_view bytes_;
  size_t at_ = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), PayloadReader::IsNameCharacter);
}

// Compares no further than the shorter string: "level12" and "level15" share 6.
size_t Shared(const std::string& a, const std::string& b) {
  return static_cast<size_t>(
      std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
      a.begin());
}

// With "level12" before it, "level15" with 2 stars is written as head 6 * 4 + 2 = 26, length 1 and
// the character "5". Passing 0 stars writes the plain shared count, which PayloadReader::Name
// expects when its `stars` is null.
void PutName(std::string& out, const std::string& previous, const std::string& name,
             int32_t stars) {
  const size_t shared = Shared(previous, name);
  uint32_t head = static_cast<uint32_t>(shared);
  if (stars > 0) head = (head << 2) | static_cast<uint32_t>(stars);
  PutVarint(out, head);
  PutVarint(out, static_cast<uint32_t>(name.size() - shared));
  out.append(name, shared, std::string::npos);
}

}  // namespace

std::string ProgressCode::Encode(const PlayerProgress& p) {
  std::string payload;
  payload.push_back(static_cast<char>(VERSION));
  // A record from before the code's bounds (levels done above levels won,
  // after an old reset to the first level) is carried inside them, so that
  // every code exported imports.
  PutVarint(payload, static_cast<uint32_t>(p.Level));
  // std::clamp needs its lower bound not to exceed the upper, so Level must not be negative;
  // FromJson holds it between 0 and MAX_LEVEL. With Level 5, a done count of 9 goes out as 5.
  PutVarint(payload, static_cast<uint32_t>(std::clamp(p.globalLevelDoneCount, 0, p.Level)));
  // IsLevelSaved and the snapshot have no place in a code; Decode clears both.
  uint8_t flags = (p.FirstTutorialShown ? FIRST_TUTORIAL_SHOWN : 0) |
                  (p.TutorialDone ? TUTORIAL_DONE : 0) | (p.ModIntroduced ? MOD_INTRODUCED : 0) |
                  (p.musicOn ? MUSIC_ON : 0) | (p.sfxOn ? SFX_ON : 0) |
                  (p.hapticOn ? HAPTIC_ON : 0) | (p.colorBlindShapes ? COLOR_BLIND_SHAPES : 0);
  payload.push_back(static_cast<char>(flags));
  // Negative amounts go out as 0 because Decode refuses them. 100 coins become 200 after ZigZag
  // and are written as C8 01.
  PutVarint(payload, ZigZag(std::max(p.currency, 0)));
  PutVarint(payload, ZigZag(std::max(p.finishedTutorials, 0)));
  // The stars and the cards seen follow only when there are any, so a record
  // without them has the code it had before they existed. Names a code
  // cannot hold (empty, or beyond plain printable ASCII, which no level or
  // card has) are left out, so that every code exported imports.
  std::vector<std::pair<std::string, int32_t>> stars;
  // Decode demands strictly ascending level names, so the order in which BestStars is walked
  // matters. Capping at 3 keeps the stars within the two bits PutName has for them.
  for (const auto& [level, best] : p.BestStars)
    if (best > 0 && IsName(level)) stars.emplace_back(level, std::min(best, 3));
  // Keeps the order of first appearance and drops repeats, which Decode would refuse. The linear
  // search is repeated for each usable name, so it suits short lists.
  std::vector<std::string> seen;
  for (const std::string& thing : p.Introduced)
    if (IsName(thing) && std::find(seen.begin(), seen.end(), thing) == seen.end())
      seen.push_back(thing);
  // Decode refuses two written zero counts, so this early return is required. If only one list is
  // empty, its count of 0 is still written.
  if (stars.empty() && seen.empty()) return Seal(payload);
  PutVarint(payload, static_cast<uint32_t>(stars.size()));
  std::string previous;
  for (const auto& [level, best] : stars) {
    PutName(payload, previous, level, best);
    previous = level;
  }
  PutVarint(payload, static_cast<uint32_t>(seen.size()));
  // The card list starts without a predecessor; Decode clears its own `previous` at the same
  // point.
  previous.clear();
  for (const std::string& thing : seen) {
    PutName(payload, previous, thing, 0);
    previous = thing;
  }
  return Seal(payload);
}

std::string ProgressCode::Seal(std::string_view payload) {
  std::string bytes(payload);
  const uint32_t crc = Crc32(payload);
  // Highest byte first, the order in which Decode shifts the bytes back together.
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<char>((crc >> shift) & 0xFF));
  std::string text = engine::Base64::Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  // Replaces the two Base64 characters that have a special meaning in web addresses. The prefix
  // added next is outside the checksum.
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return PREFIX + text;
}

std::optional<PlayerProgress> ProgressCode::Decode(std::string_view code,
                                                   const PlayerProgress& base,
                                                   std::string& problem) {
  while (!code.empty() && IsSpace(code.front())) code.remove_prefix(1);
  while (!code.empty() && IsSpace(code.back())) code.remove_suffix(1);
  const std::string_view prefix(PREFIX);
  if (code.empty()) {
    problem = "the code is empty";
    return std::nullopt;
  }
  // substr clips to what is there, so a code shorter than the prefix simply compares unequal.
  if (code.substr(0, prefix.size()) != prefix) {
    problem = std::string("the code does not start with ") + PREFIX;
    return std::nullopt;
  }
  std::string text(code.substr(prefix.size()));
  for (size_t i = 0; i < text.size(); ++i) {
    // A reference, so the replacements below restore the Base64 alphabet in place. Typed '+', '/'
    // and '=' are refused, as are spaces in the middle; the reported position counts from 1 and
    // includes the prefix.
    char& c = text[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c == '-')
      c = '+';
    else if (c == '_')
      c = '/';
    else if (!plain) {
      problem = "the code has a character it cannot hold ('" + std::string(1, c) +
                "' at position " + std::to_string(prefix.size() + i + 1) + ")";
      return std::nullopt;
    }
  }
  // Four characters carry three bytes. Two or three left over still give one or two bytes, but a
  // single one holds six bits and cannot be a byte.
  if (text.size() % 4 == 1) {
    problem = "the code is cut short or has a character too many";
    return std::nullopt;
  }
  // Puts back the padding Seal removed: 14 characters get two, 15 get one, and the outer remainder
  // makes it none for 16.
  text.append((4 - text.size() % 4) % 4, '=');
  std::string bytes, error;
  if (!engine::Base64::Decode(text, bytes, &error)) {
    problem = "the code is damaged (" + error + ")";
    return std::nullopt;
  }
  // Demands at least one payload byte, which also keeps the subtraction below from wrapping
  // around.
  if (bytes.size() <= CHECKSUM_BYTES) {
    problem = "the code is cut short";
    return std::nullopt;
  }
  // A view into `bytes`, which must stay unchanged while the reader is in use.
  const std::string_view payload(bytes.data(), bytes.size() - CHECKSUM_BYTES);
  uint32_t stored = 0;
  for (size_t i = payload.size(); i < bytes.size(); ++i)
    stored = (stored << 8) | static_cast<uint8_t>(bytes[i]);
  if (stored != Crc32(payload)) {
    problem = "the code's checksum does not match (a character is wrong or missing)";
    return std::nullopt;
  }

  PayloadReader r(payload);
  uint8_t version = 0, flags = 0;
  PlayerProgress p = base;
  if (!r.Byte("version", version, problem)) return std::nullopt;
  if (version != VERSION) {
    problem = "the code is of version " + std::to_string(version) + ", this game reads version " +
              std::to_string(VERSION);
    return std::nullopt;
  }
  // Evaluation stops at the first failure, so `problem` names the first bad field. The order of
  // the calls is the order of the bytes.
  if (!r.Level("levels won", p.Level, problem) ||
      !r.Level("levels done", p.globalLevelDoneCount, problem) || !r.Byte("flags", flags, problem))
    return std::nullopt;
  if (flags & ~KNOWN_FLAGS) {
    problem = "the code's flags hold unknown bits";
    return std::nullopt;
  }
  if (!r.Signed("coins", p.currency, problem) ||
      !r.Signed("finished tutorials", p.finishedTutorials, problem))
    return std::nullopt;
  // A code from before the stars and the cards seen ends here: it has none.
  p.BestStars.clear();
  // The code replaces the base's stars and cards instead of merging with them. Introduce below
  // also needs an empty start, or cards the base already had would count as named twice.
  p.Introduced.clear();
  if (!r.AtEnd()) {
    uint32_t levels = 0, things = 0;
    // Nothing is reserved from this count; if it is too large, the first Name that runs out of
    // bytes ends the loop.
    if (!r.Varint("count of levels with stars", levels, problem)) return std::nullopt;
    std::string previous;
    for (uint32_t i = 0; i < levels; ++i) {
      std::string level;
      int32_t stars = 0;
      if (!r.Name("level with stars", previous, level, &stars, problem)) return std::nullopt;
      // Strict ordering also rules out the same level twice. `previous` is empty only at the first
      // name, since Name does not accept an empty one.
      if (!previous.empty() && level <= previous) {
        problem = "the code's levels with stars are out of order (\"" + level + "\" after \"" +
                  previous + "\")";
        return std::nullopt;
      }
      p.BestStars[level] = stars;
      previous = std::move(level);
    }
    if (!r.Varint("count of cards seen", things, problem)) return std::nullopt;
    previous.clear();
    for (uint32_t i = 0; i < things; ++i) {
      std::string thing;
      if (!r.Name("card seen", previous, thing, nullptr, problem)) return std::nullopt;
      if (!p.Introduce(thing)) {
        problem = "the code's cards seen name \"" + thing + "\" twice";
        return std::nullopt;
      }
      previous = std::move(thing);
    }
    // Such a code would be a second spelling of a record without stars or cards, for which Encode
    // stops after the amounts.
    if (levels == 0 && things == 0) {
      problem = "the code's stars and cards seen are written but empty";
      return std::nullopt;
    }
  }
  if (!r.AtEnd()) {
    problem = "the code has bytes after its last value";
    return std::nullopt;
  }
  // What the game itself never makes: a forged or hand-made code.
  if (p.currency < 0 || p.finishedTutorials < 0) {
    // If both amounts are negative, the coins are the one named.
    const bool coins = p.currency < 0;
    problem = std::string("the code's ") + (coins ? "coins are" : "finished tutorials are") +
              " negative (" + std::to_string(coins ? p.currency : p.finishedTutorials) + ")";
    return std::nullopt;
  }
  // Encode clamps the done count to Level, so its own codes pass this check.
  if (p.globalLevelDoneCount > p.Level) {
    problem = "the code counts more levels done (" + std::to_string(p.globalLevelDoneCount) +
              ") than won (" + std::to_string(p.Level) + ")";
    return std::nullopt;
  }
  p.FirstTutorialShown = flags & FIRST_TUTORIAL_SHOWN;
  p.TutorialDone = flags & TUTORIAL_DONE;
  p.ModIntroduced = flags & MOD_INTRODUCED;
  p.musicOn = flags & MUSIC_ON;
  p.sfxOn = flags & SFX_ON;
  p.hapticOn = flags & HAPTIC_ON;
  p.colorBlindShapes = flags & COLOR_BLIND_SHAPES;
  // The base's level in progress belongs to the progress being replaced, so it is not resumed.
  // reset() lets go of this copy's pointer only; the base keeps its snapshot.
  p.IsLevelSaved = false;
  p.GameData.reset();
  return p;
}
