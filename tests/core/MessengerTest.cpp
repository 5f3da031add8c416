// The event bus: the run-time bus and its checks, then the game's front on it.
// Sections, in order:
//   Order and identity   call order, duplicates, removal, forgetting a message
//   Modes and failures   require-listener, each failure and its text, decay
//   Broadcasts           value results, re-entrant listeners, nested broadcasts,
//                        a failing listener, free and keyed callables
//   Typed front          Messenger shares the run-time bus's table and checks
//   Listener tables      components listening while enabled, ListenerSet's rows
//   Names                the messages' names and numbers
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ListenerSet.h"
#include "core/Messenger.h"
#include "core/RuntimeMessenger.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "types/GameState.h"

namespace {

using Journal = std::vector<std::string>;

// A listener object that writes what it receives into a shared journal.
struct Probe {
  // The journal is borrowed, not owned. All probes of a test write into the same one, so the order
  // of its entries is the order in which the listeners were called.
  Journal* journal;
  std::string name;
  // This is empty unless a test sets it, and OnTap checks for that because calling an empty
  // std::function throws.
  std::function<void()> during;  // extra work while its OnTap runs

  void OnTap(int value) {
    // The entry goes in before the extra work runs. When that work broadcasts again or throws, the
    // journal already holds this call, ahead of anything the work causes.
    journal->push_back(name + ":" + std::to_string(value));
    if (during) during();
  }
  void OnOther(int value) { journal->push_back(name + ".other:" + std::to_string(value)); }
  void OnState(GameState next, GameState previous) {
    journal->push_back(name + ":" + GameStateName(next) + "<" + GameStateName(previous));
  }
  void OnRun() { journal->push_back(name + ":run"); }
  // It answers true from a count of 10 upwards, so 4 gives false. Being const, it also puts a
  // const member function through registration.
  bool OnCombo(int count, int vikings) const {
    journal->push_back(name + ":" + std::to_string(count) + "/" + std::to_string(vikings));
    return count >= 10;
  }
  void OnAttackers(const std::vector<int>& rows) {
    journal->push_back(name + ":" + std::to_string(rows.size()));
  }
  void OnText(std::string text) { journal->push_back(name + ":" + text); }
};

// The listener table and the default mode are static and outlive a test, so the fixture clears
// them around each test. The probes live here because the bus is given their addresses.
class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override { MessengerInternal::ResetForTesting(); }
  void TearDown() override {
    // The body of TearDown runs before the fixture's members are destroyed, so the table is
    // emptied while the probes it refers to still exist.
    MessengerInternal::ResetForTesting();
    // One test raises the default to REQUIRE_LISTENER. Without this line, later tests that
    // broadcast to nobody would throw.
    MessengerInternal::DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;
  }
  // Each probe has its own heap allocation, so its address stays the same when the vector grows.
  // The returned reference and any registration made with it hold until the fixture is destroyed.
  Probe& Make(const std::string& name) {
    probes_.push_back(std::make_unique<Probe>(Probe{&journal_, name, {}}));
    return *probes_.back();
  }
  Journal journal_;
  std::vector<std::unique_ptr<Probe>> probes_;
};

// ---- Order and identity -----------------------------------------------------

TEST_F(MessengerTest, ListenersRunByAscendingPriorityThenRegistrationOrder) {
  // The priorities are registered out of order, so the expected sequence from -10 to 10 cannot
  // come from registration order alone.
  for (int priority : {10, -10, 0, -5, 5}) {
    Probe& p = Make("p" + std::to_string(priority));
    RuntimeMessenger::AddListener(Message::OnTap, &p, &Probe::OnTap, priority);
  }
  // second0 and third0 are registered after p5 and p10 but share priority 0 with p0. They must
  // therefore run after p0 and still before p5.
  Probe& second0 = Make("second0");
  RuntimeMessenger::AddListener(Message::OnTap, &second0, &Probe::OnTap, 0);
  Probe& third0 = Make("third0");
  RuntimeMessenger::AddListener(Message::OnTap, &third0, &Probe::OnTap);  // default priority is 0

  RuntimeMessenger::Broadcast(Message::OnTap, 7);
  EXPECT_EQ(journal_,
            (Journal{"p-10:7", "p-5:7", "p0:7", "second0:7", "third0:7", "p5:7", "p10:7"}));
}

