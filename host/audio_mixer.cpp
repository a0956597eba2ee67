/*
 * Holds decibel parameters by name and changes them either directly through SetFloat or over real
 * time through snapshots. Transition notes for each affected parameter where it starts and where
 * it should end, and Advance then runs down the shared countdown and writes the values in between.
 * Groups store parameter names, not values, so GroupGain and GroupSend follow a fade by looking
 * the value up when called. Parameters have to be declared before a snapshot or group may name
 * them.
 */
#include "host/audio_mixer.h"

#include <cmath>
#include <stdexcept>

#include "host/media_system.h"

namespace vexa::host {

AudioMixerSnapshot& AudioMixerSnapshot::Set(std::string_view parameter, float decibels) {
  if (!mixer_->HasParameter(parameter))
    throw std::invalid_argument("mixer \"" + mixer_->name() + "\" has no parameter \"" + std::string(parameter) + "\"");
  // A running transition has already copied its targets, so a value changed here counts from the
  // next transition or ClearFloat.
  values_[std::string(parameter)] = decibels;
  return *this;
}

void AudioMixerSnapshot::TransitionTo(float seconds) { mixer_->Transition(*this, seconds); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  auto mixer = std::make_shared<AudioMixer>(std::move(name));
  MediaSystem::Current().Add(mixer);
  return mixer;
}

AudioMixer& AudioMixer::AddParameter(std::string name, float defaultDecibels) {
  if (name.empty()) throw std::invalid_argument("mixer \"" + name_ + "\": a parameter needs a name");
  parameters_.try_emplace(std::move(name), Parameter{defaultDecibels});
  return *this;
}

bool AudioMixer::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  auto it = parameters_.find(name);
  if (it == parameters_.end() || std::isnan(decibels)) return false;
  it->second.value = decibels;
  it->second.overridden = true;
  // Takes the parameter out of a running transition; otherwise the next Advance would overwrite
  // the value just set.
  it->second.moving = false;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  decibels = it->second.value;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  float v = 0;
  if (!GetFloat(name, v)) return std::nullopt;
  return v;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.overridden = false;
  // A parameter held by SetFloat is not moving, so it jumps to the snapshot's value even while
  // others are still fading. With no current snapshot, or none listing it, the value stays as it
  // is.
  if (const AudioMixerSnapshot* s = FindSnapshot(current_)) {
    if (auto v = s->values_.find(name); v != s->values_.end()) it->second.value = v->second;
  }
  return true;
}

float AudioMixer::DecibelsToAmplitude(float decibels) {
  // The negated test sends NaN to silence too. Above the floor, -20 dB gives 0.1.
  if (!(decibels > -80.0f)) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::AmplitudeToDecibels(float amplitude) {
  // 1e-4 is the amplitude of -80 dB, so both conversions share one floor, and zero, negative or
  // NaN input does not reach log10.
  if (!(amplitude > 1e-4f)) return -80.0f;
  return 20.0f * std::log10(amplitude);
}

AudioMixer& AudioMixer::AddGroup(std::string name, std::string volumeParameter, std::string sendParameter) {
  // Both names are checked before any group is touched, so a throw leaves an existing group
  // unchanged.
  for (const std::string* p : {&volumeParameter, &sendParameter})
    if (!p->empty() && !HasParameter(*p))
      throw std::invalid_argument("mixer \"" + name_ + "\" has no parameter \"" + *p + "\"");
  for (auto& g : groups_) {
    if (g.name == name) {
      g.volumeParameter = std::move(volumeParameter);
      g.sendParameter = std::move(sendParameter);
      return *this;
    }
  }
  // Growing the vector can move its elements: pointers from FindGroup do not outlast adding a
  // group.
  groups_.push_back({std::move(name), std::move(volumeParameter), std::move(sendParameter)});
  return *this;
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

float AudioMixer::GroupGain(const Group& group) const {
  if (group.volumeParameter.empty()) return 1.0f;
  return DecibelsToAmplitude(GetFloat(group.volumeParameter).value_or(0.0f));
}

float AudioMixer::GroupSend(const Group& group) const {
  if (group.sendParameter.empty()) return 0.0f;
  return DecibelsToAmplitude(GetFloat(group.sendParameter).value_or(-80.0f));
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name) {
  if (AudioMixerSnapshot* s = FindSnapshot(name)) return *s;
  // Appending to a deque leaves references to its elements valid, so snapshots handed out earlier
  // can still be used.
  snapshots_.push_back(AudioMixerSnapshot(*this, std::move(name)));
  return snapshots_.back();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) {
  for (auto& s : snapshots_)
    if (s.name() == name) return &s;
  return nullptr;
}

bool AudioMixer::TransitionTo(std::string_view snapshot, float seconds) {
  AudioMixerSnapshot* s = FindSnapshot(snapshot);
  if (!s) return false;
  Transition(*s, seconds);
  return true;
}

void AudioMixer::Transition(const AudioMixerSnapshot& snapshot, float seconds) {
  current_ = snapshot.name();
  // The negated test makes a NaN duration count as immediate, like zero or less.
  bool now = !(seconds > 0);
  transitionLength_ = now ? 0.0f : seconds;
  transitionLeft_ = transitionLength_;
  for (auto& [name, p] : parameters_) {
    // Ends any earlier fade first. A parameter the new snapshot does not list therefore stays at
    // the value it had reached.
    p.moving = false;
    if (p.overridden) continue;
    auto v = snapshot.values_.find(name);
    if (v == snapshot.values_.end()) continue;
    if (now) {
      p.value = v->second;
    } else {
      // Starting from the present value lets a new transition interrupt a running one without a
      // jump.
      p.from = p.value;
      p.to = v->second;
      p.moving = true;
    }
  }
}

void AudioMixer::Advance(float realDt) {
  if (transitionLeft_ <= 0) return;
  transitionLeft_ -= realDt;
  bool done = transitionLeft_ <= 1e-6f;
  // With 0.5 s left of 2 s, t is 0.75.
  float t = done ? 1.0f : 1.0f - transitionLeft_ / transitionLength_;
  for (auto& [name, p] : parameters_) {
    if (!p.moving) continue;
    // In amplitude: halfway through a crossfade both sides are at half amplitude, not at half their
    // decibels, which would leave one nearly silent and dip the sum.
    const float a = DecibelsToAmplitude(p.from), b = DecibelsToAmplitude(p.to);
    // From 0 dB to -80 dB, t = 0.5 gives amplitude 0.5, about -6 dB. The last step takes the
    // target itself, free of conversion rounding.
    p.value = done ? p.to : AmplitudeToDecibels(a + (b - a) * t);
    if (done) p.moving = false;
  }
  if (done) transitionLeft_ = 0;
}

}  // namespace vexa::host
