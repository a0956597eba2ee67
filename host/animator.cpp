/*
 * Runs one state machine per layer and keeps changing state apart from telling others about it.
 * Setters write parameter values and raise dirty_; Resolve and the time step then move the layers,
 * queuing exits, entries and clip events in pending_. Deliver works through that queue, and its
 * callbacks may set parameters, jump or swap the controller while it runs. Advance ties this
 * together each frame: deliver what waited, resolve, move time, deliver again. The parameter
 * values are indexed like the controller's parameter list and layers_ like its layers, so they
 * must be rebuilt together when the controller changes.
 */
#include "host/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/engine.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/media_system.h"

namespace vexa::host {

namespace {

// Transitions taken by one layer in one resolve or step; a model that keeps bouncing between
// states on the same condition stops here instead of hanging the frame.
constexpr int kMaxTransitions = 16;
// Summed float frame times must not make an exit time slip a frame.
constexpr double kTimeEpsilon = 1e-6;
// Infinity compares above any real moment, so a search for the earliest crossing needs no special
// case for "none".
constexpr double kNone = std::numeric_limits<double>::infinity();

// At 512 entries the oldest 256 are erased and the new one makes 257, so the costly shift happens
// once in 256 additions rather than on each one.
void Record(std::vector<std::string>& log, std::string entry) {
  if (log.size() >= Animator::kLogLimit) log.erase(log.begin(), log.begin() + static_cast<long>(Animator::kLogLimit / 2));
  log.push_back(std::move(entry));
}

// A looping clip passes an exit time below 1 in each cycle. From 1 upwards it is a single point
// counted in cycles from the state's start, so 2.5 is passed once, in the third cycle.
bool Repeats(const AnimatorStateDef& def, float exitTime) { return def.loop && def.length > 0 && exitTime < 1.0f; }

// The first moment in (a, b] at which the exit point is passed, or kNone; a non-repeating exit
// point already behind `a` counts as reached at `a`.
double ExitCrossing(const AnimatorStateDef& def, float exitTime, double a, double b) {
  double L = def.length;
  double ex = static_cast<double>(exitTime) * L;
  if (!Repeats(def, exitTime)) {
    if (ex <= a + kTimeEpsilon) return a;
    return ex <= b + kTimeEpsilon ? ex : kNone;
  }
  // Picks the first exit point strictly after `a`. With a length of 2 and exit time 0.75, ex is
  // 1.5; from a = 3.5, k is floor(1.0) + 1 = 2 and next is 5.5, because the point at 3.5 belonged
  // to the step before.
  double k = a < ex ? 0.0 : std::floor((a - ex) / L) + 1.0;
  double next = ex + k * L;
  return next <= b + kTimeEpsilon ? next : kNone;
}

}  // namespace

Animator::Animator() { MediaSystem::Ensure(); }

Animator::Animator(const Animator& original)
    : Behaviour(original),
      controller_(original.controller_),
      floats_(original.floats_),
      bools_(original.bools_),
      speed_(original.speed_),
      updateMode_(original.updateMode_) {
  MediaSystem::Ensure();
  // A trigger is a one-off request to the original; the copy starts without pending ones.
  if (controller_) {
    const auto& params = controller_->parameters();
    for (size_t i = 0; i < params.size() && i < bools_.size(); ++i)
      if (params[i].type == AnimatorParameterType::Trigger) bools_[i] = false;
  }
  ResetLayers(true);
  // ResetLayers has just filled in the default weights, so the original's can be copied only after
  // it.
  for (size_t i = 0; i < layers_.size() && i < original.layers_.size(); ++i) layers_[i].weight = original.layers_[i].weight;
}

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Queued events point into the controller's own data, so it must not change once it is in use.
  if (controller) controller->Freeze();
  controller_ = std::move(controller);
  // The old entries refer to the old controller's states and events. They must go before
  // ResetLayers, which queues the new entries.
  pending_.clear();
  // Tells a Deliver further up the call stack that its entry, layers and behaviours are out of
  // date.
  ++resets_;
  // Another controller may lack other names, so each id may warn afresh.
  warned_.clear();
  floats_.clear();
  bools_.clear();
  if (controller_) {
    for (const auto& p : controller_->parameters()) {
      floats_.push_back(p.defaultFloat);
      bools_.push_back(p.defaultBool);
    }
  }
  ResetLayers(true);
}

