// The screen manager and its screens: one screen per type, made from its
// template on first request; the missing-template line; the fades with the
// input lock around them; the popups after the state changes on real time;
// delayed closing; removing; the sample pair; the event-system lock of the
// buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GUIConfiguration.h"
#include "core/Messenger.h"
#include "core/MessengerInternal.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ExampleController.h"
#include "ui/ExampleGUIScreen.h"
#include "ui/GUIManager.h"
#include "ui/GUIScreen.h"
#include "ui/KIV_GUIEventSystemLock.h"

namespace {

using engine::GameObject;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// The frame length the runner uses. The waits around a threshold keep at least about three frames
// (0.05 s) of distance from it, so that frame rounding does not decide a test.
constexpr double kStep = 1.0 / 60.0;

// A scene with the screen manager, its factory and a GUI configuration whose
// screens are small test templates: a canvas with a group, a GUIScreen of
// the type, and a full-screen button.
class ScreenManagerTest : public ::testing::Test {
 protected:
  // The templates are registered before the scene loads, and the scene's builder binds the
  // configuration and the factory the manager works with. The messenger is reset first, so that
  // listeners of an earlier test cannot answer here.
  void SetUp() override {
    engine::Log::SetMirrorToStderr(false);
    MessengerInternal::ResetForTesting();
    logId = engine::Log::Subscribe([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Error) errors.push_back(m.text);
    });
    // Only these four types get a template. The missing-template test relies on the others having
    // none, so a type added here must not be one it asks for.
    for (GUIScreenType type : {GUIScreenType::Gameplay, GUIScreenType::GameoverWin,
                               GUIScreenType::GameoverLose, GUIScreenType::Example})
      AddScreenTemplate(type);
    // The builder runs in LoadSceneNow below, so factory and manager are filled in by the time
    // SetUp returns. The container gets plain pointers to objects the fixture owns, which
    // therefore have to outlive the scene.
    engine.Scenes().Register("Screens", [this](engine::Scene& scene) {
      engine::Container& c = scene.MakeContainer();
      c.BindInstance<GUIConfiguration>(&config);
      factory = std::make_unique<GUIScreen::Factory>(scene);
      c.BindInstance<GUIScreen::Factory>(factory.get());
      manager = scene.CreateObject("GUIManager")->AddComponent<GUIManager>();
      c.BindInstance<GUIManager>(manager);
      GameObject* events = scene.CreateObject("EventSystem");
      events->AddComponent<engine::ui::EventSystem>();
      events->AddComponent<KIV_GUIEventSystemLock>();
    });
    engine.Scenes().LoadSceneNow("Screens");
  }
  // The scene goes first, while the configuration and factory bound in its container still exist.
  // The log listener captures this fixture and has to be unsubscribed before the fixture is
  // destroyed.
  void TearDown() override {
    engine.Scenes().UnloadAll();
    engine::Log::Unsubscribe(logId);
    MessengerInternal::ResetForTesting();
    engine::Log::SetMirrorToStderr(true);
  }

  // The name ties the two halves together: the builder is registered under it, and the
  // configuration entry pairs it with the type. The builder runs later, when a screen is made, so
  // it reads lockWhileOpen at that moment and not at registration.
  void AddScreenTemplate(GUIScreenType type) {
    const std::string name = std::string("Test") + GUIScreenTypeName(type);
    engine.Templates().Register(name, [this, type](GameObject& root) {
      root.AddComponent<RectTransform>();
      root.AddComponent<engine::ui::Canvas>();
      root.AddComponent<CanvasGroup>();
      auto* screen = root.AddComponent<GUIScreen>();
      screen->GUIScreenType = type;
      screen->SortOrder = 150;
      screen->LockInputWhileOpen = lockWhileOpen;
      // The button stretches over the whole screen, so the tests can press one fixed point without
      // knowing a layout.
      auto* face = RectTransform::CreateObject(root.GetScene(), "Close", &root.transform());
      face->Stretch();
      face->gameObject().AddComponent<engine::ui::Image>();
      auto* button = face->gameObject().AddComponent<engine::ui::Button>();
      // CloseButton is assigned only after AddComponent returns, so the component cannot use the
      // button while it is being added.
      if (type == GUIScreenType::Example)
        root.AddComponent<ExampleGUIScreen>()->CloseButton = button;
    });
    config.AllGUIScreens.push_back({name, type});
  }

