/*
 * Appends one row per ClipPlayed event to a file: the constructor opens it, writes the heading and
 * subscribes, and Close ends the subscription before it closes the stream, so that no event writes
 * to a closed file.
 */
#include "app/played_clips_log.h"

#include <iomanip>
#include <stdexcept>

#include "audio/clip_played.h"
#include "host/engine.h"
#include "host/event_hub.h"

namespace vexa::app {

std::filesystem::path PlayedClipsLog::PathFor(const std::filesystem::path& recording) {
  std::filesystem::path log = recording;
  return log.replace_extension(".clips.tsv");
}

PlayedClipsLog::PlayedClipsLog(host::Engine& engine, const std::filesystem::path& file) : file_(file), out_(file) {
  if (!out_) throw std::runtime_error("cannot write the played clips log " + file.string());
  out_ << "seconds\tcategory\tclip\tpitch\tpan\n";
  // The handler holds `this` and a reference to the engine, so neither may move or go away while
  // subscribed.
  subscription_ = host::Events().Subscribe<ClipPlayed>([this, &engine](ClipPlayed& played) {
    out_ << std::fixed << std::setprecision(3) << engine.time().unscaledTime() << '\t' << SoundCategoryName(played.category)
         << '\t' << played.clip << '\t' << std::setprecision(2) << played.pitch << '\t' << played.stereo << '\n';
  });
}

bool PlayedClipsLog::Close(std::string* error) {
  subscription_ = {};
  out_.close();
  // Stream errors stick, so a row that failed earlier is reported here too.
  if (out_.fail()) {
    if (error) *error = "could not write the played clips log " + file_.string();
    return false;
  }
  return true;
}

}  // namespace vexa::app
