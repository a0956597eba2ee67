// The window's speakers: the frame's mix goes into a lock-free ring that SDL's audio callback
// drains at 48 kHz stereo. The ring is kept short (about 20-40 ms ahead of the device): when the
// game runs ahead, the newest samples beyond that are dropped; when it falls behind, the device
// plays silence. Without an audio device it says so once and the game goes on silent.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_sink.h"

namespace vexa::frontend {

class SdlAudioOutput : public host::AudioSink {
 public:
  // Opens the default device; without one opened() is false and error() says why.
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool opened() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  void WriteAudio(const float* stereo, int frames) override;
  // Frames waiting in the ring, and those dropped or missed so far (for the debug line).
  int queuedFrames() const;
  long long droppedFrames() const { return dropped_.load(); }
  long long missedFrames() const { return missed_.load(); }

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Fill(float* out, int frames);

  unsigned device_ = 0;
  std::string error_;
  bool started_ = false;
  std::vector<float> ring_;   // interleaved stereo, capacity a power of two of frames
  size_t mask_ = 0;           // frames - 1
  std::atomic<size_t> write_{0}, read_{0};  // in frames; only the game writes write_, only the callback read_
  std::atomic<long long> dropped_{0}, missed_{0};
  int maxQueued_ = 0;
};

}  // namespace vexa::frontend
