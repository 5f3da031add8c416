#pragma once
// The retained UI toolkit, all in one include. Everything lives in
// namespace engine::ui and is made of components on engine GameObjects:
//
//   RectTransform  anchors, pivot, anchored position, size; conversions
//   Canvas         a root of UI drawn over the scene, with a drawing order
//   CanvasScaler   lays a canvas out at a reference resolution
//   CanvasGroup    opacity, interactable, blocks raycasts, for a subtree
//   RectMask2D     clips a subtree (scroll views)
//   Image, Text    what is drawn (Graphic is their base)
//   Button, Toggle, Slider, InputField, Dropdown   controls (Selectable)
//   ScrollRect, VerticalLayoutGroup                arranging content
//   EventSystem    one per scene: pointer and keys to UI events
//   UISystem       the engine's service: canvases, raycasts, the draw list
//   UITweens       DOFade, DOColor, DOAnchorPos, DOSizeDelta, DOValue
//   Screen         size, safe area, refresh rate
//
// Conventions: plain settings that take effect when next drawn or used
// are public fields (image->color, group->alpha, canvas->sortingOrder);
// values whose change does something at once have a getter and a setter
// (rect->SetSizeDelta, slider->SetValue, toggle->SetIsOn). Events are
// UIEvent members named on... (button->onClick.AddListener(...)).
//
// Building a screen in code:
//
//   auto* root = RectTransform::CreateObject(scene, "HUD");
//   root->gameObject().AddComponent<Canvas>()->sortingOrder = 100;
//   auto* scaler = root->gameObject().AddComponent<CanvasScaler>();
//   scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
//   auto* rt = RectTransform::CreateObject(scene, "Play", &root->transform());
//   rt->SetSizeDelta({400, 140});
//   auto* image = rt->gameObject().AddComponent<Image>();
//   image->shape = Image::Shape::RoundedRectangle;
//   image->cornerRadius = 30;
//   rt->gameObject().AddComponent<Button>()->onClick.AddListener([] { ... });
//
// Tests and bots click through the same path as the pointer:
// EventSystem::Current()->Click(*rt).
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITweens.h"
#include "platform/ui/VerticalLayoutGroup.h"
