// Ray casts: the nearest hit, layer masks, the maximum distance, colliders
// turned and stretched by their transforms, capsules, and child objects.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Compares axis by axis with a tolerance, since rotations and square roots leave rounding errors
// that an exact comparison would reject.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Scenes().Register("Test", [](Scene&) {});
    engine_.Scenes().LoadSceneNow("Test");
  }
  // Looks up the active scene on each call and dereferences it, so it may be used only after SetUp
  // has loaded one.
  Scene& scene() { return *engine_.Scenes().ActiveScene(); }
  // The position is in world space and the object has no parent. The caller adds the collider, and
  // may still turn or scale the object through the returned pointer.
  GameObject* Place(const char* name, Vec3 position, int layer = 0) {
    GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  Engine engine_;
};

// A ray down the -z axis from z = 10.
const Ray kDown(Vec3(0, 0, 10), Vec3(0, 0, -1));

// The objects are created out of distance order, so a result that merely followed creation order
// would fail. The sphere at z = 3 with radius 1 has its front at z = 4, which is 6 from the ray's
// start.
TEST_F(PhysicsTest, NearestHitWinsAndReportsPointNormalAndDistance) {
  Place("far", Vec3(0, 0, -4))->AddComponent<BoxCollider>();
  SphereCollider* near = Place("near", Vec3(0, 0, 3))->AddComponent<SphereCollider>(Vec3(0), 1.0f);
  Place("middle", Vec3(0, 0, 0))->AddComponent<CapsuleCollider>();
  // Its z would make it the nearest, but it stands 5 units to the side of the ray, so it must be
  // missing from both results.
  Place("aside", Vec3(5, 0, 6))->AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, 100, Physics::ALL_LAYERS, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.gameObject()->Name(), "near");
  EXPECT_NEAR(hit.distance, 6, 1e-5f);
  ExpectNear(hit.point, Vec3(0, 0, 4), "point");
  ExpectNear(hit.normal, Vec3(0, 0, 1), "normal");

  auto all = Physics::RaycastAll(kDown);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->Name(), "near");
  EXPECT_EQ(all[1].gameObject()->Name(), "middle");
  EXPECT_EQ(all[2].gameObject()->Name(), "far");

  EXPECT_FALSE(Physics::Raycast(Ray(Vec3(0, 0, 10), Vec3(0, 0, 1)), hit))
      << "all of them lie behind";
  // The same hit still held the sphere from the first cast; a miss has to clear it, or a caller
  // could act on an old collider.
  EXPECT_EQ(hit.collider, nullptr);
}

