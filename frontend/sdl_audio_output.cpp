/*
 * Passes stereo sound from the game's thread to SDL's callback thread through a ring with one
 * writer and one reader. WriteAudio copies samples in and publishes them by storing write_; Fill
 * copies them out and gives the room back by storing read_. Both indices count frames upward
 * without wrapping to the ring's size, and the mask picks the slot.
 */
#include "frontend/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace vexa::frontend {

namespace {
constexpr int kRate = 48000;
constexpr int kDeviceFrames = 512;  // about 11 ms a callback
constexpr size_t kRingFrames = 8192;
// 1920 frames, well under the ring's 8192, so the writer cannot overtake unread samples.
constexpr int kMaxQueuedFrames = kRate * 40 / 1000;  // 40 ms ahead of the device at most
}  // namespace

SdlAudioOutput::SdlAudioOutput() : ring_(kRingFrames * 2, 0.0f), mask_(kRingFrames - 1) {
  maxQueued_ = kMaxQueuedFrames;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  // No format changes are allowed, so SDL converts where the hardware differs and Fill can rely on
  // 48 kHz float stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::queuedFrames() const {
  return static_cast<int>(write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

void SdlAudioOutput::WriteAudio(const float* stereo, int frames) {
  if (device_ == 0 || frames <= 0) return;
  size_t w = write_.load(std::memory_order_relaxed);
  const size_t r = read_.load(std::memory_order_acquire);
  // With 1800 frames queued there is room for 120, so a write of 800 keeps its first 120 and
  // counts 680 as dropped.
  const int room = std::max(0, maxQueued_ - static_cast<int>(w - r));
  const int take = std::min(frames, room);
  dropped_ += frames - take;
  for (int i = 0; i < take; ++i, ++w) {
    const size_t at = (w & mask_) * 2;
    ring_[at] = stereo[2 * i];
    ring_[at + 1] = stereo[2 * i + 1];
  }
  // The release store pairs with the acquire load in Fill: the samples must be in the ring before
  // the new index is seen.
  write_.store(w, std::memory_order_release);
  // The device starts once the first frame's sound is waiting, so it begins with no gap.
  if (!started_) {
    started_ = true;
    SDL_PauseAudioDevice(device_, 0);
  }
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  // A stereo frame is two floats, 8 bytes, so a 4096-byte buffer asks for 512 frames.
  static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOutput::Fill(float* out, int frames) {
  size_t r = read_.load(std::memory_order_relaxed);
  const size_t w = write_.load(std::memory_order_acquire);
  const int have = static_cast<int>(std::min<size_t>(w - r, static_cast<size_t>(frames)));
  for (int i = 0; i < have; ++i, ++r) {
    const size_t at = (r & mask_) * 2;
    out[2 * i] = ring_[at];
    out[2 * i + 1] = ring_[at + 1];
  }
  if (have < frames) {
    std::memset(out + 2 * have, 0, static_cast<size_t>(frames - have) * 2 * sizeof(float));
    missed_ += frames - have;
  }
  read_.store(r, std::memory_order_release);
}

}  // namespace vexa::frontend
