/*
 * Reads .ogg and WAV files, either for their rate, channels and length alone or for all their
 * samples. Probe and Decode choose the format the same way and share one WAV chunk parser. A clip
 * made from a file holds only its metadata until pcm() first runs Decode, whose result, even a
 * failure, is kept from then on. A clip built from samples in memory starts out marked as decoded.
 */
#include "host/audio_clip.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "host/engine.h"
#include "host/files.h"
#include "host/log.h"
#include "host/resources.h"
#include "stb_vorbis.h"

namespace vexa::host {

namespace {

// Builds the value byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex
// gives 44100. The unsigned char casts stop bytes from 0x80 up from sign-extending. The caller
// must make sure four bytes exist at the offset.
uint32_t Le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// The extension alone decides, and case counts; whatever is not ".ogg" is parsed as WAV.
bool IsOgg(const std::filesystem::path& file) { return file.extension() == ".ogg"; }

// The "fmt " and "data" chunks of a PCM WAV file: where the samples are and how they are laid out.
struct WavLayout {
  uint32_t rate = 0, byteRate = 0;
  uint16_t format = 0, channels = 0, bits = 0;
  size_t dataAt = 0, dataSize = 0;
};

// Walks the chunks after the 12-byte RIFF header and stops at the first "data" chunk. On false,
// the layout may be partly filled and must not be used.
bool ParseWav(const std::string& bytes, WavLayout& w) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = Le32(bytes, at + 4);
    size_t body = at + 8;
    if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= bytes.size()) {
      w.format = Le16(bytes, body);
      w.channels = Le16(bytes, body + 2);
      w.rate = Le32(bytes, body + 4);
      w.byteRate = Le32(bytes, body + 8);
      w.bits = Le16(bytes, body + 14);
    } else if (bytes.compare(at, 4, "data") == 0) {
      // Zeros here mean no usable "fmt " chunk came before the data. The check also protects
      // Probe, which divides by byteRate.
      if (w.rate == 0 || w.byteRate == 0 || w.channels == 0) return false;
      w.dataAt = body;
      // A cut-off file can declare more data than it holds: 1000 bytes declared with 600 left
      // gives 600.
      w.dataSize = std::min<size_t>(size, bytes.size() - body);
      return true;
    }
    // Chunks are padded to an even length, and the pad byte is not part of the size. A 5-byte body
    // starting at 20 puts the next chunk at 26.
    at = body + size + (size & 1u);
  }
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, std::string path, std::filesystem::path file)
    : name_(std::move(name)), path_(std::move(path)), file_(std::move(file)) {
  // The message reads name_ because the parameter has already been moved from.
  if (frequency <= 0) throw std::invalid_argument("AudioClip \"" + name_ + "\": the frequency must be positive");
  length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
  frequency_ = frequency;
  // Computed in double and rounded to the nearest frame: 0.5 s at 44100 gives 22050.
  samples_ = static_cast<int>(std::llround(static_cast<double>(length_) * frequency_));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
  return Load(Engine::Current().resources(), resourcePath);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const Resources& resources, std::string_view resourcePath) {
  return resources.LoadClip(resourcePath);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float lengthSeconds, int frequency) {
  return std::make_shared<const AudioClip>(std::move(name), lengthSeconds, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, AudioPcm pcm) {
  // Counted before pcm is moved away below.
  const int frames = pcm.frames();
  auto clip = std::make_shared<AudioClip>(std::move(name), static_cast<float>(static_cast<double>(frames) / pcm.frequency),
                                          pcm.frequency);
  // Replaces the constructor's count, which went through a float length and can be slightly off
  // for very long clips.
  clip->samples_ = frames;
  clip->pcm_ = std::make_shared<const AudioPcm>(std::move(pcm));
  clip->decoded_ = true;
  return clip;
}

bool AudioClip::Probe(const std::filesystem::path& file, int& frequency, int& channels, long long& frames) {
  if (IsOgg(file)) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
    if (!v) return false;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    frequency = static_cast<int>(info.sample_rate);
    channels = info.channels;
    frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    return frequency > 0 && channels > 0;
  }
  auto bytes = ReadFile(file);
  WavLayout w;
  if (!bytes || !ParseWav(*bytes, w)) return false;
  frequency = static_cast<int>(w.rate);
  channels = w.channels;
  // Whole seconds and the remainder are scaled separately to keep the products small. With 441000
  // bytes at 176400 bytes per second and a rate of 44100, 2 seconds give 88200 frames and the
  // other 88200 bytes give 22050, 110250 in all.
  frames = static_cast<long long>(w.dataSize / w.byteRate * w.rate +
                                  (w.dataSize % w.byteRate) * w.rate / w.byteRate);
  return true;
}

std::unique_ptr<AudioPcm> AudioClip::Decode(const std::filesystem::path& file) {
  auto pcm = std::make_unique<AudioPcm>();
  if (IsOgg(file)) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &out);
    if (frames < 0 || !out || channels <= 0) {
      std::free(out);
      return nullptr;
    }
    pcm->channels = channels;
    pcm->frequency = rate;
    // The decoder counts frames per channel, so the interleaved buffer holds frames times channels
    // values. They are copied, and the decoder's malloc'd buffer is then freed here.
    pcm->samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(out);
    return pcm;
  }
  auto bytes = ReadFile(file);
  WavLayout w;
  // Only uncompressed 16-bit PCM gets through. Probe does not test this, so a file can report a
  // length and still be refused here.
  if (!bytes || !ParseWav(*bytes, w) || w.format != 1 || w.bits != 16) return nullptr;
  pcm->channels = w.channels;
  pcm->frequency = static_cast<int>(w.rate);
  // Halving drops an odd last byte: 7 bytes give 3 samples, and the copy takes 6.
  pcm->samples.resize(w.dataSize / 2);
  std::memcpy(pcm->samples.data(), bytes->data() + w.dataAt, pcm->samples.size() * 2);
  return pcm;
}

const AudioPcm* AudioClip::pcm() const {
  if (!decoded_) {
    // Set before the attempt, so a file that fails is not read again and its warning is logged
    // once.
    decoded_ = true;
    if (!file_.empty()) {
      pcm_ = Decode(file_);
      if (!pcm_) LogWarning("AudioClip \"" + path_ + "\": " + file_.string() + " cannot be decoded; it plays silent");
    }
  }
  // The clip keeps ownership, so the pointer must not outlive it.
  return pcm_.get();
}

}  // namespace vexa::host
