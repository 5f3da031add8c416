#include "platform/OverlayDrawList.h"

#include "platform/Log.h"

namespace engine {

int OverlayDrawList::AddSource(int order, Source source) {
  int id = nextId_++;
  sources_[{order, id}] = std::move(source);
  return id;
}

void OverlayDrawList::RemoveSource(int id) {
  for (auto it = sources_.begin(); it != sources_.end(); ++it)
    if (it->first.second == id) {
      sources_.erase(it);
      return;
    }
}

void OverlayDrawList::Build() {
  quads_.clear();
  // Copy: a source may add or remove sources while drawing.
  auto sources = sources_;
  for (auto& [key, source] : sources) Log::Guard([&] { source(*this); });
}

}  // namespace engine
