// Input actions. Sections, in order:
//   The map's text      building the game's map, malformed maps named
//   Taps                the tap interaction's timing, its setting, its position
//   Actions             disabling, value actions, plain buttons, device filters
//   Subscribers         removal by receiver and handler, actions outliving the engine
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/InputActionAsset.h"

using namespace engine;

namespace {

// The game's map: a tap button and a pointer position, each on mouse and touch.
const char* const kPlayerMap = R"({
  "name": "InputController",
  "maps": [ {
    "name": "Player", "id": "5b1e",
    "actions": [
      { "name": "Tap", "type": "Button", "id": "a1", "expectedControlType": "Button",
        "processors": "", "interactions": "Tap", "initialStateCheck": false },
      { "name": "Position", "type": "Value", "id": "a2", "expectedControlType": "Vector2",
        "processors": "", "interactions": "", "initialStateCheck": true } ],
    "bindings": [
      { "name": "", "id": "b1", "path": "<Mouse>/leftButton", "interactions": "", "processors": "",
        "groups": "", "action": "Tap", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b2", "path": "<Touchscreen>/Press", "interactions": "", "processors": "",
        "groups": "", "action": "Tap", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b3", "path": "<Mouse>/position", "interactions": "", "processors": "",
        "groups": "", "action": "Position", "isComposite": false, "isPartOfComposite": false },
      { "name": "", "id": "b4", "path": "<Touchscreen>/position", "interactions": "", "processors": "",
        "groups": "", "action": "Position", "isComposite": false, "isPartOfComposite": false } ] } ],
  "controlSchemes": []
})";

// A one-map text with the given actions and bindings arrays.
std::string MapWith(const std::string& actions, const std::string& bindings) {
  // Both arguments are the inside of a JSON array, without its brackets: objects joined by commas,
  // or an empty string for an empty array. Callers can therefore break one entry while the rest of
  // the text stays well formed.
  return R"({"name":"Set","maps":[{"name":"M","actions":[)" + actions + R"(],"bindings":[)" +
         bindings + "]}]}";
}

// One notification as it looked when it arrived. The position is stored here because the action's
// value moves on with later frames.
struct Note {
  std::string what;  // "started", "performed", "canceled"
  // Taken from the callback context. For a performed tap, time - startTime is how long the press
  // was held.
  double time, startTime;
  Vec2 position;  // of the Position action at that moment
};

// Builds the player map for each test and records what the tap action reports. Nothing is enabled
// here, so a test that wants notifications enables the map or the action itself and then drives
// frames through runner_.
class InputActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asset_ = InputActionAsset::FromJson(kPlayerMap);
    player_ = asset_->FindActionMap("Player", true);
    tap_ = player_->FindAction("Tap", true);
    position_ = player_->FindAction("Position", true);
    Listen(*tap_, notes_);
  }
  void Listen(InputAction& action, std::vector<Note>& into) {
    // Makes one handler per kind of notification. The inner lambda keeps a reference to the
    // caller's vector, so that vector must still exist whenever the action notifies.
    auto note = [this, &into](const char* what) {
      return [this, &into, what](const InputAction::CallbackContext& c) {
        into.push_back({what, c.time, c.startTime, position_->ReadValue<Vec2>()});
      };
    };
    action.started.Subscribe(note("started"));
    action.performed.Subscribe(note("performed"));
    action.canceled.Subscribe(note("canceled"));
  }
  // Reduces the notes to their kinds, so a whole sequence can be compared in one check.
  std::vector<std::string> Kinds(const std::vector<Note>& notes) const {
    std::vector<std::string> out;
    for (auto& n : notes) out.push_back(n.what);
    return out;
  }
  using Kinds_t = std::vector<std::string>;

  // Declared first because runner_ is built from it. Members are destroyed in reverse order, so
  // the asset goes before the engine.
  Engine engine_;
  HeadlessRunner runner_{engine_};
  std::unique_ptr<InputActionAsset> asset_;
  // This and the two action pointers below point into asset_, which owns what they refer to.
  InputActionMap* player_ = nullptr;
  InputAction* tap_ = nullptr;
  InputAction* position_ = nullptr;
  std::vector<Note> notes_;
};

// ---- The map's text ---------------------------------------------------------

