#include "frontend/web_audio_output.h"

#include "host/audio_mix.h"

// The page's side lives in frontend/web/web_audio.js (linked as a library of the page's script).
extern "C" {
void vexa_audio_install(int sampleRate);
void vexa_audio_write(const float* stereo, int frames);
void vexa_audio_hidden(int hidden);
}

namespace vexa::frontend {

WebAudioOutput::WebAudioOutput() { vexa_audio_install(host::AudioMix::kSampleRate); }

void WebAudioOutput::WriteAudio(const float* stereo, int frames) {
  if (frames > 0) vexa_audio_write(stereo, frames);
}

void WebAudioOutput::SetHidden(bool hidden) { vexa_audio_hidden(hidden ? 1 : 0); }

}  // namespace vexa::frontend
