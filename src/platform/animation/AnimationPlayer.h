#pragma once
// A player of named clips, one at a time. A one-shot clip plays to its end,
// is sampled there and stops; a looping clip plays until stopped. With
// playAutomatically the default clip (the first added) starts whenever the
// player is enabled.
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Component.h"

namespace engine {

class AnimationPlayer : public Component {
 public:
  // A name used twice replaces the earlier clip.
  void AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return clips_; }
  bool HasClip(const std::string& name) const;

  bool playAutomatically = true;
  float speed = 1;
  bool unscaledTime = false;

  // Plays the default clip.
  bool Play();
  // Starts the clip from its beginning; false (reported) for an unknown name.
  bool Play(const std::string& clipName);
  void Stop();
  void Stop(const std::string& clipName);
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& clipName) const;
  // The playing clip's name, empty when none plays.
  const std::string& CurrentClipName() const;
  float Time() const { return time_; }

  // One frame of playback; the animation system calls it.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int FindClip(const std::string& name) const;
  void Sample();

  std::vector<AnimationClip> clips_;
  int playing_ = -1;
  float time_ = 0;
  bool registered_ = false;
};

}  // namespace engine