TEST_F(InputActionTest, BuildsTheGameMapFromItsText) {
  EXPECT_EQ(asset_->name(), "InputController");
  ASSERT_EQ(asset_->actionMaps().size(), 1u);
  EXPECT_EQ(tap_->type(), InputActionType::Button);
  EXPECT_TRUE(tap_->HasTapInteraction());
  EXPECT_FALSE(tap_->initialStateCheck());
  EXPECT_EQ(position_->type(), InputActionType::Value);
  EXPECT_EQ(position_->expectedControlType(), "Vector2");
  EXPECT_TRUE(position_->initialStateCheck());
  ASSERT_EQ(tap_->bindings().size(), 2u);
  EXPECT_EQ(tap_->bindings()[1].path, "<Touchscreen>/Press");
  EXPECT_EQ(asset_->bindings().size(), 4u);
  EXPECT_TRUE(asset_->controlSchemes().empty());

  // An action can be looked up by map and name, by bare name or by id.
  EXPECT_EQ(asset_->FindAction("Player/Position"), position_);
  EXPECT_EQ(asset_->FindAction("tap"), tap_) << "names are case-insensitive";
  EXPECT_EQ(asset_->FindAction("a2"), position_) << "or ids";
  EXPECT_EQ(asset_->FindActionMap("Nope"), nullptr);
  EXPECT_EQ(asset_->FindAction("Jump"), nullptr);
  // With the second argument true, a failed lookup throws instead of returning null. SetUp relies
  // on this when it uses the results unchecked.
  EXPECT_THROW(asset_->FindActionMap("Nope", true), std::out_of_range);
  EXPECT_THROW(asset_->FindAction("Jump", true), std::out_of_range);
  EXPECT_THROW(player_->FindAction("Jump", true), std::out_of_range);
  EXPECT_TRUE(asset_->Contains(tap_));

  InputAction* found = nullptr;
  InputBinding mask;
  mask.path = "<touchscreen>/position";
  // The index counts within the action that was found, not within the asset. The touch path is the
  // second binding of Position, hence 1, though it is the fourth of the asset. The mask matches
  // despite its lower-case device name.
  EXPECT_EQ(asset_->FindBinding(mask, found), 1);
  EXPECT_EQ(found, position_);
}

TEST_F(InputActionTest, MalformedMapsAreRejectedSayingWhatAndWhere) {
  // A valid action and a valid binding, combined with a broken part below so that each text fails
  // for the reason under test.
  const std::string tapAction = R"({"name":"Tap","type":"Button"})";
  const std::string tapBinding = R"({"path":"<Mouse>/leftButton","action":"Tap"})";
  struct Case {
    std::string text;
    std::vector<std::string> mentions;
  } cases[] = {
      {"{ not json", {"not valid JSON"}},
      {"[]", {"top level"}},
      {R"({"name":"Set"})", {"missing \"maps\""}},
      {R"({"maps":[{"actions":[]}]})", {"maps[0]", "missing \"name\""}},
      {R"({"maps":[{"name":"A"},{"name":"a"}]})", {"maps[1]", "second map"}},
      {MapWith(R"({"name":"Tap","type":"Trigger"})", ""), {"actions[0] \"Tap\"", "Trigger"}},
      {MapWith(tapAction + "," + tapAction, ""), {"actions[1]", "already has an action \"Tap\""}},
      {MapWith(R"({"name":"Tap","type":"Button","initialStateCheck":"yes"})", ""),
       {"\"Tap\"", "initialStateCheck"}},
      {MapWith(R"({"name":"Tap","type":"Button","interactions":"Hold"})", ""), {"\"Tap\"", "Hold"}},
      {MapWith(R"j({"name":"Tap","type":"Button","interactions":"Tap(duration=soon)"})j", ""),
       {"\"Tap\"", "duration=soon"}},
      {MapWith(R"({"name":"Tap","type":"Button","processors":"invert"})", ""), {"processors"}},
      {MapWith(R"({"name":"Aim","type":"Value","expectedControlType":"Quaternion"})", ""),
       {"\"Aim\"", "Quaternion"}},
      {MapWith(tapAction, R"({"path":"<Mouse>/leftButton","action":"Jump"})"),
       {"bindings[0]", "no action \"Jump\""}},
      {MapWith(tapAction, tapBinding + R"(,{"path":"<Mouse>/wheel","action":"Tap"})"),
       {"bindings[1] \"<Mouse>/wheel\"", "unknown control path"}},
      {MapWith(tapAction, R"({"action":"Tap"})"), {"bindings[0]", "missing \"path\""}},
      {MapWith(tapAction, R"({"path":"<Mouse>/position","action":"Tap"})"),
       {"Vector2", "expects a Button"}},
      {MapWith(R"({"name":"Aim","type":"Value","expectedControlType":"Vector2"})",
               R"({"path":"<Keyboard>/space","action":"Aim"})"),
       {"\"Aim\"", "expects a Vector2"}},
      {MapWith(tapAction, R"({"path":"<Mouse>/leftButton","action":"Tap","isComposite":true})"),
       {"composite"}},
      {MapWith(tapAction, R"({"path":"<Mouse>/leftButton","action":"Tap","interactions":"Tap"})"),
       {"interactions on a binding"}},
  };
  for (const Case& c : cases) {
    try {
      InputActionAsset::FromJson(c.text);
      // Does not stop the loop, so one run shows every text that was wrongly accepted.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputMapError& error) {
      std::string message = error.what();
      // Every fragment must occur in the message: in most cases one says where the fault is and
      // another what it is. An exception of another type is not caught here and fails the test.
      for (const std::string& m : c.mentions)
        EXPECT_NE(message.find(m), std::string::npos)
            << "\"" << message << "\" should mention " << m;
    }
  }
}

