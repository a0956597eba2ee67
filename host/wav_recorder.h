// Writes the mix to a WAV file, 48 kHz 16-bit stereo, as the frames produce it. The header's sizes
// are brought up to date every second of audio and when the recorder closes, so a run stopped by a
// signal still leaves a playable file. Samples are rounded, not dithered: the same run gives the
// same bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/audio_sink.h"

namespace vexa::host {

class WavRecorder : public AudioSink {
 public:
  // Throws std::runtime_error naming the file when it cannot be created.
  explicit WavRecorder(const std::filesystem::path& file);
  ~WavRecorder() override;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  void WriteAudio(const float* stereo, int frames) override;
  // Finishes the header and closes the file; false (with the reason) if anything failed to write.
  bool Close(std::string* error = nullptr);
  long long framesWritten() const { return frames_; }

 private:
  void WriteHeader();
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  long long frames_ = 0;
  long long sinceHeader_ = 0;
  bool failed_ = false;
};

}  // namespace vexa::host