// A behaviour's own callback may be what led here, and destroying it then would free the object
// under its running method. Moving the pointers to retired_ lets ResetLayers rebuild the lists at
// once.
void Animator::RetireBehaviours() {
  if (!delivering_) return;  // nothing of theirs is running: they go with the layers
  for (auto& layer : layers_)
    for (auto& perState : layer.behaviours)
      for (auto& b : perState)
        if (b) retired_.push_back(std::move(b));
}

void Animator::Rebind() {
  if (!controller_) return;
  const auto& params = controller_->parameters();
  for (size_t i = 0; i < params.size(); ++i) {
    floats_[i] = params[i].defaultFloat;
    bools_[i] = params[i].defaultBool;
  }
  pending_.clear();
  ++resets_;
  // With false the behaviour instances survive, along with whatever they hold; states, times and
  // weights still go back to their defaults.
  ResetLayers(false);
}

void Animator::ResetLayers(bool makeBehaviours) {
  dirty_ = false;
  if (makeBehaviours) RetireBehaviours();
  if (!controller_) {
    layers_.clear();
    return;
  }
  int n = controller_->layerCount();
  layers_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const AnimatorLayer& def = controller_->layer(i);
    LayerState& ls = layers_[static_cast<size_t>(i)];
    ls.state = def.defaultState();
    ls.time = 0.0;
    ls.weight = def.defaultWeight();
    ls.inclusiveStart = true;
    if (makeBehaviours) {
      ls.behaviours.clear();
      ls.behaviours.resize(def.states().size());
      for (size_t s = 0; s < def.states().size(); ++s)
        for (const auto& factory : def.states()[s].behaviours) ls.behaviours[s].push_back(factory());
    }
    // Just an entry is queued: a reset gives the state that was playing no exit callback.
    pending_.push_back({Pending::Enter, i, ls.state, 0.0f, nullptr});
  }
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::Param(int id, AnimatorParameterType type, std::string_view name) const {
  // Gives the parameter's index, or -1, on which setters do nothing and getters answer false or 0.
  // A parameter of another type counts as missing; the name serves only the warning text.
  if (!controller_) return -1;
  int index = controller_->FindParameterByHash(id);
  if (index >= 0) {
    AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual == type) return index;
  }
  // Remembered by id alone, so a second request for the same id stays silent even if it asks for
  // another type. The list is mutable because const getters warn too.
  if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
    warned_.push_back(id);
    const char* kind = type == AnimatorParameterType::Float ? "float" : type == AnimatorParameterType::Bool ? "bool" : "trigger";
    std::string label = name.empty() ? "with id " + std::to_string(id) : "\"" + std::string(name) + "\"";
    LogWarning("Animator on \"" + gameObject().name() + "\" (" + controller_->name() + "): no " + kind + " parameter " + label);
  }
  return -1;
}

void Animator::DoSetTrigger(int id, std::string_view name) {
  int i = Param(id, AnimatorParameterType::Trigger, name);
  if (i < 0) return;
  bools_[static_cast<size_t>(i)] = true;
  Record(triggerLog_, controller_->parameters()[static_cast<size_t>(i)].name);
  dirty_ = true;
}

void Animator::DoResetTrigger(int id, std::string_view name) {
  int i = Param(id, AnimatorParameterType::Trigger, name);
  if (i < 0) return;
  bools_[static_cast<size_t>(i)] = false;
}

void Animator::DoSetBool(int id, std::string_view name, bool value) {
  int i = Param(id, AnimatorParameterType::Bool, name);
  if (i < 0) return;
  // Writing the value already held leaves dirty_ alone, so code that sets a flag each frame does
  // not force a resolve each time.
  if (bools_[static_cast<size_t>(i)] != value) dirty_ = true;
  bools_[static_cast<size_t>(i)] = value;
}