  void Frames(int n) { runner.RunFrames(n); }
  void Seconds(double s) { runner.RunSeconds(s); }
  // Reads the group from the screen's object instead of through viewCG(), so it also serves a
  // screen that was never set up.
  float Alpha(GUIScreen* screen) { return screen->GetComponent<CanvasGroup>()->alpha; }
  // Records a screen's four events and the input locks, in order.
  void Record(GUIScreen* screen) {
    // The opening events note the alpha at the moment they fire: "PreOpen@0" proves the event came
    // before the fade had moved, "PostOpen@1" that the fade was complete.
    screen->PreOpenEvent.AddListener(
        [this, screen] { journal.push_back("PreOpen@" + Fmt(Alpha(screen))); });
    screen->PostOpenEvent.AddListener(
        [this, screen] { journal.push_back("PostOpen@" + Fmt(Alpha(screen))); });
    screen->PreCloseEvent.AddListener([this] { journal.push_back("PreClose"); });
    screen->PostCloseEvent.AddListener([this] { journal.push_back("PostClose"); });
  }
  // Lock messages go into the same journal as the screen's events, which is what makes their
  // relative order testable.
  void RecordLocks() {
    Messenger::AddListener<Message::LockInput>(
        this, [this](bool locked) { journal.push_back(locked ? "Lock" : "Unlock"); }, 100);
  }
  // Compares exactly, so an alpha of 0.999 reads as "between" and a fade that stops just short of
  // its end fails the test.
  static std::string Fmt(float alpha) { return alpha == 0 ? "0" : alpha == 1 ? "1" : "between"; }

  // Declared before the runner, which is built from it. Members are destroyed in reverse order, so
  // factory and config would go before the engine; that is why TearDown unloads the scenes by
  // hand.
  engine::Engine engine;
  engine::HeadlessRunner runner{engine, kStep};
  GUIConfiguration config;
  std::unique_ptr<GUIScreen::Factory> factory;
  // Owned by the scene, so it is not to be used after UnloadAll.
  GUIManager* manager = nullptr;
  bool lockWhileOpen = false;
  std::vector<std::string> errors;
  std::vector<std::string> journal;
  int logId = 0;
};

TEST_F(ScreenManagerTest, ARequestedScreenIsMadeOnceSetUpAndFadedIn) {
  GUIScreen* hud = manager->GetGUIScreen(GUIScreenType::Gameplay, true, true);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GUIScreenType, GUIScreenType::Gameplay);
  EXPECT_EQ(hud->canvas()->sortingOrder, 150) << "the canvas takes the screen's sort order";
  EXPECT_EQ(Alpha(hud), 0.0f);
  // The group takes input from the start of the opening, not from the end of the fade.
  EXPECT_TRUE(hud->viewCG()->interactable);
  EXPECT_TRUE(hud->viewCG()->blocksRaycasts);
  // A moment inside the fade; at 0.35 s in all, after the next wait, it has to be complete.
  Seconds(0.15);
  EXPECT_GT(Alpha(hud), 0.0f);
  EXPECT_LT(Alpha(hud), 1.0f);
  Seconds(0.2);
  EXPECT_EQ(Alpha(hud), 1.0f);

  // A second request returns the same screen as it is: no new fade.
  hud->ForceVisibility(false);
  // The screen was just hidden by force and the counter starts after the first opening, so a
  // second opening would show twice: in the count and as a rising alpha.
  int opens = 0;
  hud->PreOpenEvent.AddListener([&opens] { ++opens; });
  EXPECT_EQ(manager->GetGUIScreen(GUIScreenType::Gameplay, true, true), hud);
  Seconds(0.4);
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(Alpha(hud), 0.0f);
  EXPECT_EQ(manager->AllOpenedUIScreens(), std::vector<GUIScreen*>{hud});
}