TEST_F(MessengerTest, SameReceiverAndHandlerRegisteredTwiceIsOneListenerAtItsFirstPriority) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  RuntimeMessenger::AddListener(Message::OnTap, &a, &Probe::OnTap, 5);
  RuntimeMessenger::AddListener(Message::OnTap, &b, &Probe::OnTap, 0);
  RuntimeMessenger::AddListener(Message::OnTap, &a, &Probe::OnTap, -100);  // ignored, keeps 5
  EXPECT_EQ(MessengerInternal::ListenerCount(Message::OnTap), 2u);
  // Had the repeated registration moved a to -100, a would run before b. Had it been stored as a
  // second listener, a would appear twice and the count would be 3.
  RuntimeMessenger::Broadcast(Message::OnTap, 1);
  EXPECT_EQ(journal_, (Journal{"b:1", "a:1"}));
}

TEST_F(MessengerTest, RemovalMatchesReceiverAndHandlerNotTheCallableObject) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  RuntimeMessenger::AddListener(Message::OnTap, &a, &Probe::OnTap);
  // OnOther has the same signature as OnTap, so one receiver can hold two listeners on one
  // message. Only the handler tells them apart when one is removed.
  RuntimeMessenger::AddListener(Message::OnTap, &a, &Probe::OnOther);
  RuntimeMessenger::AddListener(Message::OnTap, &b, &Probe::OnTap);

  // A freshly made pair removes exactly a's OnTap: not a's other handler, not b's.
  RuntimeMessenger::RemoveListener(Message::OnTap, &a, &Probe::OnTap);
  RuntimeMessenger::Broadcast(Message::OnTap, 2);
  EXPECT_EQ(journal_, (Journal{"a.other:2", "b:2"}));

  // Removing something never registered changes nothing and raises nothing.
  journal_.clear();
  Probe& stranger = Make("stranger");
  // These removals are silent because the message still has listeners with the same signature.
  // Once its last listener is gone, the same call throws, as the next test shows.
  EXPECT_NO_THROW(RuntimeMessenger::RemoveListener(Message::OnTap, &stranger, &Probe::OnTap));
  EXPECT_NO_THROW(RuntimeMessenger::RemoveListener(Message::OnTap, &a, &Probe::OnTap));
  RuntimeMessenger::Broadcast(Message::OnTap, 3);
  EXPECT_EQ(journal_, (Journal{"a.other:3", "b:3"}));
}

TEST_F(MessengerTest, LastRemovalForgetsTheMessageAndItsSignature) {
  Probe& a = Make("a");
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &a, &Probe::OnTap);
  // This was the only listener, so the whole entry goes with it, including the signature that
  // later calls would be checked against.
  RuntimeMessenger::RemoveListener(Message::EnemiesApproach, &a, &Probe::OnTap);
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::EnemiesApproach));

  try {
    // The very call that succeeded a moment ago now fails, because the bus no longer has an entry
    // to look in.
    RuntimeMessenger::RemoveListener(Message::EnemiesApproach, &a, &Probe::OnTap);
    FAIL() << "removing from a forgotten message must fail";
  } catch (const ListenerException& e) {
    EXPECT_STREQ(e.what(),
                 "Attempting to remove listener for type EnemiesApproach but Messenger doesn't "
                 "know about this "
                 "event type.");
  }
  // Another signature may now take the message.
  EXPECT_NO_THROW(RuntimeMessenger::AddListener(Message::EnemiesApproach, &a, &Probe::OnRun));
  // A broadcast without arguments matches the new void() signature. Nothing of the earlier
  // void(int) registration is left to contradict it.
  RuntimeMessenger::Broadcast(Message::EnemiesApproach);
  EXPECT_EQ(journal_, (Journal{"a:run"}));
}

// ---- Modes and failures -----------------------------------------------------

