// Poses a figure built of parts (hips, torso, head, arms, legs) from its animator's current state:
// a walk swings the legs and the arms against them, an attack beats the arms at the barrier, a shot
// kicks the aiming arm, a hit (the body's flash) throws the torso back and a death folds the figure
// to the ground before the dissolve takes it. It only turns parts about their joints and never moves
// the object itself, so positions and colliders stay the game's. It poses right after the animators
// advance, so a figure is drawn in the pose of its state from the frame it appears.
#pragma once

#include <string_view>
#include <vector>

#include "host/animator.h"
#include "host/behaviour.h"
#include "host/hook_handle.h"
#include "host/mesh_renderer.h"
#include "host/ref.h"
#include "host/transform.h"

namespace vexa {

class FigureRig : public host::Behaviour {
 public:
  enum class Part { Hips, Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };
  enum class Gait {
    Walker,  // an enemy on two legs: walks, strikes the barrier, shoots, falls
    Hero,    // Jack: holds his weapon up, kicks with each shot, lowers it to reload, throws
    Strider, // a boss on heavy legs: slow long strides, no fall (it explodes)
  };
  struct Joint {
    Part part = Part::Torso;
    host::Ref<host::GameObject> object;
    host::Vec3 rest;  // the joint's own angles (degrees) the pose adds to
  };
  // The angles (degrees, about the part's own axes: x swings forward and back) a part takes in a
  // state at a point of its cycle (`t`, cycles played) with a hit's `recoil` from 0 to 1.
  static host::Vec3 PoseOf(Gait gait, Part part, std::string_view state, float t, float recoil, bool armed);

  Gait gait = Gait::Walker;
  std::vector<Joint> joints;
  // The animator layer counted as holding a weapon from this index on (the walkers' gun, rifle and
  // rocket layers); the hero is always armed.
  int firstArmedLayer = 3;
  // The figure walks along its own x, not its z (a boss built facing sideways): swings turn about z.
  bool sideways = false;
  // The body whose hit flash ("_LuminanceColor") throws the torso back; none, no recoil.
  host::Ref<host::MeshRenderer> body;

  void Add(Part part, host::GameObject& object);
  void Awake() override;
  // Turns the parts to the pose of the animator's current state (run each frame after the animators).
  void Pose();

 private:
  host::Ref<host::Animator> animator_;
  host::HookHandle hook_;
};

}  // namespace vexa
