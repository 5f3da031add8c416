/*
 * Maps each message to the name of its enumerator as a string literal, valid for the whole run.
 */
#include "core/Message.h"

const char* MessageName(Message message) {
  // Without a default case, compilers that check enum switches can warn when a new message has no
  // name here.
  switch (message) {
    case Message::PreGameStateChange:
      return "PreGameStateChange";
    case Message::PostGameStateChange:
      return "PostGameStateChange";
    case Message::LockInput:
      return "LockInput";
    case Message::StartTutorial:
      return "StartTutorial";
    case Message::StartLevel:
      return "StartLevel";
    case Message::LoadLevel:
      return "LoadLevel";
    case Message::OnTap:
      return "OnTap";
    case Message::EnemiesApproach:
      return "EnemiesApproach";
    case Message::AttackCastle:
      return "AttackCastle";
    case Message::OnAttack:
      return "OnAttack";
    case Message::UpdateHP:
      return "UpdateHP";
    case Message::OnCombo:
      return "OnCombo";
    case Message::Run:
      return "Run";
    case Message::ShowFirstTutorial:
      return "ShowFirstTutorial";
    case Message::ShowSecondTutorial:
      return "ShowSecondTutorial";
    case Message::NoMoves:
      return "NoMoves";
  }
  // Reached by a number cast to Message that matches no enumerator, such as 16.
  return "Unknown";
}