TEST_F(MessengerTest, BroadcastWithoutListenersDependsOnTheMode) {
  // With the default mode not requiring a listener, a message nobody listens to passes silently,
  // whether or not it carries arguments.
  EXPECT_NO_THROW(RuntimeMessenger::Broadcast(Message::Run));
  EXPECT_NO_THROW(RuntimeMessenger::Broadcast(Message::OnTap, 4));
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::Run)) << "a broadcast creates no entry";
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::OnTap));

  // A broadcast that does not throw is reported with ADD_FAILURE, which lets the remaining checks
  // run. An exception of another type is not caught here, so it fails the test by itself.
  auto expectNoListener = [](const std::function<void()>& broadcast, const char* text) {
    try {
      broadcast();
      ADD_FAILURE() << "expected: " << text;
    } catch (const BroadcastException& e) {
      EXPECT_STREQ(e.what(), text);
    }
  };
  expectNoListener(
      [] { RuntimeMessenger::Broadcast(Message::Run, MessengerMode::REQUIRE_LISTENER); },
      "Broadcasting message Run but no listener found.");
  expectNoListener(
      [] { RuntimeMessenger::Broadcast(Message::OnTap, 1, MessengerMode::REQUIRE_LISTENER); },
      "Broadcasting message OnTap but no listener found.");
  expectNoListener(
      [] {
        // The result type is given explicitly. The result handler follows the message's arguments,
        // and the mode comes last.
        RuntimeMessenger::Broadcast<bool>(
            Message::OnCombo, 1, 2, [](bool) {}, MessengerMode::REQUIRE_LISTENER);
      },
      "Broadcasting message OnCombo but no listener found.");

  // The overloads without a mode follow DEFAULT_MODE.
  MessengerInternal::DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;
  expectNoListener([] { RuntimeMessenger::Broadcast(Message::OnAttack); },
                   "Broadcasting message OnAttack but no listener found.");
  expectNoListener([] { RuntimeMessenger::Broadcast<bool>(Message::OnCombo, 3, 0, [](bool) {}); },
                   "Broadcasting message OnCombo but no listener found.");
  // A mode passed in the call wins over the default, which is still REQUIRE_LISTENER at this
  // point.
  EXPECT_NO_THROW(
      RuntimeMessenger::Broadcast(Message::OnAttack, MessengerMode::DONT_REQUIRE_LISTENER));
}

TEST_F(MessengerTest, SignatureFailuresNameBothSignaturesAndLeaveTheTableAlone) {
  Probe& a = Make("a");
  // The first listener fixes the message's signature as void(GameState, GameState). Every attempt
  // below is measured against it.
  RuntimeMessenger::AddListener(Message::PreGameStateChange, &a, &Probe::OnState);

  // Each attempt has different types, so it is wrapped in a std::function that takes nothing. That
  // lets one loop run them all and compare the texts.
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"add",
       [&] { RuntimeMessenger::AddListener(Message::PreGameStateChange, &a, &Probe::OnTap); },
       "Attempting to add listener with inconsistent signature for event type PreGameStateChange. "
       "Current "
       "listeners have type void(GameState, GameState) and listener being added has type "
       "void(int)"},
      {"add value-returning",
       [&] { RuntimeMessenger::AddListener(Message::PreGameStateChange, &a, &Probe::OnCombo); },
       "Attempting to add listener with inconsistent signature for event type PreGameStateChange. "
       "Current "
       "listeners have type void(GameState, GameState) and listener being added has type bool(int, "
       "int)"},
      {"remove",
       [&] {
         // OnAttackers takes a const reference, yet the expected text says void(std::vector<int>).
         // Signatures are recorded and reported without const and reference.
         RuntimeMessenger::RemoveListener(Message::PreGameStateChange, &a, &Probe::OnAttackers);
       },
       "Attempting to remove listener with inconsistent signature for event type "
       "PreGameStateChange. Current "
       "listeners have type void(GameState, GameState) and listener being removed has type "
       "void(std::vector<int>)"},
      {"remove text",
       [&] { RuntimeMessenger::RemoveListener(Message::PreGameStateChange, &a, &Probe::OnText); },
       "Attempting to remove listener with inconsistent signature for event type "
       "PreGameStateChange. Current "
       "listeners have type void(GameState, GameState) and listener being removed has type "
       "void(std::string)"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << " should have failed";
    } catch (const ListenerException& e) {
      EXPECT_EQ(e.what(), c.text) << c.what;
    }
    // The count must stay at 1 both ways: a refused add leaves no second listener, and a refused
    // removal does not take the valid one away.
    EXPECT_EQ(MessengerInternal::ListenerCount(Message::PreGameStateChange), 1u) << c.what;
  }

  // Arguments that differ from the listeners' reach nobody.
  const std::string mismatch =
      "Broadcasting message PreGameStateChange but listeners have a different signature than the "
      "broadcaster.";
  const std::vector<std::pair<const char*, std::function<void()>>> broadcasts = {
      {"too few",
       [] { RuntimeMessenger::Broadcast(Message::PreGameStateChange, GameState::Menu); }},
      {"wrong type", [] { RuntimeMessenger::Broadcast(Message::PreGameStateChange, 1, 2); }},
      {"expects a result",
       [] {
         // The arguments are right here and only the expected bool differs from the listener's
         // void, so the return type counts as part of the signature.
         RuntimeMessenger::Broadcast<bool>(Message::PreGameStateChange, GameState::Menu,
                                           GameState::Gameplay, [](bool) {});
       }},
  };
  for (const auto& [what, broadcast] : broadcasts) {
    try {
      broadcast();
      ADD_FAILURE() << what << " should have failed";
    } catch (const BroadcastException& e) {
      EXPECT_EQ(e.what(), mismatch) << what;
    }
  }
  EXPECT_TRUE(journal_.empty());

  // After all the refusals, a matching broadcast still reaches the one listener, which shows that
  // the entry and its signature survived intact.
  RuntimeMessenger::Broadcast(Message::PreGameStateChange, GameState::Gameplay,
                              GameState::PreGameplay);
  EXPECT_EQ(journal_, (Journal{"a:Gameplay<PreGameplay"}));
}