// ---- Taps -------------------------------------------------------------------

TEST_F(InputActionTest, TapPerformsOnlyWhenReleasedWithinTheTapTime) {
  player_->Enable();
  struct Case {
    // Times on both sides of the 0.2 s limit. The limit itself still counts as a tap, with the
    // mouse and with touch.
    double holdSeconds;
    bool touch;
    Kinds_t expected;
  } cases[] = {
      {1.0 / 60, false, {"started", "performed"}}, {0.1, false, {"started", "performed"}},
      {0.2, false, {"started", "performed"}},      {0.2, true, {"started", "performed"}},
      {0.3, false, {"started", "canceled"}},       {0.3, true, {"started", "canceled"}},
      {1.0, false, {"started", "canceled"}},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's notes, so leftovers from the previous hold would break the
    // comparison.
    notes_.clear();
    runner_.Hold(Vec2(100, 100), c.holdSeconds, c.touch);
    // Extra frames after the release would bring out a late or repeated notification.
    runner_.RunFrames(30);
    std::string what = std::to_string(c.holdSeconds) + " s" + (c.touch ? " touch" : " mouse");
    // Must be fatal, because front() and back() below need a non-empty list.
    ASSERT_EQ(Kinds(notes_), c.expected) << what;
    // The last notification must refer back to the time of the press, whether the tap performed or
    // was canceled.
    EXPECT_NEAR(notes_.back().startTime, notes_.front().time, 1e-9) << what;
    if (c.expected.back() == "performed") {
      // A hold of 0.1 s must report time - startTime = 0.1. Canceled taps are left out, since they
      // end when the tap time runs out and not at the release.
      EXPECT_NEAR(notes_.back().time - notes_.back().startTime, c.holdSeconds, 1e-6) << what;
    }
  }
}

TEST_F(InputActionTest, HeldTapIsCanceledOnTheFrameItsTimeRunsOut) {
  player_->Enable();
  runner_.Press(Vec2(50, 50));
  runner_.RunFrame();
  // Read after the frame that handled the press, so it is the time the tap counts from.
  double pressedAt = engine_.GetTime().realtime;
  runner_.RunSeconds(0.2);
  EXPECT_EQ(Kinds(notes_), Kinds_t({"started"})) << "exactly the tap time is still a tap";
  runner_.RunFrame();
  ASSERT_EQ(Kinds(notes_), Kinds_t({"started", "canceled"}));
  // The cancel needs a frame later than the limit. The frame at exactly 0.2 s leaves the tap open,
  // and the next one, a step later, cancels it while the button is still down.
  EXPECT_NEAR(notes_[1].time - pressedAt, 0.2 + runner_.Step(), 1e-9);
  runner_.Release(Vec2(50, 50));
  runner_.RunFrame();
  EXPECT_EQ(notes_.size(), 2u) << "the release of a canceled tap reports nothing more";
  runner_.Tap(Vec2(50, 50));
  EXPECT_EQ(notes_.back().what, "performed") << "a fresh tap works again";
}

