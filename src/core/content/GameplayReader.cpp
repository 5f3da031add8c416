/*
 * Fills a GameplayConfiguration from its JSON file, then checks the rules that tie fields to each
 * other or to fixed layers. Reading continues after a bad field, so one pass gathers the file's
 * problems. The object is stored in the shared content at the end even when problems were
 * recorded, so callers must consult the problem list as well.
 */
#include "core/content/GameplayReader.h"

#include <string>

void GameplayReader::Read(ContentReading& reading) {
  JsonFieldReader r = reading.Reader(ContentReading::ConfigFile(GameplayConfiguration::CLASS_NAME),
                                     GameplayConfiguration::CLASS_NAME);
  auto json = reading.Open(r);
  if (!json) return;
  auto g = std::make_shared<GameplayConfiguration>();
  g->SetName(GameplayConfiguration::CLASS_NAME);
  // Bounds of every number: ContentRanges.
  r.Bool(*json, "", "PreloadLevelOnStartup", g->PreloadLevelOnStartup);
  r.Float(*json, "", "CameraMargin", g->CameraMargin);
  r.Vec3(*json, "", "CameraOffset", g->CameraOffset);
  // Layer n is bit n of the mask. A mask of 8 (binary 1000) selects layer 3 alone and passes both
  // tests; 9 adds layer 0 and fails the second; 1 fails both. The cast makes the bit tests work on
  // an unsigned value.
  if (r.Int(*json, "", "InputLayerMask", g->InputLayerMask)) {
    uint32_t mask = static_cast<uint32_t>(g->InputLayerMask);
    if (!(mask & (1u << 3)))
      r.Problem("InputLayerMask", "must select layer 3 (Input), where enemies can be tapped");
    if (mask & 1u)
      r.Problem("InputLayerMask",
                "must not select layer 0 (Default), where the tutorials park enemies");
  }
  r.Float(*json, "", "RunSpeedMultiplier", g->RunSpeedMultiplier);
  r.Float(*json, "", "WalkSpeedMultiplier", g->WalkSpeedMultiplier);
  r.Float(*json, "", "SpawnInterval", g->SpawnInterval);
  r.Float(*json, "", "FlyightDuration", g->FlyightDuration);
  r.Int(*json, "", "MinComboForModifier", g->MinComboForModifier);
  // The tiers climb: a higher tier never takes a smaller combo than the one
  // below. Checked only between values that were read well.
  const bool show = r.Int(*json, "", "MinComboToShow", g->MinComboToShow);
  const bool great = r.Int(*json, "", "MinComboForGreat", g->MinComboForGreat);
  const bool mega = r.Int(*json, "", "MinComboForMega", g->MinComboForMega);
  // Equal tiers are allowed: Show 3 with Great 3 passes, Show 3 with Great 2 is reported. Each
  // neighbouring pair is tested separately, so a bad Great value silences both tests.
  if (show && great && g->MinComboForGreat < g->MinComboToShow)
    r.Problem("MinComboForGreat", "must be at least MinComboToShow (" +
                                      std::to_string(g->MinComboToShow) + "), is " +
                                      std::to_string(g->MinComboForGreat));
  if (great && mega && g->MinComboForMega < g->MinComboForGreat)
    r.Problem("MinComboForMega", "must be at least MinComboForGreat (" +
                                     std::to_string(g->MinComboForGreat) + "), is " +
                                     std::to_string(g->MinComboForMega));
  // Optional: content written before the stars keeps the defaults.
  r.Float(*json, "", "TwoStarsHealth", g->TwoStarsHealth, false);
  r.Float(*json, "", "ThreeStarsHealth", g->ThreeStarsHealth, false);
  // Compared without looking at the read results, because a field left out still has its default.
  // A file that sets only TwoStarsHealth is thus held against the default ThreeStarsHealth.
  if (g->ThreeStarsHealth < g->TwoStarsHealth)
    r.Problem("ThreeStarsHealth",
              "must be at least TwoStarsHealth (" + std::to_string(g->TwoStarsHealth) + ")");
  reading.Content().Gameplay = g;
}
