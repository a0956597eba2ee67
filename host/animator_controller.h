// The state-machine model of one object kind, built in code (no asset files): parameters
// (trigger, bool, float), layers with a default weight, states with a length and a loop flag,
// transitions on triggers, flags, floats and exit time, clip events and state behaviours. Built
// once and shared by every Animator of that kind; giving it to an Animator freezes it, and a
// mistake in the model (an unknown parameter or state, a duplicate name) throws at build time.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/name_hash.h"

namespace vexa::host {

class Animator;
struct AnimatorStateInfo;

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  bool defaultBool = false;
};

// A behaviour attached to a state: one instance per Animator (made from the factory given to
// AddBehaviour), told when its state is entered and left. Both calls run in frame step 8.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

enum class AnimatorConditionMode {
  If,       // a bool is true, or a trigger is set (the transition consumes the trigger)
  IfNot,    // a bool is false
  Greater,  // a float is above the threshold
  Less,     // a float is below the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = 0;  // index into AnimatorController::parameters()
  float threshold = 0.0f;
};

// A clip event: at `time` seconds into the state's clip (every cycle of a looping state) the
// Animator calls the handlers registered under `function` with `intParameter`.
struct AnimationEventDef {
  float time = 0.0f;
  std::string function;
  int intParameter = 0;
};

struct AnimatorStateDef {
  std::string name;
  int nameHash = 0;
  float length = 1.0f;  // seconds of the clip at speed 1
  bool loop = false;
  float speed = 1.0f;           // the state's own speed multiplier
  int speedParameter = -1;      // a float parameter that multiplies the speed, or -1
  std::vector<AnimationEventDef> events;  // kept sorted by time
  std::vector<std::function<std::unique_ptr<StateBehaviour>()>> behaviours;

  AnimatorStateDef& SetSpeed(float value);
};

class AnimatorLayer;

struct AnimatorTransitionDef {
  int from = -1;  // state index, or -1 for a transition from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
  float offset = 0.0f;    // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only

  // Conditions name parameters of the controller; an unknown name or a wrong type throws.
  AnimatorTransitionDef& When(std::string_view triggerOrBool);   // trigger set, or bool true
  AnimatorTransitionDef& WhenNot(std::string_view boolName);     // bool false
  AnimatorTransitionDef& WhenGreater(std::string_view floatName, float threshold);
  AnimatorTransitionDef& WhenLess(std::string_view floatName, float threshold);
  AnimatorTransitionDef& ExitTime(float normalisedTime);
  AnimatorTransitionDef& Offset(float normalisedTime);
  AnimatorTransitionDef& ToSelf(bool allowed = true);

 private:
  friend class AnimatorLayer;
  AnimatorCondition Make(std::string_view name, AnimatorConditionMode mode, float threshold) const;
  const class AnimatorController* controller_ = nullptr;
};

class AnimatorLayer {
 public:
  const std::string& name() const { return name_; }
  float defaultWeight() const { return defaultWeight_; }
  // The first state added is the default state unless SetDefaultState says otherwise.
  AnimatorStateDef& AddState(std::string_view name, float lengthSeconds, bool loop = false);
  AnimatorLayer& SetDefaultState(std::string_view name);
  AnimatorTransitionDef& AddTransition(std::string_view from, std::string_view to);
  AnimatorTransitionDef& AddAnyStateTransition(std::string_view to);
  AnimatorLayer& AddEvent(std::string_view state, float timeSeconds, std::string function, int intParameter = 0);
  // The state multiplies its speed by this float parameter (a walk cycle following "WalkSpeed").
  AnimatorLayer& SetSpeedParameter(std::string_view state, std::string_view floatName);
  template <class T>
  AnimatorLayer& AddBehaviour(std::string_view state) {
    return AddBehaviourFactory(state, [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); });
  }
  AnimatorLayer& AddBehaviourFactory(std::string_view state, std::function<std::unique_ptr<StateBehaviour>()> factory);

  int FindState(std::string_view name) const;  // -1 when absent
  int FindStateByHash(int nameHash) const;     // -1 when absent
  const std::deque<AnimatorStateDef>& states() const { return states_; }
  const std::deque<AnimatorTransitionDef>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // The transitions with an exit time that can leave `state`, in the order they are weighed (those
  // from any state first, then the state's own, each in the order added): worked out once when
  // the model freezes, so an animator's step does not walk every transition of the layer twice.
  const std::vector<const AnimatorTransitionDef*>& ExitTransitionsFrom(int state) const {
    return exitTransitions_[static_cast<size_t>(state)];
  }

 private:
  friend class AnimatorController;
  void BuildExitTransitions() const;
  AnimatorLayer(const AnimatorController& owner, std::string name, float weight)
      : owner_(&owner), name_(std::move(name)), defaultWeight_(weight) {}
  int RequireState(std::string_view name) const;
  void RequireMutable() const;

  const AnimatorController* owner_;
  std::string name_;
  float defaultWeight_;
  std::deque<AnimatorStateDef> states_;
  std::deque<AnimatorTransitionDef> transitions_;
  int defaultState_ = 0;
  mutable std::vector<std::vector<const AnimatorTransitionDef*>> exitTransitions_;  // by state, once frozen
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {});
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& name() const { return name_; }

  AnimatorController& AddTrigger(std::string_view name);
  AnimatorController& AddBool(std::string_view name, bool defaultValue = false);
  AnimatorController& AddFloat(std::string_view name, float defaultValue = 0.0f);
  // Layer 0 always plays at weight 1; the others start at `weight`.
  AnimatorLayer& AddLayer(std::string_view name, float weight = 0.0f);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  int FindParameter(std::string_view name) const;   // index, or -1
  int FindParameterByHash(int nameHash) const;       // index, or -1
  int layerCount() const { return static_cast<int>(layers_.size()); }
  const AnimatorLayer& layer(int index) const { return layers_.at(static_cast<size_t>(index)); }
  AnimatorLayer& layer(int index);

  // Called when an Animator takes the model: it must have a layer with a state and no transition
  // that could fire for ever (no condition and no exit time); it can no longer change (Add* throws
  // std::logic_error afterwards).
  void Freeze() const;
  bool frozen() const { return frozen_; }

 private:
  friend class AnimatorLayer;
  friend struct AnimatorTransitionDef;
  AnimatorController& AddParameter(std::string_view name, AnimatorParameterType type, float f, bool b);
  void RequireMutable() const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorLayer> layers_;
  mutable bool frozen_ = false;
};

}  // namespace vexa::host