void Animator::DoSetFloat(int id, std::string_view name, float value) {
  int i = Param(id, AnimatorParameterType::Float, name);
  if (i < 0) return;
  if (floats_[static_cast<size_t>(i)] != value) dirty_ = true;
  floats_[static_cast<size_t>(i)] = value;
}

bool Animator::ReadBool(int id, std::string_view name, bool trigger) const {
  // Triggers are looked for first because Param, asked for a bool, would refuse one and log a
  // warning.
  if (!trigger && controller_) {
    // GetBool on a trigger answers whether it is set.
    int j = controller_->FindParameterByHash(id);
    if (j >= 0 && controller_->parameters()[static_cast<size_t>(j)].type == AnimatorParameterType::Trigger)
      return bools_[static_cast<size_t>(j)];
  }
  int i = Param(id, trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool, name);
  return i >= 0 && bools_[static_cast<size_t>(i)];
}

float Animator::ReadFloat(int id, std::string_view name) const {
  int i = Param(id, AnimatorParameterType::Float, name);
  return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}

// The id forms pass an empty name, so their warnings can show just the number; the name forms hash
// the name and follow the same path.
void Animator::SetTrigger(int id) { DoSetTrigger(id, {}); }
void Animator::SetTrigger(std::string_view name) { DoSetTrigger(NameHash(name), name); }
void Animator::ResetTrigger(int id) { DoResetTrigger(id, {}); }
void Animator::ResetTrigger(std::string_view name) { DoResetTrigger(NameHash(name), name); }
bool Animator::IsTriggerSet(int id) const { return ReadBool(id, {}, true); }
bool Animator::IsTriggerSet(std::string_view name) const { return ReadBool(NameHash(name), name, true); }
void Animator::SetBool(int id, bool value) { DoSetBool(id, {}, value); }
void Animator::SetBool(std::string_view name, bool value) { DoSetBool(NameHash(name), name, value); }
bool Animator::GetBool(int id) const { return ReadBool(id, {}, false); }
bool Animator::GetBool(std::string_view name) const { return ReadBool(NameHash(name), name, false); }
void Animator::SetFloat(int id, float value) { DoSetFloat(id, {}, value); }
void Animator::SetFloat(std::string_view name, float value) { DoSetFloat(NameHash(name), name, value); }
float Animator::GetFloat(int id) const { return ReadFloat(id, {}); }
float Animator::GetFloat(std::string_view name) const { return ReadFloat(NameHash(name), name); }

const std::vector<AnimatorParameter>& Animator::parameters() const {
  // Static, so that the returned reference stays valid when there is no controller.
  static const std::vector<AnimatorParameter> kNoParameters;
  return controller_ ? controller_->parameters() : kNoParameters;
}

void Animator::ResetParametersExcept(std::initializer_list<std::string_view> keep) {
  if (!controller_) return;
  const auto& params = controller_->parameters();
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].type == AnimatorParameterType::Float) continue;
    if (std::find(keep.begin(), keep.end(), params[i].name) != keep.end()) continue;
    // Clearing a flag can satisfy an IfNot condition, so it calls for a resolve just as setting
    // one does.
    if (bools_[i]) dirty_ = true;
    bools_[i] = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Layers and states