// ListenerException and BroadcastException can both be caught as GameException, so a caller can
// handle either kind of bus failure in one place.
TEST_F(MessengerTest, BothFailuresAreGameFailures) {
  EXPECT_THROW(RuntimeMessenger::Broadcast(Message::Run, MessengerMode::REQUIRE_LISTENER),
               GameException);
  Probe& a = Make("a");
  EXPECT_THROW(RuntimeMessenger::RemoveListener(Message::Run, &a, &Probe::OnRun), GameException);
  // The cast makes a value that names no message. The bus refuses it when the listener is added
  // instead of opening an entry for it.
  EXPECT_THROW(RuntimeMessenger::AddListener(static_cast<Message>(99), &a, &Probe::OnRun),
               ListenerException);
}

TEST_F(MessengerTest, ArgumentsMatchAfterDecay) {
  // The two handlers differ only in how they take the vector. After decay both are
  // void(std::vector<int>), so the second registration is accepted beside the first.
  struct Receiver {
    Journal* journal;
    void ByConstRef(const std::vector<int>& rows) {
      journal->push_back("ref:" + std::to_string(rows.size()));
    }
    void ByValue(std::vector<int> rows) {
      journal->push_back("value:" + std::to_string(rows.size()));
    }
  } r{&journal_};
  RuntimeMessenger::AddListener(Message::AttackCastle, &r, &Receiver::ByConstRef);
  RuntimeMessenger::AddListener(Message::AttackCastle, &r, &Receiver::ByValue);

  std::vector<int> rows{1, 2, 3};
  const std::vector<int>& constRows = rows;
  // The same message is sent from a modifiable variable, a const reference and a temporary. All
  // three decay to one argument type, so each reaches both handlers: size 3 twice, then size 1 for
  // the temporary.
  RuntimeMessenger::Broadcast(Message::AttackCastle, rows);
  RuntimeMessenger::Broadcast(Message::AttackCastle, constRows);
  RuntimeMessenger::Broadcast(Message::AttackCastle, std::vector<int>{4});
  EXPECT_EQ(journal_, (Journal{"ref:3", "value:3", "ref:3", "value:3", "ref:1", "value:1"}));
}

// ---- Broadcasts -------------------------------------------------------------

TEST_F(MessengerTest, ValueResultsReachTheHandlerRightAfterEachListener) {
  // The level answers first (-10) whether it is won; the display always says yes.
  struct Hud {
    Journal* journal;
    bool UpdateEnemiesLeft(int count, int vikings) {
      journal->push_back("hud:" + std::to_string(count) + "/" + std::to_string(vikings));
      return true;
    }
  } hud{&journal_};
  Probe& level = Make("level");
  // The display is registered first but must answer second, so only the priorities 0 and -10 can
  // produce the expected order.
  RuntimeMessenger::AddListener(Message::OnCombo, &hud, &Hud::UpdateEnemiesLeft, 0);
  RuntimeMessenger::AddListener(Message::OnCombo, &level, &Probe::OnCombo, -10);

  int comboCount = 4;
  int vikingCount = 1;
  // The handler runs after each listener and before the next one, so answers and entries
  // alternate. With a count of 4 the level returns false, giving "not won"; the display then
  // returns true, giving "won".
  RuntimeMessenger::Broadcast<bool>(Message::OnCombo, comboCount, vikingCount,
                                    [&](bool won) { journal_.push_back(won ? "won" : "not won"); });
  EXPECT_EQ(journal_, (Journal{"level:4/1", "not won", "hud:4/1", "won"}));

  // A plain broadcast does not reach value-returning listeners.
  EXPECT_THROW(RuntimeMessenger::Broadcast(Message::OnCombo, 1, 1), BroadcastException);
}

