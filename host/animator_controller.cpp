/*
 * Builds the state-machine model and checks it as it grows. Builder calls turn names into indices
 * on the spot, so parameters and states must be added before the transitions, conditions, events
 * or speed links that name them, and an unknown name throws at the call that used it. Layers and
 * transitions point back to their controller, which holds the parameters and the one frozen flag
 * that their builder methods test before editing. Freeze makes the checks that need the whole
 * model, then has each layer precompute its exit-time lists and closes the model to further
 * building.
 */
#include "host/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vexa::host {

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Maps NaN, both infinities and negatives to 0 instead of throwing, so an infinite length or speed
// is stored as 0, not as a very large value.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

AnimatorStateDef& AnimatorStateDef::SetSpeed(float value) {
  speed = NonNegative(value);
  return *this;
}

// Resolves the name to an index and checks the parameter's type against the mode. Storing the
// index is enough because parameters are only appended, so a position never shifts. For example,
// asking for Greater on a bool throws here.
AnimatorCondition AnimatorTransitionDef::Make(std::string_view name, AnimatorConditionMode mode, float threshold) const {
  int index = controller_->FindParameter(name);
  if (index < 0) throw std::invalid_argument("animator " + Quote(controller_->name()) + ": no parameter " + Quote(name));
  AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(index)].type;
  bool ok = false;
  switch (mode) {
    // If accepts both bools and triggers, while IfNot below accepts bools only.
    case AnimatorConditionMode::If: ok = type != AnimatorParameterType::Float; break;
    case AnimatorConditionMode::IfNot: ok = type == AnimatorParameterType::Bool; break;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: ok = type == AnimatorParameterType::Float; break;
  }
  if (!ok) throw std::invalid_argument("animator " + Quote(controller_->name()) + ": parameter " + Quote(name) +
                                       " has the wrong type for this condition");
  return {mode, index, threshold};
}

