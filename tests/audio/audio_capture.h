// What a test hears: a sink that keeps the whole mix, and the measures the tests read from it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio_sink.h"

namespace vexa::testing {

class AudioCapture : public host::AudioSink {
 public:
  void WriteAudio(const float* stereo, int frames) override { samples.insert(samples.end(), stereo, stereo + 2 * frames); }
  int frames() const { return static_cast<int>(samples.size() / 2); }
  // The louder channel of frame i.
  float At(int i) const { return std::max(std::fabs(samples[2 * i]), std::fabs(samples[2 * i + 1])); }
  float Peak(int from = 0, int to = -1) const {
    float p = 0;
    for (int i = from; i < (to < 0 ? frames() : to); ++i) p = std::max(p, At(i));
    return p;
  }
  double Rms(int from, int to) const {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += samples[2 * i] * samples[2 * i] + samples[2 * i + 1] * samples[2 * i + 1];
    return std::sqrt(sum / std::max(1, 2 * (to - from)));
  }
  // The first and last frame above `threshold` from `from` on; -1 when none.
  int FirstAbove(float threshold, int from = 0) const {
    for (int i = from; i < frames(); ++i)
      if (At(i) > threshold) return i;
    return -1;
  }
  int LastAbove(float threshold) const {
    for (int i = frames() - 1; i >= 0; --i)
      if (At(i) > threshold) return i;
    return -1;
  }
  // Separate sounds: runs above `threshold` split by at least `gap` frames below it.
  int Bursts(float threshold, int gap) const {
    int count = 0, quiet = gap;
    for (int i = 0; i < frames(); ++i) {
      if (At(i) > threshold) {
        if (quiet >= gap) ++count;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    return count;
  }
  std::vector<float> samples;
};

}  // namespace vexa::testing
