/*
 * Finds direct children by collecting the whole subtree and then filtering it by parent.
 */
#include "util/TransformExtensions.h"

#include "platform/scene/GameObject.h"

namespace {

// Depth-first over the subtree, parent first, skipping inactive branches unless asked.
void Collect(engine::Transform& t, bool includeInactive, std::vector<engine::Transform*>& out) {
  // An inactive transform ends its branch here, so its descendants are not visited either.
  if (!includeInactive && !t.gameObject().ActiveInHierarchy()) return;
  out.push_back(&t);
  for (engine::Transform* child : t.Children()) Collect(*child, includeInactive, out);
}

}  // namespace

std::vector<engine::Transform*> TransformExtensions::KIV_GetFirstLevelChildren(
    engine::Transform& parent, bool includeInactive) {
  std::vector<engine::Transform*> subtree;
  Collect(parent, includeInactive, subtree);
  std::vector<engine::Transform*> children;
  // The subtree also holds the parent and deeper descendants; the filter drops them and keeps the
  // sibling order of the walk.
  for (engine::Transform* t : subtree)
    if (t->Parent() == &parent) children.push_back(t);
  return children;
}
