// The mixer: named float parameters in decibels ("MenuSoundsVolume", "GameSoundsVolume") and
// snapshots that move the parameters they list to their values over TransitionTo(seconds) of real
// time, in frame step 8. A transition moves the amplitude in a straight line, so a crossfade keeps
// its loudness all the way through. A parameter set with SetFloat is the game's from then on:
// snapshots leave it alone until ClearFloat hands it back. Unknown names are refused (false), never
// created. Groups are what sources play into: each takes its gain from a volume parameter and may
// send to the room reverb through a send parameter.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::host {

class AudioMixer;

class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  // The snapshot's value for a parameter of its mixer (an unknown parameter throws std::invalid_argument).
  AudioMixerSnapshot& Set(std::string_view parameter, float decibels);
  // Moves the mixer to this snapshot over `seconds` of real time (0 or less: at once).
  void TransitionTo(float seconds);

 private:
  friend class AudioMixer;
  AudioMixerSnapshot(AudioMixer& mixer, std::string name) : mixer_(&mixer), name_(std::move(name)) {}
  AudioMixer* mixer_;
  std::string name_;
  std::map<std::string, float, std::less<>> values_;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Master");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  // Made and registered with the current engine's media system, which advances its transitions.
  static std::shared_ptr<AudioMixer> Create(std::string name = "Master");

  const std::string& name() const { return name_; }

  // Declares a parameter (redeclaring keeps the current value).
  AudioMixer& AddParameter(std::string name, float defaultDecibels = 0.0f);
  bool HasParameter(std::string_view name) const;
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;
  std::optional<float> GetFloat(std::string_view name) const;
  // Hands a parameter back to the snapshots (it takes the current snapshot's value, if it has one).
  bool ClearFloat(std::string_view name);

  // Decibels to amplitude and back; -80 dB and below is silence.
  static float DecibelsToAmplitude(float decibels);
  static float AmplitudeToDecibels(float amplitude);

  // A group sources play into (AudioSource::SetOutputGroup). An empty parameter name means unity
  // gain, and no send; a named one must have been declared (std::invalid_argument).
  struct Group {
    std::string name;
    std::string volumeParameter;
    std::string sendParameter;
  };
  AudioMixer& AddGroup(std::string name, std::string volumeParameter = {}, std::string sendParameter = {});
  const Group* FindGroup(std::string_view name) const;
  const std::vector<Group>& groups() const { return groups_; }
  // The group's gain and reverb send now, as amplitudes.
  float GroupGain(const Group& group) const;
  float GroupSend(const Group& group) const;

  AudioMixerSnapshot& AddSnapshot(std::string name);
  AudioMixerSnapshot* FindSnapshot(std::string_view name);
  // The snapshot last transitioned to (empty before the first), and whether a transition runs.
  const std::string& currentSnapshot() const { return current_; }
  bool transitioning() const { return transitionLeft_ > 0; }
  bool TransitionTo(std::string_view snapshot, float seconds);

  // Frame step 8 (called by MediaSystem).
  void Advance(float realDt);

 private:
  friend class AudioMixerSnapshot;
  struct Parameter {
    float value;
    bool overridden = false;  // set by the game with SetFloat
    float from = 0.0f;
    float to = 0.0f;
    bool moving = false;
  };
  void Transition(const AudioMixerSnapshot& snapshot, float seconds);

  std::string name_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  std::deque<AudioMixerSnapshot> snapshots_;
  std::vector<Group> groups_;
  std::string current_;
  float transitionLength_ = 0.0f;
  float transitionLeft_ = 0.0f;
};

}  // namespace vexa::host
