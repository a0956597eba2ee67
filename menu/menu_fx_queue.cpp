#include "menu/menu_fx_queue.h"

#include <utility>

#include "host/engine.h"

namespace vexa {

void MenuFXQueue::Awake() { rnd = host::Engine::Current().random().Fork(); }

void MenuFXQueue::AddTask(Task task, bool parallel) {
  if (!task) return;
  if (parallel) {
    menuParallelTasks.push_back(std::move(task));
  } else {
    menuSerialTasks.push_back(std::move(task));
  }
}

void MenuFXQueue::Update() {
  if (!startTasks) return;

  // A task added while the list is walked (by a task's own Update) waits for the next frame.
  const std::vector<Task> snapshot = menuParallelTasks;
  for (const Task& task : snapshot) {
    if (task->state == MenuFXTask::State::Stopped) {
      task->Start();
      task->Update();
    } else if (task->state == MenuFXTask::State::Started) {
      task->Update();
    }
  }
  std::erase_if(menuParallelTasks, [](const Task& t) { return t->state == MenuFXTask::State::Finished; });

  if (!menuSerialTasks.empty()) {
    // Held by value: Complete may clear or refill the queue underneath.
    const Task head = menuSerialTasks.front();
    switch (head->state) {
      case MenuFXTask::State::Stopped:
        head->Start();
        head->Update();
        break;
      case MenuFXTask::State::Started:
        head->Update();
        break;
      case MenuFXTask::State::Finished:
        head->Complete();
        if (!menuSerialTasks.empty() && menuSerialTasks.front() == head) menuSerialTasks.pop_front();
        break;
    }
  }

  if (menuSerialTasks.empty() && menuParallelTasks.empty()) {
    startTasks = false;
    if (didQueueEnd) {
      // A copy: the handler may clear or replace the callback while it runs.
      DidQueueEnd call = didQueueEnd;
      call();
    }
  }
}

void MenuFXQueue::SkipSerialTask() {
  if (menuSerialTasks.empty()) return;
  const Task head = menuSerialTasks.front();
  head->Complete();
  if (!menuSerialTasks.empty() && menuSerialTasks.front() == head) menuSerialTasks.pop_front();
}

void MenuFXQueue::SkipParallelTasks() {
  if (menuParallelTasks.empty()) return;
  const std::vector<Task> tasks = std::move(menuParallelTasks);
  menuParallelTasks.clear();
  for (const Task& task : tasks) task->Complete();
}

void MenuFXQueue::ShuffleSerialTasks() {
  std::vector<Task> tasks(menuSerialTasks.begin(), menuSerialTasks.end());
  menuSerialTasks.clear();
  // Fisher-Yates from the back: j is drawn from 0..m-1 inclusive.
  for (std::size_t m = tasks.size(); m >= 2; --m) {
    const std::size_t j = rnd.Below(static_cast<uint32_t>(m));
    std::swap(tasks[j], tasks[m - 1]);
  }
  for (Task& task : tasks) menuSerialTasks.push_back(std::move(task));
}

void MenuFXQueue::RemoveAllTasks() {
  std::vector<Task> tasks(menuSerialTasks.begin(), menuSerialTasks.end());
  tasks.insert(tasks.end(), menuParallelTasks.begin(), menuParallelTasks.end());
  menuSerialTasks.clear();
  menuParallelTasks.clear();
  for (const Task& task : tasks) {
    if (task->CompleteOnClear()) task->Complete();
  }
}

}  // namespace vexa
