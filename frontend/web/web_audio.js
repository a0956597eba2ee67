// The page's side of the game's speakers (frontend/web_audio_output.h): an audio context started
// on the first gesture, a ring of the game's 48 kHz stereo mix drained by an audio worklet (or a
// script processor where the page may not run worklets), and an analyser on the way out whose
// level, like the ring's counts, Module.vexaAudio reports.
mergeInto(LibraryManager.library, {
  $VexaAudio: {
    rate: 48000,
    context: null,
    node: null,
    analyser: null,
    ring: null,         // the script processor's; the worklet keeps its own
    kind: "",           // "worklet" or "script" once the sound runs
    hidden: false,
    written: 0,         // frames handed to the ring
    unheard: 0,         // frames mixed before the sound could run
    counts: {played: 0, audible: 0, missed: 0, dropped: 0, gaps: 0, peak: 0},
    gestures: ["touchend", "pointerup", "mousedown", "keydown"],

    // The ring, written as a function of its own: its text is also the worklet's. Frames are
    // interleaved stereo at the game's rate; reading steps by game rate / device rate with linear
    // interpolation. It plays once `prime` frames wait, and after a gap waits for them again,
    // so a late frame of the game costs one short silence instead of a crackle on every frame;
    // each gap also raises the wait by a game frame's worth (up to all but one frame of the most
    // it keeps), so a page whose frames come unevenly trades a little delay for fewer gaps.
    makeRing: function() {
      function Ring(step, capacity, prime, limit) {
        this.data = new Float32Array(capacity * 2);
        this.capacity = capacity;
        this.step = step;
        this.prime = prime;
        this.limit = limit;
        this.read = 0;
        this.write = 0;
        this.priming = true;
        this.counts = {played: 0, audible: 0, missed: 0, dropped: 0, gaps: 0, peak: 0};
      }
      Ring.prototype.push = function(chunk) {
        var frames = chunk.length >> 1;
        var room = Math.max(0, this.limit - (this.write - Math.floor(this.read)));
        var take = Math.min(frames, room);
        for (var i = 0; i < take; ++i) {
          var at = (this.write % this.capacity) * 2;
          this.data[at] = chunk[2 * i];
          this.data[at + 1] = chunk[2 * i + 1];
          this.write++;
        }
        this.counts.dropped += frames - take;
      };
      Ring.prototype.pull = function(left, right) {
        var c = this.counts;
        if (this.priming && this.write - this.read >= this.prime) this.priming = false;
        for (var i = 0; i < left.length; ++i) {
          var at = Math.floor(this.read);
          if (this.priming || at + 1 >= this.write) {
            if (!this.priming) {
              this.priming = true;
              this.prime = Math.min(this.prime + 800, this.limit - 800);
              c.gaps++;
            }
            left[i] = 0;
            right[i] = 0;
            c.missed++;
            continue;
          }
          var t = this.read - at;
          var a = (at % this.capacity) * 2, b = ((at + 1) % this.capacity) * 2;
          var l = this.data[a] + (this.data[b] - this.data[a]) * t;
          var r = this.data[a + 1] + (this.data[b + 1] - this.data[a + 1]) * t;
          left[i] = l;
          right[i] = r;
          this.read += this.step;
          c.played++;
          var m = Math.max(Math.abs(l), Math.abs(r));
          if (m > 1e-4) c.audible++;
          if (m > c.peak) c.peak = m;
        }
      };
      return Ring;
    },

    // The worklet: the ring on the audio thread, fed by messages of the page, reporting its
    // counts about ten times a second.
    workletSource: function() {
      return "var Ring = (" + VexaAudio.makeRing.toString() + ")();\n" +
        "class VexaSpeakers extends AudioWorkletProcessor {\n" +
        "  constructor(options) {\n" +
        "    super();\n" +
        "    var o = options.processorOptions;\n" +
        "    this.ring = new Ring(o.step, o.capacity, o.prime, o.limit);\n" +
        "    this.since = 0;\n" +
        "    this.port.onmessage = (e) => this.ring.push(e.data);\n" +
        "  }\n" +
        "  process(inputs, outputs) {\n" +
        "    var out = outputs[0];\n" +
        "    this.ring.pull(out[0], out[1] || out[0]);\n" +
        "    this.since += out[0].length;\n" +
        "    if (this.since >= 4800) { this.since = 0; this.port.postMessage(this.ring.counts); }\n" +
        "    return true;\n" +
        "  }\n" +
        "}\n" +
        "registerProcessor(\"vexa-speakers\", VexaSpeakers);\n";
    },

    start: function() {
      var A = VexaAudio;
      if (!A.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return A.stopListening("this browser has no Web Audio");
        try {
          A.context = new Context({sampleRate: A.rate, latencyHint: "interactive"});
        } catch (e) {
          // Some browsers take no rate: the ring resamples to the device's.
          try { A.context = new Context(); } catch (e2) { return A.stopListening("no audio context: " + e2); }
        }
        A.analyser = A.context.createAnalyser();
        A.analyser.fftSize = 2048;
        A.analyser.connect(A.context.destination);
        A.connect();
      }
      // Called inside the gesture, where the browser allows it.
      if (A.context.state !== "running" && !A.hidden) A.context.resume();
      if (A.node && A.context.state === "running") A.stopListening("");
    },

    connect: function() {
      var A = VexaAudio, ctx = A.context, step = A.rate / ctx.sampleRate;
      var script = function() {
        var Ring = A.makeRing();
        // 2048 frames a callback: the ring must hold a callback's worth and the game's frames.
        A.ring = new Ring(step, 16384, 2048 + 1600, 2048 + 4800);
        A.counts = A.ring.counts;
        A.node = ctx.createScriptProcessor(2048, 0, 2);
        A.node.onaudioprocess = function(e) {
          A.ring.pull(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
        };
        A.node.connect(A.analyser);
        A.kind = "script";
        A.start();
      };
      if (!ctx.audioWorklet || typeof AudioWorkletNode !== "function") return script();
      var url = URL.createObjectURL(new Blob([A.workletSource()], {type: "text/javascript"}));
      ctx.audioWorklet.addModule(url).then(function() {
        URL.revokeObjectURL(url);
        A.node = new AudioWorkletNode(ctx, "vexa-speakers", {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
          processorOptions: {step: step, capacity: 8192, prime: 1600, limit: 4800}});
        A.node.port.onmessage = function(e) { A.counts = e.data; };
        A.node.connect(A.analyser);
        A.kind = "worklet";
        A.start();
      }).catch(function(e) {
        console.warn("audio worklet refused (" + e + "): the sound plays from the page's thread");
        script();
      });
    },

    stopListening: function(why) {
      if (why) console.warn(why + ": the game runs silent");
      VexaAudio.gestures.forEach(function(g) { window.removeEventListener(g, VexaAudio.start, true); });
    },

    // The output's level now: the largest sample the analyser holds (about 40 ms).
    level: function() {
      var A = VexaAudio;
      if (!A.analyser) return 0;
      var samples = new Float32Array(A.analyser.fftSize);
      A.analyser.getFloatTimeDomainData(samples);
      var peak = 0;
      for (var i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
      return peak;
    },

    report: function() {
      var A = VexaAudio;
      return {state: A.context ? A.context.state : "none", kind: A.kind, written: A.written, unheard: A.unheard,
              played: A.counts.played, audible: A.counts.audible, missed: A.counts.missed,
              dropped: A.counts.dropped, gaps: A.counts.gaps, peak: A.counts.peak, level: A.level()};
    },
  },

  vexa_audio_install__deps: ["$VexaAudio"],
  vexa_audio_install: function(rate) {
    VexaAudio.rate = rate;
    VexaAudio.gestures.forEach(function(g) { window.addEventListener(g, VexaAudio.start, true); });
    Module["vexaAudio"] = VexaAudio.report;
  },

  vexa_audio_write__deps: ["$VexaAudio"],
  vexa_audio_write: function(stereo, frames) {
    var A = VexaAudio;
    if (!A.node || !A.context || A.context.state !== "running") {
      A.unheard += frames;
      return;
    }
    var chunk = HEAPF32.slice(stereo >> 2, (stereo >> 2) + frames * 2);
    if (A.kind === "worklet") A.node.port.postMessage(chunk, [chunk.buffer]);
    else A.ring.push(chunk);
    A.written += frames;
  },

  vexa_audio_hidden__deps: ["$VexaAudio"],
  vexa_audio_hidden: function(hidden) {
    var A = VexaAudio;
    A.hidden = !!hidden;
    if (!A.context) return;
    if (A.hidden) A.context.suspend();
    else A.context.resume();
  },
});
