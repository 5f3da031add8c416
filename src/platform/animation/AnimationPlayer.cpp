/*
 * Playback is a clip index plus a time in seconds: starting a clip sets both and samples it at
 * once, then each Advance moves the time, calls the clip's callback and ends a one-shot. Clips are
 * found by name but held by index, which stays valid because they are replaced in place or
 * appended. Enabling registers the player with the animation system, which drives Advance;
 * disabling stops playback and unregisters. An index of -1 means that nothing plays.
 */
#include "platform/animation/AnimationPlayer.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
const std::string kNoClip;
}

int AnimationPlayer::FindClip(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimationPlayer::AddClip(AnimationClip clip) {
  if (clip.length < 0) {
    Log::Warning("AnimationPlayer on \"" + gameObject().Name() + "\": clip \"" + clip.name +
                 "\" has a negative length; using 0");
    clip.length = 0;
  }
  int existing = FindClip(clip.name);
  // Replacing in place keeps the index, so a clip that is playing goes on at its current time with
  // the new data.
  if (existing >= 0)
    clips_[static_cast<size_t>(existing)] = std::move(clip);
  else
    clips_.push_back(std::move(clip));
}

bool AnimationPlayer::HasClip(const std::string& name) const { return FindClip(name) >= 0; }

bool AnimationPlayer::Play() {
  if (clips_.empty()) {
    Log::Warning("AnimationPlayer on \"" + gameObject().Name() + "\": no clip to play");
    return false;
  }
  return Play(clips_.front().name);
}

bool AnimationPlayer::Play(const std::string& clipName) {
  int index = FindClip(clipName);
  if (index < 0) {
    Log::Warning("AnimationPlayer on \"" + gameObject().Name() + "\": no clip \"" + clipName +
                 "\"");
    return false;
  }
  // Both are set before sampling, so the callback shows the first pose within this call rather
  // than a frame later.
  playing_ = index;
  time_ = 0;
  Sample();
  return true;
}

void AnimationPlayer::Stop() {
  playing_ = -1;
  time_ = 0;
}

void AnimationPlayer::Stop(const std::string& clipName) {
  if (IsPlaying(clipName)) Stop();
}

bool AnimationPlayer::IsPlaying(const std::string& clipName) const {
  return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == clipName;
}

const std::string& AnimationPlayer::CurrentClipName() const {
  return playing_ >= 0 ? clips_[static_cast<size_t>(playing_)].name : kNoClip;
}

void AnimationPlayer::Sample() {
  if (playing_ < 0) return;
  const AnimationClip& clip = clips_[static_cast<size_t>(playing_)];
  if (!clip.sampled) return;
  float seconds = time_;
  // A loop of 2 seconds at time 5 is sampled at 1 second, normalized 0.5; time_ itself keeps
  // counting.
  if (clip.loop && clip.length > 0) seconds = std::fmod(time_, clip.length);
  // A clip of zero length counts as being at its end, which also avoids dividing by zero.
  float normalized = clip.length > 0 ? seconds / clip.length : 1.0f;
  // Copied: the callback may replace the clip or play another.
  auto sampled = clip.sampled;
  Log::Guard([&] { sampled(seconds, normalized); });
}

void AnimationPlayer::Advance(float deltaSeconds) {
  if (playing_ < 0) return;
  time_ += deltaSeconds * speed;
  // A negative speed runs the clip backwards, and it holds at the start.
  if (time_ < 0) time_ = 0;
  const AnimationClip& clip = clips_[static_cast<size_t>(playing_)];
  bool ended = !clip.loop && time_ >= clip.length;
  if (ended) time_ = clip.length;
  int was = playing_;
  Sample();  // the last pose of a one-shot is shown before it stops
  // The callback may have stopped, restarted or switched the clip, so index and time are tested
  // again. The clip is looked up afresh because adding clips can move the vector and leave the
  // reference above dangling.
  if (ended && playing_ == was && time_ >= clips_[static_cast<size_t>(was)].length) playing_ = -1;
}

void AnimationPlayer::OnEnable() {
  if (!registered_) {
    gameObject().GetScene().GetEngine().Service<AnimationSystem>().Add(*this);
    registered_ = true;
  }
  if (playAutomatically && !clips_.empty()) Play();
}

void AnimationPlayer::OnDisable() {
  Stop();
  if (registered_) {
    gameObject().GetScene().GetEngine().Service<AnimationSystem>().Remove(*this);
    registered_ = false;
  }
}

}  // namespace engine