// A running broadcast keeps to the listeners that were registered when it began. A listener
// removed on the way can therefore still be called once, and its receiver has to stay alive until
// that broadcast ends.
TEST_F(MessengerTest, ListenersChangingTheTableAffectOnlyLaterBroadcasts) {
  Probe& self = Make("self");
  Probe& late = Make("late");
  Probe& added = Make("added");
  // `self` removes itself, adds `added` and removes `late`, which comes after it.
  self.during = [&] {
    RuntimeMessenger::RemoveListener(Message::OnTap, &self, &Probe::OnTap);
    RuntimeMessenger::AddListener(Message::OnTap, &added, &Probe::OnTap, -50);
    RuntimeMessenger::RemoveListener(Message::OnTap, &late, &Probe::OnTap);
  };
  RuntimeMessenger::AddListener(Message::OnTap, &self, &Probe::OnTap, 0);
  RuntimeMessenger::AddListener(Message::OnTap, &late, &Probe::OnTap, 1);

  // In the first round, late still runs although self has already removed it, and added stays
  // silent although its priority of -50 would put it first. In the second round only added is
  // left.
  RuntimeMessenger::Broadcast(Message::OnTap, 1);
  EXPECT_EQ(journal_, (Journal{"self:1", "late:1"}));
  journal_.clear();
  RuntimeMessenger::Broadcast(Message::OnTap, 2);
  EXPECT_EQ(journal_, (Journal{"added:2"}));
}

TEST_F(MessengerTest, LastListenerRemovingItselfMidBroadcastIsSafe) {
  Probe& only = Make("only");
  // The removal drops the message's whole entry while a broadcast of that message is still under
  // way, so the broadcast cannot depend on the entry continuing to exist.
  only.during = [&] { RuntimeMessenger::RemoveListener(Message::OnTap, &only, &Probe::OnTap); };
  RuntimeMessenger::AddListener(Message::OnTap, &only, &Probe::OnTap);
  RuntimeMessenger::Broadcast(Message::OnTap, 1);
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::OnTap));
  // With no entry left, this reaches nobody and, in the default mode, raises nothing, so the
  // journal keeps its single line.
  RuntimeMessenger::Broadcast(Message::OnTap, 2);
  EXPECT_EQ(journal_, (Journal{"only:1"}));
}

TEST_F(MessengerTest, NestedBroadcastFinishesBeforeTheOuterContinues) {
  Probe& outer = Make("outer");
  Probe& after = Make("after");
  Probe& runner = Make("runner");
  int depth = 0;
  outer.during = [&] {
    // The nested OnTap calls outer again. The counter is 0 on the first call and 1 on the second,
    // which returns here; without this check the broadcasts would recurse without end.
    if (depth++ > 0) return;
    RuntimeMessenger::Broadcast(Message::Run);
    RuntimeMessenger::Broadcast(Message::OnTap, 9);  // the same message again, from inside
  };
  RuntimeMessenger::AddListener(Message::OnTap, &outer, &Probe::OnTap, 0);
  RuntimeMessenger::AddListener(Message::OnTap, &after, &Probe::OnTap, 1);
  RuntimeMessenger::AddListener(Message::Run, &runner, &Probe::OnRun);

  RuntimeMessenger::Broadcast(Message::OnTap, 1);
  // The inner OnTap with 9 goes through both listeners before the outer one resumes, so after sees
  // 9 first and 1 last. A listener can thus receive the newer value before the older one.
  EXPECT_EQ(journal_, (Journal{"outer:1", "runner:run", "outer:9", "after:9", "after:1"}));
}

