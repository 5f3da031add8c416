// Tile scans: rows outer, columns inner, on the z = 0 layer of the bounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/Tilemap.h"
#include "util/TilemapExtensions.h"

namespace {

// Checks which cells a tilemap scan visits, in what order, and how tiles are filtered by type. The
// two tile types tell a typed lookup from a plain count, and the names of the first spell out the
// visiting order. Bounds matter as much as content: they grow as tiles are set and can be narrowed
// afterwards.
struct Named : engine::TileBase {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
};
struct Other : engine::TileBase {};

TEST(TilemapExtensionsTest, ScansRowsUpwardAndEachRowLeftToRight) {
  engine::Tilemap map;
  auto tile = [](const char* n) { return std::make_shared<Named>(n); };
  // Tiles are set out of order, so "abcd" can come from the scan order but not from insertion
  // order.
  map.SetTile({1, 1, 0}, tile("d"));
  map.SetTile({-1, 0, 0}, tile("a"));
  map.SetTile({0, 1, 0}, tile("c"));
  map.SetTile({1, 0, 0}, tile("b"));
  map.SetTile({0, 0, 0}, std::make_shared<Other>());
  map.SetTile({0, 0, 1}, tile("upper layer"));  // z ≠ 0: not scanned
  EXPECT_EQ(map.Origin(), engine::Vec3Int(-1, 0, 0));
  EXPECT_EQ(map.Size(), engine::Vec3Int(3, 2, 2));

  std::string order;
  for (auto& t : TilemapExtensions::GetTiles<Named>(map)) order += t->name;
  EXPECT_EQ(order, "abcd");
  EXPECT_EQ(TilemapExtensions::GetTiles<Other>(map).size(), 1u);
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 5) << "counts every kind";

  // Cells outside the bounds are not seen.
  map.SetBounds({0, 0, 0}, {2, 1, 1});
  // The narrowed bounds leave (0, 0), holding Other, and (1, 0), holding "b".
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 2);
  // Setting null empties the cell.
  map.SetTile({1, 0, 0}, nullptr);
  EXPECT_EQ(TilemapExtensions::GetNumberOfTiles(map), 1);
  EXPECT_THROW(map.SetBounds({0, 0, 0}, {-1, 1, 1}), std::out_of_range);
}

TEST(TilemapExtensionsTest, OneTileMayFillManyCells) {
  engine::Tilemap map;
  auto shared = std::make_shared<Named>("grass");
  for (int x = 0; x < 4; ++x) map.SetTile({x, 0, 0}, shared);
  auto tiles = TilemapExtensions::GetTiles<Named>(map);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0], tiles[3]);
  EXPECT_EQ(map.GetTile<Named>({2, 0, 0}), shared);
  // A tile of another type reads as null, like an empty cell.
  EXPECT_EQ(map.GetTile<Other>({2, 0, 0}), nullptr);
}

}  // namespace
