// Compiled, never run, by the message_misuse_* tests (see CMakeLists.txt).
// As it stands every use below fits its message and the file compiles; each
// MISUSE_* swaps one use for one that does not, which must stop the build with
// the message's name and its line.
#include <cstdint>

#include "core/ListenerSet.h"
#include "core/Messenger.h"

class GameData;
class Level;

namespace {

struct Receiver {
#if defined(MISUSE_LISTENER_MEMBER)
  void OnTap(int32_t) {}  // a tap carries the enemy, not a number
#else
  void OnTap(Enemy*) {}
#endif
#if defined(MISUSE_LISTENER_RESULT)
  void OnCombo(int32_t, int32_t) {}  // the level must answer whether it is won
#else
  bool OnCombo(int32_t combo, int32_t) { return combo > 9; }
#endif
#if defined(MISUSE_LISTENER_ROW)
  void OnStartLevel(const GameData&) {}  // StartLevel's line has the Level*
#else
  void OnStartLevel(Level*) {}
#endif
  static const ListenerSet<Receiver> LISTENERS;
};

constinit const ListenerSet<Receiver> Receiver::LISTENERS{
    Listen<Message::StartLevel, &Receiver::OnStartLevel>(ListenerPriority::DEFAULT),
};

[[maybe_unused]] void Uses(Receiver& receiver, Enemy* enemy) {
  Messenger::AddListener<Message::OnTap>(&receiver, &Receiver::OnTap);
  Messenger::AddListener<Message::OnCombo>(&receiver, &Receiver::OnCombo);
  Receiver::LISTENERS.AddAll(&receiver);
  int key = 0;
#if defined(MISUSE_LISTENER_KEYED)
  Messenger::AddListener<Message::LockInput>(&key, [](int32_t) {});
#else
  Messenger::AddListener<Message::LockInput>(&key, [](bool) {});
#endif
#if defined(MISUSE_BROADCAST_ARGUMENTS)
  Messenger::Broadcast<Message::OnTap>(enemy, enemy);
#else
  Messenger::Broadcast<Message::OnTap>(enemy);
#endif
#if defined(MISUSE_BROADCAST_RESULT)
  Messenger::Broadcast<Message::OnCombo>(int32_t{3}, int32_t{0});
#else
  Messenger::Broadcast<Message::OnCombo>(int32_t{3}, int32_t{0}, [](bool) {});
#endif
}

}  // namespace