TEST_F(MessengerTest, ListenerFailureStopsTheBroadcastAndLeavesTheBusUsable) {
  Probe& thrower = Make("thrower");
  Probe& later = Make("later");
  bool fail = true;
  thrower.during = [&] {
    if (fail) throw std::runtime_error("listener broke");
  };
  RuntimeMessenger::AddListener(Message::OnTap, &thrower, &Probe::OnTap, 0);
  RuntimeMessenger::AddListener(Message::OnTap, &later, &Probe::OnTap, 1);

  // The listener's exception comes out of Broadcast with its own type, not wrapped in a bus
  // exception, and listeners further down the order are not called.
  EXPECT_THROW(RuntimeMessenger::Broadcast(Message::OnTap, 1), std::runtime_error);
  EXPECT_EQ(journal_, (Journal{"thrower:1"}));

  fail = false;
  RuntimeMessenger::RemoveListener(Message::OnTap, &thrower, &Probe::OnTap);
  // Removing first is what allows the new priority, since a second add of the same pair would keep
  // the old one. At 2, thrower now runs after later, which is at 1.
  RuntimeMessenger::AddListener(Message::OnTap, &thrower, &Probe::OnTap, 2);
  journal_.clear();
  RuntimeMessenger::Broadcast(Message::OnTap, 2);
  EXPECT_EQ(journal_, (Journal{"later:2", "thrower:2"}));
}

namespace freeListener {
// A free function has no receiver to carry the journal, so it finds it through this pointer. The
// test sets the pointer before its first broadcast.
Journal* journal = nullptr;
void OnRows(int rows) { journal->push_back("free:" + std::to_string(rows)); }
}  // namespace freeListener

TEST_F(MessengerTest, FreeFunctionsAndKeyedCallablesHaveTheirOwnIdentity) {
  freeListener::journal = &journal_;
  // Only the addresses of these two integers matter, as keys that tell the lambdas apart; their
  // values are not used.
  int toolKey = 0;
  int otherKey = 0;
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &freeListener::OnRows, 1);
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &freeListener::OnRows, -1);  // duplicate
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &toolKey, [this](int rows) {
    journal_.push_back("tool:" + std::to_string(rows));
  });
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &otherKey, [this](int rows) {
    journal_.push_back("other:" + std::to_string(rows));
  });
  RuntimeMessenger::Broadcast(Message::EnemiesApproach, 2);
  // The duplicate at -1 was ignored, so the free function stays at 1 and runs after both lambdas,
  // which have the default priority 0 and keep their registration order.
  EXPECT_EQ(journal_, (Journal{"tool:2", "other:2", "free:2"}));

  // A different lambda under the same key is the same listener.
  RuntimeMessenger::RemoveListener(Message::EnemiesApproach, &toolKey, [](int) {});
  // A free function is identified by its own address, so no receiver or key is passed to remove
  // it.
  RuntimeMessenger::RemoveListener(Message::EnemiesApproach, &freeListener::OnRows);
  journal_.clear();
  RuntimeMessenger::Broadcast(Message::EnemiesApproach, 3);
  EXPECT_EQ(journal_, (Journal{"other:3"}));
}

// ---- Typed front ------------------------------------------------------------

// Messenger registers and broadcasts under the decayed signature of the
// message's line, so its listeners and the run-time bus's are one table.
TEST_F(MessengerTest, TheTypedFrontSharesTheRunTimeBusesTableAndChecks) {
  // OnRows takes a const reference on purpose. It decays to int32_t, so it can share a message
  // with the lambda below that takes the value directly.
  struct Receiver {
    Journal* journal;
    void OnRows(const int32_t& rows) { journal->push_back("rows:" + std::to_string(rows)); }
    bool Answer(int32_t combo, int32_t vikings) {
      journal->push_back("combo:" + std::to_string(combo) + "/" + std::to_string(vikings));
      return combo > 5;
    }
  } r{&journal_};
  Messenger::AddListener<Message::EnemiesApproach>(&r, &Receiver::OnRows);
  int key = 0;
  RuntimeMessenger::AddListener(Message::EnemiesApproach, &key, [this](int32_t rows) {
    journal_.push_back("tool:" + std::to_string(rows));
  });
  // The bus is used from both sides: a run-time broadcast reaches the listener added through the
  // typed front, and a typed broadcast reaches the one added at run time.
  RuntimeMessenger::Broadcast(Message::EnemiesApproach, int32_t{2});
  Messenger::Broadcast<Message::EnemiesApproach>(int32_t{3});
  EXPECT_EQ(journal_, (Journal{"rows:2", "tool:2", "rows:3", "tool:3"}));

  journal_.clear();
  Messenger::AddListener<Message::OnCombo>(&r, &Receiver::Answer, ListenerPriority::LEVEL_ANSWER);
  // The two counts lie on either side of the receiver's limit: 4 is not above 5 and gives "not
  // won", while 6 gives "won".
  for (int32_t combo : {4, 6})
    Messenger::Broadcast<Message::OnCombo>(
        combo, int32_t{1}, [this](bool won) { journal_.push_back(won ? "won" : "not won"); });
  EXPECT_EQ(journal_, (Journal{"combo:4/1", "not won", "combo:6/1", "won"}));

  // The run-time checks still stand behind the typed front.
  RuntimeMessenger::AddListener(Message::Run, &key, [](int32_t) {});
  // OnRun fits the message's declared signature, so this compiles. It fails only when run, because
  // the table already holds a void(int32_t) listener for Run.
  EXPECT_THROW(Messenger::AddListener<Message::Run>(&Make("runner"), &Probe::OnRun),
               ListenerException);
  EXPECT_THROW(Messenger::Broadcast<Message::Run>(), BroadcastException);
  EXPECT_THROW(Messenger::Broadcast<Message::UpdateHP>(MessengerMode::REQUIRE_LISTENER),
               BroadcastException);
  // A listener added through the typed front is removed by the same receiver and handler. The
  // count of 1 that remains is the lambda registered under the key.
  Messenger::RemoveListener<Message::EnemiesApproach>(&r, &Receiver::OnRows);
  EXPECT_EQ(MessengerInternal::ListenerCount(Message::EnemiesApproach), 1u);
}