TEST_F(InputActionTest, TapTimeIsASetting) {
  player_->Enable();
  // Set after the map was enabled, so the new limit must reach an action already in use. A hold of
  // 0.3 s, canceled under the 0.2 s limit, now performs.
  Input::SetDefaultTapTime(0.5f);
  runner_.Hold(Vec2(1, 1), 0.3);
  EXPECT_EQ(Kinds(notes_), Kinds_t({"started", "performed"}));

  auto asset = InputActionAsset::FromJson(
      MapWith(R"j({"name":"Quick","type":"Button","interactions":"Tap(duration=0.1)"})j",
              R"({"path":"<Mouse>/leftButton","action":"Quick"})"));
  InputAction* quick = asset->FindAction("Quick", true);
  EXPECT_FLOAT_EQ(quick->TapTime(), 0.1f) << "its own duration overrides the default";
  std::vector<Note> quickNotes;
  Listen(*quick, quickNotes);
  quick->Enable();
  // 0.15 s lies between the action's own 0.1 and the default of 0.5, so a cancel here proves that
  // its own duration was used.
  runner_.Hold(Vec2(1, 1), 0.15);
  EXPECT_EQ(Kinds(quickNotes), Kinds_t({"started", "canceled"}));
}

TEST_F(InputActionTest, PositionAtTheTapIsWhereThePointerWasReleased) {
  player_->Enable();
  for (bool touch : {false, true}) {
    notes_.clear();
    // Press, drag and release use three different points, so a stale position would show up in the
    // notes.
    runner_.Press(Vec2(10, 20), touch);
    runner_.RunFrame();
    runner_.Move(Vec2(30, 40), touch);
    runner_.RunFrame();
    runner_.Release(Vec2(120, 340), touch);
    runner_.RunFrame();
    ASSERT_EQ(Kinds(notes_), Kinds_t({"started", "performed"})) << "touch " << touch;
    EXPECT_EQ(notes_[0].position, Vec2(10, 20));
    // The release and its new position arrive in the same frame. Position must already be up to
    // date when the tap performs, or the callback would read the drag point (30, 40).
    EXPECT_EQ(notes_[1].position, Vec2(120, 340)) << "touch " << touch;
    EXPECT_EQ(position_->ReadValue<Vec2>(), Vec2(120, 340));
  }
}

// ---- Actions ----------------------------------------------------------------

TEST_F(InputActionTest, DisabledActionsReportNothingAndForgetAPressInProgress) {
  runner_.Tap(Vec2(5, 5));
  EXPECT_TRUE(notes_.empty()) << "never enabled";
  EXPECT_EQ(position_->ReadValue<Vec2>(), Vec2(0)) << "a disabled action reads its default";

  player_->Enable();
  EXPECT_TRUE(player_->enabled());
  EXPECT_TRUE(asset_->enabled());
  runner_.Press(Vec2(5, 5));
  runner_.RunFrame();
  // Disabled in the middle of a press. The notes below hold just "started", so the disable reports
  // no "canceled" and the later release does not perform.
  player_->Disable();
  EXPECT_FALSE(player_->enabled());
  EXPECT_EQ(tap_->phase(), InputActionPhase::Disabled);
  player_->Enable();
  runner_.Release(Vec2(5, 5));
  runner_.RunFrame();
  EXPECT_EQ(Kinds(notes_), Kinds_t({"started"})) << "the press before the disable is forgotten";

  // Disabling within a notification (the game locks input on a tap) stops the
  // rest of that interaction at once.
  notes_.clear();
  // Runs within the "started" notification and disables the whole map, so the release that follows
  // in the same Tap call must report nothing.
  int handle =
      tap_->started.Subscribe([this](const InputAction::CallbackContext&) { player_->Disable(); });
  runner_.Tap(Vec2(5, 5));
  EXPECT_EQ(Kinds(notes_), Kinds_t({"started"}));
  EXPECT_FALSE(tap_->enabled());
  // Taken off so that it cannot disable the map again in the next step. A handle works once; a
  // second removal returns false.
  EXPECT_TRUE(tap_->started.Unsubscribe(handle));
  EXPECT_FALSE(tap_->started.Unsubscribe(handle));

  // Events queued while disabled are not seen once enabled again.
  notes_.clear();
  runner_.Press(Vec2(5, 5));
  runner_.RunFrame();
  // The button is already down at this point. Enabling does not start a tap from it, so the
  // release has no tap to complete.
  tap_->Enable();
  runner_.Release(Vec2(5, 5));
  runner_.RunFrame();
  EXPECT_TRUE(notes_.empty());
}

