// Where the game's mix goes once a frame: a recording file, the window's audio device, the
// browser's audio. Receives 48 kHz interleaved stereo floats in [-1, 1], in step with game frames.
#pragma once

namespace vexa::host {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void WriteAudio(const float* stereo, int frames) = 0;
};

}  // namespace vexa::host