// ---- Listener tables --------------------------------------------------------

// The convention of the game's components: one table of listeners, added
// when enabled and removed, row for row, when disabled.
class TapCounter : public engine::Component {
 public:
  // The table is shared by the whole class, and passing this makes the registration belong to one
  // instance. Both hooks must use the same table, or rows would stay registered after disabling.
  void OnEnable() override { LISTENERS.AddAll(this); }
  void OnDisable() override { LISTENERS.RemoveAll(this); }
  void Count(int32_t) { ++approaches; }
  void Won() { ++runs; }
  int approaches = 0;
  int runs = 0;

 private:
  static const ListenerSet<TapCounter> LISTENERS;
};

// With constinit the compiler must build the table as a constant, so it is ready before any
// run-time initialisation. Each row fixes its message and handler as template arguments and takes
// the priority as a value.
constinit const ListenerSet<TapCounter> TapCounter::LISTENERS{
    Listen<Message::EnemiesApproach, &TapCounter::Count>(ListenerPriority::GRID),
    Listen<Message::Run, &TapCounter::Won>(ListenerPriority::DEFAULT),
};

TEST_F(MessengerTest, ComponentsListenOnlyWhileEnabled) {
  // Mirroring is switched off while the engine exists. The inner block destroys the engine before
  // the last line switches it on again.
  engine::Log::SetMirrorToStderr(false);
  {
    engine::Engine engine;
    engine.Scenes().Register("Test", [](engine::Scene&) {});
    engine.Scenes().LoadSceneNow("Test");
    engine::Scene& scene = *engine.Scenes().ActiveScene();
    engine::GameObject* object = scene.CreateObject("counter");
    auto* counter = object->AddComponent<TapCounter>();
    engine.Tick(1.0 / 60);

    Messenger::Broadcast<Message::EnemiesApproach>(1);
    Messenger::Broadcast<Message::Run>();
    // Deactivating the object runs OnDisable at once. The counter was the only listener, so both
    // entries are gone without waiting for another frame.
    object->SetActive(false);
    EXPECT_FALSE(MessengerInternal::HasEntry(Message::EnemiesApproach));
    EXPECT_FALSE(MessengerInternal::HasEntry(Message::Run));
    Messenger::Broadcast<Message::EnemiesApproach>(2);
    Messenger::Broadcast<Message::Run>();
    object->SetActive(true);
    Messenger::Broadcast<Message::EnemiesApproach>(3);
    // Of the approaches, 1 and 3 are counted and 2 is missed while the object is inactive, giving
    // 2. Run was sent once before and once during that time, giving 1.
    EXPECT_EQ(counter->approaches, 2);
    EXPECT_EQ(counter->runs, 1);

    // The table is checked after one more frame, so the test fixes the state once the destruction
    // has been carried out, not at the moment of the call.
    scene.Destroy(object);
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(MessengerInternal::HasEntry(Message::EnemiesApproach))
        << "a destroyed component leaves nothing behind";
    EXPECT_FALSE(MessengerInternal::HasEntry(Message::Run));
  }
  engine::Log::SetMirrorToStderr(true);
}