TEST_F(ScreenManagerTest, SetupAndOpeningFollowTheAskedSteps) {
  // The second argument asks for the setup, the third for the opening. With neither, the manager
  // only makes the screen.
  GUIScreen* plain = manager->GetGUIScreen(GUIScreenType::GameoverWin, false, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->IsSetUp());
  EXPECT_EQ(Alpha(plain), 1.0f) << "not set up: the template's group as it was made";
  plain->ForceVisibility(false);
  EXPECT_EQ(Alpha(plain), 1.0f) << "visibility is forced only on a screen that was set up";

  GUIScreen* inert = manager->GetGUIScreen(GUIScreenType::GameoverLose, true, false);
  EXPECT_EQ(Alpha(inert), 0.0f);
  EXPECT_FALSE(inert->viewCG()->interactable);
  EXPECT_FALSE(inert->viewCG()->blocksRaycasts);
  inert->ForceVisibility(true);
  EXPECT_EQ(Alpha(inert), 1.0f);
  // Half a second, longer than a fade: no fade left running pulls the forced alpha away.
  Frames(30);
  EXPECT_EQ(Alpha(inert), 1.0f);
  EXPECT_FALSE(inert->viewCG()->interactable) << "made visible, still inert until opened";
}

TEST_F(ScreenManagerTest, AScreenTypeWithoutTemplateLogsOneLineAndGivesNothing) {
  for (GUIScreenType type :
       {GUIScreenType::Reshuffle, GUIScreenType::CoinsCollection, GUIScreenType::Tutorial}) {
    // Cleared for each type, so that comparing the whole list proves exactly one line per request.
    errors.clear();
    EXPECT_EQ(manager->GetGUIScreen(type, true, true), nullptr);
    EXPECT_EQ(errors,
              std::vector<std::string>{std::string("No GUIScreen prefab with _panelType: ") +
                                       GUIScreenTypeName(type)});
  }
  // A failed request must not leave an empty entry in the list either.
  EXPECT_TRUE(manager->AllOpenedUIScreens().empty());
}

TEST_F(ScreenManagerTest, ALockingScreenLocksBeforeItsFadeAndUnlocksAfterItsFadeOut) {
  lockWhileOpen = true;  // read as the template is built
  RecordLocks();

  // Set up but not opened, so that Record can attach its listeners before the first event fires.
  GUIScreen* screen = manager->GetGUIScreen(GUIScreenType::Example, true, false);
  Record(screen);
  screen->OpenPopup();
  // No frame has run yet: the event and the lock both happen inside OpenPopup itself, in this
  // order.
  EXPECT_EQ(journal, (std::vector<std::string>{"PreOpen@0", "Lock"}));
  Seconds(0.4);
  EXPECT_EQ(journal.back(), "PostOpen@1");

  journal.clear();
  // The object is destroyed during this test, so its end is checked through a weak handle; the raw
  // pointer may be used only while the fade-out still runs.
  engine::Weak<GameObject> object(&screen->gameObject());
  manager->RemoveGUIScreen(GUIScreenType::Example);
  EXPECT_TRUE(manager->AllOpenedUIScreens().empty()) << "forgotten as closing starts";
  EXPECT_EQ(journal, std::vector<std::string>{"PreClose"});
  EXPECT_FALSE(screen->viewCG()->interactable);
  Seconds(0.15);
  EXPECT_EQ(journal, std::vector<std::string>{"PreClose"}) << "still fading out";
  Seconds(0.25);
  EXPECT_EQ(journal, (std::vector<std::string>{"PreClose", "PostClose", "Unlock"}));
  EXPECT_FALSE(object) << "the screen destroys itself after its fade";
}

