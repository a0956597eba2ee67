// Plays one AnimatorController on an object: parameter values, the current state of every layer,
// layer weights and speed. The game only drives it (triggers, flags, floats, jumps); time moves in
// frame step 8, where clip events and state enter/exit callbacks fire. A read of the current state
// first applies the transitions the parameters already allow, so a state read right after a
// trigger sees where the trigger leads. Disabled, inactive or paused, it neither moves nor
// transitions and keeps its triggers for later.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/animator_controller.h"
#include "host/behaviour.h"
#include "host/life_token.h"
#include "host/name_hash.h"

namespace vexa::host {

// Which clock moves the animator. Battle objects follow game time (adrenaline slows them) and
// stop on MediaSystem::PauseAnimators; interface panels follow real time and ignore that pause.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
  std::string_view name;  // empty when the animator has no controller
  int nameHash = 0;
  float length = 0.0f;          // seconds of one cycle at the state's own speed (not the animator's)
  float normalizedTime = 0.0f;  // cycles played; the integer part counts completed loops
  bool loop = false;
  float speed = 1.0f;           // the state's speed multiplier (with its speed parameter)
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
 public:
  // The precomputed id of a parameter or state name (the same as NameHash).
  static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

  Animator();
  // A copy (GameObject::Instantiate) shares the controller, copies the flag and float values
  // (not pending triggers), speed, layer weights and update mode, and starts every layer afresh in its default state. Event
  // handlers are not copied (they belong to components of the original); state behaviours are
  // made anew from their factories.
  Animator(const Animator& original);
  ~Animator() override;

  // Every layer goes to its default state at time 0 (entered in the next step 8); parameters take
  // their defaults. Null removes the model.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  // Parameters to their defaults, layers to their default states at time 0, weights to defaults.
  void Rebind();

  // Parameters by id or by name. An id or name the controller lacks (or of the wrong type) is
  // ignored with one warning per animator and id, as a typo in a name should be visible.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(int id) const;
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const;
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  // The controller's parameters (empty without one), for "clear every flag" loops.
  const std::vector<AnimatorParameter>& parameters() const;
  // Every trigger and bool becomes false except the named ones; floats keep their values.
  void ResetParametersExcept(std::initializer_list<std::string_view> keep = {});

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]; layer 0 stays at 1

  // Jumps to a state by name (or id): on `layer`, or with -1 on the first layer that has it.
  // Without a time the state starts from its beginning (also when it is the current one); with
  // one it starts at that normalised time. Unknown states are refused with a warning (false).
  bool Play(std::string_view stateName, int layer = -1, float normalizedTime = kFromStart);
  bool Play(int stateHash, int layer = -1, float normalizedTime = kFromStart);
  // Restarts the current state of `layer` at a normalised time (a walk cycle at a random point).
  void PlayCurrent(int layer, float normalizedTime);
  static constexpr float kFromStart = -1.0f;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  float GetCurrentStateLength(int layer) const { return GetCurrentAnimatorStateInfo(layer).length; }
  bool IsInState(int layer, std::string_view stateName) const {
    return GetCurrentAnimatorStateInfo(layer).IsName(stateName);
  }

  float speed() const { return speed_; }
  void SetSpeed(float value);  // negative or NaN refused (kept at 0)
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  // Set by MediaSystem::PauseAnimators / PlayAnimators.
  bool paused() const { return paused_; }
  void SetPaused(bool value) { paused_ = value; }

  // Clip events call every handler registered under the event's function name, as a callback of
  // `owner` (dropped once the owner is destroyed). An event without a handler is ignored.
  void AddEventHandler(std::string function, const Behaviour& owner, std::function<void(int)> handler);
  void RemoveEventHandlers(std::string_view function);

  // The state behaviour of type T on any state, if one exists (its per-animator instance).
  template <class T>
  T* GetBehaviour() const {
    for (const auto& layer : layers_)
      for (const auto& perState : layer.behaviours)
        for (const auto& b : perState)
          if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // For tests: the triggers fired through SetTrigger, in order, by name; and the clip events
  // delivered, as "function(arg)". Each keeps its last kLogLimit entries (older ones are dropped
  // in halves), so a long battle does not grow them without bound.
  static constexpr size_t kLogLimit = 512;
  const std::vector<std::string>& triggerLog() const { return triggerLog_; }
  const std::vector<std::string>& eventLog() const { return eventLog_; }
  void ClearLogs();

  // Frame step 8 (called by MediaSystem): advances by the clock of its update mode.
  void Advance(float gameDt, float realDt);

 private:
  struct LayerState {
    int state = 0;
    double time = 0.0;  // seconds into the current state at its speed 1 (cycles × length)
    float weight = 0.0f;
    bool inclusiveStart = true;  // events at the very start of a freshly entered state fire
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
  };
  struct Handler {
    std::string function;
    LifePtr owner;
    const Behaviour* ownerBehaviour;
    std::function<void(int)> call;
  };
  struct Pending {
    enum Kind { Enter, Exit, Event } kind;
    int layer;
    int state;
    float normalizedTime;
    const AnimationEventDef* event;  // in the frozen model, so it stays put
  };

  bool CanMove() const;
  int Param(int id, AnimatorParameterType type, std::string_view name) const;
  void DoSetTrigger(int id, std::string_view name);
  void DoResetTrigger(int id, std::string_view name);
  void DoSetBool(int id, std::string_view name, bool value);
  void DoSetFloat(int id, std::string_view name, float value);
  bool ReadBool(int id, std::string_view name, bool trigger) const;
  float ReadFloat(int id, std::string_view name) const;
  void Resolve();  // applies the transitions the parameters allow now
  void ResolveIfDirty() const;
  bool ResolveLayer(int layerIndex);
  bool ConditionsHold(const AnimatorTransitionDef& t) const;
  void Consume(const AnimatorTransitionDef& t);
  void AdvanceLayer(int layerIndex, double dt);
  void Enter(int layerIndex, int state, double timeSeconds);
  void ResetLayers(bool makeBehaviours);
  void QueueEvents(int layerIndex, double from, double to, bool inclusive);
  bool ValidLayer(int layer, const char* what) const;
  void Deliver();
  float StateSpeed(const AnimatorStateDef& def) const;
  AnimatorStateInfo Info(int layerIndex) const;
  AnimatorStateInfo Describe(const AnimatorStateDef& def, float normalizedTime) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> floats_;
  std::vector<bool> bools_;  // bools and triggers by parameter index
  std::vector<LayerState> layers_;
  std::vector<Handler> handlers_;
  std::vector<Pending> pending_;
  std::vector<std::string> triggerLog_;
  std::vector<std::string> eventLog_;
  mutable std::vector<int> warned_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool paused_ = false;
  mutable bool dirty_ = false;
  bool delivering_ = false;
  int resets_ = 0;
  // State behaviours replaced while one of them may be running; freed when the delivery ends.
  std::vector<std::unique_ptr<StateBehaviour>> retired_;
  void RetireBehaviours();  // SetController and Rebind drop what is pending; delivery starts over after one
};

}  // namespace vexa::host