// Bit n of the mask admits layer n. All three boxes lie on the ray, so the nearest admitted one
// wins: ~1 drops only layer 0, which leaves "input" ahead of "top". Layer 31 uses the sign bit,
// hence the unsigned shift before the cast, and mask 0 admits nothing.
TEST_F(PhysicsTest, LayerMaskSkipsObjectsOnOtherLayers) {
  Place("default", Vec3(0, 0, 4), 0)->AddComponent<BoxCollider>();
  Place("input", Vec3(0, 0, 0), 3)->AddComponent<BoxCollider>();
  Place("top", Vec3(0, 0, -4), 31)->AddComponent<BoxCollider>();
  struct Case {
    int mask;
    const char* expected;  // nullptr: no hit
  } cases[] = {
      {Physics::ALL_LAYERS, "default"},    {1 << 3, "input"}, {~1, "input"}, {1 << 0, "default"},
      {static_cast<int>(1u << 31), "top"}, {1 << 5, nullptr}, {0, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast(kDown, 100, c.mask, hit);
    EXPECT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
    // Both conditions are needed: when the outcome is wrong, the check above has already reported
    // it, and there may be no object or no name to compare.
    if (found && c.expected) {
      EXPECT_EQ(hit.gameObject()->Name(), c.expected) << "mask " << c.mask;
    }
  }
}

TEST_F(PhysicsTest, MaximumDistanceCutsOffFartherHits) {
  Place("box", Vec3(0, 0, 4.5f))->AddComponent<BoxCollider>();  // front face at z = 5
  RaycastHit hit;
  // The face is exactly 5 away, so the two limits lie just short of it and just past it. The exact
  // limit is left out, where rounding could decide either way.
  EXPECT_FALSE(Physics::Raycast(kDown, 4.99f, Physics::ALL_LAYERS, hit));
  EXPECT_TRUE(Physics::Raycast(kDown, 5.01f, Physics::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.distance, 5, 1e-5f);
}

// Two nearer shapes stand in front of the expected one: a collider switched off by itself, and a
// child whose own active flag is untouched but whose parent is inactive.
TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
  BoxCollider* disabled = Place("disabled", Vec3(0, 0, 6))->AddComponent<BoxCollider>();
  disabled->SetEnabled(false);
  GameObject* parent = Place("parent", Vec3(0, 0, 3));
  GameObject* child = scene().CreateObject("child of inactive", &parent->transform());
  child->AddComponent<SphereCollider>();
  parent->SetActive(false);
  Place("behind", Vec3(0, 0, 0))->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(hit.gameObject()->Name(), "behind");
}

TEST_F(PhysicsTest, BoxesTurnAndStretchWithTheirTransform) {
  // Stretched 3× along its own x, then turned so that its x runs along world z.
  GameObject* o = Place("box", Vec3(0));
  o->transform().SetLocalRotation(Euler(0, 90, 0));
  o->transform().SetLocalScale(Vec3(3, 1, 1));
  o->AddComponent<BoxCollider>();
  GameObject* diamond = Place("diamond", Vec3(20, 0, 0));
  diamond->transform().SetLocalRotation(Euler(0, 45, 0));
  // The size is given as full edge lengths. Turned by 45°, the unit square seen from above reaches
  // sqrt(0.5), about 0.707, from its centre along z.
  diamond->AddComponent<BoxCollider>(Vec3(0), Vec3(1, 4, 1));
  // The stretched box reaches 1.5 along z and 0.5 along x, so the first two rays travel 10 - 1.5 =
  // 8.5 and 10 - 0.5 = 9.5. The last ray passes 0.2 beside the diamond's corner, where the slanted
  // face has fallen back to 0.707 - 0.2 = 0.507, giving about 9.493.
  struct Case {
    Ray ray;
    float distance;
    Vec3 normal;
  } cases[] = {
      {Ray(Vec3(0, 0, 10), Vec3(0, 0, -1)), 8.5f, Vec3(0, 0, 1)},     // long side along z
      {Ray(Vec3(10, 0, 0), Vec3(-1, 0, 0)), 9.5f, Vec3(1, 0, 0)},     // short side along x
      {Ray(Vec3(0, 10, 1.4f), Vec3(0, -1, 0)), 9.5f, Vec3(0, 1, 0)},  // inside the stretch
      {Ray(Vec3(20.2f, 0, 10), Vec3(0, 0, -1)), 10 - (std::sqrt(0.5f) - 0.2f),
       glm::normalize(Vec3(1, 0, 1))},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    std::string what =
        "ray from " + std::to_string(c.ray.origin.x) + "," + std::to_string(c.ray.origin.z);
    ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << what;
    ExpectNear(hit.normal, c.normal, what);
    ExpectNear(hit.point, c.ray.GetPoint(c.distance), what);
  }
  RaycastHit hit;
  // The stretched side ends at z = 1.5, so the ray at 1.4 in the table hits and this one at 1.6
  // misses. Together they pin the edge from both sides.
  EXPECT_FALSE(Physics::Raycast(Ray(Vec3(0, 10, 1.6f), Vec3(0, -1, 0)), hit))
      << "beyond the stretch";
}

TEST_F(PhysicsTest, CapsulesHaveRoundCapsAndFollowTheirAxisAndScale) {
  struct Case {
    const char* what;
    // The axis the capsule runs along: 0 is x, 1 is y and 2 is z.
    int direction;
    Vec3 scale;
    Ray ray;
    float distance;  // < 0: a miss
    Vec3 normal;
  } cases[] = {
      // Radius 0.5, height 3: the caps' centres are at ±1 along the axis.
      {"top of the cap", 1, Vec3(1), Ray(Vec3(0, 10, 0), Vec3(0, -1, 0)), 8.5f, Vec3(0, 1, 0)},
      {"side", 1, Vec3(1), Ray(Vec3(10, 1, 0), Vec3(-1, 0, 0)), 9.5f, Vec3(1, 0, 0)},
      {"shoulder of the cap", 1, Vec3(1), Ray(Vec3(10, 1.4f, 0), Vec3(-1, 0, 0)), 9.7f,
       glm::normalize(Vec3(0.3f, 0.4f, 0))},
      {"above the cap", 1, Vec3(1), Ray(Vec3(10, 1.6f, 0), Vec3(-1, 0, 0)), -1, Vec3(0)},
      {"lying along x", 0, Vec3(1), Ray(Vec3(10, 0, 0), Vec3(-1, 0, 0)), 8.5f, Vec3(1, 0, 0)},
      {"lying along z", 2, Vec3(1), Ray(Vec3(0, 0, -10), Vec3(0, 0, 1)), 8.5f, Vec3(0, 0, -1)},
      {"wider with scale", 1, Vec3(2, 1, 1), Ray(Vec3(10, 0, 0), Vec3(-1, 0, 0)), 9, Vec3(1, 0, 0)},
      {"taller with scale", 1, Vec3(1, 2, 1), Ray(Vec3(0, 10, 0), Vec3(0, -1, 0)), 7,
       Vec3(0, 1, 0)},
  };
  // The height includes the caps, so the tip is at 1.5 and the first ray travels 8.5. At y = 1.4
  // the ray is 0.4 above the cap's centre, where the sphere is sqrt(0.25 - 0.16) = 0.3 wide, hence
  // 9.7. Scale 2 across the axis makes the radius 1 (distance 9); scale 2 along it makes the
  // half-height 3 (distance 7).
  for (const Case& c : cases) {
    GameObject* o = Place(c.what, Vec3(0));
    o->transform().SetLocalScale(c.scale);
    o->AddComponent<CapsuleCollider>(Vec3(0), 0.5f, 3.0f, c.direction);
    RaycastHit hit;
    bool found = Physics::Raycast(c.ray, hit);
    EXPECT_EQ(found, c.distance >= 0) << c.what;
    if (found && c.distance >= 0) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
      ExpectNear(hit.normal, c.normal, c.what);
    }
    // All cases share the origin, so a leftover capsule would spoil later ones: the one lying
    // along x would be hit at 8.5 before the wider one at 9.
    scene().DestroyImmediate(o);
  }
  // Only 0 to 2 name an axis; the constructor rejects any other direction by throwing.
  EXPECT_THROW(CapsuleCollider(Vec3(0), 0.5f, 2, 3), std::out_of_range);
}