TEST_F(ScreenManagerTest, TheStateChangesOpenTheHudAtOnceAndThePopupsLaterOnRealTime) {
  struct Case {
    GameState state;
    GUIScreenType type;
    double delay;
  };
  const Case cases[] = {{GameState::Gameplay, GUIScreenType::Gameplay, 0.0},
                        {GameState::GameOverWin, GUIScreenType::GameoverWin, 0.3},
                        {GameState::GameOverLose, GUIScreenType::GameoverLose, 0.5}};
  // At scale 0 a timer on game time would never run out, so a popup that appears proves its delay
  // counts real time.
  engine::Time::SetTimeScale(0);  // the game is paused: the popups come all the same
  for (const Case& c : cases) {
    SCOPED_TRACE(GUIScreenTypeName(c.type));
    Messenger::Broadcast<Message::PreGameStateChange>(c.state, GameState::Gameplay);
    // The list can hold null for a screen that has been destroyed, hence the check before the type
    // is read.
    auto opened = [&] {
      for (GUIScreen* s : manager->AllOpenedUIScreens())
        if (s && s->GUIScreenType == c.type) return true;
      return false;
    };
    if (c.delay == 0) {
      EXPECT_TRUE(opened());
      continue;
    }
    // Looks 0.05 s before and after the delay: for the win popup, closed at 0.25 s and open at
    // 0.35 s.
    Seconds(c.delay - 0.05);
    EXPECT_FALSE(opened());
    Seconds(0.1);
    EXPECT_TRUE(opened());
  }
  for (GameState other :
       {GameState::Menu, GameState::PreGameplay, GameState::Pause, GameState::SplashScreen}) {
    Messenger::Broadcast<Message::PreGameStateChange>(other, GameState::Gameplay);
    // Longer than the longest delay above, 0.5 s, so a popup wrongly scheduled by one of these
    // states would have appeared.
    Seconds(0.6);
  }
  EXPECT_EQ(manager->AllOpenedUIScreens().size(), 3u) << "other states open nothing";
  // The time scale is static and not part of the fixture, so it is put back for the tests that
  // follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(ScreenManagerTest, ClosingWithADelayWaitsThatLongOnRealTime) {
  GUIScreen* now = manager->GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  GUIScreen* later = manager->GetGUIScreen(GUIScreenType::GameoverLose, true, true);
  Seconds(0.4);
  int closedNow = 0, closedLater = 0;
  now->PreCloseEvent.AddListener([&] { ++closedNow; });
  later->PreCloseEvent.AddListener([&] { ++closedLater; });
  engine::Weak<GUIScreen> laterHandle(later);

  now->ClosePopup(0);
  EXPECT_EQ(closedNow, 1) << "a delay of 0 closes at once";
  // At a quarter of the speed, 1.5 s of game time would take 6 s. Closing between 1.45 s and 1.55
  // s therefore shows that the delay runs on real time.
  engine::Time::SetTimeScale(0.25f);
  later->ClosePopup(1.5f);
  Seconds(1.45);
  EXPECT_EQ(closedLater, 0);
  // During the delay the screen still takes input; it turns inert only when closing starts.
  EXPECT_TRUE(later->viewCG()->interactable);
  Seconds(0.1);
  EXPECT_EQ(closedLater, 1);
  EXPECT_FALSE(later->viewCG()->interactable);
  engine::Time::SetTimeScale(1);
  Seconds(0.4);
  EXPECT_FALSE(laterHandle) << "gone after its fade";
  // Closed by themselves, they stay listed and read as none.
  EXPECT_EQ(manager->AllOpenedUIScreens(), (std::vector<GUIScreen*>{nullptr, nullptr}));
  // The entry of a screen that closed itself still answers for its type, so the request gives null
  // and adds nothing. RemoveGUIScreen drops the entry, and the type can then be made anew.
  EXPECT_EQ(manager->GetGUIScreen(GUIScreenType::GameoverLose, true, true), nullptr);
  EXPECT_EQ(manager->AllOpenedUIScreens().size(), 2u);
}

TEST_F(ScreenManagerTest, RemovingForgetsTheScreenSoTheNextRequestMakesANewOne) {
  manager->RemoveGUIScreen(GUIScreenType::Gameplay);  // nothing of that type: nothing happens
  GUIScreen* first = manager->GetGUIScreen(GUIScreenType::Gameplay, true, true);
  Seconds(0.4);
  manager->RemoveGUIScreen(GUIScreenType::Gameplay);
  // No frame runs after the removal, so the first screen is still fading out. Both exist at once,
  // and the differing pointers cannot come from reused memory.
  GUIScreen* second = manager->GetGUIScreen(GUIScreenType::Gameplay, true, true);
  EXPECT_NE(second, first);
  EXPECT_EQ(manager->AllOpenedUIScreens(), std::vector<GUIScreen*>{second});
}

