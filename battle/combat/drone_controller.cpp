/*
 * Flies a gun drone through a state machine: climb from the pad, pick an enemy, turn, shoot, wait,
 * and fly home when idle or out of ammunition. Update advances the current state by real time, and
 * states that finish early fall through to ChooseTarget in the same frame. ChooseTarget picks the
 * enemy and the rotation to reach, and FireAt spends a round and selects the next state. Enemies
 * come from the universe's list, and the chosen one is checked against it again before the shot.
 */
#include "battle/combat/drone_controller.h"

#include <cmath>
#include <limits>

#include "audio/drone_sound_controller.h"
#include "audio/sound_manager.h"
#include "battle/level/level_play_manager.h"
#include "battle/level/universe_manager.h"
#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/mathf.h"

namespace vexa {

namespace {
DroneSoundController* DroneSound() {
  SoundManager* sound = SoundManager::TryInstance();
  return sound ? &sound->droneSoundController() : nullptr;
}
}  // namespace

namespace {

// The turn of the flyer's local Euler angles towards a goal, by direction and by length.
host::Vec3 TurnTowards(host::Vec3 current, host::Vec3 goal, float maxRadians, float maxDegrees) {
  return host::Vec3::RotateTowards(current, goal, maxRadians, maxDegrees);
}

}  // namespace

void DroneController::Start() {
  flow_.Resolve(*this);
  universe_.Resolve(*this);
  const SupportingGunsGameData& record = GameData::Instance().gameObjects().SupportingGuns();
  ammoCapacity = static_cast<int>(record.MaxAmmoCapacity());
  damage = record.Damage();
  radius = record.CoverageArea();
  minDist_ = radius;
  // Detection reaches one unit further than targeting. With a radius of 5, an enemy at 5.5 makes
  // the drone climb but is not chosen until it is closer than 5.
  detectedRadius_ = radius + 1.0f;
  if (flyer) {
    startPosition_ = flyer->transform().localPosition();
    startRotation_ = flyer->transform().localEulerAngles();
  }
  targetPosition_ = kFiringPosition;
  speed_ = 3.0f;
  downTimeout_ = 2.0f;
  targetObj_ = {};
  const float rate = record.FireRate();
  // A rate of 2 gives 0.5 s between shots; a rate of zero or less falls back to 1 s instead of
  // dividing by it.
  fireTimeout_ = currentTimeout_ = rate > 0.0f ? 1.0f / rate : 1.0f;
  curState_ = DroneState::down;
}

// Measured along x and signed: with the fence at 10, an enemy at 4 is 6 away and one at 11 is at
// -1, so an enemy past the fence counts as nearer still.
float DroneController::FrontDistance(const host::GameObject& enemy) const {
  const float fenceX = universe_->fence ? universe_->fence->transform().position().x : 0.0f;
  return fenceX - enemy.transform().position().x;
}

// Compares addresses only, so the object itself is not touched before it is known to be listed.
bool DroneController::InEnemyList(const host::GameObject* object) const {
  if (object == nullptr) return false;
  for (const auto& ref : universe_->enemiesObject) {
    if (ref.get() == object) return true;
  }
  return false;
}

bool DroneController::EnemyDetected() const {
  for (const auto& ref : universe_->enemiesObject) {
    if (ref && FrontDistance(*ref) < detectedRadius_) return true;
  }
  return false;
}

void DroneController::SetEngines(bool on) {
  for (const auto& engine : droneEngines) {
    if (!engine) continue;
    if (on) {
      engine->Play();
    } else {
      engine->Stop();
    }
  }
  // Update reads this flag to play the climb sound and start the engines once per flight, not on
  // every frame of the climb.
  isFlying_ = on;
}

void DroneController::VisualUpdate() {
  if (!flyer) return;
  if (curState_ != DroneState::normal && curState_ != DroneState::timeout && curState_ != DroneState::readytofire) return;
  host::Transform& t = flyer->transform();
  const host::Vec3 p = t.position();
  // The offset rises from 0 to 0.2 in one second of game time and falls back in the next. It is
  // added to a fixed height, so it does not build up over frames.
  const float bob = host::Mathf::PingPong(static_cast<float>(host::Engine::Current().time().time()) / 5.0f, 0.2f);
  t.SetPosition({p.x, targetPosition_.y + bob, p.z});
}

void DroneController::Update() {
  if (flow_->currentState == LevelPlayState::noupdate) return;
  if (!flyer) return;
  const float dt = host::Engine::Current().time().unscaledDeltaTime();
  host::Transform& t = flyer->transform();
  VisualUpdate();

  // Handled before the ammunition check, so a drone that has fired its last round still gets home.
  if (curState_ == DroneState::goingdown) {
    const host::Vec3 euler = t.localEulerAngles();
    // Turns back to the starting angles first, at up to 240 degrees per second, and moves only
    // once they are reached.
    if (!host::Vec3::Approximately(euler, startRotation_)) {
      t.SetLocalEulerAngles(TurnTowards(euler, startRotation_, speed_ * dt, speed_ * 80.0f * dt));
    } else {
      const host::Vec3 p = t.localPosition();
      // Flies level until x matches the pad, then descends onto it.
      if (std::fabs(p.x - startPosition_.x) > 1e-5f) {
        t.SetLocalPosition(host::Vec3::MoveTowards(p, {startPosition_.x, p.y, startPosition_.z}, speed_ * dt));
      } else {
        t.SetLocalPosition(host::Vec3::MoveTowards(p, startPosition_, speed_ * dt));
      }
      if (host::Vec3::Approximately(t.localPosition(), startPosition_)) {
        t.SetLocalPosition(startPosition_);
        curState_ = DroneState::downtimeout;
        SetEngines(false);
      }
    }
  }
  // With no ammunition the drone stays on its pad: the rest timer and the search for targets are
  // below this line.
  if (ammoCapacity < 1) return;

  if (curState_ == DroneState::goingup) {
    if (!isFlying_) {
      if (DroneSoundController* sound = DroneSound()) sound->FlyUp();
      SetEngines(true);
    }
    const host::Vec3 p = t.localPosition();
    // Climbs straight up to the firing height before moving sideways, the reverse of the way home.
    if (std::fabs(p.y - targetPosition_.y) > 1e-5f) {
      t.SetLocalPosition(host::Vec3::MoveTowards(p, {p.x, targetPosition_.y, p.z}, speed_ * dt));
    } else {
      t.SetLocalPosition(host::Vec3::MoveTowards(p, targetPosition_, speed_ * dt));
    }
    if (!host::Vec3::Approximately(t.localPosition(), targetPosition_)) return;
    t.SetLocalPosition(targetPosition_);
    curState_ = DroneState::normal;
  } else if (curState_ == DroneState::readytofire) {
    // The target died meanwhile (or there never was one): choose again.
    if (!InEnemyList(targetObj_.get())) {
      targetObj_ = {};
      curState_ = DroneState::normal;
    } else {
      t.SetRotation(host::Quaternion::RotateTowards(t.rotation(), enemyRotation_, speed_ * 80.0f * dt));
      // The rotation was fixed when the target was chosen, but the shot is aimed at where the
      // enemy is now.
      if (host::Quaternion::Approximately(t.rotation(), enemyRotation_)) FireAt(targetObj_->transform().position());
      return;
    }
  } else if (curState_ == DroneState::downtimeout) {
    currentDownTimeout_ += dt;
    if (currentDownTimeout_ >= downTimeout_) {
      currentDownTimeout_ = 0.0f;
      curState_ = DroneState::down;
    }
    return;
  } else if (curState_ == DroneState::timeout) {
    currentTimeout_ += dt;
    if (currentTimeout_ >= fireTimeout_) {
      curState_ = DroneState::normal;
      currentTimeout_ = 0.0f;
    }
    return;
  }
  ChooseTarget(dt);
}

void DroneController::ChooseTarget(float dt) {
  // A drone on its way home matches neither branch, so a new enemy does not turn it round; it
  // lands and rests 2 s first.
  if (EnemyDetected()) {
    if (curState_ == DroneState::down) {
      curState_ = DroneState::goingup;
    } else if (curState_ == DroneState::normal) {
      host::GameObject* best = nullptr;
      float bestDistance = minDist_;
      for (const auto& ref : universe_->enemiesObject) {
        if (!ref) continue;
        const float d = FrontDistance(*ref);
        // The strict comparison keeps the earlier entry in the list when two enemies are equally
        // near.
        if (d < bestDistance) {
          bestDistance = d;
          best = ref.get();
        }
      }
      minDist_ = radius;
      if (best != nullptr) {
        targetObj_ = best;
        host::Vec3 look = best->transform().position() - flyer->transform().position();
        // Dropping the height difference keeps the drone level as it turns.
        look.y = 0.0f;
        // An enemy exactly above or below gives no direction to look in, so the present rotation
        // is kept and the drone can fire at once.
        enemyRotation_ = look.sqrMagnitude() > 0.0f ? host::Quaternion::LookRotation(look) : flyer->transform().rotation();
        curState_ = DroneState::readytofire;
      }
    }
  } else if (curState_ == DroneState::normal) {
    // Summed over the whole flight, not reset by a passing enemy: a drone kept up by stragglers
    // that come and go still flies home after two idle seconds in all.
    currentGoingDownTimeout_ += dt;
    if (currentGoingDownTimeout_ > 2.0f) {
      if (DroneSoundController* sound = DroneSound()) sound->FlyDown();
      curState_ = DroneState::goingdown;
      currentGoingDownTimeout_ = 0.0f;
    }
  }
}

void DroneController::FireAt(host::Vec3 target) {
  if (DroneSoundController* sound = DroneSound()) sound->Shoot();
  if (host::ParticleEffect* shot = droneShot.get()) {
    // A shot effect already at the target has no direction to face.
    if (!host::Vec3::Approximately(shot->transform().position(), target)) shot->transform().LookAt(target);
    shot->Play();
  }
  if (targetObj_) {
    // Damage goes to the stored target; the position passed in only aims the effect.
    universe_->DamageEnemy(*targetObj_, damage, PlayerDamageType::drone);
  }
  targetObj_ = {};
  ammoCapacity -= 1;
  shots_ += 1;
  // The last round sends the drone home directly, without the wait between shots.
  curState_ = ammoCapacity < 1 ? DroneState::goingdown : DroneState::timeout;
  if (ammoCapacity < 1) {
    if (DroneSoundController* sound = DroneSound()) sound->NoAmmo();
  }
}

}  // namespace vexa