// A listener table outside any component: each row's handler writes its name.
struct Table {
  Journal* journal;
  void First(int32_t v) { journal->push_back("first:" + std::to_string(v)); }
  void Second(int32_t v) { journal->push_back("second:" + std::to_string(v)); }
  void Early(int32_t v) { journal->push_back("early:" + std::to_string(v)); }
  void Run() { journal->push_back("run"); }
  static const ListenerSet<Table> ROWS;
};
// Early stands third in the table but has the GRID priority, while First and Second share DEFAULT.
// This separates the effect of priority from that of row order.
constinit const ListenerSet<Table> Table::ROWS{
    Listen<Message::EnemiesApproach, &Table::First>(ListenerPriority::DEFAULT),
    Listen<Message::EnemiesApproach, &Table::Second>(ListenerPriority::DEFAULT),
    Listen<Message::EnemiesApproach, &Table::Early>(ListenerPriority::GRID),
    Listen<Message::Run, &Table::Run>(ListenerPriority::DEFAULT),
};

TEST_F(MessengerTest, AListenerSetAddsItsRowsInTableOrderAtTheirPriorities) {
  Table table{&journal_};
  Table::ROWS.AddAll(&table);
  Messenger::Broadcast<Message::EnemiesApproach>(4);
  // Early comes first by priority. First and Second are equal there, so they keep the order of
  // their rows.
  EXPECT_EQ(journal_, (Journal{"early:4", "first:4", "second:4"}));
  Table::ROWS.RemoveAll(&table);
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::EnemiesApproach));
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::Run));
}

TEST_F(MessengerTest, ARefusedRowLeavesNoneOfTheSetBehind) {
  // Run already has a listener of another signature, so the last row is refused.
  int key = 0;
  // This listener takes an int, whereas the table's Run handler takes nothing. Run is the last
  // row, so three rows have been accepted by the time the set is refused.
  RuntimeMessenger::AddListener(Message::Run, &key, [](int) {});
  Table table{&journal_};
  EXPECT_THROW(Table::ROWS.AddAll(&table), ListenerException);
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::EnemiesApproach))
      << "the rows added before the refused one are taken back";
  // Undoing the set must not touch listeners it did not add, so the one registered beforehand is
  // still there.
  EXPECT_EQ(MessengerInternal::ListenerCount(Message::Run), 1u);
}

TEST_F(MessengerTest, RemovingASetTriesEveryRowBeforeReportingARefusal) {
  Table table{&journal_};
  Table::ROWS.AddAll(&table);
  // Taking the three rows out one by one removes the message's entry with the last of them, which
  // sets up the refusals below.
  Messenger::RemoveListener<Message::EnemiesApproach>(&table, &Table::First);
  Messenger::RemoveListener<Message::EnemiesApproach>(&table, &Table::Second);
  Messenger::RemoveListener<Message::EnemiesApproach>(&table, &Table::Early);
  // EnemiesApproach is now unknown to the bus: its rows are refused, Run's is still removed.
  EXPECT_THROW(Table::ROWS.RemoveAll(&table), ListenerException);
  // Run is the last row, after three that are refused. Stopping at the first refusal would have
  // left it registered, so the exception must come only after every row has been tried.
  EXPECT_FALSE(MessengerInternal::HasEntry(Message::Run));
}

// ---- Names ------------------------------------------------------------------

TEST(MessageTest, NamesAreTheValuesAsWrittenInCode) {
  EXPECT_STREQ(MessageName(Message::PreGameStateChange), "PreGameStateChange");
  EXPECT_STREQ(MessageName(Message::OnTap), "OnTap");
  EXPECT_STREQ(MessageName(Message::ShowSecondTutorial), "ShowSecondTutorial");
  // The number itself is fixed here, so inserting or reordering messages ahead of OnCombo would
  // make this check fail.
  EXPECT_EQ(static_cast<int>(Message::OnCombo), 11);
  EXPECT_STREQ(MessageName(static_cast<Message>(kMessageCount)), "Unknown");
  // The count is one past the last message, so it has no name, while every value below it must
  // have one. A message added without a name is caught here.
  for (int i = 0; i < static_cast<int>(kMessageCount); ++i)
    EXPECT_STRNE(MessageName(static_cast<Message>(i)), "Unknown") << i;
}

}  // namespace
