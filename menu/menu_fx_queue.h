// The queue of menu effects: serial tasks play one at a time in order, parallel tasks play side by
// side, both advanced once a frame while the queue runs. The queue runs from StartTasks until both
// collections are empty, then tells `didQueueEnd` and goes idle by itself.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/random.h"
#include "host/singleton.h"
#include "menu/menu_fx_task.h"

namespace vexa {

class MenuFXQueue : public host::Singleton<MenuFXQueue> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.MenuFXQueue";
  using DidQueueEnd = std::function<void()>;
  using Task = std::shared_ptr<MenuFXTask>;

  // Its own generator, split from the engine's seeded one so a seed replays the same shuffles.
  void Awake() override;
  void Update() override;

  // A null task is ignored; adding never starts the queue.
  void AddTask(Task task, bool parallel);
  void StartTasks() { startTasks = true; }
  int SerialTasksCount() const { return static_cast<int>(menuSerialTasks.size()); }
  // Completes and drops the head serial task, started or not.
  void SkipSerialTask();
  // Completes every parallel task in list order, then drops them all.
  void SkipParallelTasks();
  void ShuffleSerialTasks();
  // Empties both collections; only the tasks that ask for it (header count-ups) are completed first.
  void RemoveAllTasks();

  // Set and cleared by the users of the queue; the queue itself never clears it.
  DidQueueEnd didQueueEnd;
  std::deque<Task> menuSerialTasks;
  std::vector<Task> menuParallelTasks;
  bool startTasks = false;
  host::Random rnd;
};

}  // namespace vexa