TEST_F(InputActionTest, ValueActionReportsChangesAndItsInitialState) {
  std::vector<Note> moves;
  Listen(*position_, moves);
  runner_.Move(Vec2(7, 8));
  runner_.RunFrame();
  position_->Enable();  // checks the state it finds on the next frame
  // The value can be read right after enabling, while the notifications wait for the next frame.
  EXPECT_EQ(position_->ReadValue<Vec2>(), Vec2(7, 8));
  runner_.RunFrame();
  EXPECT_EQ(Kinds(moves), Kinds_t({"started", "performed"}));
  runner_.Move(Vec2(9, 9));
  runner_.Move(Vec2(9, 9));  // no change, no notification
  runner_.RunFrame();
  // The action stays started as long as its value is not the default, so a further change adds
  // "performed" alone. The two equal moves count as one.
  EXPECT_EQ(Kinds(moves), Kinds_t({"started", "performed", "performed"}));
  EXPECT_EQ(moves.back().position, Vec2(9, 9));
  // The default of a Vector2 action is (0, 0), so moving the pointer there ends the action just as
  // releasing a button would.
  runner_.Move(Vec2(0, 0));
  runner_.RunFrame();
  EXPECT_EQ(moves.back().what, "canceled") << "back at the default value";

  // Without the initial check, the state found at enabling is not reported.
  auto asset = InputActionAsset::FromJson(
      MapWith(R"({"name":"Aim","type":"Value","expectedControlType":"Vector2"})",
              R"({"path":"<Mouse>/position","action":"Aim"})"));
  // Puts the pointer away from the default before Aim is enabled, so there is a state to find and
  // not report.
  runner_.Move(Vec2(3, 3));
  runner_.RunFrame();
  std::vector<Note> aims;
  Listen(*asset->FindAction("Aim"), aims);
  asset->Enable();
  runner_.RunFrame();
  EXPECT_TRUE(aims.empty());
  // The first real change after enabling brings "started" and "performed" together.
  runner_.Move(Vec2(4, 4));
  runner_.RunFrame();
  EXPECT_EQ(Kinds(aims), Kinds_t({"started", "performed"}));
}

TEST_F(InputActionTest, ButtonWithoutInteractionPerformsOnPressAndCancelsOnRelease) {
  auto asset = InputActionAsset::FromJson(MapWith(
      R"({"name":"Fire","type":"Button"})",
      R"({"path":"<Keyboard>/space","action":"Fire"},{"path":"<Mouse>/rightButton","action":"Fire"})"));
  InputAction* fire = asset->FindAction("Fire", true);
  std::vector<Note> notes;
  Listen(*fire, notes);
  fire->Enable();
  // Fed input is handled by the next frame, so each group of feeds is followed by RunFrame.
  Input::FeedKey(KeyCode::Space, true);
  runner_.RunFrame();
  EXPECT_TRUE(fire->IsPressed());
  EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 1.0f);
  // The mouse button goes down before the key comes up, so one of the two controls is held
  // throughout. In the opposite order there would be a moment with neither down.
  Input::FeedMouseButton(1, true);  // a second control held adds nothing
  Input::FeedKey(KeyCode::Space, false);
  runner_.RunFrame();
  EXPECT_EQ(Kinds(notes), Kinds_t({"started", "performed"}));
  // The last held control is released here, and this is what cancels the action.
  Input::FeedMouseButton(1, false);
  runner_.RunFrame();
  EXPECT_EQ(Kinds(notes), Kinds_t({"started", "performed", "canceled"}));
  // Reading with a type other than the action's own throws. This also holds for position_, which
  // is not enabled in this test.
  EXPECT_THROW(fire->ReadValue<Vec2>(), std::logic_error);
  EXPECT_THROW(position_->ReadValue<float>(), std::logic_error);
}

