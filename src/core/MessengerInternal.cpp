/*
 * Keeps one heap-allocated listener list per message in table_, created for the first subscriber
 * and deleted once the last has left. Adding and removing both begin with a check of the message
 * and its signature, which throws before an existing list is edited. Removal ends with a cleanup
 * that may free the list. The text helpers at the top serve SignatureName, which turns a mangled
 * type into the short text quoted in mismatch errors.
 */
#include "core/MessengerInternal.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler hands back a malloc'd buffer, so it has to be released with std::free, not
  // delete. When it fails, the mangled name is returned unchanged.
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes past the inserted text, so a replacement that contains the pattern cannot
  // match itself and loop forever.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Drops a trailing ", std::allocator<...>" argument (and the like) from every
// standard container, so "std::vector<Enemy*, std::allocator<Enemy*> >" reads
// "std::vector<Enemy*>".
void DropDefaultArgument(std::string& text, const std::string& argument) {
  const std::string marker = ", " + argument + "<";
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    int depth = 0;
    // Starts on the marker's own '<', so depth becomes 1 at the first step and the scan stops at
    // the bracket that closes it. For "std::vector<A<int>, std::allocator<A<int>>>" depth runs 1,
    // 2, 1, 0, and erasing from the comma leaves "std::vector<A<int>>".
    std::size_t end = at + marker.size() - 1;
    for (; end < text.size(); ++end) {
      if (text[end] == '<') ++depth;
      if (text[end] == '>' && --depth == 0) break;
    }
    // Unbalanced brackets give no end to cut at, so the remaining text stays as it is.
    if (end >= text.size()) return;
    text.erase(at, end + 1 - at);
  }
}

std::string Readable(std::string text) {
  // The standard libraries' inline namespaces (libstdc++'s __cxx11, libc++'s
  // __1 or __2 on the web), so a name reads the same on every platform.
  for (const char* inner : {"std::__cxx11::", "std::__1::", "std::__2::"})
    ReplaceAll(text, inner, "std::");
  // The order matters: the string pattern below is spelled with ">>", so brackets are joined
  // first, and it names the traits and allocator, so it must run before those arguments are
  // dropped.
  ReplaceAll(text, " >", ">");
  ReplaceAll(text, "std::basic_string<char, std::char_traits<char>, std::allocator<char>>",
             "std::string");
  DropDefaultArgument(text, "std::allocator");
  DropDefaultArgument(text, "std::char_traits");
  // "void (int)" → "void(int)"
  if (auto paren = text.find(" ("); paren != std::string::npos && text.back() == ')')
    text.erase(paren, 1);
  return text;
}

}  // namespace

std::string MessengerInternal::SignatureName(const std::type_info& signature) {
  return Readable(Demangle(signature.name()));
}

void MessengerInternal::OnListenerAdding(Message eventType, const std::type_info& signature) {
  // Going through uint32_t turns a negative value into a huge index (-1 becomes 4294967295), so
  // the single upper bound check rejects it too.
  auto index = static_cast<std::size_t>(static_cast<uint32_t>(eventType));
  if (index >= kMessageCount)
    throw ListenerException("Attempting to add listener for unknown event type " +
                            std::to_string(static_cast<int32_t>(eventType)));
  DelegateList*& slot = table_[index];
  if (!slot) slot = new DelegateList(signature);
  if (*slot->Type != signature)
    throw ListenerException(
        std::string("Attempting to add listener with inconsistent signature for event type ") +
        MessageName(eventType) + ". Current listeners have type " + SignatureName(*slot->Type) +
        " and listener being added has type " + SignatureName(signature));
}

void MessengerInternal::AddListener(Message eventType, const std::type_info& signature,
                                    InternalDelegate::Callable action, int32_t priority) {
  // Comes first because it leaves a list in the slot or throws, which is why Find's result needs
  // no null check here.
  OnListenerAdding(eventType, signature);
  DelegateList* list = Find(eventType);
  for (const InternalDelegate& d : list->Delegates)
    if (d.Action.SameListener(action)) return;
  list->Delegates.push_back(InternalDelegate{std::move(action), priority});
  list->Invalidate();
}

void MessengerInternal::OnListenerRemoving(Message eventType, const std::type_info& signature) {
  // Null for an out-of-range value as well as for an empty slot, so both end in the same
  // exception.
  DelegateList* list = Find(eventType);
  if (!list)
    throw ListenerException(std::string("Attempting to remove listener for type ") +
                            MessageName(eventType) +
                            " but Messenger doesn't know about this event type.");
  if (*list->Type != signature)
    throw ListenerException(
        std::string("Attempting to remove listener with inconsistent signature for event type ") +
        MessageName(eventType) + ". Current listeners have type " + SignatureName(*list->Type) +
        " and listener being removed has type " + SignatureName(signature));
}

void MessengerInternal::RemoveListener(Message eventType, const std::type_info& signature,
                                       const InternalDelegate::Callable& action) {
  OnListenerRemoving(eventType, signature);
  DelegateList* list = Find(eventType);
  auto& delegates = list->Delegates;
  auto it = std::find_if(delegates.begin(), delegates.end(),
                         [&](const InternalDelegate& d) { return d.Action.SameListener(action); });
  if (it != delegates.end()) {
    delegates.erase(it);
    list->Invalidate();
  }
  // Has to be the last step: it may delete the list, after which list and delegates dangle.
  OnListenerRemoved(eventType);
}

void MessengerInternal::OnListenerRemoved(Message eventType) {
  DelegateList* list = Find(eventType);
  if (!list || !list->Delegates.empty()) return;
  // The message forgets its signature: a later listener may bring another one.
  table_[static_cast<std::size_t>(static_cast<uint32_t>(eventType))] = nullptr;
  // The slot is already null, so code run by the listeners' destructors cannot reach the dying
  // list through the table.
  delete list;
}

// Builds the exception without throwing it; GetInvocationList does the throw.
BroadcastException MessengerInternal::CreateBroadcastSignatureException(Message eventType) {
  return BroadcastException(std::string("Broadcasting message ") + MessageName(eventType) +
                            " but listeners have a different signature than the broadcaster.");
}

void MessengerInternal::ThrowNoListener(Message eventType) {
  throw BroadcastException(std::string("Broadcasting message ") + MessageName(eventType) +
                           " but no listener found.");
}

std::size_t MessengerInternal::ListenerCount(Message eventType) {
  DelegateList* list = Find(eventType);
  return list ? list->Delegates.size() : 0;
}

void MessengerInternal::ResetForTesting() {
  // Taken by reference so that the table's own slot is cleared, not a copy of the pointer.
  for (DelegateList*& slot : table_) {
    delete slot;
    slot = nullptr;
  }
}
