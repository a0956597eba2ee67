// The menu effect queue: serial tasks one after another with a frame between retiring one and
// starting the next, parallel tasks side by side from a snapshot, skipping, and draining.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/game_object.h"
#include "host/test_host.h"
#include "menu/menu_fx_queue.h"

namespace vexa {
namespace {

// Records its calls with the frame they came in; finishes after `frames` updates (never with -1).
class ScriptedTask : public MenuFXTask {
 public:
  // The log is borrowed, not owned, and must outlive the task's last call.
  ScriptedTask(std::string name, std::vector<std::string>* log, int frames) : name_(std::move(name)), log_(log), frames_(frames) {}
  void Start() override {
    MenuFXTask::Start();
    Note("start");
  }
  // The count rises before it is compared, so a task with frames 1 finishes in its first update
  // and one with frames 2 in its second. With -1 the first condition fails and the state is never
  // touched. The hook runs last, after the state is set.
  void Update() override {
    Note("update");
    if (frames_ >= 0 && ++updates_ >= frames_) state = State::Finished;
    if (onUpdate) onUpdate();
  }
  void Complete() override { Note("complete"); }

  std::function<void()> onUpdate;

 private:
  // An entry reads like "4 a start": frame number, task name, call. Tests compare whole entries,
  // so a call that slips by one frame fails them.
  void Note(const char* what) {
    log_->push_back(std::to_string(host::Engine::Current().time().frameCount()) + " " + name_ + " " + what);
  }
  std::string name_;
  std::vector<std::string>* log_;
  int frames_;
  int updates_ = 0;
};

class MenuFXQueueTest : public ::testing::Test {
 protected:
  // The constructor body runs after the members are initialised, so the host already exists when
  // the queue's object is created.
  MenuFXQueueTest() { queue = &host::GameObject::Create("Queue").AddComponent<MenuFXQueue>(); }

  // Tasks made here share one log, which makes the order between different tasks visible.
  std::shared_ptr<ScriptedTask> Task(const std::string& name, int frames) {
    return std::make_shared<ScriptedTask>(name, &log, frames);
  }