bool Animator::ValidLayer(int layer, const char* what) const {
  // Without a controller there are no layers, so each index is refused. PlayCurrent relies on this
  // when it uses controller_ without a null check of its own.
  if (layer >= 0 && layer < layerCount()) return true;
  LogError(std::string("Animator on \"") + gameObject().name() + "\": " + what + " of layer " + std::to_string(layer) +
           ", which does not exist (" + std::to_string(layerCount()) + " layers)");
  return false;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  for (int i = 0; i < controller_->layerCount(); ++i)
    if (controller_->layer(i).name() == layerName) return i;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer, "weight")) return 0.0f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!ValidLayer(layer, "setting the weight")) return;
  if (layer == 0) return;
  // Clamp would let NaN through, so non-finite weights become 0 first; an infinite weight
  // therefore ends at 0, not 1.
  layers_[static_cast<size_t>(layer)].weight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_) {
    LogWarning("Animator on \"" + gameObject().name() + "\": Play(\"" + std::string(stateName) + "\") without a controller");
    return false;
  }
  for (int i = 0; i < layerCount(); ++i) {
    if (layer >= 0 && i != layer) continue;
    int s = controller_->layer(i).FindState(stateName);
    if (s < 0) continue;
    double L = controller_->layer(i).states()[static_cast<size_t>(s)].length;
    // Normalised time counts cycles and is not wrapped: 1.5 on a 2-second clip starts at 3.0
    // seconds, with one loop already counted.
    double t = normalizedTime < 0 || !std::isfinite(normalizedTime) ? 0.0 : normalizedTime * L;
    Enter(i, s, t);
    // Transitions out of the new state may already be allowed, so the next read or step has to
    // look at them; a jump may thus be followed at once by a further move.
    dirty_ = true;
    return true;
  }
  LogWarning("Animator on \"" + gameObject().name() + "\" (" + controller_->name() + "): no state \"" +
             std::string(stateName) + "\"" + (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
  return false;
}

bool Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (controller_) {
    for (int i = 0; i < layerCount(); ++i) {
      if (layer >= 0 && i != layer) continue;
      int s = controller_->layer(i).FindStateByHash(stateHash);
      // Passing the layer found here, not the caller's -1, keeps the name search on the layer that
      // matched the id.
      if (s >= 0) return Play(controller_->layer(i).states()[static_cast<size_t>(s)].name, i, normalizedTime);
    }
  }
  LogWarning("Animator on \"" + gameObject().name() + "\": no state with id " + std::to_string(stateHash));
  return false;
}

void Animator::PlayCurrent(int layer, float normalizedTime) {
  if (!ValidLayer(layer, "restarting the state")) return;
  // Transitions already allowed are taken first, so the state restarted is the one a read at this
  // moment would report.
  ResolveIfDirty();
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  double L = controller_->layer(layer).states()[static_cast<size_t>(ls.state)].length;
  double t = normalizedTime < 0 || !std::isfinite(normalizedTime) ? 0.0 : normalizedTime * L;
  Enter(layer, ls.state, t);
  dirty_ = true;
}

// The fixed speed times the parameter, when there is one: 1.5 with a parameter of 2 gives 3, and
// with -1 gives 0. Zero holds the state in place, so callers check for it before dividing.
float Animator::StateSpeed(const AnimatorStateDef& def) const {
  float s = def.speed;
  if (def.speedParameter >= 0) s *= floats_[static_cast<size_t>(def.speedParameter)];
  // A negative multiplier would play backwards; the host's clips only move forwards.
  return std::isfinite(s) && s > 0 ? s : 0.0f;
}

// The length is in seconds at the state's current speed, as a death waits for it.
AnimatorStateInfo Animator::Describe(const AnimatorStateDef& def, float normalizedTime) const {
  AnimatorStateInfo info;
  info.name = def.name;
  info.nameHash = def.nameHash;
  float sp = StateSpeed(def);
  info.speed = sp;
  // A 2-second clip at speed 2 reports 1 second. At speed 0 the plain length is given, as there is
  // nothing to divide by.
  info.length = sp > 0 ? def.length / sp : def.length;
  info.normalizedTime = normalizedTime;
  info.loop = def.loop;
  return info;
}

AnimatorStateInfo Animator::Info(int layerIndex) const {
  const LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorStateDef& def = controller_->layer(layerIndex).states()[static_cast<size_t>(ls.state)];
  // A state without length reports 1, as if its single cycle were complete. The index must already
  // be checked and a controller present.
  return Describe(def, def.length > 0 ? static_cast<float>(ls.time / def.length) : 1.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!controller_ || !ValidLayer(layer, "reading the state")) return {};
  ResolveIfDirty();
  return Info(layer);
}

