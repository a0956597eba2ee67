// The browser's speakers: the frame's mix goes to a Web Audio graph that starts on the player's
// first touch or key, since a browser lets a page sound only after a gesture. Where the page may
// use an audio worklet (a secure page: https or this machine) the ring of samples lives on the
// audio thread; elsewhere (a phone opening the game over plain HTTP on the local network) a
// script processor drains it on the page's thread. The ring keeps about 30-100 ms ahead of the
// device: samples beyond that are dropped, a gap plays silence until the ring refills, and what
// the game mixes before the first gesture is not kept.
#pragma once

#include "host/audio_sink.h"

namespace vexa::frontend {

class WebAudioOutput : public host::AudioSink {
 public:
  // Listens for the first gesture; the sound starts with it.
  WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  void WriteAudio(const float* stereo, int frames) override;
  // A hidden page is silent: the browser's audio is suspended until the page shows again.
  void SetHidden(bool hidden);
};

}  // namespace vexa::frontend