TEST_F(ScreenManagerTest, TheSamplePairOpensTheExampleAndItsButtonClosesIt) {
  auto* controller =
      engine.Scenes().ActiveScene()->CreateObject("Example")->AddComponent<ExampleController>();
  // The controller was added by hand, so the test passes it the manager itself before it is used.
  controller->DependecyInjection(manager);
  controller->ShowExampleGUI();
  ASSERT_EQ(manager->AllOpenedUIScreens().size(), 1u);
  GUIScreen* screen = manager->AllOpenedUIScreens()[0];
  EXPECT_EQ(screen->GUIScreenType, GUIScreenType::Example);
  Seconds(0.4);

  auto* events = engine::ui::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  EXPECT_NE(events->ClickAt(engine::Vec2(270, 480)), nullptr);
  // The list is empty at once, so the button went through the manager's removal: a screen that
  // closes by itself would stay listed.
  EXPECT_TRUE(manager->AllOpenedUIScreens().empty());
  controller->RemoveExampleGUI();  // already gone: nothing happens
  Seconds(0.4);
  EXPECT_EQ(engine.Scenes().ActiveScene()->FindObjectOfType<ExampleGUIScreen>(), nullptr);
}

// A press on a button of the screens rests the whole interface for 0.2 s;
// presses meanwhile are swallowed and do not stretch the rest.
TEST_F(ScreenManagerTest, AButtonPressRestsTheInterfaceForAMoment) {
  GUIScreen* screen = manager->GetGUIScreen(GUIScreenType::Gameplay, true, true);
  Seconds(0.4);
  int clicks = 0;
  // The template's button does nothing by itself on this type, so the test makes it report the
  // press to the manager, which starts the rest.
  screen->GetComponentInChildren<engine::ui::Button>()->onClick.AddListener([&] {
    ++clicks;
    manager->ButtonOnClick();
  });
  auto* events = engine.Scenes().ActiveScene()->FindObjectOfType<engine::ui::EventSystem>();
  auto* lock = KIV_GUIEventSystemLock::instance;
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->EventSystem(), events);
  const engine::Vec2 at(270, 480);

  runner.Tap(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(lock->locked);
  EXPECT_FALSE(events->Enabled());
  Seconds(0.1);
  runner.Tap(at);
  EXPECT_EQ(clicks, 1) << "swallowed while resting";
  Seconds(0.07);
  // Had the swallowed press restarted the 0.2 s, the lock would still hold here, 0.07 s after it.
  EXPECT_FALSE(lock->locked) << "0.2 s after the first press, whatever came between";
  runner.Tap(at);
  EXPECT_EQ(clicks, 2);

  // Locked by hand, only Unlock frees it.
  Seconds(0.3);
  // The wait before this lets the rest from the last press run out, so the lock by hand starts
  // from a free interface.
  lock->Lock();
  // A timed lock on top of the one by hand must not release it when its 0.2 s are over; the full
  // second below leaves ample time for that.
  lock->LockForTime();
  Seconds(1.0);
  EXPECT_TRUE(lock->locked);
  EXPECT_FALSE(events->Enabled());
  lock->Unlock();
  EXPECT_TRUE(events->Enabled());
}

TEST_F(ScreenManagerTest, ASecondEventSystemObjectRemovesItself) {
  KIV_GUIEventSystemLock* first = KIV_GUIEventSystemLock::instance;
  GameObject* second = engine.Scenes().ActiveScene()->CreateObject("EventSystem2");
  second->AddComponent<engine::ui::EventSystem>();
  engine::Weak<GameObject> handle(second);
  // Added after the event system, as in SetUp. The newcomer gives way with its whole object, and
  // the instance stays with the first.
  second->AddComponent<KIV_GUIEventSystemLock>();
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(KIV_GUIEventSystemLock::instance, first);
  engine.Scenes().UnloadAll();
  EXPECT_EQ(KIV_GUIEventSystemLock::instance, nullptr)
      << "the next scene's event system takes over";
}

}  // namespace
