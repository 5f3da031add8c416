/*
 * Records how far the upload has got in the log and finds that point again after a restart. Of
 * takes the cursor from a LogSave, ToJson and Parse carry it through text, and SentIn turns it
 * back into a count of sent entries. An entry is recognised by its date and a hash of its stored
 * JSON, so it is still found when older entries have gone and its index has moved.
 */
#include "diagnostics/OutboxCursor.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace KIVExtensions::ConfigGUI::Networking {

// The hash ends up in the cursor file: changing the constants, or the order of XOR and multiply,
// would make stored checks match nothing. The product wraps modulo 2^64.
uint64_t OutboxCursor::Check(const std::string& entryJson) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : entryJson) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::optional<OutboxCursor> OutboxCursor::Of(const LogSave& save) {
  const size_t count = save.Logs().size();
  if (count == 0) return std::nullopt;
  OutboxCursor cursor;
  size_t index = save.Sent();
  if (index >= count) {
    // No entry is waiting, so the newest one is named and SentIn adds one for it: with 3 entries
    // all sent, index is 2 and SentIn gives 2 + 1 = 3.
    cursor.kind = Kind::Last;
    index = count - 1;
  }
  cursor.at = save.FileOnlyEntries() + index;
  cursor.date = save.Logs()[index].Date.value;
  cursor.check = Check(save.EntryJson(index));
  return cursor;
}

size_t OutboxCursor::SentIn(const LogSave& save) const {
  const auto& logs = save.Logs();
  const size_t offset = save.FileOnlyEntries();
  // The entry itself; of several alike (one message twice in one tick), the
  // one nearest its place.
  std::optional<size_t> found;
  uint64_t bestDistance = UINT64_MAX;
  for (size_t i = 0; i < logs.size(); ++i) {
    if (logs[i].Date.value != date || Check(save.EntryJson(i)) != check) continue;
    const uint64_t place = offset + i;
    // Both values are unsigned, so the smaller is taken from the larger to avoid wrapping.
    const uint64_t distance = place > at ? place - at : at - place;
    if (distance < bestDistance) {
      bestDistance = distance;
      found = i;
    }
  }
  if (found) return kind == Kind::Next ? *found : *found + 1;
  // Gone (dropped by the bound, or the file was set aside): the entries
  // captured after it are those not sent.
  size_t sent = 0;
  // Counts from the front until a date fails the test. For dates 10, 20, 20, 30 and a cursor date
  // of 20, Next gives 1 and Last gives 3.
  while (sent < logs.size() &&
         (kind == Kind::Next ? logs[sent].Date.value < date : logs[sent].Date.value <= date))
    ++sent;
  return sent;
}

std::string OutboxCursor::ToJson() const {
  nlohmann::ordered_json entry{{"Date", date}, {"Check", check}};
  nlohmann::ordered_json root;
  root["At"] = at;
  root[kind == Kind::Next ? "Next" : "Last"] = entry;
  return root.dump();
}

OutboxCursor OutboxCursor::Parse(const std::string& text, const std::string& where) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(where + ": not valid JSON (" + e.what() + ")");
  }
  if (!root.is_object()) throw std::runtime_error(where + ": expected a JSON object");
  OutboxCursor cursor;
  auto at = root.find("At");
  // The parser stores whole numbers from zero up as unsigned, so -1 and 1.5 are both refused here.
  if (at == root.end() || !at->is_number_unsigned())
    throw std::runtime_error(where + ": \"At\" must be a count");
  cursor.at = at->get<uint64_t>();
  auto entry = root.find("Next");
  if (entry == root.end()) {
    entry = root.find("Last");
    cursor.kind = Kind::Last;
  }
  if (entry == root.end() || !entry->is_object())
    throw std::runtime_error(where + ": expected \"Next\" or \"Last\"");
  auto date = entry->find("Date");
  auto check = entry->find("Check");
  if (date == entry->end() || !date->is_number_integer())
    throw std::runtime_error(where + ": \"Date\" must be a whole number");
  if (check == entry->end() || !check->is_number_unsigned())
    throw std::runtime_error(where + ": \"Check\" must be a count");
  cursor.date = date->get<int64_t>();
  cursor.check = check->get<uint64_t>();
  return cursor;
}

}  // namespace KIVExtensions::ConfigGUI::Networking