AnimatorTransitionDef& AnimatorTransitionDef::When(std::string_view name) {
  controller_->RequireMutable();
  // Make throws before push_back runs, so a bad name leaves the condition list as it was. The 0
  // only fills the threshold field, which a flag test has no use for.
  conditions.push_back(Make(name, AnimatorConditionMode::If, 0));
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::WhenNot(std::string_view name) {
  controller_->RequireMutable();
  conditions.push_back(Make(name, AnimatorConditionMode::IfNot, 0));
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::WhenGreater(std::string_view name, float threshold) {
  controller_->RequireMutable();
  conditions.push_back(Make(name, AnimatorConditionMode::Greater, threshold));
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::WhenLess(std::string_view name, float threshold) {
  controller_->RequireMutable();
  conditions.push_back(Make(name, AnimatorConditionMode::Less, threshold));
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::ExitTime(float normalisedTime) {
  controller_->RequireMutable();
  // This flag, not the value of exitTime, is what puts the transition in the exit lists and lets
  // Freeze accept it without conditions; an exit time of 0 therefore still counts.
  hasExitTime = true;
  exitTime = NonNegative(normalisedTime);
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::Offset(float normalisedTime) {
  controller_->RequireMutable();
  // There is no upper bound: 1.25 is stored as it is, and -0.5 becomes 0.
  offset = NonNegative(normalisedTime);
  return *this;
}
AnimatorTransitionDef& AnimatorTransitionDef::ToSelf(bool allowed) {
  controller_->RequireMutable();
  canTransitionToSelf = allowed;
  return *this;
}

// The frozen flag lives in the controller, so freezing closes all of its layers at once.
void AnimatorLayer::RequireMutable() const { owner_->RequireMutable(); }

AnimatorStateDef& AnimatorLayer::AddState(std::string_view name, float lengthSeconds, bool loop) {
  RequireMutable();
  if (name.empty()) throw std::invalid_argument("animator " + Quote(owner_->name()) + ": a state needs a name");
  if (FindState(name) >= 0)
    throw std::invalid_argument("animator " + Quote(owner_->name()) + ": layer " + Quote(name_) + " already has state " +
                                Quote(name));
  // A deque does not move its elements when it grows at the end, so references returned by earlier
  // AddState calls stay valid. The position in the deque is the state's index, which transitions
  // and the default state store.
  AnimatorStateDef& s = states_.emplace_back();
  s.name = std::string(name);
  s.nameHash = NameHash(name);
  s.length = NonNegative(lengthSeconds);
  s.loop = loop;
  return s;
}

AnimatorLayer& AnimatorLayer::SetDefaultState(std::string_view name) {
  RequireMutable();
  defaultState_ = RequireState(name);
  return *this;
}

AnimatorTransitionDef& AnimatorLayer::AddTransition(std::string_view from, std::string_view to) {
  RequireMutable();
  // Both names are resolved before anything is appended, so an unknown one leaves no half-filled
  // transition behind.
  int f = RequireState(from);
  int t = RequireState(to);
  AnimatorTransitionDef& tr = transitions_.emplace_back();
  tr.from = f;
  tr.to = t;
  // When, ExitTime and the other chained calls reach the parameters and the frozen flag through
  // this pointer, so it must be set before the transition is handed out.
  tr.controller_ = owner_;
  return tr;
}

AnimatorTransitionDef& AnimatorLayer::AddAnyStateTransition(std::string_view to) {
  RequireMutable();
  int t = RequireState(to);
  AnimatorTransitionDef& tr = transitions_.emplace_back();
  // A source of -1 stands for any state; BuildExitTransitions recognises it by from < 0.
  tr.from = -1;
  tr.to = t;
  tr.controller_ = owner_;
  return tr;
}

AnimatorLayer& AnimatorLayer::AddEvent(std::string_view state, float timeSeconds, std::string function, int intParameter) {
  RequireMutable();
  if (function.empty()) throw std::invalid_argument("animator " + Quote(owner_->name()) + ": an event needs a function name");
  auto& events = states_[static_cast<size_t>(RequireState(state))].events;
  AnimationEventDef e{NonNegative(timeSeconds), std::move(function), intParameter};
  // Kept in time order (stable for equal times) so a step fires them as the clip passes them.
  auto at = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEventDef& x) { return t < x.time; });
  // upper_bound finds the first event strictly later than the new one. With events at 0.2, 0.5 and
  // 0.8, a new one at 0.5 goes in at index 2, after its equal.
  events.insert(at, std::move(e));
  return *this;
}

AnimatorLayer& AnimatorLayer::SetSpeedParameter(std::string_view state, std::string_view floatName) {
  RequireMutable();
  int s = RequireState(state);
  int p = owner_->FindParameter(floatName);
  // A bool or trigger with this name is refused with the same message as a missing parameter.
  if (p < 0 || owner_->parameters()[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
    throw std::invalid_argument("animator " + Quote(owner_->name()) + ": no float parameter " + Quote(floatName));
  states_[static_cast<size_t>(s)].speedParameter = p;
  return *this;
}

AnimatorLayer& AnimatorLayer::AddBehaviourFactory(std::string_view state,
                                                  std::function<std::unique_ptr<StateBehaviour>()> factory) {
  RequireMutable();
  // Calling an empty std::function throws, so it is refused here, where the caller at fault is
  // still on the stack.
  if (!factory) throw std::invalid_argument("animator " + Quote(owner_->name()) + ": empty state behaviour factory");
  states_[static_cast<size_t>(RequireState(state))].behaviours.push_back(std::move(factory));
  return *this;
}

int AnimatorLayer::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::FindStateByHash(int nameHash) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Throws instead of returning -1, which lets callers cast the result to size_t and index states_
// directly.
int AnimatorLayer::RequireState(std::string_view name) const {
  int s = FindState(name);
  if (s < 0)
    throw std::invalid_argument("animator " + Quote(owner_->name()) + ": layer " + Quote(name_) + " has no state " +
                                Quote(name));
  return s;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Const because layers and transitions hold only a const pointer to the controller. It throws
// logic_error, which sets a late edit apart from the invalid_argument used for bad names and
// values.
void AnimatorController::RequireMutable() const {
  if (frozen_)
    throw std::logic_error("animator " + Quote(name_) + ": the model is in use by an animator and can no longer change");
}

AnimatorController& AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float f, bool b) {
  RequireMutable();
  if (name.empty()) throw std::invalid_argument("animator " + Quote(name_) + ": a parameter needs a name");
  int hash = NameHash(name);
  for (const auto& p : parameters_) {
    if (p.name == name) throw std::invalid_argument("animator " + Quote(name_) + ": parameter " + Quote(name) + " exists");
    // Two different names can share a hash. FindParameterByHash returns the first match, so the
    // second parameter could never be reached by its id.
    if (p.nameHash == hash)
      throw std::invalid_argument("animator " + Quote(name_) + ": parameters " + Quote(name) + " and " + Quote(p.name) +
                                  " have the same id");
  }
  parameters_.push_back({std::string(name), hash, type, f, b});
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string_view name) {
  return AddParameter(name, AnimatorParameterType::Trigger, 0, false);
}
AnimatorController& AnimatorController::AddBool(std::string_view name, bool defaultValue) {
  return AddParameter(name, AnimatorParameterType::Bool, 0, defaultValue);
}
AnimatorController& AnimatorController::AddFloat(std::string_view name, float defaultValue) {
  return AddParameter(name, AnimatorParameterType::Float, defaultValue, false);
}

AnimatorLayer& AnimatorController::AddLayer(std::string_view name, float weight) {
  RequireMutable();
  for (const auto& l : layers_)
    if (l.name() == name) throw std::invalid_argument("animator " + Quote(name_) + ": layer " + Quote(name) + " exists");
  // The first layer ignores the argument and gets 1. Later ones are clamped, so 1.5 becomes 1 and
  // -0.2 becomes 0. The finite test comes first because clamp would let NaN through; it also turns
  // infinity into 0, not 1.
  float w = layers_.empty() ? 1.0f : std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
  // The layer keeps a pointer to this controller, which must therefore stay at its address;
  // deleting the copy operations ensures that.
  layers_.push_back(AnimatorLayer(*this, std::string(name), w));
  return layers_.back();
}

// Overload resolution picks this version on any non-const controller, so after freezing even a
// read must go through a const reference. A negative index wraps to a huge size_t and at() throws
// out_of_range.
AnimatorLayer& AnimatorController::layer(int index) {
  RequireMutable();
  return layers_.at(static_cast<size_t>(index));
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameterByHash(int nameHash) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Does nothing on a second call. The flag is set last, so a model that fails a check stays
// editable and can be completed and frozen again.
void AnimatorController::Freeze() const {
  if (frozen_) return;
  if (layers_.empty()) throw std::invalid_argument("animator " + Quote(name_) + ": the model has no layer");
  for (const auto& l : layers_)
    if (l.states().empty())
      throw std::invalid_argument("animator " + Quote(name_) + ": layer " + Quote(l.name()) + " has no state");
  for (const auto& l : layers_)
    for (const auto& t : l.transitions())
      if (t.conditions.empty() && !t.hasExitTime)
        throw std::invalid_argument("animator " + Quote(name_) + ": a transition to " +
                                    Quote(l.states()[static_cast<size_t>(t.to)].name) + " on layer " + Quote(l.name()) +
                                    " has neither a condition nor an exit time");
  // The lists hold pointers into each layer's transitions, so they are built only once the checks
  // pass, just before the flag stops further additions.
  for (const auto& l : layers_) l.BuildExitTransitions();
  frozen_ = true;
}

void AnimatorLayer::BuildExitTransitions() const {
  // Every state gets a list, even an empty one, because ExitTransitionsFrom indexes without a
  // bounds check.
  exitTransitions_.assign(states_.size(), {});
  for (size_t state = 0; state < states_.size(); ++state) {
    const int s = static_cast<int>(state);
    // Pass 0 takes the any-state transitions and pass 1 the state's own. Given A: 0 to 1, B: any
    // to 1 and C: 0 to 2, all with exit times, state 0 gets B, A, C, state 1 gets nothing and
    // state 2 gets B.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& t : transitions_) {
        if (!t.hasExitTime) continue;
        const bool any = t.from < 0;
        if (pass == 0 ? !any : t.from != s) continue;
        // Only any-state transitions are held back from re-entering their target; a state's own
        // explicit transition to itself is kept.
        if (any && t.to == s && !t.canTransitionToSelf) continue;
        exitTransitions_[state].push_back(&t);
      }
    }
  }
}

}  // namespace vexa::host
