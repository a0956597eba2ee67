/*
 * Streams interleaved stereo floats to disk as 16-bit PCM behind a 44-byte header that is
 * rewritten in place as the data grows. The constructor writes a zero-length header to reserve its
 * space, WriteAudio appends after it, and Close writes the final sizes. Write failures latch in
 * failed_, which decides what Close returns.
 */
#include "host/wav_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/audio_mix.h"

namespace vexa::host {

namespace {
// Shifting puts the low byte first on any host, as RIFF requires.
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file) : path_(file) {
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) throw std::runtime_error("cannot create the recording " + file.string() + ": " + std::strerror(errno));
  WriteHeader();
}

WavRecorder::~WavRecorder() { Close(); }

void WavRecorder::WriteHeader() {
  unsigned char h[44];
  const uint32_t rate = AudioMix::kSampleRate;
  // Four bytes per frame, so 48000 frames give 192000; the cap keeps 36 + data within 32 bits.
  const uint32_t data = static_cast<uint32_t>(std::min<long long>(frames_ * 4, 0xFFFFFFFFll - 36));
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, 2);
  Put32(h + 24, rate);
  Put32(h + 28, rate * 4);
  Put16(h + 32, 4);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data);
  const long at = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
  // Returns to the end of the samples so the next append does not overwrite them; on the first
  // call the position is already just past the header.
  if (at > 0) std::fseek(file_, at, SEEK_SET);
}

void WavRecorder::WriteAudio(const float* stereo, int frames) {
  if (!file_ || frames <= 0) return;
  std::vector<unsigned char> bytes(static_cast<size_t>(frames) * 4);
  for (int i = 0; i < frames * 2; ++i) {
    // Clamping first makes 1.5 come out as 32767 instead of wrapping negative.
    const float v = std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f;
    Put16(bytes.data() + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v))));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  frames_ += frames;
  sinceHeader_ += frames;
  if (sinceHeader_ >= AudioMix::kSampleRate) {
    sinceHeader_ = 0;
    WriteHeader();
    std::fflush(file_);
  }
}

bool WavRecorder::Close(std::string* error) {
  // The destructor ends here after an explicit Close.
  if (!file_) return !failed_;
  WriteHeader();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_ && error) *error = "could not write " + path_.string();
  return !failed_;
}

}  // namespace vexa::host