TEST_F(InputActionTest, DeviceRestrictionKeepsOtherDevicesOut) {
  // Set on the asset and effective for the actions in its maps. The mouse binding of Tap still
  // exists but brings nothing in.
  asset_->SetDevices(std::vector<InputDevice>{InputDevice::Touchscreen});
  player_->Enable();
  runner_.Tap(Vec2(5, 5));
  EXPECT_TRUE(notes_.empty()) << "the mouse is not in the list";
  runner_.Tap(Vec2(5, 5), true);
  EXPECT_EQ(Kinds(notes_), Kinds_t({"started", "performed"}));
}

// ---- Subscribers ------------------------------------------------------------

// A receiver subscribed by its identity, as the game's callback wrappers do.
struct Receiver {
  // OnTap adds 1 and OnOther adds 100, so a call to the wrong handler cannot pass for a tap.
  int taps = 0;
  void OnTap(const InputAction::CallbackContext& context) {
    if (context.performed()) ++taps;
  }
  void OnOther(const InputAction::CallbackContext&) { taps += 100; }
};

TEST_F(InputActionTest, SubscribersAreRemovedByReceiverAndHandler) {
  player_->Enable();
  Receiver a, b;
  // The receiver's address and the member function together identify a subscription. Subscribing
  // the same pair twice makes two entries.
  tap_->performed.Subscribe(&a, &Receiver::OnTap);
  tap_->performed.Subscribe(&a, &Receiver::OnTap);
  tap_->performed.Subscribe(&b, &Receiver::OnTap);
  runner_.Tap(Vec2(5, 5));
  EXPECT_EQ(a.taps, 2) << "subscribed twice, called twice";
  EXPECT_FALSE(tap_->performed.Unsubscribe(&a, &Receiver::OnOther))
      << "another handler is another identity";
  // Removes one of the two equal entries. The next tap therefore takes a from 2 to 3, and b from 1
  // to 2.
  EXPECT_TRUE(tap_->performed.Unsubscribe(&a, &Receiver::OnTap));
  runner_.Tap(Vec2(5, 5));
  EXPECT_EQ(a.taps, 3);
  EXPECT_EQ(b.taps, 2);

  // A callback may remove a later one; the removed one is not called.
  int removedCalls = 0;
  // Captured by reference, because the handle is known only after the second Subscribe, while the
  // first callback needs it at the time of the tap.
  int later = 0;
  tap_->performed.Subscribe(
      [&](const InputAction::CallbackContext&) { tap_->performed.Unsubscribe(later); });
  later = tap_->performed.Subscribe([&](const InputAction::CallbackContext&) { ++removedCalls; });
  // Removes by receiver alone, whatever the handler, and returns how many entries went.
  EXPECT_EQ(tap_->performed.UnsubscribeAll(&b), 1);
  runner_.Tap(Vec2(5, 5));
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(b.taps, 2);
  // The remaining entry for a is still called, 3 + 1 = 4, so the removals around it did not
  // disturb it.
  EXPECT_EQ(a.taps, 4);
}

TEST_F(InputActionTest, ActionsOutliveTheirEngine) {
  player_->Enable();
  {
    // While this second engine exists it is the one that newly enabled actions attach to. tap_ was
    // enabled earlier and stays with engine_.
    Engine other;
    HeadlessRunner runner(other);
    // An enabled action keeps the engine it was enabled under, so it is disabled first to let the
    // next Enable attach it anew.
    position_->Disable();
    position_->Enable();  // now fed by the other engine
    runner.Move(Vec2(2, 2));
    runner.RunFrame();
    EXPECT_EQ(position_->ReadValue<Vec2>(), Vec2(2, 2));
  }
  // The end of an engine disables the actions it fed but leaves the objects usable. tap_ is
  // unaffected because its engine still runs.
  EXPECT_FALSE(position_->enabled()) << "its engine is gone";
  EXPECT_TRUE(tap_->enabled());
  // Attaches to the fixture's engine again, so moves from runner_ reach the action.
  position_->Enable();
  runner_.Move(Vec2(6, 6));
  runner_.RunFrame();
  EXPECT_EQ(position_->ReadValue<Vec2>(), Vec2(6, 6));
}

}  // namespace
