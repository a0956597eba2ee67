/*
 * Drives an engine's animation, audio and video once per frame from a hook on the Media stage.
 * Update moves animators and clip players first, then renders a block of sound for the attached
 * sinks, and only then advances sources, mixers and videos. The system lives in the engine's
 * service table, so Of returns the same instance after creating it on first use.
 */
#include "host/media_system.h"

#include <cmath>

#include "host/animator.h"
#include "host/audio_mix.h"
#include "host/audio_sink.h"
#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/clip_player.h"
#include "host/engine.h"
#include "host/video_player.h"

namespace vexa::host {

MediaSystem::MediaSystem(Engine& engine) : engine_(engine) {
  // The callback captures this, so the hook must not outlive the system.
  hook_ = engine_.Hook(
      FrameStage::Media, [this] { Update(engine_.time().deltaTime(), engine_.time().unscaledDeltaTime()); },
      {.name = "media"});
}

MediaSystem::~MediaSystem() = default;

void MediaSystem::AddAudioSink(std::shared_ptr<AudioSink> sink) {
  if (!sink) return;
  if (!mix_) {
    mix_ = std::make_unique<AudioMix>(engine_);
    const double now = engine_.time().unscaledTime();
    mix_->StartAt(now);
    // The frame count starts at the present clock time, not at zero; otherwise the first block
    // would hold all the time since the engine started.
    renderedFrames_ = std::llround(now * AudioMix::kSampleRate);
  }
  sinks_.push_back(std::move(sink));
}

void MediaSystem::RemoveAudioSink(const AudioSink* sink) {
  std::erase_if(sinks_, [sink](const std::shared_ptr<AudioSink>& s) { return s.get() == sink; });
}

MediaSystem& MediaSystem::Of(Engine& engine) {
  if (MediaSystem* m = engine.services().Find<MediaSystem>()) return *m;
  return engine.services().Register<MediaSystem>(std::make_shared<MediaSystem>(engine));
}

MediaSystem& MediaSystem::Current() { return Of(Engine::Current()); }

void MediaSystem::Ensure() {
  // Creating the system installs its hook, so the returned reference is not needed. Without an
  // engine this does nothing.
  if (Engine* e = Engine::TryCurrent()) Of(*e);
}

void MediaSystem::PauseAnimators() {
  for (Animator* a : engine_.world().ComponentsOf<Animator>())
    if (a->updateMode() == AnimatorUpdateMode::Normal) a->SetPaused(true);
  for (ClipPlayer* p : engine_.world().ComponentsOf<ClipPlayer>())
    if (p->updateMode() == AnimatorUpdateMode::Normal) p->SetPaused(true);
}

void MediaSystem::PlayAnimators() {
  // Clears the pause whatever the mode, so it also resumes animators that were paused by other
  // means.
  for (Animator* a : engine_.world().ComponentsOf<Animator>()) a->SetPaused(false);
  for (ClipPlayer* p : engine_.world().ComponentsOf<ClipPlayer>()) p->SetPaused(false);
}

void MediaSystem::Add(const std::shared_ptr<AudioMixer>& mixer) {
  // Held weakly: the caller must keep the mixer alive, and Update drops it once expired.
  // Duplicates are not checked, so add each mixer once.
  if (mixer) mixers_.push_back(mixer);
}

void MediaSystem::Update(float gameDt, float realDt) {
  World& world = engine_.world();
  // Each kind is walked over a copy: a clip event may create or destroy components of any kind.
  // A component destroyed during the walk reads destroyed() and is skipped (its memory stays
  // until step 10).
  animators_ = world.ComponentsOf<Animator>();
  for (Animator* a : animators_)
    if (!a->destroyed()) a->Advance(gameDt, realDt);
  clipPlayers_ = world.ComponentsOf<ClipPlayer>();
  for (ClipPlayer* p : clipPlayers_)
    if (!p->destroyed()) p->Advance(gameDt, realDt);
  if (!sinks_.empty()) {
    // Whole samples follow the clock, so the recording never drifts from the game's time.
    const long long target = std::llround(engine_.time().unscaledTime() * AudioMix::kSampleRate);
    // The difference of rounded totals carries fractions over: at 1000 samples a second and 16.6
    // ms a frame, targets 17, 33, 50 give blocks of 17, 16, 17. A clock that stepped back gives 0.
    const int frames = static_cast<int>(std::max<long long>(0, target - renderedFrames_));
    renderedFrames_ += frames;
    // Two values for each audio frame.
    block_.resize(static_cast<size_t>(frames) * 2);
    // Pruned here for the render and again below, because that later pass must also run when there
    // are no sinks.
    std::erase_if(mixers_, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
    mix_->Render(block_.data(), frames, mixers_);
    for (size_t i = 0; i < sinks_.size(); ++i) sinks_[i]->WriteAudio(block_.data(), frames);
  }
  sources_ = world.ComponentsOf<AudioSource>();
  for (AudioSource* s : sources_)
    if (!s->destroyed()) s->Advance(realDt);
  std::erase_if(mixers_, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
  for (size_t i = 0; i < mixers_.size(); ++i)
    if (auto m = mixers_[i].lock()) m->Advance(realDt);
  videos_ = world.ComponentsOf<VideoPlayer>();
  for (VideoPlayer* v : videos_)
    if (!v->destroyed()) v->Advance(realDt);
  // The lists hold raw pointers, so they are emptied before components destroyed this frame are
  // freed.
  animators_.clear();
  clipPlayers_.clear();
  sources_.clear();
  videos_.clear();
}

}  // namespace vexa::host
