/*
 * Switches a RectTransform between two stored layouts: the one Awake reads from it and the one
 * SetLandscape hands in. Enabling, a new landscape place and a changed screen shape all end in
 * Apply, which writes nothing until Awake has read the rect.
 */
#include "ui/LandscapePlacement.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

void LandscapePlacement::Awake() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) return;
  anchorMin = rect->AnchorMin();
  anchorMax = rect->AnchorMax();
  pivot = rect->Pivot();
  position = rect->AnchoredPosition();
  size = rect->SizeDelta();
  templateRead = true;
}

void LandscapePlacement::SetLandscape(const Place& place) {
  landscape = place;
  Apply();
}

void LandscapePlacement::OnEnable() { Apply(); }

void LandscapePlacement::Update() {
  if (engine::ui::Screen::Shape() != shapeApplied) Apply();
}

void LandscapePlacement::Apply() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect || !templateRead) return;
  // Stored only past the guard, so an early return leaves the mismatch and Update tries again next
  // frame.
  shapeApplied = engine::ui::Screen::Shape();
  // Equal width and height count as portrait.
  if (engine::ui::Screen::Width() > engine::ui::Screen::Height()) {
    rect->SetAnchors(landscape.anchor, landscape.anchor);
    rect->SetPivot(landscape.pivot);
    rect->SetAnchoredPosition(landscape.position);
    rect->SetSizeDelta(landscape.size);
  } else {
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
  }
}