  host::TestHost host;
  MenuFXQueue* queue = nullptr;
  std::vector<std::string> log;
};

TEST_F(MenuFXQueueTest, SerialTasksRunInOrderAndTheQueueDrainsOnce) {
  int ends = 0;
  queue->didQueueEnd = [&] { ++ends; };
  queue->AddTask(Task("a", 1), false);
  queue->AddTask(Task("b", 2), false);
  // A null task is dropped on adding, so the count below is 2 and not 3.
  queue->AddTask(nullptr, false);
  EXPECT_EQ(queue->SerialTasksCount(), 2);
  // These three idle frames are also why the expected entries begin at frame 4.
  host.Frames(3);
  EXPECT_TRUE(log.empty()) << "adding never starts the queue";

  queue->StartTasks();
  // The work ends at frame 8, but the frames run on to 11, so the single end call also shows that
  // a drained queue does not report again.
  host.Frames(8);
  // A task finished in its update is completed on the next frame; the next one starts after that.
  const std::vector<std::string> expected = {"4 a start", "4 a update", "5 a complete", "6 b start",
                                             "6 b update", "7 b update", "8 b complete"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(queue->startTasks);
  EXPECT_TRUE(static_cast<bool>(queue->didQueueEnd)) << "the queue never clears its users' callback";
}

TEST_F(MenuFXQueueTest, StartingAnEmptyQueueEndsOnTheNextFrame) {
  int ends = 0;
  queue->didQueueEnd = [&] { ++ends; };
  queue->StartTasks();
  // The callback does not fire inside StartTasks, even with nothing to do; it waits for the next
  // frame.
  EXPECT_EQ(ends, 0);
  host.Frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(queue->startTasks);
}

TEST_F(MenuFXQueueTest, AStuckSerialTaskBlocksOnlySerialTasksUntilSkipped) {
  auto stuck = Task("stuck", -1);
  queue->AddTask(stuck, false);
  auto never = Task("never-started", 1);
  queue->AddTask(never, false);
  queue->AddTask(Task("side", 3), true);
  queue->StartTasks();
  host.Frames(10);
  const auto sideUpdates = std::count_if(log.begin(), log.end(), [](const std::string& l) {
    return l.find("side update") != std::string::npos;
  });
  EXPECT_EQ(sideUpdates, 3) << "parallel tasks run while the serial head is stuck";
  EXPECT_EQ(queue->menuParallelTasks.size(), 0u) << "a parallel task that finished leaves the list";
  // The stuck head still counts while it runs, so both serial tasks are in the list.
  EXPECT_EQ(queue->SerialTasksCount(), 2);

  queue->SkipSerialTask();  // completes the stuck head
  // Cutting after the first space drops the frame number. No frame has run since the skip, so the
  // completion happened inside the call.
  EXPECT_EQ(log.back().substr(log.back().find(' ') + 1), "stuck complete");
  log.clear();
  queue->SkipSerialTask();  // a task never started is completed without a start
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("never-started complete"), std::string::npos);
  // Both serial tasks and the side task are gone, so one more frame finds the queue empty and
  // clears startTasks.
  host.Frames(1);
  EXPECT_FALSE(queue->startTasks);
}

TEST_F(MenuFXQueueTest, ParallelTasksRunFromASnapshotAndSkipCompletesThemInOrder) {
  auto first = Task("p1", -1);
  // A task added while the list is walked starts on the next frame, not this one.
  first->onUpdate = [this, added = false]() mutable {
    if (!added) queue->AddTask(Task("late", -1), true);
    added = true;
  };
  queue->AddTask(first, true);
  queue->StartTasks();
  host.Frames(1);
  // "late" was added during this frame's update, yet the exact comparison shows no entry for it;
  // it starts and updates in frame 2.
  EXPECT_EQ(log, (std::vector<std::string>{"1 p1 start", "1 p1 update"}));
  host.Frames(1);
  EXPECT_EQ(log.back(), "2 late update");
  log.clear();
  queue->SkipParallelTasks();
  // Both completions carry frame 2 because skipping works at once, and they follow the order of
  // adding.
  EXPECT_EQ(log, (std::vector<std::string>{"2 p1 complete", "2 late complete"}));
  EXPECT_TRUE(queue->menuParallelTasks.empty());

  // Removing drops without completing.
  queue->AddTask(Task("dropped", -1), false);
  log.clear();
  queue->RemoveAllTasks();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(queue->SerialTasksCount(), 0);
}

TEST_F(MenuFXQueueTest, ShuffleReordersTheSerialTasksAndLeavesOneAlone) {
  std::vector<std::shared_ptr<MenuFXTask>> tasks;
  for (int i = 0; i < 8; ++i) tasks.push_back(Task(std::to_string(i), 1));
  queue->AddTask(tasks[0], false);
  queue->ShuffleSerialTasks();
  ASSERT_EQ(queue->SerialTasksCount(), 1);
  EXPECT_EQ(queue->menuSerialTasks.front(), tasks[0]);

  // Task 0 is still queued, so adding 1 to 7 rebuilds exactly the order of tasks before the
  // shuffle.
  for (int i = 1; i < 8; ++i) queue->AddTask(tasks[static_cast<std::size_t>(i)], false);
  queue->ShuffleSerialTasks();
  std::vector<std::shared_ptr<MenuFXTask>> order(queue->menuSerialTasks.begin(), queue->menuSerialTasks.end());
  EXPECT_NE(order, tasks) << "eight tasks keeping their order would be a 1 in 40320 draw";
  // Shared pointers sort by address, which gives both lists the same arbitrary order; they are
  // then equal only if they hold the same eight tasks.
  std::sort(order.begin(), order.end());
  auto sorted = tasks;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(order, sorted) << "a shuffle loses and duplicates nothing";
}

}  // namespace
}  // namespace vexa