// Position, turn and scale all come from the grandparent, with an untransformed object in between,
// so the collider is placed right only if the whole chain is applied.
TEST_F(PhysicsTest, ColliderOnAChildIsPlacedThroughItsParents) {
  struct Owner : Component {};
  GameObject* enemy = Place("enemy", Vec3(4, 0, 0), 3);
  enemy->AddComponent<Owner>();
  enemy->transform().SetLocalRotation(Euler(0, 90, 0));  // local +z becomes world +x
  enemy->transform().SetLocalScale(Vec3(2));
  GameObject* model = scene().CreateObject("model", &enemy->transform());
  model->SetLayer(3);
  GameObject* body = scene().CreateObject("body", &model->transform());
  body->SetLayer(3);
  body->transform().SetLocalPosition(Vec3(0, 0, 1));   // 2 world units along +x: x = 6
  body->AddComponent<SphereCollider>(Vec3(0), 0.25f);  // radius 0.5 in the world

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vec3(6, 0, 10), Vec3(0, 0, -1)), 100, 1 << 3, hit));
  EXPECT_EQ(hit.gameObject(), body);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // The collider sits on the body but the component sits two levels up, so the search has to climb
  // past the model. This is how a hit on a part leads back to its owner.
  EXPECT_EQ(hit.gameObject()->GetComponentInParent<Owner>(), enemy->GetComponent<Owner>());
  EXPECT_FALSE(Physics::Raycast(Ray(Vec3(4, 0, 10), Vec3(0, 0, -1)), 100, 1 << 3, hit))
      << "nothing at the parent's origin";
}

// The ray starts at the centre of three shapes and leaves each through its far side. Those exits,
// such as the sphere's at distance 2, must not count, so the first hit is the box ahead.
TEST_F(PhysicsTest, RayStartingInsideAShapeDoesNotHitIt) {
  Place("around", Vec3(0, 0, 10))->AddComponent<SphereCollider>(Vec3(0), 2.0f);
  Place("box around", Vec3(0, 0, 10))->AddComponent<BoxCollider>(Vec3(0), Vec3(3));
  Place("capsule around", Vec3(0, 0, 10))->AddComponent<CapsuleCollider>();
  Place("ahead", Vec3(0, 0, 0))->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(hit.gameObject()->Name(), "ahead");
}

}  // namespace
