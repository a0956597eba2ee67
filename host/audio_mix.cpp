#include "host/audio_mix.h"

#include <algorithm>
#include <cmath>

#include "host/audio_mixer.h"
#include "host/audio_source.h"
#include "host/engine.h"
#include "host/media_system.h"

namespace vexa::host {

// A small room: four damped feedback combs and two allpasses per side, the right side's delays a
// little longer so the tail is wide. Short delays and a low feedback keep it a room, not a hall.
class AudioMix::Room {
 public:
  Room() {
    static constexpr std::array<int, 4> kCombs = {1187, 1291, 1373, 1447};
    static constexpr std::array<int, 2> kPasses = {577, 441};
    static constexpr int kSpread = 23;
    for (int side = 0; side < 2; ++side) {
      for (size_t i = 0; i < kCombs.size(); ++i) combs_[side][i].line.assign(kCombs[i] + side * kSpread, 0.0f);
      for (size_t i = 0; i < kPasses.size(); ++i) passes_[side][i].line.assign(kPasses[i] + side * kSpread, 0.0f);
    }
  }

  // Adds the room's answer to `in` (interleaved stereo) into `out`.
  void Process(const float* in, float* out, int frames) {
    constexpr float kFeedback = 0.72f, kDamp = 0.3f, kPassGain = 0.5f, kWet = 0.35f;
    for (int k = 0; k < frames; ++k) {
      const float input = (in[2 * k] + in[2 * k + 1]) * 0.5f * 0.2f;
      for (int side = 0; side < 2; ++side) {
        float acc = 0.0f;
        for (Comb& c : combs_[side]) {
          float y = c.line[c.at];
          c.store = y * (1.0f - kDamp) + c.store * kDamp;
          c.line[c.at] = input + c.store * kFeedback;
          if (++c.at == c.line.size()) c.at = 0;
          acc += y;
        }
        for (Pass& p : passes_[side]) {
          float b = p.line[p.at];
          p.line[p.at] = acc + b * kPassGain;
          if (++p.at == p.line.size()) p.at = 0;
          acc = b - acc;
        }
        out[2 * k + side] += acc * kWet;
      }
    }
  }

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0.0f;
  };
  struct Pass {
    std::vector<float> line;
    size_t at = 0;
  };
  std::array<std::array<Comb, 4>, 2> combs_;
  std::array<std::array<Pass, 2>, 2> passes_;
};

AudioMix::AudioMix(Engine& engine) : engine_(engine), room_(std::make_unique<Room>()) {}

AudioMix::~AudioMix() = default;

void AudioMix::Render(float* stereo, int frames) { Render(stereo, frames, MediaSystem::Of(engine_).mixers()); }

void AudioMix::Render(float* stereo, int frames, const std::vector<std::weak_ptr<AudioMixer>>& mixers) {
  const double from = lastClock_;
  const double to = engine_.time().unscaledTime();
  lastClock_ = to;
  if (frames <= 0) return;
  const size_t n = static_cast<size_t>(frames) * 2;
  std::fill(stereo, stereo + n, 0.0f);

  // The groups of every mixer, in order; a source whose group no mixer has plays straight to the master.
  struct Route {
    const AudioMixer* mixer;
    const AudioMixer::Group* group;
  };
  std::vector<Route> routes;
  for (const auto& weak : mixers)
    if (auto m = weak.lock())
      for (const auto& g : m->groups()) routes.push_back({m.get(), &g});
  if (groupBuffers_.size() < routes.size()) groupBuffers_.resize(routes.size());
  for (size_t i = 0; i < routes.size(); ++i) groupBuffers_[i].assign(n, 0.0f);
  direct_.assign(n, 0.0f);
  send_.assign(n, 0.0f);

  for (AudioSource* source : engine_.world().ComponentsOf<AudioSource>()) {
    if (source->destroyed()) continue;
    float* target = direct_.data();
    if (!source->outputGroup().empty()) {
      for (size_t i = 0; i < routes.size(); ++i) {
        if (routes[i].group->name == source->outputGroup()) {
          target = groupBuffers_[i].data();
          break;
        }
      }
    }
    source->Render(target, frames, from, to, 1.0f);
  }

  for (size_t i = 0; i < n; ++i) stereo[i] = direct_[i];
  for (size_t r = 0; r < routes.size(); ++r) {
    const float gain = routes[r].mixer->GroupGain(*routes[r].group);
    const float send = gain * routes[r].mixer->GroupSend(*routes[r].group);
    const float* b = groupBuffers_[r].data();
    if (gain > 0)
      for (size_t i = 0; i < n; ++i) stereo[i] += b[i] * gain;
    if (send > 0)
      for (size_t i = 0; i < n; ++i) send_[i] += b[i] * send;
  }
  room_->Process(send_.data(), stereo, frames);

  // The limiter: an instant attack to the gain that keeps the peak at the ceiling, and a release of
  // about 100 ms, so a burst is held down as a whole instead of clipped sample by sample.
  const float release = 1.0f - std::exp(-1.0f / (0.1f * kSampleRate));
  for (int k = 0; k < frames; ++k) {
    const float peak = std::max(std::fabs(stereo[2 * k]), std::fabs(stereo[2 * k + 1]));
    const float wanted = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
    if (wanted < limiterGain_) {
      limiterGain_ = wanted;
    } else {
      limiterGain_ += (wanted - limiterGain_) * release;
    }
    stereo[2 * k] *= limiterGain_;
    stereo[2 * k + 1] *= limiterGain_;
  }
}

}  // namespace vexa::host