void Animator::SetSpeed(float value) { speed_ = std::isfinite(value) && value > 0 ? value : 0.0f; }

// ---------------------------------------------------------------------------------------------
// Transitions

bool Animator::CanMove() const { return controller_ && !paused_ && isActiveAndEnabled(); }

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
  // Conditions are joined by "and", so an empty list holds. Greater and Less are strict, and their
  // negated form makes a NaN value fail both.
  for (const auto& c : t.conditions) {
    size_t p = static_cast<size_t>(c.parameter);
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!bools_[p]) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (bools_[p]) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(floats_[p] > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(floats_[p] < c.threshold)) return false;
        break;
    }
  }
  return true;
}

void Animator::Consume(const AnimatorTransitionDef& t) {
  const auto& params = controller_->parameters();
  // Uses up the triggers that the taken transition tested with If. Bools keep their value, and so
  // do triggers set for other transitions.
  for (const auto& c : t.conditions)
    if (c.mode == AnimatorConditionMode::If && params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      bools_[static_cast<size_t>(c.parameter)] = false;
}

void Animator::ResolveIfDirty() const {
  // When the animator cannot move, dirty_ stays raised, so the transitions are applied once it
  // can. The cast lets const reads bring the state up to date first.
  if (dirty_ && CanMove()) const_cast<Animator*>(this)->Resolve();
}

void Animator::Resolve() {
  dirty_ = false;
  // Layers share one set of parameters and go in index order, so a trigger used up on layer 0 is
  // gone by the time layer 1 looks.
  for (int i = 0; i < layerCount(); ++i) ResolveLayer(i);
}

bool Animator::ResolveLayer(int layerIndex) {
  const AnimatorLayer& def = controller_->layer(layerIndex);
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  bool changed = false;
  // Repeats because the state just entered may have an open transition of its own; a chain of
  // several states is followed within one call.
  for (int guard = 0; guard < kMaxTransitions; ++guard) {
    const AnimatorTransitionDef* take = nullptr;
    const AnimatorStateDef& cur = def.states()[static_cast<size_t>(ls.state)];
    // Transitions from any state are looked at first, then the current state's, in the order added.
    for (int pass = 0; pass < 2 && !take; ++pass) {
      for (const auto& t : def.transitions()) {
        bool any = t.from < 0;
        if (pass == 0 ? !any : t.from != ls.state) continue;
        // Without this, a transition from any state that tests a bool would re-enter its own
        // target for as long as the bool is true.
        if (any && t.to == ls.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
          // A repeating exit point is only taken as the clip passes it (in the step).
          if (Repeats(cur, t.exitTime)) continue;
          // ls.time keeps growing over loops, so exit times above 1 work here: 2.5 on a 2-second
          // clip is reached at 5.0 seconds.
          if (ls.time + kTimeEpsilon < static_cast<double>(t.exitTime) * cur.length) continue;
        }
        if (!ConditionsHold(t)) continue;
        take = &t;
        break;
      }
    }
    if (!take) break;
    Consume(*take);
    // The offset is a share of the target's length: 0.25 into a 4-second state starts at 1.0
    // second.
    Enter(layerIndex, take->to, static_cast<double>(take->offset) * def.states()[static_cast<size_t>(take->to)].length);
    changed = true;
  }
  return changed;
}

void Animator::Enter(int layerIndex, int state, double timeSeconds) {
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  // Must be queued before ls is overwritten, since Info reads the state being left. The time is
  // stored in the entry because the layer may have moved on by the time it is delivered.
  pending_.push_back({Pending::Exit, layerIndex, ls.state, Info(layerIndex).normalizedTime, nullptr});
  ls.state = state;
  ls.time = timeSeconds;
  ls.inclusiveStart = true;
  pending_.push_back({Pending::Enter, layerIndex, state, Info(layerIndex).normalizedTime, nullptr});
}

// ---------------------------------------------------------------------------------------------
// Time

void Animator::QueueEvents(int layerIndex, double from, double to, bool inclusive) {
  const LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  const AnimatorStateDef& def = controller_->layer(layerIndex).states()[static_cast<size_t>(ls.state)];
  if (def.events.empty() || to < from) return;
  double L = def.length;
  // The range excludes `from` and includes `to`, so an event on the border of two steps fires in
  // the first alone. `inclusive` adds the start for a state just entered, whose event at time 0
  // would otherwise be missed.
  auto hit = [&](double t) { return (t > from || (inclusive && t >= from)) && t <= to; };
  auto queue = [&](const AnimationEventDef& e, double t) {
    float nt = L > 0 ? static_cast<float>(t / L) : 1.0f;
    pending_.push_back({Pending::Event, layerIndex, ls.state, nt, &e});
  };
  if (!def.loop || L <= 0) {
    for (const auto& e : def.events) {
      // An event placed past the clip's end is pulled back to the end, so it still fires.
      double t = std::min(static_cast<double>(e.time), L);
      if (hit(t)) queue(e, t);
    }
    return;
  }
  double first = std::floor(from / L);
  double last = std::floor(to / L);
  // A clip far shorter than a frame would fire without end; a thousand cycles per step is plenty.
  if (last - first > 1000) first = last - 1000;
  // Each cycle touched by the step is tried. With a length of 2, an event at 0.5 and a step from
  // 1.8 to 4.6, cycles 0 to 2 give 0.5, 2.5 and 4.5, and the last two fire.
  for (double c = first; c <= last; c += 1.0) {
    for (const auto& e : def.events) {
      double t = c * L + std::min(static_cast<double>(e.time), L);
      if (hit(t)) queue(e, t);
    }
  }
}

void Animator::AdvanceLayer(int layerIndex, double dt) {
  const AnimatorLayer& layerDef = controller_->layer(layerIndex);
  LayerState& ls = layers_[static_cast<size_t>(layerIndex)];
  double remaining = dt;  // animator seconds
  // Each turn plays the current state up to its earliest open exit point or to the end of the
  // step. On the last permitted turn the layer stops at that exit point without leaving, and the
  // time left is dropped.
  for (int guard = 0; guard <= kMaxTransitions; ++guard) {
    const AnimatorStateDef& def = layerDef.states()[static_cast<size_t>(ls.state)];
    double sp = StateSpeed(def);
    double a = ls.time;
    // `a` and `b` are on the state's own time line, while `remaining` is not yet scaled by the
    // state's speed.
    double b = a + remaining * sp;
    const AnimatorTransitionDef* best = nullptr;
    double bestAt = kNone;
    // The earliest crossing wins; on a tie the one weighed first.
    for (const AnimatorTransitionDef* t : layerDef.ExitTransitionsFrom(ls.state)) {
      if (!ConditionsHold(*t)) continue;
      double at = ExitCrossing(def, t->exitTime, a, b);
      if (at < bestAt) {
        best = t;
        bestAt = at;
      }
    }
    // Kept from falling behind `a`, so time in a state does not run backwards within a step.
    double end = best ? std::max(bestAt, a) : b;
    QueueEvents(layerIndex, a, end, ls.inclusiveStart);
    // The start has now been covered; leaving this set would fire an event lying exactly there
    // again in the next step.
    ls.inclusiveStart = false;
    ls.time = end;
    if (!best || guard == kMaxTransitions) break;
    Consume(*best);
    // The time left after the exit point carries into the next state.
    double leftover = sp > 0 ? std::max(0.0, b - end) / sp : 0.0;
    Enter(layerIndex, best->to, static_cast<double>(best->offset) * layerDef.states()[static_cast<size_t>(best->to)].length);
    // Transitions that wait for no exit point are followed at once, so the leftover time may be
    // spent in a state beyond best->to.
    ResolveLayer(layerIndex);
    remaining = leftover;
    if (remaining <= 0) {
      // Events at the start of the state just entered still fire this step.
      QueueEvents(layerIndex, ls.time, ls.time, true);
      ls.inclusiveStart = false;
      break;
    }
  }
}

void Animator::Advance(float gameDt, float realDt) {
  // Comes before the CanMove check, so entries queued since the last step, such as those of a jump
  // or a new controller, are delivered even while the animator is paused.
  Deliver();
  if (!CanMove()) return;
  // Outside the time check below, so parameters still move the states when the speed or the frame
  // time is 0.
  if (dirty_) Resolve();
  double dt = static_cast<double>(updateMode_ == AnimatorUpdateMode::Normal ? gameDt : realDt) * speed_;
  if (dt > 0) {
    for (int i = 0; i < layerCount(); ++i) AdvanceLayer(i, dt);
  }
  Deliver();
}

void Animator::Deliver() {
  // A call made from inside a callback returns here; the outer loop picks up whatever was queued
  // meanwhile.
  if (delivering_ || pending_.empty()) return;
  delivering_ = true;
  // A callback may give the animator another model; the one being delivered stays alive meanwhile.
  std::shared_ptr<const AnimatorController> keep = controller_;
  World& world = Engine::Current().world();
  // Callbacks may set parameters or jump, which queues more; those are delivered in this round too.
  size_t budget = 4096;
  size_t next = 0;
  while (next < pending_.size() && budget-- > 0) {
    if (destroyed() || !controller_) break;
    // Copied, because a callback may add to pending_ and move its storage. The copied event
    // pointer stays valid through `keep`.
    Pending p = pending_[next++];
    int resets = resets_;
    if (p.layer >= layerCount()) continue;
    if (p.kind == Pending::Event) {
      Record(eventLog_, p.event->function + "(" + std::to_string(p.event->intParameter) + ")");
      // Goes by index because a callback may register handlers and so reallocate the list; the
      // function object is copied below for the same reason.
      for (size_t h = 0; h < handlers_.size() && resets_ == resets; ++h) {
        if (handlers_[h].function != p.event->function || !handlers_[h].owner->alive) continue;
        auto call = handlers_[h].call;
        int arg = p.event->intParameter;
        world.Invoke(const_cast<Behaviour&>(*handlers_[h].ownerBehaviour), "animation event", [&call, arg] { call(arg); });
      }
    } else {
      AnimatorStateInfo info =
          Describe(controller_->layer(p.layer).states()[static_cast<size_t>(p.state)], p.normalizedTime);
      // Looked up afresh each round: a callback that swaps the model rebuilds the layers, and the
      // reset check must come first so nothing of the old ones is read.
      for (size_t k = 0; resets_ == resets; ++k) {
        auto& behaviours = layers_[static_cast<size_t>(p.layer)].behaviours[static_cast<size_t>(p.state)];
        if (k >= behaviours.size()) break;
        StateBehaviour* sb = behaviours[k].get();
        int layer = p.layer;
        bool enter = p.kind == Pending::Enter;
        world.Invoke(*this, enter ? "state enter" : "state exit", [this, sb, &info, layer, enter] {
          if (enter)
            sb->OnStateEnter(*this, info, layer);
          else
            sb->OnStateExit(*this, info, layer);
        });
      }
    }
    // A callback that gave the animator a new model or rebound it dropped the old entries.
    if (resets_ != resets) next = 0;
    // Done after each entry, so a parameter set in one callback changes the state before the next
    // callback runs.
    if (dirty_ && CanMove()) Resolve();
  }
  pending_.clear();
  // No callback is running any more, so replaced behaviours can be destroyed.
  retired_.clear();
  delivering_ = false;
}

void Animator::AddEventHandler(std::string function, const Behaviour& owner, std::function<void(int)> handler) {
  if (!handler) return;
  // The life token is kept beside the plain pointer because it tells whether the owner still
  // exists; Deliver checks it before using the pointer.
  handlers_.push_back({std::move(function), owner.lifeToken(), &owner, std::move(handler)});
}

void Animator::RemoveEventHandlers(std::string_view function) {
  // Matches by function name alone, so the handlers of all owners under that name go.
  std::erase_if(handlers_, [&](const Handler& h) { return h.function == function; });
}

void Animator::ClearLogs() {
  triggerLog_.clear();
  eventLog_.clear();
}

}  // namespace vexa::host
